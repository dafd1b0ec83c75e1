/*
 * Opens SQLite connections with one fixed configuration and offers small helpers that probe a
 * file, run plain SQL and read the last error.
 */
#include "sqlite/Database.h"

#include <cstdio>
#include <cstring>

namespace sqlite {

int Open(const std::string& path, int flags, sqlite3** db) {
    *db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), db, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Failures then carry the detailed code, such as SQLITE_BUSY_SNAPSHOT instead of plain
    // SQLITE_BUSY.
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return rc;
}

bool LooksLikeDatabase(const std::string& path) {
    static const char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;
    char head[sizeof kMagic] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // An empty file passes; one of 1 to 15 bytes does not, since all 16 must match.
    return n == 0 || (n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string Error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "no database"; }

}  // namespace sqlite
