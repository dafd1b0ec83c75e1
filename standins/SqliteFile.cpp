#include "standins/SqliteFile.h"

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
struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// A raw statement for the checks of Open, before the file is known to be ours.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    void Bind(int i, const std::string& text) {
        if (s_) sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return rc_ == SQLITE_OK && s_ ? sqlite3_step(s_) : rc_; }
    int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

class SqliteCursor final : public SqlCursor {
public:
    SqliteCursor(sqlite3* db, const char* sql) : db_(db) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~SqliteCursor() override { sqlite3_finalize(s_); }
    bool Ok() const override { return rc_ == SQLITE_OK && s_; }
    void BindText(int i, const std::string& text) override {
        sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int i, int64_t v) override { sqlite3_bind_int64(s_, i, v); }
    void BindNull(int i) override { sqlite3_bind_null(s_, i); }
    SqlStep Step() override {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return SqlStep::Row;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_changes64(db_);
            return SqlStep::Done;
        }
        return SqlStep::Error;
    }
    bool IsNull(int col) const override { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    bool IsInt(int col) const override { return sqlite3_column_type(s_, col) == SQLITE_INTEGER; }
    int64_t Int(int col) const override { return sqlite3_column_int64(s_, col); }
    std::string Text(int col) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }
    int64_t Changes() const override { return changes_; }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_ERROR;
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
    bool Exec(const char* sql) override { return SqliteFile::Exec(db_, sql); }
    bool BeginWrite(int64_t) override { return Exec("BEGIN IMMEDIATE"); }
    bool Commit() override { return Exec("COMMIT"); }
    void Rollback() override { Exec("ROLLBACK"); }
    std::string Error() const override { return SqliteFile::Error(db_); }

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
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(raw, 1);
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
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    int64_t appId = 0, version = 0, tables = 0;
    {
        // The first read checks the header: a file that is not a database is
        // reported by SQLite itself. (Opening the file ourselves to look would
        // drop this process's locks on it when closed, and let another process
        // take the file's journal away from a connection still open here.)
        Stmt s(raw, "PRAGMA application_id");
        const int step = s.Step();
        if ((step & 0xff) == SQLITE_NOTADB) return fail("it is not a database");
        if (step != SQLITE_ROW) return fail(Error(raw));
        appId = s.Int(0);
    }
    {
        Stmt s(raw, "PRAGMA user_version");
        if (s.Step() != SQLITE_ROW) return fail(Error(raw));
        version = s.Int(0);
    }
    {
        Stmt s(raw, "SELECT count(*) FROM sqlite_master");
        if (s.Step() != SQLITE_ROW) return fail(Error(raw));
        tables = s.Int(0);
    }
    const bool fresh = tables == 0 && version == 0 && (appId == 0 || appId == format.applicationId);
    if (!fresh) {
        if (appId != format.applicationId)
            return fail(fmt::format("it is not a {} (application id {})", format.kind, appId));
        if (version != format.formatVersion)
            return fail(fmt::format("it has format {}, not {}", version, format.formatVersion));
        for (const char* t : format.tables) {
            Stmt s(raw, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
            s.Bind(1, std::string(t));
            if (s.Step() != SQLITE_ROW) return fail(fmt::format("its table {} is missing", t));
        }
    }
    {
        Stmt s(raw, "PRAGMA journal_mode=WAL");
        if (s.Step() != SQLITE_ROW) return fail(Error(raw));
    }
    if (!Exec(raw, "PRAGMA synchronous=NORMAL")) return fail(Error(raw));
    auto connection = std::make_shared<SqliteConnection>(db.release());
    if (fresh) {
        SqlTransaction tx(connection.get(), format.applicationId);
        if (!tx.Began()) return fail(Error(raw));
        for (const SqlDdl& ddl : format.schema)
            if (!Exec(raw, ddl.sqlite)) return fail(Error(raw));
        if (!Exec(raw, fmt::format("PRAGMA application_id={}", format.applicationId).c_str()) ||
            !Exec(raw, fmt::format("PRAGMA user_version={}", format.formatVersion).c_str()) || !tx.Commit())
            return fail(Error(raw));
    }
    for (const SqlDdl& ddl : format.upgrades)
        if (!Exec(raw, ddl.sqlite)) return fail(Error(raw));
    result.db = std::move(connection);
    return result;
}

bool SqliteFile::Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteFile::Error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "no database"; }

std::string SqliteFile::UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace standins
