#pragma once
// Write-ahead logging for the game's SQLite files (the save and the analytics outbox).
#include <string>

struct sqlite3;

namespace engine {

// Puts the connection's file in WAL mode and returns the journal mode it ended in ("wal", or
// "delete" where WAL is refused, e.g. a file system without shared memory), or an empty string
// with `rc` set when SQLite failed. A file with no pages yet gets its first header without a
// rollback journal: there is nothing for one to bring back, and the file itself is still synced
// before anything is written to the log.
std::string use_wal(sqlite3* db, int& rc);

}  // namespace engine
