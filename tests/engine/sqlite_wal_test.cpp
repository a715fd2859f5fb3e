// Putting the game's SQLite files in WAL mode: a new file gets there without a rollback journal
// yet is synced before the log holds anything; a file with rows keeps them; where WAL is refused
// the file is left on a journal a crash can roll back.
#include "engine/prefs/sqlite_wal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A VFS over the system's that writes down every sync and, when asked, offers no shared
// memory (so WAL is refused, as on some network file systems).
struct Recorder {
    std::vector<std::string> syncs;  // "db", "journal", "wal" or "other", in order
    bool shared_memory = true;
};
// Global because the file methods below are plain C callbacks that get no pointer to the fixture.
// SetUp resets it before each test.
Recorder g_recorder;

// What SQLite holds for each open file. base must stay the first member, because SQLite passes a
// sqlite3_file* that is cast back to ShimFile*. real is a separate block for the system's own
// file, owned by this struct from shim_open to shim_close. kind points to a string literal and is
// not freed.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* kind;
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// SQLite owns the ShimFile itself, so only the block behind real is freed here, after the system
// has closed it.
int shim_close(sqlite3_file* f) {
    const int rc = real_of(f)->pMethods ? real_of(f)->pMethods->xClose(real_of(f)) : SQLITE_OK;
    sqlite3_free(real_of(f));
    return rc;
}
// Like the forwarding methods after it, passes real and not f, since the system's methods expect
// their own file layout.
int shim_read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return real_of(f)->pMethods->xRead(real_of(f), p, n, o);
}
int shim_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return real_of(f)->pMethods->xWrite(real_of(f), p, n, o);
}
int shim_truncate(sqlite3_file* f, sqlite3_int64 n) { return real_of(f)->pMethods->xTruncate(real_of(f), n); }
int shim_sync(sqlite3_file* f, int flags) {
    // Recorded before the call, so a sync that fails is listed too.
    g_recorder.syncs.emplace_back(reinterpret_cast<ShimFile*>(f)->kind);
    return real_of(f)->pMethods->xSync(real_of(f), flags);
}
int shim_size(sqlite3_file* f, sqlite3_int64* n) { return real_of(f)->pMethods->xFileSize(real_of(f), n); }
int shim_lock(sqlite3_file* f, int l) { return real_of(f)->pMethods->xLock(real_of(f), l); }
int shim_unlock(sqlite3_file* f, int l) { return real_of(f)->pMethods->xUnlock(real_of(f), l); }
int shim_check(sqlite3_file* f, int* out) { return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out); }
int shim_control(sqlite3_file* f, int op, void* arg) { return real_of(f)->pMethods->xFileControl(real_of(f), op, arg); }
int shim_sector(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int shim_caps(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }
int shim_shm_map(sqlite3_file* f, int i, int n, int w, void volatile** p) {
    return real_of(f)->pMethods->xShmMap(real_of(f), i, n, w, p);
}
int shim_shm_lock(sqlite3_file* f, int o, int n, int flags) {
    return real_of(f)->pMethods->xShmLock(real_of(f), o, n, flags);
}
void shim_shm_barrier(sqlite3_file* f) { real_of(f)->pMethods->xShmBarrier(real_of(f)); }
int shim_shm_unmap(sqlite3_file* f, int del) { return real_of(f)->pMethods->xShmUnmap(real_of(f), del); }

// Version 2 of the method table is the one that adds the shared memory calls, which WAL needs in
// the normal locking mode. The last two entries belong to version 3 and stay null.
const sqlite3_io_methods kWithShm = {
    2,         shim_close,   shim_read,     shim_write,       shim_truncate,  shim_sync,
    shim_size, shim_lock,    shim_unlock,   shim_check,       shim_control,   shim_sector,
    shim_caps, shim_shm_map, shim_shm_lock, shim_shm_barrier, shim_shm_unmap, nullptr,
    nullptr};
// Version 1 tells SQLite that there are no shared memory methods, so a request for WAL leaves the
// journal mode as it was.
const sqlite3_io_methods kWithoutShm = {1,         shim_close, shim_read,   shim_write, shim_truncate, shim_sync,
                                        shim_size, shim_lock,  shim_unlock, shim_check, shim_control,  shim_sector,
                                        shim_caps, nullptr,    nullptr,     nullptr,    nullptr,       nullptr,
                                        nullptr};

// Set when recording_vfs() first runs, which must be before SQLite can call shim_open.
sqlite3_vfs* g_system = nullptr;

// base.pMethods stays null until the system's open has succeeded. SQLite calls xClose only on a
// file whose pMethods is set, so the failure path has to free real itself.
int shim_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->base.pMethods = nullptr;
    shim->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_system->szOsFile));
    if (!shim->real) return SQLITE_NOMEM;
    shim->real->pMethods = nullptr;
    shim->kind = flags & SQLITE_OPEN_MAIN_DB        ? "db"
                 : flags & SQLITE_OPEN_MAIN_JOURNAL ? "journal"
                 : flags & SQLITE_OPEN_WAL          ? "wal"
                                                    : "other";
    // Passes g_system and not the copied VFS, whose pAppData has been cleared.
    const int rc = g_system->xOpen(g_system, name, shim->real, flags, out_flags);
    if (rc != SQLITE_OK) {
        sqlite3_free(shim->real);
        return rc;
    }
    // Chosen once per open, so a test must set shared_memory before opening; a later change does
    // not affect files already open.
    shim->base.pMethods = g_recorder.shared_memory ? &kWithShm : &kWithoutShm;
    return SQLITE_OK;
}

// Copies the system's VFS and replaces its open, so path operations such as delete still come from
// the system. Both statics are set up on the first call, and vfs must be static because SQLite
// keeps the pointer after registration.
sqlite3_vfs* recording_vfs() {
    static sqlite3_vfs vfs = [] {
        g_system = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = *g_system;
        // SQLite allocates this many bytes per file and hands them to shim_open, so it must be the
        // size of ShimFile, not that of the system's file.
        v.szOsFile = static_cast<int>(sizeof(ShimFile));
        v.zName = "kite-recording";
        v.xOpen = shim_open;
        v.pAppData = nullptr;
        return v;
    }();
    // The 0 keeps the system's VFS as the default, so only connections that ask for this one by
    // name are recorded.
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? &vfs : nullptr;
}

class UseWal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(recording_vfs(), nullptr);
        // The test's name is part of the path, so tests run in parallel processes do not share a
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("kite-wal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        file_ = (dir_ / "store.db").string();
        g_recorder = {};
    }
    void TearDown() override {
        // Closed before the directory goes, since some systems refuse to delete an open file.
        close();
        std::filesystem::remove_all(dir_);
    }
    // Overwrites db_, so an earlier connection must be closed first or its handle is lost.
    sqlite3* open() {
        EXPECT_EQ(sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "kite-recording"),
                  SQLITE_OK);
        return db_;
    }
    void close() {
        if (db_) sqlite3_close(db_);
        // Cleared so that a second close, as in TearDown after a test has closed the file itself,
        // does nothing.
        db_ = nullptr;
    }
    void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    // Returns the first column of the first row as text, or an empty string when there is no row.
    // The text is copied before sqlite3_finalize, which ends the life of SQLite's pointer.
    std::string one(const char* sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }

    std::filesystem::path dir_;
    std::string file_;
    sqlite3* db_ = nullptr;
};

TEST_F(UseWal, ANewFileSkipsTheRollbackJournalButIsSyncedBeforeTheLogHoldsAnything) {
    open();
    // Starts at a value other than SQLITE_OK, so the check below proves that use_wal wrote it.
    int rc = -1;
    EXPECT_EQ(engine::use_wal(db_, rc), "wal");
    EXPECT_EQ(rc, SQLITE_OK);
    EXPECT_EQ(g_recorder.syncs, std::vector<std::string>{"db"}) << "one sync: the file's first header";
    EXPECT_FALSE(std::filesystem::exists(file_ + "-journal"));
    exec("PRAGMA synchronous=NORMAL; CREATE TABLE t(v); INSERT INTO t VALUES(7);");
    close();
    // A fresh connection that does not call use_wal, so the mode it reports can only come from the
    // file.
    open();
    EXPECT_EQ(one("PRAGMA journal_mode"), "wal") << "the mode is in the file's header";
    EXPECT_EQ(one("SELECT v FROM t"), "7");
}

TEST_F(UseWal, AFileThatHoldsRowsKeepsThemAndGoesThroughItsJournal) {
    open();
    exec("CREATE TABLE t(v); INSERT INTO t VALUES('coins');");
    // Creating the table has already synced a journal. Without this clear, the search below would
    // find that one and prove nothing.
    g_recorder.syncs.clear();
    int rc = -1;
    EXPECT_EQ(engine::use_wal(db_, rc), "wal");
    EXPECT_EQ(rc, SQLITE_OK);
    EXPECT_NE(std::find(g_recorder.syncs.begin(), g_recorder.syncs.end(), "journal"), g_recorder.syncs.end())
        << "a header change over rows is journalled as before";
    close();
    open();
    EXPECT_EQ(one("SELECT v FROM t"), "coins");
}

TEST_F(UseWal, WhereWalIsRefusedTheFileStaysOnAJournalACrashCanRollBack) {
    for (const bool had_rows : {false, true}) {
        SCOPED_TRACE(had_rows ? "file with rows" : "new file");
        // Both cases share one test, so the second pass needs its own clean directory, and the
        // file of the first must be closed before it is removed.
        close();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        g_recorder = {};
        g_recorder.shared_memory = false;
        open();
        if (had_rows) exec("CREATE TABLE t(v); INSERT INTO t VALUES(1);");
        int rc = -1;
        EXPECT_EQ(engine::use_wal(db_, rc), "delete");
        // A refusal is not an error: the caller learns of it from the returned mode, while rc
        // stays SQLITE_OK.
        EXPECT_EQ(rc, SQLITE_OK);
        EXPECT_EQ(one("PRAGMA journal_mode"), "delete");
    }
}

TEST_F(UseWal, AFileThatIsNotADatabaseIsAFailure) {
    {
        // The inner block closes the stream, so the bytes are on file before SQLite opens it.
        std::ofstream junk(file_, std::ios::binary);
        junk << std::string(4096, 'x');
    }
    // Succeeds even on junk, as SQLite reads the header only when a statement first needs it; the
    // failure shows up in use_wal.
    open();
    int rc = SQLITE_OK;
    EXPECT_EQ(engine::use_wal(db_, rc), "");
    // The low byte is the primary result code, so an extended form of the error passes as well.
    EXPECT_EQ(rc & 0xff, SQLITE_NOTADB);
}

}  // namespace
