#include "standins/SqliteFile.h"

#include "sqlite/Database.h"
#include "sqlite/Statement.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace standins {

namespace {
using sqlite::Statement;

class SqliteCursor final : public SqlCursor {
public:
    SqliteCursor(sqlite3* db, const char* sql) : db_(db), s_(db, sql) {}
    bool Ok() const override { return s_.Ok(); }
    void BindText(int i, const std::string& text) override { s_.BindText(i, text); }
    void BindInt(int i, int64_t v) override { s_.BindInt(i, v); }
    void BindNull(int i) override { s_.BindNull(i); }
    SqlStep Step() override {
        const int rc = s_.Step();
        if (rc == SQLITE_ROW) return SqlStep::Row;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_changes64(db_);
            return SqlStep::Done;
        }
        return SqlStep::Error;
    }
    bool IsNull(int col) const override { return s_.Type(col) == SQLITE_NULL; }
    bool IsInt(int col) const override { return s_.Type(col) == SQLITE_INTEGER; }
    int64_t Int(int col) const override { return s_.Int(col); }
    std::string Text(int col) const override { return std::string(s_.Text(col)); }
    int64_t Changes() const override { return changes_; }

private:
    sqlite3* db_;
    Statement s_;
    int64_t changes_ = 0;
};

// Writers of one file wait for each other through SQLite's own write lock
// (BEGIN IMMEDIATE), so the lock key is not needed here.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() override { sqlite3_close(db_); }
    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    std::unique_ptr<SqlCursor> Prepare(const char* sql) override { return std::make_unique<SqliteCursor>(db_, sql); }
    bool Exec(const char* sql) override { return sqlite::Exec(db_, sql) == SQLITE_OK; }
    bool BeginWrite(int64_t) override { return Exec("BEGIN IMMEDIATE"); }
    bool Commit() override { return Exec("COMMIT"); }
    void Rollback() override { Exec("ROLLBACK"); }
    std::string Error() const override { return sqlite::Error(db_); }

private:
    sqlite3* db_;
};
}  // namespace

SqliteFile::Opened SqliteFile::Open(const std::string& requested, const SqlFormat& format) {
    Opened result;
    std::error_code ec;
    const std::string path = fs::absolute(requested, ec).lexically_normal().string();
    result.path = path;
    auto fail = [&](const std::string& why) {
        result.error = fmt::format("the {} {} cannot be used: {}", format.kind, path, why);
        return std::move(result);
    };
    if (requested.empty() || fs::is_directory(path, ec)) return fail("it is not a file");
    fs::create_directories(fs::path(path).parent_path(), ec);

    sqlite3* raw = nullptr;
    auto exec = [&raw](const char* sql) { return sqlite::Exec(raw, sql) == SQLITE_OK; };
    const int rc = sqlite::Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &raw);
    sqlite::DatabasePtr db(raw);
    if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    // The game and an operator command (or the server's connections) may
    // write at the same time: a writer waits up to five seconds for another,
    // trying again every fifth of a millisecond (SQLite's own timeout sleeps
    // up to 100 ms between tries, which queues a busy server badly).
    sqlite3_busy_handler(
        raw,
        [](void*, int tries) {
            if (tries >= 25000) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return 1;
        },
        nullptr);

    int64_t appId = 0, version = 0, tables = 0;
    {
        // The first read checks the header: a file that is not a database is
        // reported by SQLite itself. (Opening the file ourselves to look would
        // drop this process's locks on it when closed, and let another process
        // take the file's journal away from a connection still open here.)
        Statement s(raw, "PRAGMA application_id");
        const int step = s.Step();
        if ((step & 0xff) == SQLITE_NOTADB) return fail("it is not a database");
        if (step != SQLITE_ROW) return fail(sqlite::Error(raw));
        appId = s.Int(0);
    }
    {
        Statement s(raw, "PRAGMA user_version");
        if (s.Step() != SQLITE_ROW) return fail(sqlite::Error(raw));
        version = s.Int(0);
    }
    {
        Statement s(raw, "SELECT count(*) FROM sqlite_master");
        if (s.Step() != SQLITE_ROW) return fail(sqlite::Error(raw));
        tables = s.Int(0);
    }
    const bool fresh = tables == 0 && version == 0 && (appId == 0 || appId == format.applicationId);
    if (!fresh) {
        if (appId != format.applicationId)
            return fail(fmt::format("it is not a {} (application id {})", format.kind, appId));
        if (version != format.formatVersion)
            return fail(fmt::format("it has format {}, not {}", version, format.formatVersion));
        for (const char* t : format.tables) {
            Statement s(raw, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
            s.BindText(1, t);
            if (s.Step() != SQLITE_ROW) return fail(fmt::format("its table {} is missing", t));
        }
    }
    {
        Statement s(raw, "PRAGMA journal_mode=WAL");
        if (s.Step() != SQLITE_ROW) return fail(sqlite::Error(raw));
    }
    if (!exec("PRAGMA synchronous=NORMAL")) return fail(sqlite::Error(raw));
    auto connection = std::make_shared<SqliteConnection>(db.release());
    if (fresh) {
        SqlTransaction tx(connection.get(), format.applicationId);
        if (!tx.Began()) return fail(sqlite::Error(raw));
        for (const SqlDdl& ddl : format.schema)
            if (!exec(ddl.sqlite)) return fail(sqlite::Error(raw));
        if (!exec(fmt::format("PRAGMA application_id={}", format.applicationId).c_str()) ||
            !exec(fmt::format("PRAGMA user_version={}", format.formatVersion).c_str()) || !tx.Commit())
            return fail(sqlite::Error(raw));
    }
    for (const SqlDdl& ddl : format.upgrades)
        if (!exec(ddl.sqlite)) return fail(sqlite::Error(raw));
    result.db = std::move(connection);
    return result;
}

std::string SqliteFile::UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace standins
