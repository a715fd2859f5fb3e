#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/world.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Kind codes in the `kind` column. Never renumber: saved games hold them.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Only outside tools (a debugger, the sqlite3 shell) ever contend with us, since the folder
// lock keeps other copies of the game away; do not stall a frame for long on them.
constexpr int kBusyTimeoutMs = 250;

// Keys and strings are stored as BLOBs so that any bytes the game uses (even a NUL, or
// text that is not UTF-8) come back exactly. WITHOUT ROWID: the key is the only index.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// The ON CONFLICT clause only prepares against a table whose key is unique, so preparing this
// also checks that an existing file has a schema we can use.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

bool is_unreadable_code(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite reads a zero-length blob bound from a null pointer as NULL; keep it a blob.
const char* non_null(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

std::string blob_column(sqlite3_stmt* st, int col) {
    const void* data = sqlite3_column_blob(st, col);
    const int size = sqlite3_column_bytes(st, col);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool exists_no_follow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string local_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buf[32] = {};
    if (localtime_r(&now, &local) == nullptr ||
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local) == 0) {
        return "unknown-time";
    }
    return buf;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Renames `file` and its SQLite companions to a new name beside it, never over an existing
// file. The companions go first: an old -wal left next to a fresh file could be replayed into it.
bool move_aside(const fs::path& file, fs::path& moved_to, std::string& error) {
    const std::string base = file.string() + ".unreadable-" + local_timestamp();
    std::string candidate = base;
    auto taken = [](const std::string& name) {
        if (exists_no_follow(name)) {
            return true;
        }
        for (const char* suffix : kCompanions) {
            if (exists_no_follow(name + suffix)) {
                return true;
            }
        }
        return false;
    };
    for (int n = 2; taken(candidate); ++n) {
        candidate = base + "-" + std::to_string(n);
    }

    std::error_code ec;
    for (const char* suffix : kCompanions) {
        const fs::path companion = file.string() + suffix;
        if (exists_no_follow(companion)) {
            fs::rename(companion, candidate + suffix, ec);
            if (ec) {
                error = ec.message();
                return false;
            }
        }
    }
    fs::rename(file, candidate, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    moved_to = candidate;
    return true;
}

}  // namespace

Prefs::OpenResult Prefs::open(const fs::path& data_dir) {
    try {
        std::error_code ec;
        fs::create_directories(data_dir, ec);
        std::error_code dir_ec;
        if (ec || !fs::is_directory(data_dir, dir_ec)) {
            const std::string why = ec ? ec.message() : "a file of that name is in the way";
            return {nullptr, OpenStatus::Failed,
                    "The game could not create its save folder " + data_dir.string() + " (" +
                        why + ")."};
        }

        const fs::path lock_path = data_dir / kLockName;
        const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return {nullptr, OpenStatus::Failed,
                    "The game could not use its save folder " + data_dir.string() + " (" +
                        std::strerror(errno) + ")."};
        }
        // flock, not fcntl: fcntl locks are per process, so a second Prefs in this process would
        // not be refused, and closing any descriptor of the file would drop them.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) {
                return {nullptr, OpenStatus::Locked,
                        "Another copy of the game is already using the save folder " +
                            data_dir.string() + ". Close it and try again."};
            }
            return {nullptr, OpenStatus::Failed,
                    "The game could not lock its save folder " + data_dir.string() + " (" +
                        std::strerror(err) + ")."};
        }

        std::unique_ptr<Prefs> prefs(new Prefs());
        prefs->lock_fd_ = fd;
        prefs->file_path_ = data_dir / kFileName;
        const std::string file = prefs->file_path_.string();

        std::string error;
        bool unreadable = false;
        if (prefs->open_db(error, unreadable)) {
            return {std::move(prefs), OpenStatus::Ok, {}};
        }
        if (!unreadable) {
            return {nullptr, OpenStatus::Failed,
                    "The game could not open its save file " + file + " (" + error + ")."};
        }

        fs::path moved_to;
        if (!move_aside(prefs->file_path_, moved_to, error)) {
            return {nullptr, OpenStatus::Failed,
                    "Your saved game " + file + " could not be read, and the game could not "
                    "move it out of the way (" + error + ")."};
        }
        if (!prefs->open_db(error, unreadable)) {
            return {nullptr, OpenStatus::Failed,
                    "Your saved game could not be read. It was kept as " + moved_to.string() +
                        ", but the game could not start a new one (" + error + ")."};
        }
        return {std::move(prefs), OpenStatus::MovedAside,
                "Your saved game could not be read. It was kept as " + moved_to.string() +
                    " and the game starts fresh."};
    } catch (...) {
        return {nullptr, OpenStatus::Failed,
                "The game could not open its save folder " + data_dir.string() + "."};
    }
}

std::unique_ptr<Prefs> Prefs::in_memory() { return std::unique_ptr<Prefs>(new Prefs()); }

bool Prefs::open_db(std::string& error, bool& unreadable) {
    close_db();
    values_.clear();
    unsaved_.clear();
    unreadable = false;

    // One thread uses the store, so skip SQLite's own mutexes.
    int rc = sqlite3_open_v2(file_path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code, bool schema_unusable = false) {
        error = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        unreadable = schema_unusable || is_unreadable_code(code);
        close_db();
        return false;
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Until the file is known to be ours, only read it: a file that gets moved aside must keep
    // its bytes. Without this, closing the connection would fold a -wal beside a file of
    // garbage away and delete it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the header is where a file of garbage shows itself.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    rc = sqlite3_step(st);
    const bool empty = rc == SQLITE_ROW && sqlite3_column_int(st, 0) == 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) {
        return fail(rc);
    }

    if (!empty) {
        // A readable database whose schema these statements do not fit is someone else's
        // file, or one we cannot use: it gets moved aside like garbage.
        rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, (rc & 0xff) == SQLITE_ERROR);
        }
        rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, (rc & 0xff) == SQLITE_ERROR);
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key = blob_column(st, 0);
            const int kind = sqlite3_column_int(st, 1);
            const int type = sqlite3_column_type(st, 2);
            const sqlite3_int64 number = sqlite3_column_int64(st, 2);
            // Rows this code did not write (an unknown kind, a value out of range) are left
            // alone on disk and read as missing; the game's next write of the key replaces them.
            if (kind == kKindInt && type == SQLITE_INTEGER && number >= INT32_MIN &&
                number <= INT32_MAX) {
                values_.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
            } else if (kind == kKindFloat && type == SQLITE_INTEGER && number >= 0 &&
                       number <= UINT32_MAX) {
                const auto bits = static_cast<std::uint32_t>(number);
                values_.insert_or_assign(std::move(key), Value(std::bit_cast<float>(bits)));
            } else if (kind == kKindString && (type == SQLITE_BLOB || type == SQLITE_TEXT)) {
                values_.insert_or_assign(std::move(key), Value(blob_column(st, 2)));
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            return fail(rc);
        }
    }

    // The file is ours from here on.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "the file cannot be written";
        close_db();
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // If WAL is refused (a file system without shared memory) SQLite keeps its rollback
    // journal: slower, just as safe.
    rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    if (empty) {
        rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
        rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc);
        }
    }
    return true;
}

void Prefs::close_db() {
    if (upsert_ != nullptr) {
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

Prefs::~Prefs() {
    close_db();
    if (lock_fd_ >= 0) {
        ::close(lock_fd_);  // drops the flock
    }
}

int Prefs::get_int(std::string_view key) const noexcept {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return 0;
    }
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : 0;
}

float Prefs::get_float(std::string_view key) const noexcept {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return 0.0f;
    }
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : 0.0f;
}

std::string Prefs::get_string(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return {};
    }
    const std::string* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string();
}

bool Prefs::has_key(std::string_view key) const noexcept {
    return values_.find(key) != values_.end();
}

bool Prefs::set_int(std::string_view key, int value) { return write(key, Value(value)); }

bool Prefs::set_float(std::string_view key, float value) { return write(key, Value(value)); }

bool Prefs::set_string(std::string_view key, std::string_view value) {
    try {
        return write(key, Value(std::string(value)));
    } catch (...) {
        return false;
    }
}

std::filesystem::path Prefs::file_path() const { return file_path_; }

bool Prefs::write(std::string_view key, Value value) {
    try {
        auto it = values_.find(key);
        if (it == values_.end()) {
            it = values_.emplace(std::string(key), std::move(value)).first;
        } else {
            it->second = std::move(value);
        }
        if (!commit(it->first, it->second)) {
            unsaved_.insert(it->first);
            return false;
        }
        if (!unsaved_.empty()) {
            if (const auto u = unsaved_.find(key); u != unsaved_.end()) {
                unsaved_.erase(u);
            }
            retry_unsaved();
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool Prefs::commit(std::string_view key, const Value& value) {
    if (db_ == nullptr) {
        return true;  // in_memory
    }
    // SQLITE_STATIC: the key and value outlive the step below.
    bool ok = sqlite3_bind_blob64(upsert_, 1, non_null(key), key.size(), SQLITE_STATIC) ==
              SQLITE_OK;
    if (const int* i = std::get_if<int>(&value)) {
        ok = ok && sqlite3_bind_int(upsert_, 2, kKindInt) == SQLITE_OK &&
             sqlite3_bind_int64(upsert_, 3, *i) == SQLITE_OK;
    } else if (const float* f = std::get_if<float>(&value)) {
        // The bits, not a REAL: every float (NaN payloads, -0.0) comes back exactly.
        ok = ok && sqlite3_bind_int(upsert_, 2, kKindFloat) == SQLITE_OK &&
             sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f)) == SQLITE_OK;
    } else {
        const std::string& s = std::get<std::string>(value);
        ok = ok && sqlite3_bind_int(upsert_, 2, kKindString) == SQLITE_OK &&
             sqlite3_bind_blob64(upsert_, 3, non_null(s), s.size(), SQLITE_STATIC) == SQLITE_OK;
    }
    // Each step is its own autocommit transaction: committed to the WAL when it returns.
    ok = ok && sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (!ok && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

void Prefs::retry_unsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const auto v = values_.find(*it);
        if (v != values_.end() && !commit(v->first, v->second)) {
            break;  // still failing; try again after the next good write
        }
        it = unsaved_.erase(it);
    }
}

namespace {
// The store a world has until the app sets one: in memory, gone with the world.
struct PrefsSlot final : Subsystem {
    std::unique_ptr<Prefs> store = Prefs::in_memory();
};
}  // namespace

Prefs& World::prefs() { return prefs_ ? *prefs_ : *subsystem<PrefsSlot>(SubsystemSlot::Prefs).store; }

}  // namespace engine
