/*
 * Exercises Prefs, a key-value store kept in memory or in an SQLite file, through its public calls
 * and, where the claim is about the disk, through a second SQLite connection, raw file bytes or
 * forked child processes. The value tests run one body against both backends and repeat their
 * checks after closing and reopening the file. The rest cover crashes, unreadable files, the
 * folder lock, refused opens and refused writes. An open store holds its folder until the Prefs
 * object is destroyed or its process ends, so a test that wants to read values back from disk
 * closes the first store before opening the next.
 */
#include "engine/prefs/prefs.h"

#include "support/full_disk_vfs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Prefs;
using ::testing::HasSubstr;
using ::testing::Not;
using Status = Prefs::OpenStatus;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X characters in
        // place, so the template has to be a writable string and not a literal.
        std::string tmpl =
            (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "kite_prefs_test_XXXXXX").string();
        // On failure path_ stays empty. The fixtures assert on that before they use the folder,
        // and the destructor then has nothing to remove.
        if (::mkdtemp(tmpl.data()) != nullptr) {
            path_ = tmpl;
        }
    }
    ~TempDir() {
        // The error_code form keeps a failed removal from throwing out of the destructor, which
        // would end the whole test program.
        std::error_code ec;
        if (!path_.empty()) {
            fs::remove_all(path_, ec);
        }
    }
    // A copy would remove the folder when it is destroyed, while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A file that is missing or cannot be opened reads as an empty string, so a caller that needs real
// content has to check for that itself.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is closed on return, so the bytes have left its
// buffer before the caller opens the same file through Prefs.
void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> entries_starting_with(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        // Searching backwards from position 0 can match only at the very start, so this is a plain
        // "starts with" test.
        if (e.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(e.path());
        }
    }
    // A directory is listed in no fixed order; sorting gives callers the same sequence on each
    // run.
    std::sort(found.begin(), found.end());
    return found;
}

// Files moved aside, without their -wal/-shm companions.
std::vector<fs::path> moved_aside_files(const fs::path& dir) {
    std::vector<fs::path> main_files;
    for (const auto& p : entries_starting_with(dir, "prefs.db.unreadable-")) {
        const std::string name = p.filename().string();
        // The size check comes first because the subtraction is unsigned: with a name shorter than
        // the suffix it would wrap and compare would throw.
        const auto ends_with = [&](const std::string& s) {
            return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        // One move can leave several files with the same stem. Dropping the companions makes the
        // length of the result the number of stores moved, which is what the tests count.
        if (!ends_with("-wal") && !ends_with("-shm") && !ends_with("-journal")) {
            main_files.push_back(p);
        }
    }
    return main_files;
}

// Compares file contents without printing kilobytes of binary on a mismatch.
::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "contents differ: " << actual.size() << " bytes, expected "
                                         << expected.size();
}

// Comparing bit patterns tells -0 from 0 and lets a NaN equal itself, neither of which == on
// floats does.
std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

// Runs `body` in a forked child and returns its exit code (or -1 if it did not exit).
// The child leaves with _exit so that no destructor, atexit hook or leak check of the
// parent's copy runs twice.
int run_in_child(const std::function<int()>& body) {
    // The child works on its own copy of the parent's memory, so an expectation that fails there
    // does not mark the parent's test as failed. That is why a body hands back a code for the
    // parent to check.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    // A child ended by a signal has no exit code. Giving -1 for it keeps that outcome apart from
    // the 0 to 255 a real exit can produce.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// write may take fewer bytes than it was offered, so the loop moves p forward and goes on with the
// rest. A return of 0 or less ends it with false, even if part of the data is already out.
bool write_all(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// End of file counts as false, also after some of the bytes have come in. The pipe tests rely on
// that: once the last write end is closed, a waiting read returns instead of hanging.
bool read_all(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) {
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Runs SQL on a database file with a connection of the test's own.
void run_sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which lets the cases below build a whole database from
    // one SQL string.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The text is copied before sqlite3_free releases it. The check on rc waits until the
    // connection is closed, because a failed ASSERT returns at once and would leave the database
    // open.
    const std::string message = err != nullptr ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// ---------------------------------------------------------------------------------------------
// Values: the same behaviour in memory and on file. `reopen()` closes and reopens the file
// store, so every case also checks that its values come back from disk.

enum class Backend { Memory, File };
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// output.
void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::Memory ? "Memory" : "File"); }

// Each test body runs once per backend, so an expectation here has to hold for both stores. What
// is true of files alone belongs in a plain TEST further down, or behind a check of GetParam().
class PrefsValues : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        if (GetParam() == Backend::Memory) {
            prefs_ = Prefs::in_memory();
        } else {
            // A failed ASSERT leaves only the function it stands in. Without this wrapper SetUp
            // would carry on after open_file had given up.
            ASSERT_NO_FATAL_FAILURE(open_file());
        }
        ASSERT_NE(prefs_, nullptr);
    }

    void open_file() {
        auto result = Prefs::open(dir_.path());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        ASSERT_NE(result.prefs, nullptr);
        prefs_ = std::move(result.prefs);
    }

    void reopen() {
        if (GetParam() == Backend::File) {
            // The old store has to go before the new one is opened: while it holds the folder,
            // open would answer Locked. A memory store is left alone, since destroying it would
            // lose its values.
            prefs_.reset();
            ASSERT_NO_FATAL_FAILURE(open_file());
        }
    }

    // Runs `check` now and again after a reopen.
    void check_now_and_after_reopen(const std::function<void()>& check) {
        {
            // The braces end this trace before the second run, so a failure after the reopen is
            // not labelled with both messages.
            SCOPED_TRACE("before reopen");
            check();
        }
        ASSERT_NO_FATAL_FAILURE(reopen());
        SCOPED_TRACE("after reopen");
        check();
    }

    // Members are destroyed in reverse order, so the store declared below closes its file before
    // this folder is removed.
    TempDir dir_;
    std::unique_ptr<Prefs> prefs_;
};

TEST_P(PrefsValues, MissingKeysReadAsDefaultsOfEachKind) {
    // One stored key gives the near misses something to be confused with: "PRESENT" and "present "
    // differ from it only in case and in a trailing space, and must not find it.
    ASSERT_TRUE(prefs_->set_int("present", 5));
    check_now_and_after_reopen([&] {
        for (const char* key : {"M_TOTAL_COINS", "", "PRESENT", "present "}) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(prefs_->has_key(key));
            EXPECT_EQ(prefs_->get_int(key), 0);
            // Compared by bits, since a default of -0 would pass an ordinary comparison with 0.
            EXPECT_EQ(bits_of(prefs_->get_float(key)), bits_of(0.0f));
            EXPECT_EQ(prefs_->get_string(key), "");
        }
    });
}

// Readers that show a stored value every frame read again only when the count has moved:
// every write moves it, the same value again and another kind too; reads never do.
TEST_P(PrefsValues, EveryWriteAndNoReadMovesTheRevision) {
    const std::uint64_t before = prefs_->revision();
    (void)prefs_->get_int("M_TOTAL_COINS");
    (void)prefs_->get_string("name");
    (void)prefs_->has_key("M_TOTAL_COINS");
    EXPECT_EQ(prefs_->revision(), before);
    // Three of the four writes go to one key, so a count that moved only for new keys or changed
    // values would stand still at the second entry and fail.
    const std::vector<std::function<void()>> writes = {
        [&] { prefs_->set_int("M_TOTAL_COINS", 100); },
        [&] { prefs_->set_int("M_TOTAL_COINS", 100); },  // unchanged, still a write
        [&] { prefs_->set_float("M_TOTAL_COINS", 1.5f); },
        [&] { prefs_->set_string("name", "kite"); },
    };
    std::uint64_t last = before;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        writes[i]();
        // Asks for more, not for exactly one more, so the size of the step is left open. Readers
        // may rely on a change but not on the distance.
        EXPECT_GT(prefs_->revision(), last);
        last = prefs_->revision();
    }
}

TEST_P(PrefsValues, IntsRoundTrip) {
    const std::vector<int> values = {0, 1, -1, 42, -123456, 100, INT_MIN, INT_MAX};
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(prefs_->set_int("int_" + std::to_string(i), values[i]));
    }
    ASSERT_TRUE(prefs_->set_int("overwritten", 1));
    // The second write to a key has to replace the first: 1 goes in, then -2, and -2 is what must
    // come back, also from disk.
    ASSERT_TRUE(prefs_->set_int("overwritten", -2));
    check_now_and_after_reopen([&] {
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(prefs_->get_int("int_" + std::to_string(i)), values[i]) << values[i];
        }
        EXPECT_EQ(prefs_->get_int("overwritten"), -2);
    });
}

TEST_P(PrefsValues, FloatsRoundTripBitForBit) {
    // Given as bit patterns so that the values reach set_float exactly as listed. The NaN matters
    // for the file store: SQLite turns a NaN bound as a real into NULL, so a store that simply
    // bound the number would lose the payload.
    const std::vector<std::uint32_t> bits = {
        0x00000000u,  // 0
        0x80000000u,  // -0
        0x3f333333u,  // 0.7f, the default volume
        0x3dcccccdu,  // 0.1f, not exact in decimal
        0xbf800000u,  // -1
        0x00000001u,  // smallest subnormal
        0x7f7fffffu,  // FLT_MAX
        0x7f800000u,  // +inf
        0xff800000u,  // -inf
        0x7fc12345u,  // a quiet NaN with a payload
    };
    for (std::size_t i = 0; i < bits.size(); ++i) {
        ASSERT_TRUE(prefs_->set_float("float_" + std::to_string(i), std::bit_cast<float>(bits[i])));
    }
    check_now_and_after_reopen([&] {
        for (std::size_t i = 0; i < bits.size(); ++i) {
            EXPECT_EQ(bits_of(prefs_->get_float("float_" + std::to_string(i))), bits[i]) << std::hex << bits[i];
        }
    });
}

TEST_P(PrefsValues, StringsRoundTripByteForByte) {
    // The string with a NUL inside needs its length of 10 spelled out (3 + 1 + 6), because
    // building it from the literal alone would stop at the NUL. The next one is not valid UTF-8,
    // and the last one is far longer than a usual database page.
    const std::vector<std::string> values = {
        "",
        "Monday",
        "पतंग उड़ाओ 🪁 çerf-volant",
        std::string("nul\0inside", 10),
        "\xff\xfe not utf-8",
        std::string(100000, 'k'),
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(prefs_->set_string("str_" + std::to_string(i), values[i]));
    }
    check_now_and_after_reopen([&] {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A stored empty string and a missing key both read as "", so only has_key can tell
            // that the first entry was really kept.
            EXPECT_TRUE(prefs_->has_key("str_" + std::to_string(i)));
            EXPECT_EQ(prefs_->get_string("str_" + std::to_string(i)), values[i]) << i;
        }
    });
}

TEST_P(PrefsValues, WritingAnotherKindReplacesTheValue) {
    // A key holds one value of one kind. Reading it as another kind gives that kind's default and
    // no conversion: once "seven" has replaced 7, get_int returns 0 and not the old number.
    ASSERT_TRUE(prefs_->set_int("k", 7));
    ASSERT_TRUE(prefs_->set_string("k", "seven"));
    check_now_and_after_reopen([&] {
        EXPECT_TRUE(prefs_->has_key("k"));
        EXPECT_EQ(prefs_->get_string("k"), "seven");
        EXPECT_EQ(prefs_->get_int("k"), 0);
        EXPECT_EQ(prefs_->get_float("k"), 0.0f);
    });

    ASSERT_TRUE(prefs_->set_float("k", 7.5f));
    check_now_and_after_reopen([&] {
        EXPECT_EQ(prefs_->get_float("k"), 7.5f);
        EXPECT_EQ(prefs_->get_string("k"), "");
        EXPECT_EQ(prefs_->get_int("k"), 0);
    });

    ASSERT_TRUE(prefs_->set_int("k", -3));
    check_now_and_after_reopen([&] {
        EXPECT_EQ(prefs_->get_int("k"), -3);
        EXPECT_EQ(prefs_->get_float("k"), 0.0f);
    });
}

// Keys the game may build from any text: stored and found literally, SQL and all.
const std::vector<std::string>& tricky_keys() {
    // "key", "Key" and the ten bytes of "key", NUL, "suffix" have to stay three separate entries.
    // A store that cut keys at the NUL would merge the last of them with the first. No key may
    // appear twice in this list, or the index-based values in the test below would overwrite each
    // other.
    static const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "x', 2, 3); DELETE FROM prefs; --",
        "\" OR 1=1 --",
        "?1",
        "%",
        "",
        "key",
        "Key",
        std::string("key\0suffix", 10),
        "M_KITE_12_BUY",
    };
    return keys;
}

TEST_P(PrefsValues, KeysAreStoredLiterallyAndCaseSensitively) {
    const auto& keys = tricky_keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The value is the index plus one, so a read that found a neighbour's row, or found
        // nothing and returned 0, shows up as a wrong number.
        ASSERT_TRUE(prefs_->set_int(keys[i], static_cast<int>(i) + 1));
    }
    check_now_and_after_reopen([&] {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(prefs_->get_int(keys[i]), static_cast<int>(i) + 1) << keys[i];
        }
        EXPECT_FALSE(prefs_->has_key("KEY"));
        // These are four bytes with the NUL included: one more than "key" and a prefix of the
        // longer stored key. Neither of those may answer for it.
        EXPECT_FALSE(prefs_->has_key(std::string_view("key\0", 4)));
    });
}

TEST_P(PrefsValues, FilePathNamesTheStore) {
    if (GetParam() == Backend::Memory) {
        EXPECT_TRUE(prefs_->file_path().empty());
    } else {
        EXPECT_EQ(prefs_->file_path(), dir_.path() / Prefs::kFileName);
        EXPECT_TRUE(fs::is_regular_file(prefs_->file_path()));
    }
}

// The generator gives readable test names, such as Backends/PrefsValues.IntsRoundTrip/File, which
// can then be picked with a filter. GoogleTest accepts only letters, digits and underscores in
// such a name.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsValues, ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& tp) { return tp.param == Backend::Memory ? "Memory" : "File"; });

// ---------------------------------------------------------------------------------------------
// On disk

TEST(PrefsFile, KeysReachTheDatabaseAsData) {
    TempDir dir;
    {
        // The inner scope closes the store before the test's own connection reads the table, so
        // what is counted below is what was left on disk.
        auto result = Prefs::open(dir.path());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        for (const auto& key : tricky_keys()) {
            ASSERT_TRUE(result.prefs->set_int(key, 1));
        }
    }
    // Read the table back with our own connection: exactly the keys written, one row each.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / Prefs::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &st, nullptr), SQLITE_OK);
    // A multiset keeps duplicates. With a plain set, a key stored in two rows would look the same
    // as one stored properly.
    std::multiset<std::string> stored;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* data = static_cast<const char*>(sqlite3_column_blob(st, 0));
        // SQLite can return a null pointer for an empty value, and a string must not be built from
        // null. Taking the length from sqlite3_column_bytes brings the key with a NUL inside back
        // whole.
        stored.emplace(data != nullptr ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    const std::multiset<std::string> expected(tricky_keys().begin(), tricky_keys().end());
    EXPECT_EQ(stored, expected);
}

TEST(PrefsFile, OpenCreatesMissingFolders) {
    TempDir dir;
    // None of the three levels exists yet, so open has to create the parents as well as the last
    // folder.
    const fs::path nested = dir.path() / "a" / "b" / "save";
    auto result = Prefs::open(nested);
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    EXPECT_TRUE(result.message.empty());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(result.prefs->file_path(), nested / Prefs::kFileName);
    EXPECT_TRUE(result.prefs->set_int("M_LEVEL_NO", 1));
}

TEST(PrefsFile, EmptyFileIsTakenAsANewStore) {
    TempDir dir;
    // SQLite treats a file of zero bytes as a database without tables. Nothing in it could be
    // lost, so it is used as it stands and nothing is moved aside.
    write_file(dir.path() / Prefs::kFileName, "");
    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    EXPECT_TRUE(result.prefs->set_int("k", 3));
    EXPECT_TRUE(moved_aside_files(dir.path()).empty());
}

// ---------------------------------------------------------------------------------------------
// Crash: a child writes a burst and reports every committed write through a pipe; it is
// killed mid-burst. Every reported write must be on disk afterwards.

void burst_value_check(Prefs& prefs, std::uint32_t i) {
    // Works out from i alone what burst_child wrote, so only the number has to cross the pipe. The
    // two switches must stay in step. For example, i = 3 is the int 3 * 7 - 1000 = -979, i = 4 the
    // float 4.25 and i = 5 the string "value 5".
    const std::string key = "burst_" + std::to_string(i);
    switch (i % 3) {
        case 0: EXPECT_EQ(prefs.get_int(key), static_cast<int>(i) * 7 - 1000) << key; break;
        case 1: EXPECT_EQ(prefs.get_float(key), static_cast<float>(i) + 0.25f) << key; break;
        default: EXPECT_EQ(prefs.get_string(key), "value " + std::to_string(i)) << key; break;
    }
}

// Writes without end until it is killed. It leaves by itself only on trouble: 3 when the open
// fails, 4 when a write does, 5 when the report cannot be sent. The parent treats such an exit as
// a failed test.
[[noreturn]] void burst_child(const fs::path& dir, std::uint32_t first, int report_fd) {
    // Fresh Prefs in the child; the parent holds no connection to this file while we run.
    auto result = Prefs::open(dir);
    if (!result.prefs) {
        ::_exit(3);
    }
    Prefs& prefs = *result.prefs;
    for (std::uint32_t i = first;; ++i) {
        const std::string key = "burst_" + std::to_string(i);
        bool ok = false;
        switch (i % 3) {
            case 0: ok = prefs.set_int(key, static_cast<int>(i) * 7 - 1000); break;
            case 1: ok = prefs.set_float(key, static_cast<float>(i) + 0.25f); break;
            default: ok = prefs.set_string(key, "value " + std::to_string(i)); break;
        }
        // "last" is written after the burst key, so finding i there means that the write of key i
        // had already returned true.
        ok = ok && prefs.set_int("last", static_cast<int>(i));
        if (!ok) {
            ::_exit(4);
        }
        // The report goes out only after both writes have returned true, so each number the parent
        // reads was claimed as saved. Four bytes are far below the size up to which pipe writes
        // are atomic, so the kill cannot leave half a report.
        if (!write_all(report_fd, &i, sizeof i)) {
            ::_exit(5);
        }
    }
}

TEST(PrefsCrash, SigkillMidBurstKeepsEveryReportedWrite) {
    TempDir dir;
    // The first number of the coming round. Everything below it was reported by an earlier round
    // and is checked again after each later kill.
    std::uint32_t next = 0;
    // Several rounds on one folder: each kill lands at a different point, and each round
    // starts from the store the last kill left behind.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, so the child cannot fall through into the parent's half of the
            // loop.
            burst_child(dir.path(), next, fds[1]);
        }
        ::close(fds[1]);

        // The parent has closed its own copy of the write end, so the child holds the last one.
        // Its death therefore ends the reads below, which would otherwise wait for ever.
        std::vector<std::uint32_t> reported;
        // Rounds 0, 1 and 2 kill after 400, 573 and 746 reports.
        const std::size_t kill_after = 400 + 173 * static_cast<std::size_t>(round);
        std::uint32_t i = 0;
        while (reported.size() < kill_after && read_all(fds[0], &i, sizeof i)) {
            reported.push_back(i);
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting here also makes sure that the child's files are closed and its hold on the
        // folder is gone before the parent opens the store.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, status " << status;
        // Reports already in the pipe count too.
        while (read_all(fds[0], &i, sizeof i)) {
            reported.push_back(i);
        }
        ::close(fds[0]);
        ASSERT_GE(reported.size(), kill_after);

        auto result = Prefs::open(dir.path());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        Prefs& prefs = *result.prefs;
        for (std::uint32_t r : reported) {
            burst_value_check(prefs, r);
        }
        // One write past the last report may have committed unreported.
        EXPECT_GE(prefs.get_int("last"), static_cast<int>(reported.back()));
        // With 412 as the final report both 412 and 413 pass. The child cannot have reached 414,
        // because it reports 413 before it goes on.
        EXPECT_LE(prefs.get_int("last"), static_cast<int>(reported.back()) + 1);
        for (std::uint32_t old = 0; old < next; ++old) {
            burst_value_check(prefs, old);  // earlier rounds are intact
        }
        // If the killed child had already stored this number without reporting it, the next round
        // writes it again with the same value, so the overlap does no harm.
        next = reported.back() + 1;
    }

    {
        // The scope closes the store after the write. The open that follows gets the folder and
        // has to find the value on disk.
        auto result = Prefs::open(dir.path());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        EXPECT_TRUE(result.prefs->set_string("after_crashes", "still writable"));
    }
    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    EXPECT_EQ(result.prefs->get_string("after_crashes"), "still writable");
}

// ---------------------------------------------------------------------------------------------
// Unreadable files are moved aside, never deleted

std::string garbage_bytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // Size and seed alone decide the bytes, so a failing run can be repeated. Multiplying by an
    // odd number modulo 2^32 gives different seeds different starting points; unsigned overflow
    // simply wraps, here and in the loop.
    std::uint32_t x = seed * 2654435761u + 1u;
    for (auto& c : bytes) {
        x = x * 1664525u + 1013904223u;
        // Takes the top byte, since the low bits of a generator like this one repeat after very
        // short cycles.
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

struct UnreadableCase {
    const char* name;
    // Puts the unreadable file at the path it is given. It may use helpers that ASSERT, because
    // the test wraps the call and stops if one of them fails.
    std::function<void(const fs::path& file)> make;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class PrefsUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(PrefsUnreadable, FileIsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir.path() / Prefs::kFileName;
    ASSERT_NO_FATAL_FAILURE(GetParam().make(file));
    // Read before the open, which moves this file away and puts a new one under the same name.
    const std::string old_bytes = read_file(file);
    // An empty file counts as a new store, so a case that wrote nothing would not reach the move
    // at all.
    ASSERT_FALSE(old_bytes.empty());

    {
        auto result = Prefs::open(dir.path());
        ASSERT_EQ(result.status, Status::MovedAside) << result.message;
        ASSERT_NE(result.prefs, nullptr);
        const auto aside = moved_aside_files(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(same_bytes(read_file(aside[0]), old_bytes));
        // The message has to name the new place, so that the player can find the old file again.
        EXPECT_THAT(result.message, HasSubstr(aside[0].string()));

        EXPECT_FALSE(result.prefs->has_key("M_TOTAL_COINS"));
        EXPECT_TRUE(result.prefs->set_int("M_TOTAL_COINS", 100));
    }
    // The fresh store must pass as a good one on the next open: status Ok, the value still there,
    // and no second file moved aside.
    auto again = Prefs::open(dir.path());
    ASSERT_EQ(again.status, Status::Ok) << again.message;
    EXPECT_EQ(again.prefs->get_int("M_TOTAL_COINS"), 100);
    EXPECT_EQ(moved_aside_files(dir.path()).size(), 1u);
}

// The cases go from bytes that are no database, through the 16-byte signature with nothing behind
// it (15 characters and a NUL), to sound databases whose tables do not fit. The last one has no
// prefs table at all: a database belonging to something else is moved aside, not extended.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsUnreadable,
    ::testing::Values(UnreadableCase{"Garbage", [](const fs::path& f) { write_file(f, garbage_bytes(8192, 1)); }},
                      UnreadableCase{"ShortText", [](const fs::path& f) { write_file(f, "not a database\n"); }},
                      UnreadableCase{"TruncatedHeader",
                                     [](const fs::path& f) { write_file(f, std::string("SQLite format 3\0", 16)); }},
                      UnreadableCase{"TableWithOtherColumns",
                                     [](const fs::path& f) {
                                         run_sql(f, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);");
                                     }},
                      UnreadableCase{"KeyNotUnique",
                                     [](const fs::path& f) {
                                         // The three columns have the expected names, but nothing
                                         // makes key unique, so such a table could hold two rows
                                         // for one key.
                                         run_sql(f,
                                                 "CREATE TABLE prefs(key, kind, value);"
                                                 "INSERT INTO prefs VALUES('k', 0, 1);");
                                     }},
                      UnreadableCase{"SomeoneElsesDatabase",
                                     [](const fs::path& f) { run_sql(f, "CREATE TABLE scores(name, points);"); }}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PrefsUnreadableFile, CompanionFilesMoveWithIt) {
    TempDir dir;
    const fs::path file = dir.path() / Prefs::kFileName;
    // The two files differ in seed and in length, so a mix-up between them cannot pass the
    // comparisons below.
    const std::string main_bytes = garbage_bytes(4096, 2);
    const std::string wal_bytes = garbage_bytes(5000, 3);
    write_file(file, main_bytes);
    write_file(file.string() + "-wal", wal_bytes);

    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::MovedAside) << result.message;
    const auto aside = moved_aside_files(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(same_bytes(read_file(aside[0]), main_bytes));
    // SQLite finds a write-ahead log by the database's name plus "-wal", so the log has to take on
    // the new name of its database to stay with it.
    EXPECT_TRUE(same_bytes(read_file(aside[0].string() + "-wal"), wal_bytes));
    // The fresh store may have a log of its own under this name, or none, which reads as empty.
    // That is why the contents are compared and not the file's existence.
    EXPECT_FALSE(same_bytes(read_file(file.string() + "-wal"), wal_bytes));
}

TEST(PrefsUnreadableFile, ASecondMoveNeverOverwritesTheFirst) {
    TempDir dir;
    const fs::path file = dir.path() / Prefs::kFileName;
    const std::string first = garbage_bytes(3000, 4);
    const std::string second = garbage_bytes(3000, 5);

    write_file(file, first);
    // The result is a temporary and is destroyed at the end of this statement. That frees the
    // folder, so the second open is not refused as Locked.
    ASSERT_EQ(Prefs::open(dir.path()).status, Status::MovedAside);
    // Same second, same timestamp: the second copy must get a name of its own.
    fs::remove(file);
    // The companions of the fresh store go too, so the second garbage file stands alone. remove
    // only returns false for a file that is not there, so it does not matter which of them exist.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    write_file(file, second);
    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::MovedAside) << result.message;

    const auto aside = moved_aside_files(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, since the test does not say which of the two names holds which file.
    const std::set<std::string> contents = {read_file(aside[0]), read_file(aside[1])};
    // A plain comparison inside EXPECT_TRUE keeps kilobytes of binary out of the failure output,
    // which EXPECT_EQ would print. The extra parentheses stop the comma in the braces from
    // splitting the macro's arguments.
    EXPECT_TRUE(contents == (std::set<std::string>{first, second}))
        << "the two moved-aside files do not hold the two old files";
}

// ---------------------------------------------------------------------------------------------
// One copy of the game per folder

TEST(PrefsFolderLock, SecondOpenInTheSameProcessIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    auto first = Prefs::open(dir.path());
    ASSERT_EQ(first.status, Status::Ok) << first.message;
    ASSERT_TRUE(first.prefs->set_int("M_LEVEL_NO", 4));

    auto second = Prefs::open(dir.path());
    EXPECT_EQ(second.status, Status::Locked);
    EXPECT_EQ(second.prefs, nullptr);
    // The refusal has to name the folder, so that the player knows which one is in use.
    EXPECT_THAT(second.message, HasSubstr(dir.path().string()));
    EXPECT_TRUE(first.prefs->set_int("M_LEVEL_NO", 5)) << "the refused open disturbed the first";

    // Destroying the store is what gives the folder back; there is no separate call for it in
    // these tests.
    first.prefs.reset();
    auto third = Prefs::open(dir.path());
    ASSERT_EQ(third.status, Status::Ok) << third.message;
    // 5 was written after the refused open, so reading it here shows that the first store went on
    // saving.
    EXPECT_EQ(third.prefs->get_int("M_LEVEL_NO"), 5);
}

// Meant for a forked child, which can send back only a number: 10 for a proper refusal (Locked, no
// store, a message), 20 for an open that reads the expected 9, 21 for an open that reads something
// else and 30 for any other outcome.
int open_status_code(const fs::path& dir) {
    const auto result = Prefs::open(dir);
    if (result.status == Status::Locked && result.prefs == nullptr && !result.message.empty()) {
        return 10;
    }
    if (result.status == Status::Ok && result.prefs != nullptr) {
        return result.prefs->get_int("M_LEVEL_NO") == 9 ? 20 : 21;
    }
    return 30;
}

TEST(PrefsFolderLock, AnotherProcessIsRefusedWhileWeHoldTheFolder) {
    TempDir dir;
    auto held = Prefs::open(dir.path());
    ASSERT_EQ(held.status, Status::Ok) << held.message;
    ASSERT_TRUE(held.prefs->set_int("M_LEVEL_NO", 9));

    // The child is a copy of this process, open store included, and its own attempt must be
    // refused all the same.
    EXPECT_EQ(run_in_child([&] { return open_status_code(dir.path()); }), 10);

    held.prefs.reset();  // close before the next child, so it inherits no open connection
    EXPECT_EQ(run_in_child([&] { return open_status_code(dir.path()); }), 20);
}

TEST(PrefsFolderLock, WeAreRefusedWhileAnotherProcessHoldsTheFolder) {
    TempDir dir;
    // Two pipes set the order of events. On ready the child says whether it has the folder, and on
    // go it waits until the parent has made its attempt. Without the second one the child might be
    // gone before the parent tries.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        auto result = Prefs::open(dir.path());
        // 'n' covers a failed open as well as a failed write. The && makes sure that prefs is not
        // used when it is null.
        const char ok = result.prefs != nullptr && result.prefs->set_int("M_LEVEL_NO", 9) ? 'y' : 'n';
        write_all(ready[1], &ok, 1);
        char c = 0;
        read_all(go[0], &c, 1);  // hold the folder until the parent has tried
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char ok = 0;
    // Returns false if the child dies before it answers, because the parent has already closed its
    // own copy of the write end.
    ASSERT_TRUE(read_all(ready[0], &ok, 1));
    ASSERT_EQ(ok, 'y');

    auto refused = Prefs::open(dir.path());
    EXPECT_EQ(refused.status, Status::Locked);
    EXPECT_EQ(refused.prefs, nullptr);
    EXPECT_THAT(refused.message, HasSubstr(dir.path().string()));

    // The content of the byte does not matter; its arrival ends the child's wait. The child then
    // leaves through _exit, so it is the end of the process and not the Prefs destructor that
    // frees the folder.
    write_all(go[1], "x", 1);
    int status = 0;
    // The child has to be gone before the next open, which would otherwise still find the folder
    // taken.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(ready[0]);
    ::close(go[1]);

    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    // The child wrote 9 and ended without closing its store, so the value must have been on disk
    // when set_int returned.
    EXPECT_EQ(result.prefs->get_int("M_LEVEL_NO"), 9);
}

TEST(PrefsFolderLock, DeletingEveryFileInTheFolderLetsNoSecondCopyIn) {
    TempDir dir;
    auto first = Prefs::open(dir.path());
    ASSERT_EQ(first.status, Status::Ok) << first.message;
    ASSERT_TRUE(first.prefs->set_int("M_LEVEL_NO", 4));
    write_file(dir.path() / "prefs.lock", "");  // as an older build left it

    // Everything that can go: every file, the store too. The folder stays while it is in use
    // only because it is the thing we lock; removing it is not deleting a lock.
    std::vector<fs::path> files;
    // The names are collected first and removed afterwards, because it is unspecified whether a
    // directory iterator notices changes made while it runs.
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path());
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) ASSERT_TRUE(fs::remove(f)) << f;

    // A lock kept in a file would be gone by now: a second copy could create a new file of the
    // same name and lock that. The refusal shows that the hold does not depend on any file in the
    // folder.
    auto second = Prefs::open(dir.path());
    EXPECT_EQ(second.status, Status::Locked) << second.message;
    EXPECT_EQ(second.prefs, nullptr);
    EXPECT_EQ(run_in_child([&] { return open_status_code(dir.path()); }), 10) << "another process got in";

    first.prefs.reset();
    // The folder is free again, and with its files gone the open starts a new store instead of
    // failing.
    EXPECT_EQ(Prefs::open(dir.path()).status, Status::Ok);
}

// ---------------------------------------------------------------------------------------------
// Failures are reported, not thrown

TEST(PrefsOpenFailure, FolderThatCannotBeCreatedFails) {
    TempDir dir;
    const fs::path blocker = dir.path() / "blocker";
    write_file(blocker, "a file, not a folder");
    // The first target is itself a file, the second would need a folder inside that file. Both
    // have to be reported as the same problem.
    for (const fs::path& target : {blocker, blocker / "save"}) {
        SCOPED_TRACE(target.string());
        const auto result = Prefs::open(target);
        EXPECT_EQ(result.status, Status::Failed);
        EXPECT_EQ(result.problem, Prefs::OpenProblem::FolderInTheWay);
        EXPECT_EQ(result.prefs, nullptr);
        EXPECT_THAT(result.message, HasSubstr(target.string()));
    }
    EXPECT_EQ(read_file(blocker), "a file, not a folder");
}

// What a folder holds, to the byte: a refused open must leave the player's files as they were.
std::string snapshot(const fs::path& root) {
    // Writes one line per entry: relative path, type, permissions and, depending on the type, the
    // link's target or a hash of the contents. Sorting makes two snapshots of an unchanged folder
    // equal whatever order the entries come in. Owners and timestamps are not part of it.
    std::vector<std::string> lines;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        // Looks at the link itself. Following it would report the target's type, and a dangling
        // link would look like a missing file.
        const fs::file_status st = fs::symlink_status(p, ec);
        std::string line = fs::relative(p, root, ec).string() + " type=" + std::to_string(static_cast<int>(st.type())) +
                           " perms=" + std::to_string(static_cast<int>(st.permissions()));
        if (fs::is_symlink(st)) {
            line += " -> " + fs::read_symlink(p, ec).string();
        } else if (fs::is_regular_file(st)) {
            // Only regular files are read; opening a pipe here would block until somebody wrote to
            // it. std::hash is enough because both snapshots are compared within one run of the
            // program.
            line += " bytes=" + std::to_string(std::hash<std::string>{}(read_file(p)));
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// The folder to open for a store whose full path has exactly `length` characters.
fs::path folder_for_store_path_length(const fs::path& base, std::size_t length) {
    // The path is resolved first, because a symbolic link in the temporary folder's path would
    // make the name the test counts differ from the real one.
    fs::path dir = fs::canonical(base);
    const std::size_t file_part = 1 + std::string(Prefs::kFileName).size();
    // What is left for the added folders, each counted with its slash; the 1 in file_part is the
    // slash before the file name. length has to be larger than the base path and file_part
    // together, since the subtraction is unsigned.
    std::size_t room = length - dir.string().size() - file_part;
    while (room > 0) {
        // A folder uses up its k characters and one slash. At most 200 characters stay below the
        // usual limit of 255 bytes for a single name.
        std::size_t k = std::min<std::size_t>(200, room - 1);
        // With room = 202, k starts at 200 and would leave 1, enough for a slash but not for a
        // name. Taking 199 leaves 2, which the next turn fills with a one-letter folder and its
        // slash.
        if (room - (k + 1) == 1) --k;  // never leave room for a one-character "/"
        dir /= std::string(k, 'k');
        room -= k + 1;
    }
    fs::create_directories(dir);
    return dir;
}

// Asks SQLite's default VFS at run time, so the tests follow the limit of the platform they run
// on. A limit of 512 would give 504.
std::size_t sqlite_path_limit() {
    // SQLite appends "-journal" to the store's path and refuses a result past its limit.
    return static_cast<std::size_t>(sqlite3_vfs_find(nullptr)->mxPathname) - std::strlen("-journal");
}

constexpr uid_t kPlayerId = 65534;  // "nobody": an ordinary user when the tests run as root

// Gives a folder made by a root test run to the user open_as_player() becomes, as a player
// owns their own save folder.
void hand_to_player(const fs::path& root) {
    // Without root the files already belong to the user who will open them, and the child keeps
    // that user.
    if (::geteuid() != 0) return;
    // lchown changes a link itself, so the case with a dangling link does not fail here and a
    // link's target is not changed through it.
    ASSERT_EQ(::lchown(root.c_str(), kPlayerId, kPlayerId), 0);
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        ASSERT_EQ(::lchown(e.path().c_str(), kPlayerId, kPlayerId), 0) << e.path();
    }
}

struct Seen {
    bool finished = false;  // false: the open blocked, or the child died
    // This and problem stay at -1 when no complete report came back.
    int status = -1;
    int problem = -1;
    std::string message;
};

// Opens `dir` in a child process as a player would: when the tests run as root the child
// becomes an ordinary user, since root writes files marked read-only. An open that does not
// come back within a few seconds counts as blocked.
Seen open_as_player(const fs::path& dir) {
    int out[2];
    // Without a pipe nothing can be reported, so the result keeps finished = false and the test
    // stops there.
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        // The group has to change first: once the process has given up root through setuid, it may
        // no longer call setgid. If either call fails the child leaves with 3, so the open is not
        // tried with root's rights.
        if (::geteuid() == 0 && (::setgid(kPlayerId) != 0 || ::setuid(kPlayerId) != 0)) ::_exit(3);
        const auto result = Prefs::open(dir);
        // Status and problem take one line each and the message comes last, so it may contain
        // newlines without upsetting the split below.
        const std::string report = std::to_string(static_cast<int>(result.status)) + "\n" +
                                   std::to_string(static_cast<int>(result.problem)) + "\n" + result.message;
        write_all(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    Seen seen;
    std::string report;
    // The ten seconds cover the whole exchange, not each read, because the time left is worked out
    // again on every turn. A steady clock does not jump when the system time is set.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
        // poll returns 0 when the time is up and -1 on an error. In both cases the child is
        // killed, so the waitpid below cannot hang on an open that blocks.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        char buf[512];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        // End of file means that the child no longer holds the pipe. Whether it left in good order
        // is decided after waitpid.
        if (n <= 0) {
            seen.finished = true;
            break;
        }
        report.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Turns finished back to false for a child that crashed or left with 3, even though its pipe
    // closed normally.
    seen.finished = seen.finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const auto first = report.find('\n');
    // The second search runs only if the first newline was found: npos + 1 wraps to 0 and would
    // start over from the beginning.
    const auto second = first == std::string::npos ? first : report.find('\n', first + 1);
    if (!seen.finished || second == std::string::npos) return seen;
    seen.status = std::stoi(report.substr(0, first));
    seen.problem = std::stoi(report.substr(first + 1, second - first - 1));
    seen.message = report.substr(second + 1);
    return seen;
}

using Problem = Prefs::OpenProblem;

struct BadFolderCase {
    const char* name;
    // Makes the bad folder under `root` and returns the data folder to open.
    std::function<fs::path(const fs::path& root)> make;
    Problem problem;
    bool names_the_file;             // the message names the store, not only the folder
    std::vector<std::string> words;  // what is wrong and what to do
};

void PrintTo(const BadFolderCase& c, std::ostream* os) { *os << c.name; }

void make_socket(const fs::path& p) {
    // bind creates the socket file, and the file stays when the descriptor is closed. What remains
    // is a socket with nobody listening.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path is a short fixed array. A long temporary path stops the test here instead of being
    // cut to another name, and "less than" leaves room for the closing NUL.
    ASSERT_LT(p.string().size(), sizeof addr.sun_path);
    std::strncpy(addr.sun_path, p.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

// A store made by the game, closed again.
void make_store(const fs::path& dir) {
    // This store is closed on return, so the folder is free when the child opens it later.
    auto made = Prefs::open(dir);
    ASSERT_EQ(made.status, Status::Ok) << made.message;
    ASSERT_TRUE(made.prefs->set_int("M_TOTAL_COINS", 640));
}

class PrefsBadFolder : public ::testing::TestWithParam<BadFolderCase> {};

TEST_P(PrefsBadFolder, IsRefusedInPlainWordsAndLeftAsItWas) {
    TempDir root;
    ASSERT_FALSE(root.path().empty());
    // mkdtemp makes the folder 0700; this sets it to 0755, so other users can list and enter it.
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    const BadFolderCase& c = GetParam();
    fs::path dir;
    // dir is assigned inside the macro, so a helper that fails while the folder is being prepared
    // stops the test before anything is opened.
    ASSERT_NO_FATAL_FAILURE(dir = c.make(root.path()));
    hand_to_player(root.path());
    // Taken when all preparation is done and right before the open, so any difference found at the
    // end comes from the open itself.
    const std::string before = snapshot(root.path());

    const Seen seen = open_as_player(dir);
    ASSERT_TRUE(seen.finished) << "the open blocked or crashed";
    EXPECT_EQ(seen.status, static_cast<int>(Status::Failed));
    EXPECT_EQ(seen.problem, static_cast<int>(c.problem)) << seen.message;
    EXPECT_THAT(seen.message, HasSubstr(c.names_the_file ? (dir / Prefs::kFileName).string() : dir.string()));
    for (const std::string& w : c.words) EXPECT_THAT(seen.message, HasSubstr(w));
    EXPECT_THAT(seen.message, Not(HasSubstr("unable to open database"))) << "SQLite's words, not ours";
    EXPECT_EQ(snapshot(root.path()), before) << "the player's files were touched";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsBadFolder,
    ::testing::Values(
        BadFolderCase{"StoreIsAFolder",
                      [](const fs::path& root) {
                          fs::create_directories(root / "save" / Prefs::kFileName);
                          // With a file inside, the folder is not empty, so the snapshot also
                          // shows whether its contents were left alone.
                          write_file(root / "save" / Prefs::kFileName / "keep.txt", "mine");
                          return root / "save";
                      },
                      Problem::StoreIsFolder,
                      true,
                      {"is a folder", "Move or rename the folder"}},
        BadFolderCase{"StoreIsAPipe",
                      [](const fs::path& root) {
                          fs::create_directory(root / "save");
                          // EXPECT is used because the lambda returns a value and a failed ASSERT
                          // can only leave a void function. Opening a pipe may wait for its other
                          // end, which is one reason the open runs under a deadline.
                          EXPECT_EQ(::mkfifo((root / "save" / Prefs::kFileName).c_str(), 0666), 0);
                          return root / "save";
                      },
                      Problem::StoreIsSpecial,
                      true,
                      {"a pipe", "Move or rename it"}},
        BadFolderCase{"StoreIsASocket",
                      [](const fs::path& root) {
                          fs::create_directory(root / "save");
                          make_socket(root / "save" / Prefs::kFileName);
                          return root / "save";
                      },
                      Problem::StoreIsSpecial,
                      true,
                      {"a socket", "Move or rename it"}},
        BadFolderCase{"StoreIsADanglingLink",
                      [](const fs::path& root) {
                          fs::create_directory(root / "save");
                          // Neither the file nor its folder "gone" is created, so the link has no
                          // target. The expected message names that target, not only the link.
                          fs::create_symlink(root / "gone" / "prefs.db", root / "save" / Prefs::kFileName);
                          return root / "save";
                      },
                      Problem::StoreLinkDangling,
                      true,
                      {"gone/prefs.db, which is not there", "move the link away"}},
        BadFolderCase{"StoreIsALinkToAFolder",
                      [](const fs::path& root) {
                          // The problem value is the same as for a real folder, so the expected
                          // words are what tells the two cases apart.
                          fs::create_directories(root / "elsewhere");
                          fs::create_directory(root / "save");
                          fs::create_directory_symlink(root / "elsewhere", root / "save" / Prefs::kFileName);
                          return root / "save";
                      },
                      Problem::StoreIsFolder,
                      true,
                      {"is a link to a folder"}},
        BadFolderCase{"StoreIsReadOnly",
                      [](const fs::path& root) {
                          make_store(root / "save");
                          // The folder is opened to everybody first, so the file's own read-only
                          // mode is the one thing left to stop the write.
                          fs::permissions(root / "save", fs::perms::all);
                          fs::permissions(root / "save" / Prefs::kFileName,
                                          fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                          return root / "save";
                      },
                      Problem::StoreNotWritable,
                      true,
                      {"cannot write to your saved game", "Make the file writable"}},
        BadFolderCase{"FolderIsReadOnly",
                      [](const fs::path& root) {
                          fs::create_directory(root / "save");
                          // The execute bits stay, so the folder can still be entered and looked
                          // into; only creating files in it is refused.
                          fs::permissions(root / "save", fs::perms::owner_read | fs::perms::owner_exec |
                                                             fs::perms::others_read | fs::perms::others_exec);
                          return root / "save";
                      },
                      Problem::FolderNotWritable,
                      false,
                      {"cannot write in its save folder", "Make the folder writable"}},
        BadFolderCase{"FileWhereTheFolderShouldBe",
                      [](const fs::path& root) {
                          write_file(root / "save", "a file, not a folder");
                          return root / "save";
                      },
                      Problem::FolderInTheWay,
                      false,
                      {"a file stands where that folder should be"}},
        BadFolderCase{"PathOneLongerThanSQLiteTakes",
                      [](const fs::path& root) { return folder_for_store_path_length(root, sqlite_path_limit() + 1); },
                      Problem::PathTooLong,
                      false,
                      {"too long", "Choose a folder with a shorter path"}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PrefsOpenFailure, TheLongestPathSQLiteTakesStillKeepsTheSave) {
    TempDir root;
    const fs::path dir = folder_for_store_path_length(root.path(), sqlite_path_limit());
    // Checks the helper's arithmetic before the open, so a miscounted path is not mistaken for a
    // fault in Prefs. Together with the refused path that is one character longer, this fixes the
    // limit from both sides.
    ASSERT_EQ((fs::canonical(dir) / Prefs::kFileName).string().size(), sqlite_path_limit());
    {
        auto result = Prefs::open(dir);
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        ASSERT_TRUE(result.prefs->set_int("M_LEVEL_NO", 12));
    }
    auto again = Prefs::open(dir);
    ASSERT_EQ(again.status, Status::Ok) << again.message;
    EXPECT_EQ(again.prefs->get_int("M_LEVEL_NO"), 12);
}

TEST(PrefsWriteFailure, AnUncommittedWriteStaysReadableAndIsSavedByTheNextGoodWrite) {
    TempDir dir;
    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    Prefs& prefs = *result.prefs;
    ASSERT_TRUE(prefs.set_int("M_TOTAL_COINS", 100));

    // An outside connection holding the write lock makes our commit fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.file_path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write as a plain
    // BEGIN does, so set_int is certain to meet a locked database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(prefs.set_int("M_TOTAL_COINS", 250));
    EXPECT_EQ(prefs.get_int("M_TOTAL_COINS"), 250) << "the game keeps playing with its value";
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Only SELECTED_KITE is written here, yet 250 has to be on disk after the reopen: the first
    // write that succeeds must carry the held one with it.
    EXPECT_TRUE(prefs.set_int("SELECTED_KITE", 2));
    result.prefs.reset();
    auto reopened = Prefs::open(dir.path());
    ASSERT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.prefs->get_int("M_TOTAL_COINS"), 250);
    EXPECT_EQ(reopened.prefs->get_int("SELECTED_KITE"), 2);
}

// ---------------------------------------------------------------------------------------------
// A full disk: writes are held, the state says so, and they reach the disk once there is room

class PrefsFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        // disk_ already exists at this point, as members are built before SetUp runs, so the store
        // is opened with the test's disk in place.
        auto result = Prefs::open(dir_.path());
        ASSERT_EQ(result.status, Status::Ok) << result.message;
        prefs_ = std::move(result.prefs);
    }
    void TearDown() override { prefs_.reset(); }  // before the disk goes

    // Declared first, so it is built before the folder and the store and destroyed after both.
    test_support::FullDiskVfs disk_;
    TempDir dir_;
    std::unique_ptr<Prefs> prefs_;
};

TEST_F(PrefsFullDisk, RefusedWritesAreHeldAndReachTheDiskWhenThereIsRoomAgain) {
    ASSERT_TRUE(prefs_->set_int("M_TOTAL_COINS", 100));
    EXPECT_EQ(prefs_->save_state(), Prefs::SaveState::Saved);

    disk_.full = true;
    EXPECT_FALSE(prefs_->set_int("M_TOTAL_COINS", 124));
    EXPECT_GT(disk_.refused_writes, 0) << "the write never reached the disk";
    EXPECT_EQ(prefs_->save_state(), Prefs::SaveState::DiskFull);
    EXPECT_THAT(prefs_->last_save_error(), HasSubstr("full"));
    // A second key is refused too, so more than one value has to be held until there is room.
    EXPECT_FALSE(prefs_->set_string("ACCEPT_DAY", "Friday"));
    EXPECT_EQ(prefs_->get_int("M_TOTAL_COINS"), 124) << "play goes on with the value";
    EXPECT_EQ(prefs_->get_string("ACCEPT_DAY"), "Friday");

    disk_.full = false;
    // One write of an unrelated key has to save three values: the held 124 and "Friday", and the
    // new 3.
    EXPECT_TRUE(prefs_->set_int("M_LEVEL_NO", 3));
    EXPECT_EQ(prefs_->save_state(), Prefs::SaveState::Saved);

    // The fixture's store has to close here, or the open below would be refused as Locked.
    // TearDown then resets an empty pointer, which does nothing.
    prefs_.reset();
    auto reopened = Prefs::open(dir_.path());
    ASSERT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.prefs->get_int("M_TOTAL_COINS"), 124);
    EXPECT_EQ(reopened.prefs->get_string("ACCEPT_DAY"), "Friday");
    EXPECT_EQ(reopened.prefs->get_int("M_LEVEL_NO"), 3);
}

TEST_F(PrefsFullDisk, FallsAgainWhenTheDiskFillsAfterSavingWorkedAgain) {
    disk_.full = true;
    EXPECT_FALSE(prefs_->set_int("M_TOTAL_COINS", 140));
    EXPECT_FALSE(prefs_->set_int("SELECTED_KITE", 2));
    disk_.full = false;
    // Needed as a turning point: the state has to go from DiskFull to Saved and back to DiskFull,
    // so a failure that is noticed only the first time would be caught at the end.
    ASSERT_TRUE(prefs_->set_int("M_LEVEL_NO", 5));
    EXPECT_EQ(prefs_->save_state(), Prefs::SaveState::Saved) << "the held writes went with it";

    disk_.full = true;
    EXPECT_FALSE(prefs_->set_int("M_TOTAL_COINS", 160));
    EXPECT_EQ(prefs_->save_state(), Prefs::SaveState::DiskFull) << "down again after saving worked";
}

TEST(PrefsWriteFailure, AWriteRefusedForAnotherReasonIsNotCalledAFullDisk) {
    TempDir dir;
    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(result.prefs->file_path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(result.prefs->set_int("M_TOTAL_COINS", 250));
    // The disk has room and the database is merely locked, so the state must be the general
    // Failing and not send the player off to free space.
    EXPECT_EQ(result.prefs->save_state(), Prefs::SaveState::Failing);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // 260 replaces the refused 250 under the same key, and this one good write is enough to bring
    // the state back to Saved.
    EXPECT_TRUE(result.prefs->set_int("M_TOTAL_COINS", 260));
    EXPECT_EQ(result.prefs->save_state(), Prefs::SaveState::Saved);
}

}  // namespace

namespace {

TEST(PrefsFullDiskAtStart, IsRefusedInPlainWords) {
    test_support::FullDiskVfs disk;
    // Set before the first open, so the refusal comes from creating the new store and not from a
    // later write. It therefore has to show in the open result, with a message that names the
    // folder and says what to do.
    disk.full = true;
    TempDir dir;
    const auto result = Prefs::open(dir.path());
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_EQ(result.problem, Prefs::OpenProblem::DiskFull) << result.message;
    EXPECT_THAT(result.message, HasSubstr(dir.path().string()));
    EXPECT_THAT(result.message, HasSubstr("is full. Free some space"));
}

}  // namespace
