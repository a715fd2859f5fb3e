#pragma once
// A callback list, as the SDKs' "+=" events are: handlers are added and never removed; each
// raise calls every handler in the order they were added.
#include <functional>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    void add(Handler h) {
        if (h) handlers_.push_back(std::move(h));
    }
    Event& operator+=(Handler h) {
        add(std::move(h));
        return *this;
    }
    void raise(const Args&... args) const {
        // A handler may add another; the copy keeps this raise to the ones there now.
        auto copy = handlers_;
        for (auto& h : copy) h(args...);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace sdk
