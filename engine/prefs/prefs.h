#pragma once

// The game's persistent key-value store. Reads come from memory; every write is committed to
// SQLite (WAL, synchronous=NORMAL) before it returns, so a crash of the game at any moment
// keeps every write that returned true. A power cut may lose the last few writes but never
// leaves a damaged file. A write the disk refuses stays readable and is retried; save_state()
// tells whoever shows it to the player.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
public:
    enum class OpenStatus { Ok, MovedAside, Locked, Failed };
    // Why an open Failed, for callers that add their own advice.
    enum class OpenProblem {
        None,
        FolderInTheWay,     // a file stands where the save folder should be
        FolderNotWritable,  // the folder cannot be created, or written in
        PathTooLong,        // longer than the file system or SQLite accepts
        StoreIsFolder,      // a folder stands where the save file should be
        StoreIsSpecial,     // a pipe, socket or device stands there
        StoreLinkDangling,  // the save file is a link to nothing
        StoreNotWritable,
        DiskFull,
        Other,
    };
    struct OpenResult {
        std::unique_ptr<Prefs> prefs;
        OpenStatus status;
        std::string message;  // plain words for the player; empty when Ok
        OpenProblem problem = OpenProblem::None;
    };

    // Opens (creating the folder if needed) the store in data_dir. Ok: normal. MovedAside: the
    // existing file would not open or is not a readable store; it was renamed aside (never
    // deleted) and a fresh store was created; `prefs` is usable and `message` says where the old
    // file went. Locked: another copy of the game holds this folder; `prefs` is null. Failed:
    // the folder or file cannot be created or written at all (`problem` says why); `prefs` is
    // null and nothing in the folder was touched. A pipe in place of the file is never opened.
    static OpenResult open(const std::filesystem::path& data_dir);
    // Same semantics, no file: for tests and tools.
    static std::unique_ptr<Prefs> in_memory();

    // A missing key, or one that holds another kind, reads as 0, 0.0f or "".
    int get_int(std::string_view key) const noexcept;
    float get_float(std::string_view key) const noexcept;
    std::string get_string(std::string_view key) const;
    bool has_key(std::string_view key) const noexcept;
    // Counts the writes so far: a reader that shows stored values every frame reads again
    // only when this has moved.
    std::uint64_t revision() const noexcept { return revision_; }

    // Each key holds one kind; writing another kind replaces it. The new value is readable at
    // once either way; false means it could not be committed to disk. Such a key is retried
    // with every later successful write, so a passing fault (disk full, file busy) heals.
    bool set_int(std::string_view key, int value);
    bool set_float(std::string_view key, float value);
    bool set_string(std::string_view key, std::string_view value);

    // Whether every write so far is on disk. Falls at the first write the disk refuses and
    // rises once a later write has committed it and every other held one.
    enum class SaveState { Saved, DiskFull, Failing };
    SaveState save_state() const noexcept { return save_state_; }
    const std::string& last_save_error() const noexcept { return last_save_error_; }  // SQLite's words

    std::filesystem::path file_path() const;  // empty for in_memory

    ~Prefs();  // releases the folder lock
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    static constexpr const char* kFileName = "prefs.db";

private:
    using Value = std::variant<int, float, std::string>;

    // Lets string_view lookups find std::string keys without building a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    struct DbError {
        std::string words;        // SQLite's
        bool unreadable = false;  // not a store we can read: moved aside
        bool read_only = false;
        bool disk_full = false;
    };

    Prefs() = default;
    bool open_db(DbError& error);
    void close_db();
    bool write(std::string_view key, Value value);
    int commit(std::string_view key, const Value& value);  // an SQLite result code
    void note_commit(int rc);
    void retry_unsaved();

    Map values_;
    KeySet unsaved_;  // written to memory but not yet committed
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int lock_fd_ = -1;  // the folder itself: a file in it could be deleted away
    std::filesystem::path file_path_;
    SaveState save_state_ = SaveState::Saved;
    std::uint64_t revision_ = 0;
    std::string last_save_error_;
};

}  // namespace engine
