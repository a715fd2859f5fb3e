#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/world.h"
#include "engine/prefs/sqlite_wal.h"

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
    if (localtime_r(&now, &local) == nullptr || std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local) == 0) {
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

Prefs::OpenResult failed(Prefs::OpenProblem problem, std::string message) {
    return {nullptr, Prefs::OpenStatus::Failed, std::move(message), problem};
}

// An errno in the words a player reads.
std::string reason_words(int err) {
    switch (err) {
        case EACCES:
        case EPERM: return "permission denied";
        case EROFS: return "the disk is read-only";
        case ENOSPC: return "the disk is full";
        case ENAMETOOLONG: return "the path is too long";
        default: {
            std::string words = std::strerror(err);
            if (!words.empty()) {
                words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
            }
            return words;
        }
    }
}

int errno_of(const std::error_code& ec) {
    return ec.category() == std::generic_category() || ec.category() == std::system_category() ? ec.value() : 0;
}

Prefs::OpenResult folder_failure(const std::string& dir, const std::error_code& ec) {
    using P = Prefs::OpenProblem;
    const int err = errno_of(ec);
    if (!ec || err == ENOTDIR || err == EEXIST) {
        return failed(P::FolderInTheWay, "The game keeps your progress in the folder " + dir +
                                             ", but a file stands where that folder should be. Move or rename the "
                                             "file and start the game again.");
    }
    if (err == ENAMETOOLONG) {
        return failed(P::PathTooLong, "The path of the save folder " + dir +
                                          " is too long for this system. Choose a folder with a "
                                          "shorter path.");
    }
    if (err == EACCES || err == EPERM || err == EROFS) {
        return failed(P::FolderNotWritable,
                      "The game cannot create its save folder " + dir + " (" + reason_words(err) +
                          "). Create it yourself, or make the folder above it writable, and start "
                          "the game again.");
    }
    return failed(P::Other, "The game could not create its save folder " + dir + " (" +
                                (err != 0 ? reason_words(err) : ec.message()) + ").");
}

Prefs::OpenResult store_not_writable(const std::string& file, const std::string& why) {
    return failed(Prefs::OpenProblem::StoreNotWritable, "The game cannot write to your saved game " + file + " (" +
                                                            why +
                                                            "). Make the file writable and start the game again.");
}

// Whether this process may write `p` (as its effective user: root writes a file marked
// read-only, and nobody writes on a read-only disk).
int write_access_error(const fs::path& p, int mode) {
    return ::faccessat(AT_FDCWD, p.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// SQLite adds "-journal" to the store's path; the whole must fit its limit.
std::size_t longest_store_path() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const int limit = vfs != nullptr ? vfs->mxPathname : 512;
    const int room = limit - static_cast<int>(std::strlen("-journal"));
    return room > 0 ? static_cast<std::size_t>(room) : 0;
}

const char* kind_of(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo: return "a pipe";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "something other than a file";
    }
}

// What stands in the way of keeping the store at `file`, in the player's words; nothing when a
// store can be opened or made there.
std::optional<Prefs::OpenResult> store_path_problem(const fs::path& dir, const fs::path& file) {
    using P = Prefs::OpenProblem;
    const std::string name = file.string();
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
    const std::size_t length = (ec ? file : full).string().size();
    if (length > longest_store_path()) {
        return failed(P::PathTooLong, "The save folder " + dir.string() +
                                          " has too long a path to keep a saved "
                                          "game in: the save file's full path would be " +
                                          std::to_string(length) + " characters, and at most " +
                                          std::to_string(longest_store_path()) +
                                          " work. Choose a folder with a shorter path.");
    }

    if (const int err = write_access_error(dir, W_OK | X_OK); err != 0) {
        return failed(P::FolderNotWritable, "The game cannot write in its save folder " + dir.string() + " (" +
                                                reason_words(err) +
                                                "). Make the folder writable and start the game again.");
    }

    const fs::file_status own = fs::symlink_status(file, ec);
    if (own.type() == fs::file_type::not_found) {
        return std::nullopt;  // a new store is made here
    }
    fs::file_status target = own;
    std::string what = "that is ";
    if (fs::is_symlink(own)) {
        const fs::path to = fs::read_symlink(file, ec);
        target = fs::status(file, ec);
        if (target.type() == fs::file_type::not_found) {
            return failed(P::StoreLinkDangling, "Your saved game " + name + " is a link to " + to.string() +
                                                    ", which is not there. Put the saved game back there, or move the "
                                                    "link away to start a new game, and start the game again.");
        }
        what = "that is a link to ";
    }
    if (fs::is_directory(target)) {
        return failed(P::StoreIsFolder, "The game keeps your progress in the file " + name + ", but " + what +
                                            "a folder. Move or rename the folder and start the "
                                            "game again.");
    }
    if (!fs::is_regular_file(target)) {
        return failed(P::StoreIsSpecial, "The game keeps your progress in the file " + name + ", but " + what +
                                             kind_of(target.type()) + ". Move or rename it and start the game again.");
    }
    if (const int err = write_access_error(file, W_OK); err != 0) {
        return store_not_writable(name, reason_words(err));
    }
    return std::nullopt;
}

}  // namespace

Prefs::OpenResult Prefs::open(const fs::path& data_dir) {
    try {
        const std::string dir = data_dir.string();
        std::error_code ec;
        fs::create_directories(data_dir, ec);
        std::error_code dir_ec;
        if (ec || !fs::is_directory(data_dir, dir_ec)) {
            return folder_failure(dir, ec);
        }

        // The folder itself is locked: a lock file beside the store could be deleted while a
        // copy runs, and the next copy would come in. flock, not fcntl: fcntl locks are per
        // process, so a second Prefs in this process would not be refused.
        const int fd = ::open(data_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return failed(OpenProblem::FolderNotWritable,
                          "The game cannot use its save folder " + dir + " (" + reason_words(errno) +
                              "). Make the folder readable and writable for you and start the game "
                              "again.");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) {
                return {
                    nullptr, OpenStatus::Locked,
                    "Another copy of the game is already using the save folder " + dir + ". Close it and try again.",
                    OpenProblem::None};
            }
            return failed(OpenProblem::Other,
                          "The game could not lock its save folder " + dir + " (" + reason_words(err) + ").");
        }

        std::unique_ptr<Prefs> prefs(new Prefs());
        prefs->lock_fd_ = fd;
        prefs->file_path_ = data_dir / kFileName;
        const std::string file = prefs->file_path_.string();

        // Looked at before SQLite opens anything: what stands in the way is named to the
        // player in plain words, and a pipe there is never opened (a read would wait for ever).
        if (auto problem = store_path_problem(data_dir, prefs->file_path_)) {
            return std::move(*problem);
        }

        DbError error;
        if (prefs->open_db(error)) {
            return {std::move(prefs), OpenStatus::Ok, {}, OpenProblem::None};
        }
        if (error.read_only) {
            return store_not_writable(file, "it is read-only");
        }
        if (error.disk_full) {
            return failed(OpenProblem::DiskFull, "The disk that holds your save folder " + dir +
                                                     " is full. Free some space and start the game "
                                                     "again.");
        }
        if (!error.unreadable) {
            return failed(OpenProblem::Other,
                          "The game could not open its save file " + file + " (" + error.words + ").");
        }

        fs::path moved_to;
        std::string why;
        if (!move_aside(prefs->file_path_, moved_to, why)) {
            return failed(OpenProblem::Other, "Your saved game " + file +
                                                  " could not be read, and the game could not "
                                                  "move it out of the way (" +
                                                  why + ").");
        }
        if (!prefs->open_db(error)) {
            return failed(OpenProblem::Other, "Your saved game could not be read. It was kept as " + moved_to.string() +
                                                  ", but the game could not start a new one (" + error.words + ").");
        }
        return {
            std::move(prefs), OpenStatus::MovedAside,
            "Your saved game could not be read. It was kept as " + moved_to.string() + " and the game starts fresh.",
            OpenProblem::None};
    } catch (...) {
        return failed(OpenProblem::Other, "The game could not open its save folder " + data_dir.string() + ".");
    }
}

std::unique_ptr<Prefs> Prefs::in_memory() { return std::unique_ptr<Prefs>(new Prefs()); }

bool Prefs::open_db(DbError& error) {
    close_db();
    values_.clear();
    unsaved_.clear();
    error = {};

    // One thread uses the store, so skip SQLite's own mutexes.
    int rc = sqlite3_open_v2(file_path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code, bool schema_unusable = false) {
        error.words = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        error.unreadable = schema_unusable || is_unreadable_code(code);
        error.read_only = (code & 0xff) == SQLITE_READONLY;
        error.disk_full = (code & 0xff) == SQLITE_FULL || (db_ != nullptr && sqlite3_system_errno(db_) == ENOSPC);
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
            if (kind == kKindInt && type == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
                values_.insert_or_assign(std::move(key), Value(static_cast<int>(number)));
            } else if (kind == kKindFloat && type == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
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
        error.words = "the file cannot be written";
        error.read_only = true;
        close_db();
        return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // If WAL is refused (a file system without shared memory) SQLite keeps its rollback
    // journal: slower, just as safe.
    use_wal(db_, rc);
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

bool Prefs::has_key(std::string_view key) const noexcept { return values_.find(key) != values_.end(); }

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
    ++revision_;
    try {
        auto it = values_.find(key);
        if (it == values_.end()) {
            it = values_.emplace(std::string(key), std::move(value)).first;
        } else {
            it->second = std::move(value);
        }
        const int rc = commit(it->first, it->second);
        if (rc != SQLITE_OK) {
            unsaved_.insert(it->first);
            note_commit(rc);
            return false;
        }
        if (!unsaved_.empty()) {
            if (const auto u = unsaved_.find(key); u != unsaved_.end()) {
                unsaved_.erase(u);
            }
            retry_unsaved();
        }
        if (unsaved_.empty()) {
            note_commit(SQLITE_OK);
        }
        return true;
    } catch (...) {
        return false;
    }
}

int Prefs::commit(std::string_view key, const Value& value) {
    if (db_ == nullptr) {
        return SQLITE_OK;  // in_memory
    }
    // SQLITE_STATIC: the key and value outlive the step below.
    bool ok = sqlite3_bind_blob64(upsert_, 1, non_null(key), key.size(), SQLITE_STATIC) == SQLITE_OK;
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
    int rc = ok ? sqlite3_step(upsert_) : sqlite3_extended_errcode(db_);
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    } else {
        rc = rc != SQLITE_OK ? rc : SQLITE_ERROR;
        last_save_error_ = sqlite3_errmsg(db_);
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

void Prefs::note_commit(int rc) {
    if (rc == SQLITE_OK) {
        save_state_ = SaveState::Saved;
    } else {
        save_state_ = (rc & 0xff) == SQLITE_FULL ? SaveState::DiskFull : SaveState::Failing;
    }
}

void Prefs::retry_unsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const auto v = values_.find(*it);
        if (v != values_.end()) {
            if (const int rc = commit(v->first, v->second); rc != SQLITE_OK) {
                note_commit(rc);
                break;  // still failing; try again after the next good write
            }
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
