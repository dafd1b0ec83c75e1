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
}  // namespace

SqliteFile::Opened SqliteFile::Open(const std::string& requested, const SqliteFileFormat& format) {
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
    if (fresh) {
        Transaction tx(raw);
        if (!tx.Began()) return fail(Error(raw));
        for (const char* sql : format.schema)
            if (!Exec(raw, sql)) return fail(Error(raw));
        if (!Exec(raw, fmt::format("PRAGMA application_id={}", format.applicationId).c_str()) ||
            !Exec(raw, fmt::format("PRAGMA user_version={}", format.formatVersion).c_str()) || !tx.Commit())
            return fail(Error(raw));
    }
    result.db = db.release();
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
