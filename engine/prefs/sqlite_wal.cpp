#include "engine/prefs/sqlite_wal.h"

#include <sqlite3.h>

namespace engine {

namespace {

// Runs a one-row pragma and returns its text.
std::string pragma(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return {};
    rc = sqlite3_step(st);
    std::string out;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

std::string use_wal(sqlite3* db, int& rc) {
    const std::string pages = pragma(db, "PRAGMA page_count", rc);
    if (rc != SQLITE_OK) return {};
    const bool fresh = pages == "0";
    // Switching an empty file through a rollback journal costs a journal file and three syncs
    // that guard no data.
    if (fresh && pragma(db, "PRAGMA journal_mode=MEMORY", rc).empty()) return {};
    std::string mode = pragma(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return {};
    // Refused: never stay on the journal kept in memory, which a crash cannot roll back.
    if (mode != "wal" && fresh) mode = pragma(db, "PRAGMA journal_mode=DELETE", rc);
    return rc == SQLITE_OK ? mode : std::string();
}

}  // namespace engine
