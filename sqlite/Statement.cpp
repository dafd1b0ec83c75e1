/*
 * Replaces the wrapper's prepared statement, finalizing the old one before compiling the new.
 */
#include "sqlite/Statement.h"

namespace sqlite {

int Statement::Prepare(sqlite3* db, const char* sql, unsigned flags) {
    sqlite3_finalize(s_);
    s_ = nullptr;
    rc_ = sqlite3_prepare_v3(db, sql, -1, flags, &s_, nullptr);
    return rc_;
}

}  // namespace sqlite
