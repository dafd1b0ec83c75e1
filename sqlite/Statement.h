#pragma once
// One prepared statement of an SQLite connection, finalized when it goes.
// Values are always bound, never written into SQL text; texts are copied
// when bound and read back byte for byte (a text may hold NUL bytes).
#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace sqlite {

class Statement {
public:
    Statement() = default;
    // Prepares sql at once (see Prepare).
    Statement(sqlite3* db, const char* sql, unsigned flags = 0) { Prepare(db, sql, flags); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares sql on db with SQLite's prepare flags (SQLITE_PREPARE_PERSISTENT
    // for a statement kept for the connection's life). Returns SQLite's code.
    int Prepare(sqlite3* db, const char* sql, unsigned flags = 0);
    bool Ok() const { return rc_ == SQLITE_OK && s_; }
    sqlite3_stmt* get() const { return s_; }

    // Each returns SQLite's code.
    int BindText(int i, std::string_view text) {
        return sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int BindInt(int i, int64_t v) { return sqlite3_bind_int64(s_, i, v); }
    int BindDouble(int i, double v) { return sqlite3_bind_double(s_, i, v); }
    int BindNull(int i) { return sqlite3_bind_null(s_, i); }

    // The next row (SQLITE_ROW), the end (SQLITE_DONE) or the error; a
    // statement that did not prepare answers its preparation's error.
    int Step() { return Ok() ? sqlite3_step(s_) : rc_; }
    // Makes the statement ready for its next use, without any binding.
    void Reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }

    // The current row's columns; Type is SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int Type(int col) const { return sqlite3_column_type(s_, col); }
    int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
    double Double(int col) const { return sqlite3_column_double(s_, col); }
    // Valid until the statement steps, resets or reads the column otherwise.
    std::string_view Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string_view();
    }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

}  // namespace sqlite
