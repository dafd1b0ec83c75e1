/*
 * Keeps objects as one row each in "objects" and one row per field in "fields", joined by the
 * object's number, seq. Find and Save both check names first and rebuild their answers through
 * Load, so a caller sees what is stored rather than what it passed in. The same code serves SQLite
 * and PostgreSQL; they differ in how a field's value is laid out, and each statement that touches
 * values picks its text by dialect. Failures come back as an error in the outcome, with the
 * database's own message when a statement failed.
 */
#include "standins/DataStoreDatabase.h"

#include "standins/SqliteFile.h"

#include <fmt/format.h>

namespace standins {

namespace {
// Marks the file as the data store's ("TVLD"), so no other database is ever taken for it.
constexpr int kApplicationId = 0x54564C44;
constexpr int kFormatVersion = 1;

// Each entry holds the SQLite text, then the PostgreSQL text of the same step. The objects table
// comes first because fields refers to it.
constexpr SqlDdl kSchema[] = {
    {"CREATE TABLE objects (seq INTEGER PRIMARY KEY, object_id TEXT NOT NULL UNIQUE, class TEXT NOT NULL, "
     "created_at TEXT NOT NULL, updated_at TEXT NOT NULL)",
     "CREATE TABLE objects (seq BIGINT PRIMARY KEY, object_id TEXT NOT NULL UNIQUE, class TEXT NOT NULL, "
     "created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"},
    {"CREATE INDEX objects_by_class ON objects (class, seq)", "CREATE INDEX objects_by_class ON objects (class, seq)"},
    // SQLite keeps texts and numbers as they are in a column of no declared
    // type; PostgreSQL keeps each in a column of its own type, exactly one set.
    {"CREATE TABLE fields (seq INTEGER NOT NULL REFERENCES objects (seq), name TEXT NOT NULL, value, "
     "PRIMARY KEY (seq, name)) WITHOUT ROWID",
     "CREATE TABLE fields (seq BIGINT NOT NULL REFERENCES objects (seq), name TEXT NOT NULL, value_text TEXT, "
     "value_int BIGINT, CHECK ((value_text IS NULL) <> (value_int IS NULL)), PRIMARY KEY (seq, name))"},
};
constexpr const char* kTables[] = {"objects", "fields"};
constexpr SqlFormat kFormat{"data-store database", kApplicationId, kFormatVersion, kTables, kSchema, {}};

using Stmt = SqlStmt;

// Object numbers become 16-hex-digit object ids (a bijection on 64 bits).
std::string ObjectIdOf(int64_t seq) {
    // The product is taken before the ^. An odd factor can be undone modulo 2^64, and so can the
    // ^, so two numbers never share an id: 1 becomes d6e8feb866e811e6. With other constants, new
    // ids could meet ids already stored.
    const uint64_t mixed = static_cast<uint64_t>(seq) * 0xD6E8FEB86659FD93ULL ^ 0x0B1EC75ULL;
    return fmt::format("{:016x}", mixed);
}

DataStoreError Refusal(const char* code, std::string message) { return DataStoreError{code, std::move(message)}; }
}  // namespace

// Compares plain ASCII ranges, so the locale has no say and a letter outside ASCII is refused.
// "score_1" passes; "my-field" and the empty name do not.
bool DataStoreDatabase::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

const SqlFormat& DataStoreDatabase::Format() { return kFormat; }

// The database keeps the path that SqliteFile answers with, not the requested one, and Path()
// reports that.
DataStoreDatabase::OpenResult DataStoreDatabase::Open(const std::string& requested) {
    SqliteFile::Opened opened = SqliteFile::Open(requested, kFormat);
    OpenResult result;
    if (opened.db)
        result.db = On(std::move(opened.db), std::move(opened.path));
    else
        result.error = std::move(opened.error);
    return result;
}

std::unique_ptr<DataStoreDatabase> DataStoreDatabase::On(std::shared_ptr<SqlConnection> db, std::string where) {
    return std::unique_ptr<DataStoreDatabase>(new DataStoreDatabase(std::move(db), std::move(where)));
}

DataStoreDatabase::~DataStoreDatabase() = default;

std::string DataStoreDatabase::SqlError() const { return db_->Error(); }

// Fills an object from its field rows. The class and id are taken from the caller without a check
// against seq. An object without fields is a valid, empty result; nullopt means that the statement
// failed.
std::optional<DataStoreObject> DataStoreDatabase::Load(int64_t seq, const std::string& className,
                                                       const std::string& objectId) {
    DataStoreObject object(className);
    object.SetObjectId(objectId);
    const bool typed = db_->Dialect() == SqlDialect::Postgres;
    Stmt s(db_, typed ? "SELECT name, value_text, value_int FROM fields WHERE seq = ?1 ORDER BY name"
                      : "SELECT name, value FROM fields WHERE seq = ?1 ORDER BY name");
    s.Bind(1, seq);
    SqlStep rc;
    while ((rc = s.Step()) == SqlStep::Row) {
        // In the typed layout column 1 is the text and column 2 the number. The table's CHECK lets
        // exactly one be set, so a null text means that the number is there.
        const DataStoreValue v = !typed ? s.ValueAt(1) : s.IsNull(1) ? DataStoreValue(s.Int(2)) : s.Text(1);
        if (const auto* text = std::get_if<std::string>(&v))
            object.Set(s.Text(0), *text);
        else
            object.Set(s.Text(0), std::get<int64_t>(v));
    }
    // The loop also ends on an error, and without this test an object with only some of its fields
    // would pass as whole.
    if (rc != SqlStep::Done) return std::nullopt;
    return object;
}

// field and value go together: value is read whenever field is given, so it must not be null then.
// Works in two passes, first collecting the matching numbers and ids, then loading each object.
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
    // The matches are gathered in a block of their own, so that the statement is finished before
    // Load runs others on the same connection.
    std::vector<std::pair<int64_t, std::string>> found;
    {
        // A number matches only numbers and a text only texts in both dialects: SQLite compares
        // the untyped column without converting, and PostgreSQL is asked for the column of the
        // value's type. A field holding the text "5" is not found by the number 5.
        const char* byField = nullptr;
        if (!field)
            byField = "SELECT seq, object_id FROM objects WHERE class = ?1 ORDER BY seq";
        else if (db_->Dialect() == SqlDialect::Sqlite)
            byField =
                "SELECT o.seq, o.object_id FROM objects o JOIN fields f ON f.seq = o.seq "
                "AND f.name = ?2 AND f.value = ?3 WHERE o.class = ?1 ORDER BY o.seq";
        else if (std::holds_alternative<int64_t>(*value))
            byField =
                "SELECT o.seq, o.object_id FROM objects o JOIN fields f ON f.seq = o.seq "
                "AND f.name = ?2 AND f.value_int = ?3 WHERE o.class = ?1 ORDER BY o.seq";
        else
            byField =
                "SELECT o.seq, o.object_id FROM objects o JOIN fields f ON f.seq = o.seq "
                "AND f.name = ?2 AND f.value_text = ?3 WHERE o.class = ?1 ORDER BY o.seq";
        Stmt s(db_, byField);
        s.Bind(1, className);
        if (field) s.Bind(2, *field).Bind(3, *value);
        SqlStep rc;
        while ((rc = s.Step()) == SqlStep::Row) found.emplace_back(s.Int(0), s.Text(1));
        if (rc != SqlStep::Done) {
            out.error = Refusal("InternalError", SqlError());
            return out;
        }
    }
    IDataStore::Objects objects;
    for (const auto& [seq, id] : found) {
        auto object = Load(seq, className, id);
        // One object that cannot be loaded fails the whole request, so a short list is never
        // passed off as complete.
        if (!object) {
            out.error = Refusal("InternalError", SqlError());
            return out;
        }
        objects.push_back(std::move(*object));
    }
    out.value = std::move(objects);
    return out;
}

// Writes only the fields the object carries; stored fields it does not mention stay. Saving {b: 3}
// over {a: 1, b: 2} answers {a: 1, b: 3}. Each refusal after the transaction has begun returns
// without reaching Commit.
DataStoreOutcome<DataStoreObject> DataStoreDatabase::Save(const DataStoreObject& object) {
    DataStoreOutcome<DataStoreObject> out;
    auto refuse = [&](const char* code, std::string message) {
        out.error = Refusal(code, std::move(message));
        return out;
    };
    if (!ValidName(object.ClassName()))
        return refuse("InvalidArgument", "a class name has 1 to 64 letters, digits or _");
    // All names are checked before the transaction begins, so a bad last name cannot leave the
    // earlier fields written.
    for (const auto& [name, value] : object.Fields())
        if (!ValidName(name)) return refuse("InvalidArgument", "a field name has 1 to 64 letters, digits or _");

    std::string objectId = object.ObjectId();
    // A new object takes the next number, so new objects wait for each other;
    // saves of a stored object wait only for saves of the same object.
    SqlTransaction tx(db_, objectId.empty() ? kApplicationId : RowLockKey(kApplicationId, objectId));
    if (!tx.Began()) return refuse("InternalError", SqlError());
    // Taken once, so a new object's created_at and updated_at are equal.
    const std::string now = SqliteFile::UtcNow();
    int64_t seq = 0;
    if (objectId.empty()) {
        {
            // An empty table gives 1, a highest number of 7 gives 8. Reading the maximum and
            // inserting must stay under the lock shared by all creations, or two savers could pick
            // the same number.
            Stmt next(db_, "SELECT COALESCE(MAX(seq), 0) + 1 FROM objects");
            if (next.Step() != SqlStep::Row) return refuse("InternalError", SqlError());
            seq = next.Int(0);
        }
        objectId = ObjectIdOf(seq);
        Stmt insert(db_,
                    "INSERT INTO objects (seq, object_id, class, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)");
        insert.Bind(1, seq).Bind(2, objectId).Bind(3, object.ClassName()).Bind(4, now);
        if (insert.Step() != SqlStep::Done) return refuse("InternalError", SqlError());
    } else {
        Stmt find(db_, "SELECT seq FROM objects WHERE object_id = ?1 AND class = ?2");
        find.Bind(1, objectId).Bind(2, object.ClassName());
        const SqlStep rc = find.Step();
        // Done without a row means no match, which includes an id that exists under another class.
        // Any other answer but Row is a failure of the database.
        if (rc == SqlStep::Done) return refuse("ObjectNotFound", "no object of this class has this id");
        if (rc != SqlStep::Row) return refuse("InternalError", SqlError());
        seq = find.Int(0);
        Stmt touch(db_, "UPDATE objects SET updated_at = ?2 WHERE seq = ?1");
        touch.Bind(1, seq).Bind(2, now);
        if (touch.Step() != SqlStep::Done) return refuse("InternalError", SqlError());
    }
    for (const auto& [name, value] : object.Fields()) {
        const bool typed = db_->Dialect() == SqlDialect::Postgres;
        // An existing field is overwritten. The typed form sets both value columns, so a field
        // that turns from text to number loses its old text; otherwise both would be set and the
        // CHECK would refuse the row.
        Stmt put(db_, typed ? "INSERT INTO fields (seq, name, value_text, value_int) VALUES (?1, ?2, ?3, ?4) "
                              "ON CONFLICT (seq, name) DO UPDATE SET value_text = excluded.value_text, "
                              "value_int = excluded.value_int"
                            : "INSERT INTO fields (seq, name, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT (seq, name) DO UPDATE SET value = excluded.value");
        put.Bind(1, seq).Bind(2, name);
        if (!typed)
            put.Bind(3, value);
        else if (const auto* text = std::get_if<std::string>(&value))
            put.Bind(3, *text).BindNull(4);
        else
            put.BindNull(3).Bind(4, std::get<int64_t>(value));
        if (put.Step() != SqlStep::Done) return refuse("InternalError", SqlError());
    }
    // Read back before the commit, inside the same transaction, so the answer holds this save and
    // no later one. If the read fails, Commit is not called.
    auto stored = Load(seq, object.ClassName(), objectId);
    if (!stored || !tx.Commit()) return refuse("InternalError", SqlError());
    out.value = std::move(*stored);
    return out;
}

// A failed query also answers 0, so 0 does not prove that the class is empty.
int DataStoreDatabase::Count(const std::string& className) {
    Stmt s(db_, "SELECT count(*) FROM objects WHERE class = ?1");
    s.Bind(1, className);
    return s.Step() == SqlStep::Row ? static_cast<int>(s.Int(0)) : 0;
}

}  // namespace standins
