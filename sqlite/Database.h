#pragma once
// The SQLite files of the game (the save) and of the outside services (the
// stand-ins' and the server's databases) are all opened here, with the same
// settings, and read through one statement wrapper (sqlite/Statement.h).
// Only the engine, the stand-ins and the server use this; the game reaches
// its save through platform/SaveStore.h.
#include <sqlite3.h>

#include <memory>
#include <string>

namespace sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
// A connection that is closed when it goes out of scope.
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;

// Opens the file at path with SQLite's flags (SQLITE_OPEN_READWRITE, plus
// SQLITE_OPEN_CREATE to create it). *db is set even when opening fails, so
// that its message can be read (close it either way). An open connection
// reports extended result codes, runs in defensive mode (SQL cannot write
// the schema tables or corrupt the file on purpose) and does not trust the
// file's schema (no functions with side effects in its views or triggers).
// Returns SQLite's code.
int Open(const std::string& path, int flags, sqlite3** db);

// Whether the file at path starts like an SQLite database; an empty file
// counts (SQLite makes it one), and so does a file that cannot be read, so
// that SQLite says why. The file is opened and closed for this, which drops
// this process's locks on it: only ask before the file has a connection here.
bool LooksLikeDatabase(const std::string& path);

// Runs SQL without parameters or results; SQLite's code.
int Exec(sqlite3* db, const char* sql);
// The connection's last error message ("no database" without one).
std::string Error(sqlite3* db);

}  // namespace sqlite
