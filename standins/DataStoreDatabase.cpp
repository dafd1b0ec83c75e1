#include "standins/DataStoreDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace standins {

namespace {
// Marks the file as the data store's ("TVLD"), so no other database is ever taken for it.
constexpr int kApplicationId = 0x54564C44;
constexpr int kFormatVersion = 1;

constexpr const char* kSchema[] = {
    "CREATE TABLE objects (seq INTEGER PRIMARY KEY, object_id TEXT NOT NULL UNIQUE, class TEXT NOT NULL, "
    "created_at TEXT NOT NULL, updated_at TEXT NOT NULL)",
    "CREATE INDEX objects_by_class ON objects (class, seq)",
    // No declared type on value: texts and numbers are kept and compared as they are.
    "CREATE TABLE fields (seq INTEGER NOT NULL REFERENCES objects (seq), name TEXT NOT NULL, value, "
    "PRIMARY KEY (seq, name)) WITHOUT ROWID",
};
constexpr const char* kTables[] = {"objects", "fields"};

// One prepared statement, finalized when it goes out of scope.
class Stmt {
public:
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
    Stmt& Bind(int i, const DataStoreValue& v) {
        if (const auto* s = std::get_if<std::string>(&v)) return Bind(i, *s);
        return Bind(i, std::get<int64_t>(v));
    }
    int Step() { return Ok() ? sqlite3_step(s_) : rc_; }
    int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }
    DataStoreValue Value(int col) const {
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

bool LooksLikeDatabase(const std::string& path) {
    static const char kMagic[] = "SQLite format 3";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // missing: SQLite creates it
    char head[sizeof kMagic] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 0 || (n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Object numbers become 16-hex-digit object ids (a bijection on 64 bits).
std::string ObjectIdOf(int64_t seq) {
    const uint64_t mixed = static_cast<uint64_t>(seq) * 0xD6E8FEB86659FD93ULL ^ 0x0B1EC75ULL;
    return fmt::format("{:016x}", mixed);
}

DataStoreError Refusal(const char* code, std::string message) { return DataStoreError{code, std::move(message)}; }
}  // namespace

bool DataStoreDatabase::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

DataStoreDatabase::OpenResult DataStoreDatabase::Open(const std::string& requested) {
    OpenResult result;
    std::error_code ec;
    const std::string path = fs::absolute(requested, ec).lexically_normal().string();
    auto fail = [&](const std::string& why) {
        result.db.reset();
        result.error = fmt::format("the data-store database {} cannot be used: {}", path, why);
        return std::move(result);
    };
    if (requested.empty() || fs::is_directory(path, ec)) return fail("it is not a file");
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (!LooksLikeDatabase(path)) return fail("it is not a database");

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<DataStoreDatabase> db(new DataStoreDatabase(raw, path));
    if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    int64_t appId = 0, version = 0, tables = 0;
    {
        Stmt s(raw, "PRAGMA application_id");
        if (s.Step() != SQLITE_ROW) return fail(db->SqlError());
        appId = s.Int(0);
    }
    {
        Stmt s(raw, "PRAGMA user_version");
        if (s.Step() != SQLITE_ROW) return fail(db->SqlError());
        version = s.Int(0);
    }
    {
        Stmt s(raw, "SELECT count(*) FROM sqlite_master");
        if (s.Step() != SQLITE_ROW) return fail(db->SqlError());
        tables = s.Int(0);
    }
    const bool fresh = tables == 0 && version == 0 && (appId == 0 || appId == kApplicationId);
    if (!fresh) {
        if (appId != kApplicationId)
            return fail(fmt::format("it is not a data-store database (application id {})", appId));
        if (version != kFormatVersion) return fail(fmt::format("it has format {}, not {}", version, kFormatVersion));
        for (const char* t : kTables) {
            Stmt s(raw, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
            s.Bind(1, std::string(t));
            if (s.Step() != SQLITE_ROW) return fail(fmt::format("its table {} is missing", t));
        }
    }
    {
        Stmt s(raw, "PRAGMA journal_mode=WAL");
        if (s.Step() != SQLITE_ROW) return fail(db->SqlError());
    }
    if (!db->Exec("PRAGMA synchronous=NORMAL")) return fail(db->SqlError());
    if (fresh) {
        Transaction tx(raw);
        if (!tx.Began()) return fail(db->SqlError());
        for (const char* sql : kSchema)
            if (!db->Exec(sql)) return fail(db->SqlError());
        if (!db->Exec(fmt::format("PRAGMA application_id={}", kApplicationId).c_str()) ||
            !db->Exec(fmt::format("PRAGMA user_version={}", kFormatVersion).c_str()) || !tx.Commit())
            return fail(db->SqlError());
    }
    result.db = std::move(db);
    return result;
}

DataStoreDatabase::~DataStoreDatabase() { sqlite3_close(db_); }

bool DataStoreDatabase::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string DataStoreDatabase::SqlError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

std::optional<DataStoreObject> DataStoreDatabase::Load(int64_t seq, const std::string& className,
                                                       const std::string& objectId) {
    DataStoreObject object(className);
    object.SetObjectId(objectId);
    Stmt s(db_, "SELECT name, value FROM fields WHERE seq = ?1 ORDER BY name");
    s.Bind(1, seq);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const DataStoreValue v = s.Value(1);
        if (const auto* text = std::get_if<std::string>(&v))
            object.Set(s.Text(0), *text);
        else
            object.Set(s.Text(0), std::get<int64_t>(v));
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return object;
}

DataStoreOutcome<IDataStore::Objects> DataStoreDatabase::Find(const std::string& className, const std::string* field,
                                                              const DataStoreValue* value) {
    DataStoreOutcome<IDataStore::Objects> out;
    if (!ValidName(className)) {
        out.error = Refusal("InvalidArgument", "a class name has 1 to 64 letters, digits or _");
        return out;
    }
    if (field && !ValidName(*field)) {
        out.error = Refusal("InvalidArgument", "a field name has 1 to 64 letters, digits or _");
        return out;
    }
    std::vector<std::pair<int64_t, std::string>> found;
    {
        Stmt s(db_, field ? "SELECT o.seq, o.object_id FROM objects o JOIN fields f ON f.seq = o.seq "
                            "AND f.name = ?2 AND f.value = ?3 WHERE o.class = ?1 ORDER BY o.seq"
                          : "SELECT seq, object_id FROM objects WHERE class = ?1 ORDER BY seq");
        s.Bind(1, className);
        if (field) s.Bind(2, *field).Bind(3, *value);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) found.emplace_back(s.Int(0), s.Text(1));
        if (rc != SQLITE_DONE) {
            out.error = Refusal("InternalError", SqlError());
            return out;
        }
    }
    IDataStore::Objects objects;
    for (const auto& [seq, id] : found) {
        auto object = Load(seq, className, id);
        if (!object) {
            out.error = Refusal("InternalError", SqlError());
            return out;
        }
        objects.push_back(std::move(*object));
    }
    out.value = std::move(objects);
    return out;
}

DataStoreOutcome<DataStoreObject> DataStoreDatabase::Save(const DataStoreObject& object) {
    DataStoreOutcome<DataStoreObject> out;
    auto refuse = [&](const char* code, std::string message) {
        out.error = Refusal(code, std::move(message));
        return out;
    };
    if (!ValidName(object.ClassName())) return refuse("InvalidArgument", "a class name has 1 to 64 letters, digits or _");
    for (const auto& [name, value] : object.Fields())
        if (!ValidName(name)) return refuse("InvalidArgument", "a field name has 1 to 64 letters, digits or _");

    Transaction tx(db_);
    if (!tx.Began()) return refuse("InternalError", SqlError());
    const std::string now = UtcNow();
    int64_t seq = 0;
    std::string objectId = object.ObjectId();
    if (objectId.empty()) {
        {
            Stmt next(db_, "SELECT COALESCE(MAX(seq), 0) + 1 FROM objects");
            if (next.Step() != SQLITE_ROW) return refuse("InternalError", SqlError());
            seq = next.Int(0);
        }
        objectId = ObjectIdOf(seq);
        Stmt insert(db_,
                    "INSERT INTO objects (seq, object_id, class, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)");
        insert.Bind(1, seq).Bind(2, objectId).Bind(3, object.ClassName()).Bind(4, now);
        if (insert.Step() != SQLITE_DONE) return refuse("InternalError", SqlError());
    } else {
        Stmt find(db_, "SELECT seq FROM objects WHERE object_id = ?1 AND class = ?2");
        find.Bind(1, objectId).Bind(2, object.ClassName());
        const int rc = find.Step();
        if (rc == SQLITE_DONE) return refuse("ObjectNotFound", "no object of this class has this id");
        if (rc != SQLITE_ROW) return refuse("InternalError", SqlError());
        seq = find.Int(0);
        Stmt touch(db_, "UPDATE objects SET updated_at = ?2 WHERE seq = ?1");
        touch.Bind(1, seq).Bind(2, now);
        if (touch.Step() != SQLITE_DONE) return refuse("InternalError", SqlError());
    }
    for (const auto& [name, value] : object.Fields()) {
        Stmt put(db_,
                 "INSERT INTO fields (seq, name, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (seq, name) DO UPDATE SET value = excluded.value");
        put.Bind(1, seq).Bind(2, name).Bind(3, value);
        if (put.Step() != SQLITE_DONE) return refuse("InternalError", SqlError());
    }
    auto stored = Load(seq, object.ClassName(), objectId);
    if (!stored || !tx.Commit()) return refuse("InternalError", SqlError());
    out.value = std::move(*stored);
    return out;
}

int DataStoreDatabase::Count(const std::string& className) {
    Stmt s(db_, "SELECT count(*) FROM objects WHERE class = ?1");
    s.Bind(1, className);
    return s.Step() == SQLITE_ROW ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace standins
