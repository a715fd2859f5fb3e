/*
 * Keeps written lines in a bounded list in memory and passes each one on to the sink, if set.
 * Searches compare whole lines and see only those not yet dropped or cleared.
 */
#pragma once
// Plain text log lines. Kept in memory (tests read them) and echoed to a sink if set.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    void write(std::string_view line) {
        // At 4096 kept lines the oldest 2048 go at once, so the shift to the front is paid rarely.
        if (lines_.size() >= kKeep) lines_.erase(lines_.begin(), lines_.begin() + kKeep / 2);
        lines_.emplace_back(line);
        if (sink_) sink_(line);
    }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const {
        for (auto& l : lines_)
            if (l == line) return true;
        return false;
    }
    int count(std::string_view line) const {
        int n = 0;
        for (auto& l : lines_) n += (l == line) ? 1 : 0;
        return n;
    }
    void clear() { lines_.clear(); }
    void set_sink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

private:
    static constexpr std::size_t kKeep = 4096;
    std::vector<std::string> lines_;
    std::function<void(std::string_view)> sink_;
};

}  // namespace engine
