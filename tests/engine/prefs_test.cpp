#include "engine/prefs/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Prefs;
using ::testing::HasSubstr;
using Status = Prefs::OpenStatus;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                            "kite_prefs_test_XXXXXX")
                               .string();
        if (::mkdtemp(tmpl.data()) != nullptr) {
            path_ = tmpl;
        }
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) {
            fs::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> entries_starting_with(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(e.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Files moved aside, without their -wal/-shm companions.
std::vector<fs::path> moved_aside_files(const fs::path& dir) {
    std::vector<fs::path> main_files;
    for (const auto& p : entries_starting_with(dir, "prefs.db.unreadable-")) {
        const std::string name = p.filename().string();
        const auto ends_with = [&](const std::string& s) {
            return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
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

std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

// Runs `body` in a forked child and returns its exit code (or -1 if it did not exit).
// The child leaves with _exit so that no destructor, atexit hook or leak check of the
// parent's copy runs twice.
int run_in_child(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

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
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const std::string message = err != nullptr ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// ---------------------------------------------------------------------------------------------
// Values: the same behaviour in memory and on file. `reopen()` closes and reopens the file
// store, so every case also checks that its values come back from disk.

enum class Backend { Memory, File };
void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::Memory ? "Memory" : "File"); }

class PrefsValues : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        if (GetParam() == Backend::Memory) {
            prefs_ = Prefs::in_memory();
        } else {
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
            prefs_.reset();
            ASSERT_NO_FATAL_FAILURE(open_file());
        }
    }

    // Runs `check` now and again after a reopen.
    void check_now_and_after_reopen(const std::function<void()>& check) {
        {
            SCOPED_TRACE("before reopen");
            check();
        }
        ASSERT_NO_FATAL_FAILURE(reopen());
        SCOPED_TRACE("after reopen");
        check();
    }

    TempDir dir_;
    std::unique_ptr<Prefs> prefs_;
};

TEST_P(PrefsValues, MissingKeysReadAsDefaultsOfEachKind) {
    ASSERT_TRUE(prefs_->set_int("present", 5));
    check_now_and_after_reopen([&] {
        for (const char* key : {"M_TOTAL_COINS", "", "PRESENT", "present "}) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(prefs_->has_key(key));
            EXPECT_EQ(prefs_->get_int(key), 0);
            EXPECT_EQ(bits_of(prefs_->get_float(key)), bits_of(0.0f));
            EXPECT_EQ(prefs_->get_string(key), "");
        }
    });
}

TEST_P(PrefsValues, IntsRoundTrip) {
    const std::vector<int> values = {0, 1, -1, 42, -123456, 100, INT_MIN, INT_MAX};
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(prefs_->set_int("int_" + std::to_string(i), values[i]));
    }
    ASSERT_TRUE(prefs_->set_int("overwritten", 1));
    ASSERT_TRUE(prefs_->set_int("overwritten", -2));
    check_now_and_after_reopen([&] {
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(prefs_->get_int("int_" + std::to_string(i)), values[i]) << values[i];
        }
        EXPECT_EQ(prefs_->get_int("overwritten"), -2);
    });
}

TEST_P(PrefsValues, FloatsRoundTripBitForBit) {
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
            EXPECT_EQ(bits_of(prefs_->get_float("float_" + std::to_string(i))), bits[i])
                << std::hex << bits[i];
        }
    });
}

TEST_P(PrefsValues, StringsRoundTripByteForByte) {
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
            EXPECT_TRUE(prefs_->has_key("str_" + std::to_string(i)));
            EXPECT_EQ(prefs_->get_string("str_" + std::to_string(i)), values[i]) << i;
        }
    });
}

TEST_P(PrefsValues, WritingAnotherKindReplacesTheValue) {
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
        ASSERT_TRUE(prefs_->set_int(keys[i], static_cast<int>(i) + 1));
    }
    check_now_and_after_reopen([&] {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(prefs_->get_int(keys[i]), static_cast<int>(i) + 1) << keys[i];
        }
        EXPECT_FALSE(prefs_->has_key("KEY"));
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

INSTANTIATE_TEST_SUITE_P(Backends, PrefsValues,
                         ::testing::Values(Backend::Memory, Backend::File),
                         [](const auto& tp) {
                             return tp.param == Backend::Memory ? "Memory" : "File";
                         });

// ---------------------------------------------------------------------------------------------
// On disk

TEST(PrefsFile, KeysReachTheDatabaseAsData) {
    TempDir dir;
    {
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
    std::multiset<std::string> stored;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* data = static_cast<const char*>(sqlite3_column_blob(st, 0));
        stored.emplace(data != nullptr ? data : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    const std::multiset<std::string> expected(tricky_keys().begin(), tricky_keys().end());
    EXPECT_EQ(stored, expected);
}

TEST(PrefsFile, OpenCreatesMissingFolders) {
    TempDir dir;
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
    const std::string key = "burst_" + std::to_string(i);
    switch (i % 3) {
        case 0: EXPECT_EQ(prefs.get_int(key), static_cast<int>(i) * 7 - 1000) << key; break;
        case 1: EXPECT_EQ(prefs.get_float(key), static_cast<float>(i) + 0.25f) << key; break;
        default: EXPECT_EQ(prefs.get_string(key), "value " + std::to_string(i)) << key; break;
    }
}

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
        ok = ok && prefs.set_int("last", static_cast<int>(i));
        if (!ok) {
            ::_exit(4);
        }
        if (!write_all(report_fd, &i, sizeof i)) {
            ::_exit(5);
        }
    }
}

TEST(PrefsCrash, SigkillMidBurstKeepsEveryReportedWrite) {
    TempDir dir;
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
            burst_child(dir.path(), next, fds[1]);
        }
        ::close(fds[1]);

        std::vector<std::uint32_t> reported;
        const std::size_t kill_after = 400 + 173 * static_cast<std::size_t>(round);
        std::uint32_t i = 0;
        while (reported.size() < kill_after && read_all(fds[0], &i, sizeof i)) {
            reported.push_back(i);
        }
        ::kill(pid, SIGKILL);
        int status = 0;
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
        EXPECT_LE(prefs.get_int("last"), static_cast<int>(reported.back()) + 1);
        for (std::uint32_t old = 0; old < next; ++old) {
            burst_value_check(prefs, old);  // earlier rounds are intact
        }
        next = reported.back() + 1;
    }

    {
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
    std::uint32_t x = seed * 2654435761u + 1u;
    for (auto& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class PrefsUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(PrefsUnreadable, FileIsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir.path() / Prefs::kFileName;
    ASSERT_NO_FATAL_FAILURE(GetParam().make(file));
    const std::string old_bytes = read_file(file);
    ASSERT_FALSE(old_bytes.empty());

    {
        auto result = Prefs::open(dir.path());
        ASSERT_EQ(result.status, Status::MovedAside) << result.message;
        ASSERT_NE(result.prefs, nullptr);
        const auto aside = moved_aside_files(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(same_bytes(read_file(aside[0]), old_bytes));
        EXPECT_THAT(result.message, HasSubstr(aside[0].string()));

        EXPECT_FALSE(result.prefs->has_key("M_TOTAL_COINS"));
        EXPECT_TRUE(result.prefs->set_int("M_TOTAL_COINS", 100));
    }
    auto again = Prefs::open(dir.path());
    ASSERT_EQ(again.status, Status::Ok) << again.message;
    EXPECT_EQ(again.prefs->get_int("M_TOTAL_COINS"), 100);
    EXPECT_EQ(moved_aside_files(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsUnreadable,
    ::testing::Values(
        UnreadableCase{"Garbage",
                       [](const fs::path& f) { write_file(f, garbage_bytes(8192, 1)); }},
        UnreadableCase{"ShortText", [](const fs::path& f) { write_file(f, "not a database\n"); }},
        UnreadableCase{"TruncatedHeader",
                       [](const fs::path& f) { write_file(f, std::string("SQLite format 3\0", 16)); }},
        UnreadableCase{"TableWithOtherColumns",
                       [](const fs::path& f) {
                           run_sql(f, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);");
                       }},
        UnreadableCase{"KeyNotUnique",
                       [](const fs::path& f) {
                           run_sql(f, "CREATE TABLE prefs(key, kind, value);"
                                      "INSERT INTO prefs VALUES('k', 0, 1);");
                       }},
        UnreadableCase{"SomeoneElsesDatabase",
                       [](const fs::path& f) {
                           run_sql(f, "CREATE TABLE scores(name, points);");
                       }}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PrefsUnreadableFile, CompanionFilesMoveWithIt) {
    TempDir dir;
    const fs::path file = dir.path() / Prefs::kFileName;
    const std::string main_bytes = garbage_bytes(4096, 2);
    const std::string wal_bytes = garbage_bytes(5000, 3);
    write_file(file, main_bytes);
    write_file(file.string() + "-wal", wal_bytes);

    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::MovedAside) << result.message;
    const auto aside = moved_aside_files(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(same_bytes(read_file(aside[0]), main_bytes));
    EXPECT_TRUE(same_bytes(read_file(aside[0].string() + "-wal"), wal_bytes));
    EXPECT_FALSE(same_bytes(read_file(file.string() + "-wal"), wal_bytes));
}

TEST(PrefsUnreadableFile, ASecondMoveNeverOverwritesTheFirst) {
    TempDir dir;
    const fs::path file = dir.path() / Prefs::kFileName;
    const std::string first = garbage_bytes(3000, 4);
    const std::string second = garbage_bytes(3000, 5);

    write_file(file, first);
    ASSERT_EQ(Prefs::open(dir.path()).status, Status::MovedAside);
    // Same second, same timestamp: the second copy must get a name of its own.
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    write_file(file, second);
    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::MovedAside) << result.message;

    const auto aside = moved_aside_files(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    const std::set<std::string> contents = {read_file(aside[0]), read_file(aside[1])};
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
    EXPECT_THAT(second.message, HasSubstr(dir.path().string()));
    EXPECT_TRUE(first.prefs->set_int("M_LEVEL_NO", 5)) << "the refused open disturbed the first";

    first.prefs.reset();
    auto third = Prefs::open(dir.path());
    ASSERT_EQ(third.status, Status::Ok) << third.message;
    EXPECT_EQ(third.prefs->get_int("M_LEVEL_NO"), 5);
}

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

    EXPECT_EQ(run_in_child([&] { return open_status_code(dir.path()); }), 10);

    held.prefs.reset();  // close before the next child, so it inherits no open connection
    EXPECT_EQ(run_in_child([&] { return open_status_code(dir.path()); }), 20);
}

TEST(PrefsFolderLock, WeAreRefusedWhileAnotherProcessHoldsTheFolder) {
    TempDir dir;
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
        const char ok = result.prefs != nullptr && result.prefs->set_int("M_LEVEL_NO", 9) ? 'y' : 'n';
        write_all(ready[1], &ok, 1);
        char c = 0;
        read_all(go[0], &c, 1);  // hold the folder until the parent has tried
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char ok = 0;
    ASSERT_TRUE(read_all(ready[0], &ok, 1));
    ASSERT_EQ(ok, 'y');

    auto refused = Prefs::open(dir.path());
    EXPECT_EQ(refused.status, Status::Locked);
    EXPECT_EQ(refused.prefs, nullptr);
    EXPECT_THAT(refused.message, HasSubstr(dir.path().string()));

    write_all(go[1], "x", 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(ready[0]);
    ::close(go[1]);

    auto result = Prefs::open(dir.path());
    ASSERT_EQ(result.status, Status::Ok) << result.message;
    EXPECT_EQ(result.prefs->get_int("M_LEVEL_NO"), 9);
}

// ---------------------------------------------------------------------------------------------
// Failures are reported, not thrown

TEST(PrefsOpenFailure, FolderThatCannotBeCreatedFails) {
    TempDir dir;
    const fs::path blocker = dir.path() / "blocker";
    write_file(blocker, "a file, not a folder");
    for (const fs::path& target : {blocker, blocker / "save"}) {
        SCOPED_TRACE(target.string());
        const auto result = Prefs::open(target);
        EXPECT_EQ(result.status, Status::Failed);
        EXPECT_EQ(result.prefs, nullptr);
        EXPECT_THAT(result.message, HasSubstr(target.string()));
    }
    EXPECT_EQ(read_file(blocker), "a file, not a folder");
}

TEST(PrefsOpenFailure, StoreFileThatCannotBeOpenedFailsAndIsLeftAlone) {
    TempDir dir;
    // A folder where the file should be: no database can open it, and it is not ours to move.
    const fs::path in_the_way = dir.path() / Prefs::kFileName;
    fs::create_directory(in_the_way);
    write_file(in_the_way / "keep.txt", "mine");

    const auto result = Prefs::open(dir.path());
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_EQ(result.prefs, nullptr);
    EXPECT_THAT(result.message, HasSubstr(in_the_way.string()));
    EXPECT_EQ(read_file(in_the_way / "keep.txt"), "mine");
    EXPECT_TRUE(moved_aside_files(dir.path()).empty());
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
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(prefs.set_int("M_TOTAL_COINS", 250));
    EXPECT_EQ(prefs.get_int("M_TOTAL_COINS"), 250) << "the game keeps playing with its value";
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(prefs.set_int("SELECTED_KITE", 2));
    result.prefs.reset();
    auto reopened = Prefs::open(dir.path());
    ASSERT_EQ(reopened.status, Status::Ok) << reopened.message;
    EXPECT_EQ(reopened.prefs->get_int("M_TOTAL_COINS"), 250);
    EXPECT_EQ(reopened.prefs->get_int("SELECTED_KITE"), 2);
}

}  // namespace
