#pragma once
// The small SQL layer the service rules are written against, so one
// implementation of the rules runs on an SQLite file (the stand-ins, the
// server's default) and on a PostgreSQL database (a server many players
// share). Statements are written once with numbered parameters (?1, ?2 ...);
// values are always bound, never written into SQL text.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

namespace standins {

using SqlValue = std::variant<std::string, int64_t>;

enum class SqlDialect { Sqlite, Postgres };

enum class SqlStep { Row, Done, Error };

// One table definition or change, in each engine's words.
struct SqlDdl {
    const char* sqlite;
    const char* postgres;
};

// How one kind of database is recognised and laid out.
struct SqlFormat {
    const char* kind;  // named in the messages, e.g. "backend database"
    int applicationId;
    int formatVersion;
    std::span<const char* const> tables;  // an existing database must have them all
    std::span<const SqlDdl> schema;       // run on a fresh database, in one transaction
    std::span<const SqlDdl> upgrades;     // run on every open (each may run again harmlessly)
};

// One prepared statement of a connection.
class SqlCursor {
public:
    virtual ~SqlCursor() = default;
    virtual bool Ok() const = 0;
    virtual void BindText(int i, const std::string& text) = 0;
    virtual void BindInt(int i, int64_t v) = 0;
    virtual void BindNull(int i) = 0;
    virtual SqlStep Step() = 0;
    virtual bool IsNull(int col) const = 0;
    virtual bool IsInt(int col) const = 0;
    virtual int64_t Int(int col) const = 0;
    virtual std::string Text(int col) const = 0;
    // Rows the finished statement inserted, changed or deleted.
    virtual int64_t Changes() const = 0;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect Dialect() const = 0;
    virtual std::unique_ptr<SqlCursor> Prepare(const char* sql) = 0;
    virtual bool Exec(const char* sql) = 0;
    // Begins a write transaction. Writers of one database that give the same
    // key wait for each other until commit or rollback, across processes.
    virtual bool BeginWrite(int64_t lockKey) = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
    virtual std::string Error() const = 0;
};

// A statement that is finalized when it goes out of scope.
class SqlStmt {
public:
    using Value = SqlValue;

    SqlStmt(SqlConnection* c, const char* sql) : s_(c->Prepare(sql)) {}
    SqlStmt(const std::shared_ptr<SqlConnection>& c, const char* sql) : SqlStmt(c.get(), sql) {}

    bool Ok() const { return s_ && s_->Ok(); }
    SqlStmt& Bind(int i, const std::string& text) {
        if (Ok()) s_->BindText(i, text);
        return *this;
    }
    SqlStmt& Bind(int i, int64_t v) {
        if (Ok()) s_->BindInt(i, v);
        return *this;
    }
    SqlStmt& Bind(int i, const Value& v) {
        if (const auto* s = std::get_if<std::string>(&v)) return Bind(i, *s);
        return Bind(i, std::get<int64_t>(v));
    }
    SqlStmt& BindNull(int i) {
        if (Ok()) s_->BindNull(i);
        return *this;
    }
    SqlStep Step() { return Ok() ? s_->Step() : SqlStep::Error; }
    bool IsNull(int col) const { return s_->IsNull(col); }
    int64_t Int(int col) const { return s_->Int(col); }
    std::string Text(int col) const { return s_->Text(col); }
    // An integer column as a number, anything else as text.
    Value ValueAt(int col) const {
        if (s_->IsInt(col)) return Int(col);
        return Text(col);
    }
    int64_t Changes() const { return Ok() ? s_->Changes() : 0; }

private:
    std::unique_ptr<SqlCursor> s_;
};

// The write lock of one row's changes: writers of the same row (one
// player's balances, one stored object) wait for each other, writers of
// other rows do not. The database's own key (its application id) stays
// apart from every row key: row keys carry it in their upper half.
inline int64_t RowLockKey(int applicationId, const std::string& row) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : row) h = (h ^ c) * 16777619u;
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(applicationId)) << 32) | h);
}

// A write transaction that rolls back unless committed.
class SqlTransaction {
public:
    SqlTransaction(SqlConnection* c, int64_t lockKey) : c_(c) { ok_ = c_->BeginWrite(lockKey); }
    SqlTransaction(const std::shared_ptr<SqlConnection>& c, int64_t lockKey) : SqlTransaction(c.get(), lockKey) {}
    ~SqlTransaction() {
        if (ok_ && !done_) c_->Rollback();
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    bool Began() const { return ok_; }
    bool Commit() {
        done_ = c_->Commit();
        return done_;
    }

private:
    SqlConnection* c_;
    bool ok_ = false;
    bool done_ = false;
};

}  // namespace standins
