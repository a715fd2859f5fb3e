#pragma once

// The game's persistent key-value store. Reads come from memory; every write is committed to
// SQLite (WAL, synchronous=NORMAL) before it returns, so a crash of the game at any moment
// keeps every write that returned true. A power cut may lose the last few writes but never
// leaves a damaged file.

#include <cstddef>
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
    struct OpenResult {
        std::unique_ptr<Prefs> prefs;
        OpenStatus status;
        std::string message;  // plain words for the player; empty when Ok
    };

    // Opens (creating the folder if needed) the store in data_dir. Ok: normal. MovedAside: the
    // existing file would not open or is not a readable store; it was renamed aside (never
    // deleted) and a fresh store was created; `prefs` is usable and `message` says where the old
    // file went. Locked: another copy of the game holds this folder; `prefs` is null. Failed:
    // the folder or file cannot be created or written at all; `prefs` is null.
    static OpenResult open(const std::filesystem::path& data_dir);
    // Same semantics, no file: for tests and tools.
    static std::unique_ptr<Prefs> in_memory();

    // A missing key, or one that holds another kind, reads as 0, 0.0f or "".
    int get_int(std::string_view key) const noexcept;
    float get_float(std::string_view key) const noexcept;
    std::string get_string(std::string_view key) const;
    bool has_key(std::string_view key) const noexcept;

    // Each key holds one kind; writing another kind replaces it. The new value is readable at
    // once either way; false means it could not be committed to disk. Such a key is retried
    // with every later successful write, so a passing fault (disk full, file busy) heals.
    bool set_int(std::string_view key, int value);
    bool set_float(std::string_view key, float value);
    bool set_string(std::string_view key, std::string_view value);

    std::filesystem::path file_path() const;  // empty for in_memory

    ~Prefs();  // releases the folder lock
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    static constexpr const char* kFileName = "prefs.db";
    static constexpr const char* kLockName = "prefs.lock";

private:
    using Value = std::variant<int, float, std::string>;

    // Lets string_view lookups find std::string keys without building a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    Prefs() = default;
    bool open_db(std::string& error, bool& unreadable);
    void close_db();
    bool write(std::string_view key, Value value);
    bool commit(std::string_view key, const Value& value);
    void retry_unsaved();

    Map values_;
    KeySet unsaved_;  // written to memory but not yet committed
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int lock_fd_ = -1;
    std::filesystem::path file_path_;
};

}  // namespace engine
