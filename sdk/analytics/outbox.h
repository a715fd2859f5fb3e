#pragma once
// The analytics client's outbox: every event as it is reported, in an SQLite file in the data
// folder, kept across restarts, bounded (once full, the oldest hundredth is dropped, and counted). A phone
// would send it on; here the command line prints it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sdk::analytics {

enum class EventKind { Progression, Ad };

struct OutboxEvent {
    std::int64_t seq = 0;      // order of reporting, across runs
    std::int64_t session = 0;  // which run of the game reported it
    std::uint64_t frame = 0;   // frame of that run
    EventKind kind = EventKind::Ad;
    int status = 0;           // progression status, or the ad action
    int ad_type = 0;          // ad events only
    std::string progression;  // progression events only
    std::optional<int> score;
    std::string sdk_name;            // ad events only
    std::string placement;           // ad events only
    bool before_initialise = false;  // reported before the SDK was initialised
};

// One JSON object on one line, no newline at the end.
std::string to_json_line(const OutboxEvent& e);

class Outbox {
public:
    static constexpr std::size_t kDefaultCapacity = 20000;

    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    // The outbox file "analytics.sqlite" in `data_dir` (made if missing); null when it will not
    // open, with the reason in `error`. An open by the game starts a new session; one that only
    // reads (the command line's print) does not.
    static std::unique_ptr<Outbox> open(const std::filesystem::path& data_dir, std::size_t capacity,
                                        std::string* error = nullptr, bool start_session = true);
    // In memory only: tests, and runs without a data folder.
    static std::unique_ptr<Outbox> in_memory(std::size_t capacity = kDefaultCapacity);

    // Writes the event at once (fills in seq and session). False when the write failed.
    bool append(OutboxEvent e);
    std::vector<OutboxEvent> events() const;  // oldest first
    std::size_t size() const;
    std::int64_t dropped() const;  // events pushed out by the bound, over the file's life
    std::int64_t session() const { return session_; }
    std::int64_t written_this_session() const { return written_; }  // whether or not still kept
    std::size_t capacity() const { return capacity_; }
    static std::filesystem::path file_in(const std::filesystem::path& data_dir);

private:
    Outbox(sqlite3* db, std::size_t capacity);
    bool prepare(bool start_session);
    bool write(const OutboxEvent& e);
    std::size_t drop_batch() const { return capacity_ >= 100 ? capacity_ / 100 : 1; }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;  // kept prepared: an event is written every few frames
    sqlite3_stmt* drop_oldest_ = nullptr;
    sqlite3_stmt* count_dropped_ = nullptr;
    std::size_t capacity_;
    std::int64_t session_ = 0;
    std::size_t size_ = 0;
    std::int64_t written_ = 0;
};

}  // namespace sdk::analytics
