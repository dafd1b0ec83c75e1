#pragma once
// The SQLite files the stand-ins keep their records in: opening one that is
// ours (or creating it), statements that finalize themselves, and write
// transactions that roll back unless committed. Values are always bound,
// never written into SQL text.
#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace standins {

// How one kind of file is recognised and first laid out.
struct SqliteFileFormat {
    const char* kind;  // named in the messages, e.g. "backend database"
    int applicationId;
    int formatVersion;
    std::span<const char* const> tables;  // an existing file must have them all
    std::span<const char* const> schema;  // run on a fresh file, in one transaction
};

class SqliteFile {
public:
    struct Opened {
        sqlite3* db = nullptr;  // null when the file cannot be used; the caller closes it
        std::string path;       // absolute
        std::string error;      // why, naming the path
    };
    // Opens (or creates) the file at requested. A file of another kind, of
    // another format, or damaged is left untouched and reported.
    static Opened Open(const std::string& requested, const SqliteFileFormat& format);

    static bool Exec(sqlite3* db, const char* sql);
    static std::string Error(sqlite3* db);
    // The server's own clock, in UTC.
    static std::string UtcNow();

    // One prepared statement, finalized when it goes out of scope.
    class Stmt {
    public:
        using Value = std::variant<std::string, int64_t>;

        Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
        ~Stmt() { sqlite3_finalize(s_); }
        Stmt(const Stmt&) = delete;
        Stmt& operator=(const Stmt&) = delete;

        bool Ok() const { return rc_ == SQLITE_OK && s_; }
        Stmt& Bind(int i, const std::string& text) {
            if (Ok()) sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return *this;
        }
        Stmt& Bind(int i, int64_t v) {
            if (Ok()) sqlite3_bind_int64(s_, i, v);
            return *this;
        }
        Stmt& Bind(int i, const Value& v) {
            if (const auto* s = std::get_if<std::string>(&v)) return Bind(i, *s);
            return Bind(i, std::get<int64_t>(v));
        }
        // SQLITE_ROW, SQLITE_DONE or an error code.
        int Step() { return Ok() ? sqlite3_step(s_) : rc_; }
        int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
        std::string Text(int col) const {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
            return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
        }
        // An integer column as a number, anything else as text.
        Value ValueAt(int col) const {
            if (sqlite3_column_type(s_, col) == SQLITE_INTEGER) return Int(col);
            return Text(col);
        }

    private:
        sqlite3_stmt* s_ = nullptr;
        int rc_ = SQLITE_ERROR;
    };

    // A write transaction that rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(sqlite3* db) : db_(db) {
            ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        ~Transaction() {
            if (ok_ && !done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool Began() const { return ok_; }
        bool Commit() {
            done_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            return done_;
        }

    private:
        sqlite3* db_;
        bool ok_ = false;
        bool done_ = false;
    };
};

}  // namespace standins
