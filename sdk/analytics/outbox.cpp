/*
 * Keeps reported events in a bounded SQLite table, on disk or in memory, and prints them as JSON
 * lines. open() and in_memory() create the connection, then prepare() sets up the tables, the
 * session number and the three statements that append() relies on through write(). The row count
 * is read once in prepare() and then tracked in size_, so size_ may change only after the database
 * has accepted the change. The count of dropped events and the session number live in the meta
 * table and so survive a restart.
 */
#include "sdk/analytics/outbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/prefs/sqlite_wal.h"

namespace sdk::analytics {

namespace {

// Run on every open: IF NOT EXISTS and OR IGNORE leave the events and counters of an existing file
// untouched. score is the one event column that may be NULL, meaning no score was given.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " seq INTEGER PRIMARY KEY, session INTEGER NOT NULL, frame INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, status INTEGER NOT NULL, ad_type INTEGER NOT NULL,"
    " progression TEXT NOT NULL, score INTEGER, sdk_name TEXT NOT NULL, placement TEXT NOT NULL,"
    " before_init INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO meta VALUES ('dropped', 0), ('session', 0);";

// Gives 0 when the query fails or finds no row, so the caller cannot tell that from a stored 0.
// Finalizing a null statement does nothing, which covers a failed prepare.
std::int64_t scalar(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::int64_t v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

std::string text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

void append_json_string(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        // Without the unsigned cast, a UTF-8 byte such as 0xC3 would be negative where char is
        // signed and be escaped as a control character below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;  // UTF-8 passes through as it is
                }
        }
    }
    out += '"';
}

// Works on the stored number. The names repeat status_name() in analytics.cpp, and the two below
// repeat action_name() and ad_type_name(), so a new enum value has to be added in both places.
const char* status_text(int s) {
    switch (s) {
        case 1: return "Start";
        case 2: return "Complete";
        case 3: return "Fail";
        default: return "Undefined";
    }
}
const char* action_text(int a) {
    static const char* names[] = {"Undefined", "Clicked", "Show", "FailedShow", "RewardReceived", "Request", "Loaded"};
    // The number is the index into the table; the range check must grow along with it.
    return (a >= 0 && a <= 6) ? names[a] : "Undefined";
}
const char* type_text(int t) {
    static const char* names[] = {"Undefined",    "Video",     "RewardedVideo", "Playable",
                                  "Interstitial", "OfferWall", "Banner"};
    return (t >= 0 && t <= 6) ? names[t] : "Undefined";
}

}  // namespace

// The fields depend on the kind. A progression event with status 2 and score 50 gives
// "status":"Complete", its progression text and "score":50; without a score that key is left out
// rather than written as 0. The fixed names need no escaping, while the texts supplied by callers
// go through append_json_string().
std::string to_json_line(const OutboxEvent& e) {
    std::string out = "{\"seq\":" + std::to_string(e.seq) + ",\"session\":" + std::to_string(e.session) +
                      ",\"frame\":" + std::to_string(e.frame);
    if (e.kind == EventKind::Progression) {
        out += ",\"kind\":\"progression\",\"status\":\"";
        out += status_text(e.status);
        out += "\",\"progression\":";
        append_json_string(out, e.progression);
        if (e.score) out += ",\"score\":" + std::to_string(*e.score);
    } else {
        out += ",\"kind\":\"ad\",\"action\":\"";
        out += action_text(e.status);
        out += "\",\"ad_type\":\"";
        out += type_text(e.ad_type);
        out += "\",\"sdk_name\":";
        append_json_string(out, e.sdk_name);
        out += ",\"placement\":";
        append_json_string(out, e.placement);
    }
    out += e.before_initialise ? ",\"before_initialise\":true" : ",\"before_initialise\":false";
    out += '}';
    return out;
}

// Takes over the connection. A capacity of 0 becomes 1 because the newest row has to stay: SQLite
// numbers the next row from the highest seq present, and an emptied table would start again at 1.
Outbox::Outbox(sqlite3* db, std::size_t capacity) : db_(db), capacity_(capacity == 0 ? 1 : capacity) {}

Outbox::~Outbox() {
    // Statements go before the connection, since sqlite3_close() refuses while any are left. Those
    // that prepare() never reached are null, which finalize accepts.
    sqlite3_finalize(insert_);
    sqlite3_finalize(drop_oldest_);
    sqlite3_finalize(count_dropped_);
    if (db_) sqlite3_close(db_);
}

std::filesystem::path Outbox::file_in(const std::filesystem::path& data_dir) { return data_dir / "analytics.sqlite"; }

bool Outbox::prepare(bool start_session) {
    // The tables must exist before the statements further down are prepared, as SQLite resolves
    // table names at that point.
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (start_session && sqlite3_exec(db_, "UPDATE meta SET value = value + 1 WHERE key = 'session'", nullptr, nullptr,
                                      nullptr) != SQLITE_OK)
        return false;
    // Read after the increment: the first game run on a new file gets session 1, while a reader
    // that starts no session sees the number of the latest run.
    session_ = scalar(db_, "SELECT value FROM meta WHERE key = 'session'");
    size_ = static_cast<std::size_t>(scalar(db_, "SELECT count(*) FROM events"));
    auto prep = [this](const char* sql, sqlite3_stmt** st) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
    };
    return prep(
               "INSERT INTO events (session, frame, kind, status, ad_type, progression, score, sdk_name, placement,"
               " before_init) VALUES (?,?,?,?,?,?,?,?,?,?)",
               &insert_) &&
           prep("DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?)", &drop_oldest_) &&
           prep("UPDATE meta SET value = value + ? WHERE key = 'dropped'", &count_dropped_);
}

std::unique_ptr<Outbox> Outbox::open(const std::filesystem::path& data_dir, std::size_t capacity, std::string* error,
                                     bool start_session) {
    std::error_code ec;
    // The result in ec is not examined; if the folder could not be made, opening the file fails
    // and gives the error.
    std::filesystem::create_directories(data_dir, ec);
    sqlite3* db = nullptr;
    const std::string file = file_in(data_dir).string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; the message is copied
        // from it before it is closed.
        if (error) *error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 2000 ms for a lock held by another connection, such as a command-line print
    // during a game, before giving up.
    sqlite3_busy_timeout(db, 2000);
    // Every event is committed as it is reported; WAL keeps that cheap and crash-safe.
    int rc = SQLITE_OK;
    engine::use_wal(db, rc);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // From here the box owns the connection, so a failed prepare() closes it through the
    // destructor. The error text is copied out before that happens.
    std::unique_ptr<Outbox> box(new Outbox(db, capacity));
    if (!box->prepare(start_session)) {
        if (error) *error = sqlite3_errmsg(db);
        return nullptr;
    }
    return box;
}

std::unique_ptr<Outbox> Outbox::in_memory(std::size_t capacity) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<Outbox> box(new Outbox(db, capacity));
    if (!box->prepare(true)) return nullptr;
    return box;
}

// One transaction: the event, and under the bound the oldest ones out and their count.
bool Outbox::write(const OutboxEvent& e) {
    sqlite3_stmt* st = insert_;
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, e.session);
    sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(e.frame));
    sqlite3_bind_int(st, 3, e.kind == EventKind::Progression ? 0 : 1);
    sqlite3_bind_int(st, 4, e.status);
    sqlite3_bind_int(st, 5, e.ad_type);
    // SQLITE_STATIC makes SQLite read the string in place, so e must live until the step is done.
    // All ten parameters are bound anew on each call, so no pointer from an earlier event is read.
    sqlite3_bind_text(st, 6, e.progression.c_str(), -1, SQLITE_STATIC);
    if (e.score) sqlite3_bind_int(st, 7, *e.score);
    else sqlite3_bind_null(st, 7);
    sqlite3_bind_text(st, 8, e.sdk_name.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 9, e.placement.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 10, e.before_initialise ? 1 : 0);
    const bool inserted = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    if (!inserted) return false;
    if (size_ + 1 <= capacity_) return true;
    // Full: the oldest go in a batch (a hundredth of the bound), so most events cost one insert.
    const auto excess = static_cast<sqlite3_int64>(size_ + 1 - capacity_ + drop_batch() - 1);
    // Both statements take the same number as their one parameter, so the dropped counter rises by
    // what the delete removes.
    for (sqlite3_stmt* s : {drop_oldest_, count_dropped_}) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, excess);
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        if (!ok) return false;
    }
    return true;
}

bool Outbox::append(OutboxEvent e) {
    e.session = session_;
    // seq is the rowid: the bound always keeps the newest row, so it only ever grows.
    if (size_ < capacity_) {
        if (!write(e)) return false;  // one statement commits by itself
        ++size_;
        ++written_;
        return true;
    }
    // Takes the write lock up front. Insert, delete and counter then take effect together or,
    // after the rollback, not at all.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (!write(e) || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Follows the delete in write(): 20000 + 1 - 200 = 19801. Done after the commit, so a failed
    // append leaves size_ matching the table.
    size_ = std::min(size_ + 1, capacity_ + 1 - drop_batch());
    ++written_;
    return true;
}

// Prepares its own statement, leaving the insert path alone. An error yields an empty list or the
// rows read so far, with no other sign.
std::vector<OutboxEvent> Outbox::events() const {
    std::vector<OutboxEvent> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT seq, session, frame, kind, status, ad_type, progression, score, sdk_name,"
                           " placement, before_init FROM events ORDER BY seq",
                           -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        OutboxEvent e;
        e.seq = sqlite3_column_int64(st, 0);
        e.session = sqlite3_column_int64(st, 1);
        e.frame = static_cast<std::uint64_t>(sqlite3_column_int64(st, 2));
        e.kind = sqlite3_column_int(st, 3) == 0 ? EventKind::Progression : EventKind::Ad;
        e.status = sqlite3_column_int(st, 4);
        e.ad_type = sqlite3_column_int(st, 5);
        e.progression = text(st, 6);
        // NULL would read as 0 through sqlite3_column_int, so the type is checked first to keep
        // "no score" apart from a score of 0.
        if (sqlite3_column_type(st, 7) != SQLITE_NULL) e.score = sqlite3_column_int(st, 7);
        e.sdk_name = text(st, 8);
        e.placement = text(st, 9);
        e.before_initialise = sqlite3_column_int(st, 10) != 0;
        out.push_back(std::move(e));
    }
    sqlite3_finalize(st);
    return out;
}

std::size_t Outbox::size() const { return size_; }

std::int64_t Outbox::dropped() const { return scalar(db_, "SELECT value FROM meta WHERE key = 'dropped'"); }

}  // namespace sdk::analytics
