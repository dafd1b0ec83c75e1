/*
 * Keeps the game's values in one SQLite file, with a store in memory standing in when that file
 * cannot be used. Open checks the folder, lets TryOpen judge the file, moves a damaged one aside
 * and stages what ReadWhatStillReads can rescue from it. Writes go into staged_ first and reach
 * the file through Flush, in one transaction; when that fails, they stay in staged_ and go along
 * with the next attempt. Reads consult staged_ and stagedClear_ before the file, so callers see
 * their own writes even while a batch is open or the disk is full.
 */
#include "engine/SqliteSaveStore.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <filesystem>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/GameClock.h"
#include "engine/MemorySaveStore.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "sqlite/Database.h"
#include "sqlite/Statement.h"

namespace fs = std::filesystem;

namespace engine {

// The kind is stored by name beside each value. KindName uses the numeric value as an index, so a
// new kind must be added at the same place in its table.
enum class SqliteSaveStore::Kind { Text, List, Int, Double, Bool };

namespace {
// Marks the file as ours ("TVLO"), so a foreign database is never taken for a save.
constexpr int kApplicationId = 0x54564C4F;
// Bumped when the layout below changes; a file of a later layout is not touched.
constexpr int kFormatVersion = 1;

// One row per key. value holds the text, the integer (bool as 0/1), the real
// (NULL for NaN, which SQLite cannot store as a real) or, for a list, the
// number of its elements, which live in save_list_items in order.
constexpr const char* kValuesTable =
    "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kItemsTable =
    "CREATE TABLE save_list_items (key TEXT NOT NULL, pos INTEGER NOT NULL, item TEXT NOT NULL, "
    "PRIMARY KEY (key, pos)) WITHOUT ROWID";

// The file may not grow past this; a runaway writer gets a "full" error instead of filling the device.
constexpr int64_t kDefaultSizeLimit = 64LL * 1024 * 1024;

// Gives the word stored in the kind column. Files already written hold these words, so changing
// one would make its values unreadable: Get treats a row with any other word as a missing value.
const char* KindName(int kind) {
    static const char* const kNames[] = {"text", "list", "int", "double", "bool"};
    return kNames[kind];
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        default:
            return "null";
    }
}

using sqlite::Statement;

// Resets a statement when one use of it ends, so no read stays open and no
// binding leaks into the next use.
class StmtUse {
public:
    explicit StmtUse(Statement& s) : s_(s) {}
    ~StmtUse() { s_.Reset(); }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    Statement& s_;
};

// Whether an SQLite error means the file itself is bad (as opposed to the
// machine: a lock held by another program, no memory, an I/O fault).
bool IsDamage(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

// The outcome of TryOpen. A non-null db means success and passes the open connection to the
// caller; otherwise the flags tell Open whether to move the file aside, read values back or leave
// it alone.
struct Attempt {
    sqlite3* db = nullptr;
    bool damaged = false;  // the file is bad: move it aside
    bool foreign = false;  // not a save of this game: nothing in it is ours to read back
    bool newer = false;    // a save of a later format: leave it alone
    std::string reason;
};

bool PathExists(const std::string& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and its name is
    // not taken for free.
    return fs::exists(fs::symlink_status(p, ec));
}

// Runs one statement without parameters and collects the first column of each row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    Statement s;
    int rc = s.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    while ((rc = s.Step()) == SQLITE_ROW)
        if (rows) rows->emplace_back(s.Text(0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Proves that the file is a save before changing its journal mode or tables: header, integrity,
// application id, format and layout are checked in that order. A new file gets its tables last.
// Once a connection exists, each failure closes it and leaves db null.
Attempt TryOpen(const std::string& path) {
    Attempt a;
    // A file that does not start like an SQLite database is never handed to
    // SQLite, which would otherwise rebuild the -shm beside it.
    if (!sqlite::LooksLikeDatabase(path)) {
        a.damaged = true;
        a.foreign = true;
        a.reason = "it is not a database";
        return a;
    }
    sqlite3* db = nullptr;
    // fail: SQLite said no (its message is added); bad: the file is not a usable save.
    auto fail = [&](int rc, const std::string& what, bool damaged) {
        a.damaged = damaged;
        a.reason = fmt::format("{} ({})", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return a;
    };
    auto bad = [&](const std::string& what, bool damaged = true) {
        a.damaged = damaged;
        a.reason = what;
        sqlite3_close(db);
        return a;
    };

    int rc = sqlite::Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    // A file that exists but cannot be opened counts as damaged; when nothing is at the path,
    // there is nothing to move aside.
    if (rc != SQLITE_OK) return fail(rc, "it cannot be opened", IsDamage(rc) && PathExists(path));
    sqlite3_busy_timeout(db, 2000);
    // Until the file proves to be a good save, closing must not checkpoint:
    // that would write into a bad file and delete its -wal and -shm.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::string> rows;
    rc = Query(db, "PRAGMA quick_check(1)", &rows);
    if (rc != SQLITE_OK) return fail(rc, "it cannot be read", IsDamage(rc));
    if (rows.size() != 1 || rows[0] != "ok")
        return bad(fmt::format("the integrity check failed: {}", rows.empty() ? "no answer" : rows[0]));
    // SQLite quietly falls back to read-only when it may not write the file. The contents have
    // passed the check, so the file is not marked damaged and stays where it is.
    if (sqlite3_db_readonly(db, "main") == 1) return bad("the file is read-only", false);

    rows.clear();
    rc = Query(db, "PRAGMA application_id", &rows);
    const long appId = rc == SQLITE_OK && !rows.empty() ? std::strtol(rows[0].c_str(), nullptr, 10) : 0;
    rows.clear();
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA user_version", &rows);
    const long version = rc == SQLITE_OK && !rows.empty() ? std::strtol(rows[0].c_str(), nullptr, 10) : 0;
    if (rc != SQLITE_OK) return fail(rc, "it cannot be read", IsDamage(rc));

    std::vector<std::pair<std::string, std::string>> tables;
    {
        Statement s;
        // An underscore matches any character in LIKE, so it is escaped; otherwise a table named
        // "sqlitex" would be hidden along with SQLite's own. Sorting by name gives a fixed order
        // for the comparison below.
        rc = s.Prepare(
            db, "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name");
        if (rc == SQLITE_OK) {
            while ((rc = s.Step()) == SQLITE_ROW)
                tables.emplace_back(std::string(s.Text(0)) + " " + std::string(s.Text(1)), std::string(s.Text(2)));
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) return fail(rc, "its tables cannot be read", IsDamage(rc));
    }
    // No tables and format 0 describe a file that never got its layout, since the tables are
    // committed together with the format number. Another program's application id rules this out
    // even without tables.
    const bool empty = tables.empty() && version == 0 && (appId == 0 || appId == kApplicationId);
    if (!empty) {
        // The id is compared before the format: another program may use any number as its
        // user_version, and a high one must not pass for a newer save.
        if (appId != kApplicationId) {
            a.foreign = true;
            return bad(fmt::format("it is not a save of this game (application id {})", appId));
        }
        if (version > kFormatVersion) {
            a.newer = true;
            return bad(fmt::format("it was written by a newer version of the game (format {}, this version reads "
                                   "format {})",
                                   version, kFormatVersion),
                       false);
        }
        // SQLite keeps the text of each CREATE statement, and that text is compared exactly. Even
        // a changed space between the columns in kItemsTable or kValuesTable would make existing
        // saves fail here and be moved aside. An extra table, index or view fails too.
        const std::vector<std::pair<std::string, std::string>> expected = {{"table save_list_items", kItemsTable},
                                                                           {"table save_values", kValuesTable}};
        if (version != kFormatVersion || tables != expected)
            return bad(fmt::format("its tables are not the ones a save has (format {})", version));
    }

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    rows.clear();
    rc = Query(db, "PRAGMA journal_mode=WAL", &rows);
    if (rc != SQLITE_OK) return fail(rc, "its journal cannot be set up", IsDamage(rc));
    const bool wal = !rows.empty() && rows[0] == "wal";
    if (!wal)
        Log::Warning(fmt::format("save store: {} cannot use a write-ahead log here; using a rollback journal", path));
    // In WAL mode a commit is in the log before it returns, so a killed process
    // keeps every committed batch; NORMAL skips the per-commit fsync, which only
    // a power cut could make matter (and even then the file stays consistent).
    // A rollback journal needs FULL for the same promise.
    rc = Query(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc, "it cannot be set up", IsDamage(rc));

    if (empty) {
        // Tables, application id and format number go into one transaction, so an interrupted
        // start leaves an empty file that the next start fills, not a half-made save that would be
        // rejected.
        rc = Query(db, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = Query(db, kValuesTable);
        if (rc == SQLITE_OK) rc = Query(db, kItemsTable);
        if (rc == SQLITE_OK) rc = Query(db, fmt::format("PRAGMA application_id={}", kApplicationId).c_str());
        if (rc == SQLITE_OK) rc = Query(db, fmt::format("PRAGMA user_version={}", kFormatVersion).c_str());
        if (rc == SQLITE_OK) rc = Query(db, "COMMIT");
        if (rc != SQLITE_OK) {
            // Copied first, since the rollback would replace the message. Some errors make SQLite
            // roll back by itself; a nonzero autocommit state shows that no transaction is left to
            // end.
            const std::string err = sqlite3_errmsg(db);
            if (!sqlite3_get_autocommit(db)) Query(db, "ROLLBACK");
            a.reason = fmt::format("a new save cannot be written ({})", err);
            sqlite3_close(db);
            return a;
        }
    }
    a.db = db;
    return a;
}

std::string Stamp() {
    const IClock* clock = Platform::Services().clock;
    const DateTime now = clock ? clock->Now() : GameClock::SystemLocalNow();
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(),
                       now.Second());
}

// Renames the save and its -wal/-shm companions to an unused
// "<path>.corrupt-<timestamp>" name. Never deletes or overwrites anything.
bool MoveAside(const std::string& path, std::string& dest, std::string& why) {
    static const char* const kCompanions[] = {"", "-wal", "-shm", "-journal"};
    const std::string base = path + ".corrupt-" + Stamp();
    dest = base;
    // The four names share one suffix, so a candidate is accepted only if none of them exists. The
    // first try is the bare stamp; a second move within the same second gets "-2" appended.
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const char* c : kCompanions) taken = taken || PathExists(dest + c);
        if (!taken) break;
        dest = fmt::format("{}-{}", base, n);
    }
    for (const char* c : kCompanions) {
        if (!PathExists(path + c)) continue;
        std::error_code ec;
        fs::rename(path + c, dest + c, ec);
        if (ec) {
            why = fmt::format("{} could not be renamed to {}: {}", path + c, dest + c, ec.message());
            return false;
        }
    }
    return true;
}

bool FolderWritable(const fs::path& dir, std::string& why) {
    // Creating a real file is the test, since permission bits alone do not show a read-only mount.
    // mkstemp picks an unused name, so no existing file is touched.
    std::string name = (dir / ".save-probe-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(name.c_str());
    return true;
}

// Whether a text read from a damaged file can be one the game wrote: the game
// saves record lines, ids and names, never control characters or broken
// UTF-8. A scribbled page can hand back changed bytes without any error, and
// those must not come back as the player's progress.
bool PlausibleText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the number of bytes that follow: 0xE3 needs 2, so a text cut after
        // one of them has i + 2 equal to its size and is refused. 0x80 to 0xC1 cannot start a
        // character and give -1.
        const int extra = c >= 0xf0 && c <= 0xf4 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 && c <= 0xdf ? 1 : -1;
        if (extra < 0 || c > 0xf4 || i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// Reads every value that still reads from a damaged save of this game. The
// file is never changed: a copy (with its log) is opened in a folder of its
// own, which goes afterwards. Returns the values by key.
std::map<std::string, MemorySaveStore::Value> ReadWhatStillReads(const std::string& damaged) {
    std::map<std::string, MemorySaveStore::Value> values;
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "tavlo-recover-XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data())) return values;
    const fs::path dir = tmpl;
    const std::string copy = (dir / "save.db").string();
    fs::copy_file(damaged, copy, ec);
    // Committed values may still be only in the write-ahead log, so it is copied under the name
    // SQLite will look for. The -shm file is left out, since SQLite rebuilds it from the log.
    if (!ec && PathExists(damaged + "-wal")) fs::copy_file(damaged + "-wal", copy + "-wal", ec);
    sqlite3* db = nullptr;
    if (!ec && sqlite::Open(copy, SQLITE_OPEN_READWRITE, &db) == SQLITE_OK) {
        // The statements live in this block so that they are finalized before the connection is
        // closed below it; sqlite3_close refuses while any is left.
        Statement all(db, "SELECT key, kind, value FROM save_values");
        Statement one(db, "SELECT key, kind, value FROM save_values WHERE key = ?1");
        Statement items(db, "SELECT pos, item FROM save_list_items WHERE key = ?1 ORDER BY pos");
        auto readOne = [&](const Statement& row) {
            const std::string key(row.Text(0));
            const std::string_view kind = row.Text(1);
            const int type = row.Type(2);
            if (!PlausibleText(key)) return;
            if (kind == "text" && type == SQLITE_TEXT) {
                if (PlausibleText(row.Text(2))) values[key] = std::string(row.Text(2));
            } else if (kind == "int" && type == SQLITE_INTEGER) {
                const int64_t v = row.Int(2);
                if (v >= INT_MIN && v <= INT_MAX) values[key] = static_cast<int>(v);
            } else if (kind == "double" && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
                values[key] = type == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : row.Double(2);
            } else if (kind == "bool" && type == SQLITE_INTEGER) {
                const int64_t v = row.Int(2);
                if (v == 0 || v == 1) values[key] = v == 1;
            } else if (kind == "list" && type == SQLITE_INTEGER && items.Ok()) {
                const int64_t count = row.Int(2);
                std::vector<std::string> list;
                items.Reset();
                items.BindText(1, key);
                int rc;
                bool whole = true;
                while ((rc = items.Step()) == SQLITE_ROW) {
                    // Positions must run 0, 1, 2 and so on. With 0, 1, 3 the third row has
                    // position 3 while list holds 2 elements, so the list is marked as not whole
                    // and nothing of it is kept.
                    if (items.Int(0) != static_cast<int64_t>(list.size()) || !PlausibleText(items.Text(1)))
                        whole = false;
                    list.emplace_back(items.Text(1));
                }
                // Only a whole list comes back: part of one would silently drop items.
                if (whole && rc == SQLITE_DONE && static_cast<int64_t>(list.size()) == count)
                    values[key] = std::move(list);
            }
        };
        // A scan stops at the first damaged page; the keys that matter most are
        // then looked up one by one, which may reach them by another path.
        while (all.Ok() && all.Step() == SQLITE_ROW) readOne(all);
        for (const char* key : {"ORIGINAL_UUID", "BACKEND_ACCOUNT", "player_data", "costume_data", "farm_key",
                                "player_items", "player_unlockitem"}) {
            if (!one.Ok() || values.count(key)) continue;
            one.Reset();
            one.BindText(1, key);
            if (one.Step() == SQLITE_ROW) readOne(one);
        }
    }
    sqlite3_close(db);
    fs::remove_all(dir, ec);
    return values;
}
}  // namespace

bool SaveOpenReport::IdentityKept() const {
    // The search needs sorted names. Open fills recovered from a std::map, which delivers its keys
    // in that order; another way of filling it would have to sort.
    return std::binary_search(recovered.begin(), recovered.end(), "ORIGINAL_UUID");
}

// Returns an empty text when there is nothing to tell. A newer format is reported alone; otherwise
// the sentences on a moved file and on a session without saving can both appear, since starting
// the new save may fail too.
std::string SaveOpenReport::PlayerMessage(bool japanese) const {
    if (newerFormat)
        return japanese ? "このセーブデータは新しいバージョンのゲームで作られたため、このバージョンでは開けません。"
                          "セーブデータには手を付けていません。ゲームを最新のバージョンに更新してください。"
                        : "This save was made by a newer version of the game and cannot be opened by this one. "
                          "It has been left untouched: please update the game to the latest version.";
    std::string text;
    const std::string kept = fs::path(movedTo).filename().string();
    if (movedAside && recovered.empty()) {
        text = japanese ? fmt::format(
                              "セーブデータを読み込めなかったため、新しいデータで始めます。"
                              "元のファイルは「{}」として残してあります。",
                              kept)
                        : fmt::format(
                              "Your save data could not be read, so a new game was started. "
                              "The old file was kept as \"{}\".",
                              kept);
    } else if (movedAside) {
        const bool identity = IdentityKept();
        text = japanese
                   ? fmt::format(
                         "セーブデータの一部が壊れていました。読み取れた{}件のデータ{}を引き継ぎました。"
                         "元のファイルは「{}」として残してあります。",
                         recovered.size(), identity ? "（端末IDと有料ダイヤのアカウントを含む）" : "", kept)
                   : fmt::format(
                         "Part of your save data was damaged. The {} records that could still be read{} were "
                         "kept. The old file was kept as \"{}\".",
                         recovered.size(), identity ? ", including this device's id and its paid diamonds," : "", kept);
    }
    if (!persistent) {
        if (!text.empty()) text += japanese ? "" : " ";
        text += japanese ? "セーブデータを保存できません。遊ぶことはできますが、今回の進行は保存されません。"
                         : "Your progress cannot be saved on this device right now. You can play, but nothing "
                           "will be saved this session.";
    }
    return text;
}

// Prepared once and reused for the life of the connection. Behind a pointer, so that an empty st_
// can mark a store that is not usable.
struct SqliteSaveStore::Statements {
    Statement find, items, put, clearItems, addItem, remove, has, keys, removeAll, removeAllItems, begin, commit,
        rollback;
};

// Each way out leaves a store in the result, on the file or in memory, and report tells what
// happened. The file is judged only once its folder is known to accept writes.
SqliteSaveStore::OpenResult SqliteSaveStore::Open(const std::string& requested) {
    OpenResult result;
    SaveOpenReport& report = result.report;
    std::error_code ec;
    // Absolute, so the name can never be read as an SQLite URI or be relative to a changed folder.
    const std::string path = fs::absolute(requested, ec).lexically_normal().string();
    report.path = path;

    auto fallback = [&](const std::string& reason) {
        report.persistent = false;
        report.reason = report.reason.empty() ? reason : report.reason + "; " + reason;
        Log::Error(fmt::format("save store: {}; the game runs without saving (nothing will be stored)", reason));
        auto memory = std::make_unique<MemorySaveStore>();
        memory->SetHealth({SaveHealth::Problem::NotWritable, reason});
        result.store = std::move(memory);
        return std::move(result);
    };

    if (requested.empty() || fs::path(requested).filename().empty())
        return fallback(fmt::format("\"{}\" names no save file", requested));
    const fs::path dir = fs::path(path).parent_path();
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        return fallback(
            fmt::format("the save folder {} cannot be created ({})", dir.string(), ec ? ec.message() : "not a folder"));
    std::string why;
    if (!FolderWritable(dir, why))
        return fallback(fmt::format("the save folder {} cannot be written ({})", dir.string(), why));

    // Only files are ever moved aside; a folder in the save's place is left to its owner.
    if (fs::is_directory(path, ec)) return fallback(fmt::format("{} is a folder, not a save file", path));

    Attempt a;
    if (!PathExists(path) && (PathExists(path + "-wal") || PathExists(path + "-journal"))) {
        // A log without its save: SQLite would throw it away on creating a new file.
        a.damaged = true;
        a.reason = "its log files were found without it";
    } else {
        a = TryOpen(path);
    }
    // A save of a later format is neither moved nor written, so that the newer game can still use
    // it. This session gets a store in memory.
    if (a.newer) {
        report.newerFormat = true;
        report.persistent = false;
        report.reason = fmt::format("{} cannot be opened: {}", path, a.reason);
        Log::Error(
            fmt::format("save store: {} cannot be opened: {}; it is left untouched and the game does not start "
                        "on it",
                        path, a.reason));
        auto memory = std::make_unique<MemorySaveStore>();
        memory->SetHealth({SaveHealth::Problem::NotWritable, report.reason});
        result.store = std::move(memory);
        return result;
    }
    bool recoverable = false;
    // Other failures, such as a lock held too long or a read-only file, skip this block and end in
    // the fallback below with the file left in place.
    if (!a.db && a.damaged) {
        std::string dest;
        if (!MoveAside(path, dest, why))
            return fallback(
                fmt::format("{} cannot be read: {}, and it could not be moved aside: {}", path, a.reason, why));
        report.movedAside = true;
        report.movedTo = dest;
        report.reason = fmt::format("{} could not be read: {}", path, a.reason);
        Log::Error(fmt::format("save store: {} could not be read: {}; it was moved to {} and a new save was started",
                               path, a.reason, dest));
        // Nothing is read back from a file of another program, nor when only log files were moved,
        // since then no file exists at dest.
        recoverable = !a.foreign && PathExists(dest);
        a = TryOpen(path);
    }
    if (!a.db) return fallback(fmt::format("{} cannot be used: {}", path, a.reason));

    std::unique_ptr<SqliteSaveStore> store(new SqliteSaveStore(a.db, path));
    if (!store->st_) return fallback(fmt::format("{} cannot be used: {}", path, store->lastError_));
    if (recoverable) {
        // A damaged save of this game: what still reads comes back, in one transaction.
        const auto values = ReadWhatStillReads(report.movedTo);
        // While the batch is open, Stage only collects the values; they are written together when
        // batch goes out of scope, before the store is handed to the result.
        SaveBatch batch(*store);
        for (const auto& [key, value] : values) {
            store->Stage("recovering", key, value);
            report.recovered.push_back(key);
        }
        if (!values.empty())
            Log::Warning(fmt::format("save store: {} values were read back from {} into the new save{}", values.size(),
                                     report.movedTo,
                                     values.count("ORIGINAL_UUID") ? " (the installation id among them)"
                                                                   : "; the installation id was not among them"));
    }
    Log::Info(fmt::format("save store: opened {}", path));
    result.store = std::move(store);
    return result;
}

// Takes over the connection, which the destructor closes even when preparing fails here. The
// statements are gathered in a local object and moved to st_ only when all are ready, so a
// non-empty st_ means each of them can be used.
SqliteSaveStore::SqliteSaveStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
    auto st = std::make_unique<Statements>();
    const std::pair<Statement*, const char*> sql[] = {
        {&st->find, "SELECT kind, value FROM save_values WHERE key = ?1"},
        {&st->items, "SELECT pos, item FROM save_list_items WHERE key = ?1 ORDER BY pos"},
        {&st->put, "INSERT OR REPLACE INTO save_values (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&st->clearItems, "DELETE FROM save_list_items WHERE key = ?1"},
        {&st->addItem, "INSERT INTO save_list_items (key, pos, item) VALUES (?1, ?2, ?3)"},
        {&st->remove, "DELETE FROM save_values WHERE key = ?1"},
        {&st->has, "SELECT 1 FROM save_values WHERE key = ?1"},
        {&st->keys, "SELECT key FROM save_values ORDER BY key"},
        {&st->removeAll, "DELETE FROM save_values"},
        {&st->removeAllItems, "DELETE FROM save_list_items"},
        {&st->begin, "BEGIN IMMEDIATE"},
        {&st->commit, "COMMIT"},
        {&st->rollback, "ROLLBACK"},
    };
    for (auto& [stmt, text] : sql) {
        if (stmt->Prepare(db_, text, SQLITE_PREPARE_PERSISTENT) != SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            return;  // st_ stays empty: Open falls back
        }
    }
    st_ = std::move(st);
    // SQLite does not store the page limit in the file, so it is set anew on each opening.
    SetSizeLimit(kDefaultSizeLimit);
}

// Writes of an unfinished batch are given up and only logged, because half a batch could leave
// values that do not belong together. The statements must go before the connection, or
// sqlite3_close reports it as busy and leaves it open.
SqliteSaveStore::~SqliteSaveStore() {
    if (st_ && batchDepth_ > 0)
        Log::Error(fmt::format("save store: {} was closed inside an unfinished batch; its {} writes were not saved",
                               path_, batchWrites_));
    // A last try for what waited in memory: the disk may have room again.
    if (st_ && batchDepth_ == 0 && !staged_.empty() && !Flush("the writes that waited"))
        Log::Error(
            fmt::format("save store: {} was closed with {} writes that could not be saved", path_, staged_.size()));
    st_.reset();
    if (sqlite3_close(db_) != SQLITE_OK)
        Log::Error(fmt::format("save store: closing {} failed: {}", path_, sqlite3_errmsg(db_)));
}

void SqliteSaveStore::Fail(const std::string& message) {
    ++failedWrites_;
    lastWriteOk_ = false;
    lastError_ = message;
    Log::Error(message);
}

namespace {
// Why SQLite could not write: the disk, the permissions, or something else.
SaveHealth::Problem Classify(int rc, int sysErrno) {
    // The system's error number is asked first because it is more exact: a full disk can surface
    // as a plain SQLite I/O error, and ENOSPC then still gives DiskFull.
    switch (sysErrno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SaveHealth::Problem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return SaveHealth::Problem::NotWritable;
        default:
            break;
    }
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return SaveHealth::Problem::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return SaveHealth::Problem::NotWritable;
        default:
            return SaveHealth::Problem::Failed;
    }
}
}  // namespace

// Binds and steps a statement once, for uses that need no rows. Error text, code and system error
// number are stored together for Flush. A failed bind sets the system number to 0, so that
// Classify goes by the code alone.
template <class BindFn>
int SqliteSaveStore::Run(Statement& s, BindFn&& bind) {
    StmtUse use(s);
    int rc = bind(s);
    if (rc != SQLITE_OK) {
        sqlError_ = fmt::format("a value cannot be bound ({})", sqlite3_errstr(rc));
        sqlCode_ = rc;
        sqlErrno_ = 0;
        return rc;
    }
    rc = s.Step();
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return SQLITE_OK;
    sqlError_ = sqlite3_errmsg(db_);
    sqlCode_ = rc;
    sqlErrno_ = sqlite3_system_errno(db_);
    return rc;
}

// Replaces one row of save_values; bind is called with 3, the parameter number of the value. It
// relies on the transaction Flush opened, since a failure between the two statements would
// otherwise leave a list without its elements.
template <class Bind>
int SqliteSaveStore::PutRow(const std::string& key, Kind kind, Bind&& bind) {
    // A list's elements go with the row they belong to, whatever replaces it.
    int rc = Run(st_->clearItems, [&](Statement& s) { return s.BindText(1, key); });
    if (rc != SQLITE_OK) return rc;
    return Run(st_->put, [&](Statement& s) {
        int b = s.BindText(1, key);
        if (b == SQLITE_OK) b = s.BindText(2, KindName(static_cast<int>(kind)));
        return b == SQLITE_OK ? bind(s, 3) : b;
    });
}

// Writes one staged entry. An empty one stands for a deletion and removes the row along with any
// list elements; otherwise the type held by the variant picks the kind.
int SqliteSaveStore::StoreValue(const std::string& key, const Staged& value) {
    auto bindKey = [&](Statement& s) { return s.BindText(1, key); };
    if (!value) {
        const int rc = Run(st_->clearItems, bindKey);
        return rc != SQLITE_OK ? rc : Run(st_->remove, bindKey);
    }
    return std::visit(
        [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return PutRow(key, Kind::Text, [&](Statement& s, int i) { return s.BindText(i, v); });
            } else if constexpr (std::is_same_v<T, int>) {
                return PutRow(key, Kind::Int, [&](Statement& s, int i) { return s.BindInt(i, v); });
            } else if constexpr (std::is_same_v<T, double>) {
                return PutRow(key, Kind::Double,
                              [&](Statement& s, int i) { return std::isnan(v) ? s.BindNull(i) : s.BindDouble(i, v); });
            } else if constexpr (std::is_same_v<T, bool>) {
                return PutRow(key, Kind::Bool, [&](Statement& s, int i) { return s.BindInt(i, v ? 1 : 0); });
            } else {
                // The row is written first because PutRow deletes the key's elements; in the
                // reverse order it would delete the new ones. A list of "a" and "b" becomes a row
                // with the value 2 and the items (0, "a") and (1, "b"). An empty list is a row
                // with 0, which differs from a missing key.
                int rc = PutRow(key, Kind::List,
                                [&](Statement& s, int i) { return s.BindInt(i, static_cast<int64_t>(v.size())); });
                for (size_t pos = 0; rc == SQLITE_OK && pos < v.size(); ++pos) {
                    rc = Run(st_->addItem, [&](Statement& s) {
                        int b = s.BindText(1, key);
                        if (b == SQLITE_OK) b = s.BindInt(2, static_cast<int64_t>(pos));
                        return b == SQLITE_OK ? s.BindText(3, v[pos]) : b;
                    });
                }
                return rc;
            }
        },
        *value);
}

// Writes everything that waits in one transaction, so the file holds either all of it or its
// previous contents. staged_ is emptied only after the commit; on failure it stays, and the next
// Flush tries it again together with newer writes.
bool SqliteSaveStore::Flush(const std::string& failure) {
    if (staged_.empty() && !stagedClear_) {
        lastWriteOk_ = true;
        return true;
    }
    int rc = Step(st_->begin);
    // The clearing goes first because staged_ holds only writes made after it.
    if (rc == SQLITE_OK && stagedClear_) {
        rc = Step(st_->removeAllItems);
        if (rc == SQLITE_OK) rc = Step(st_->removeAll);
    }
    for (auto it = staged_.begin(); rc == SQLITE_OK && it != staged_.end(); ++it)
        rc = StoreValue(it->first, it->second);
    // SQLite may abandon a transaction on a full disk or an I/O error; then nothing of it is stored.
    if (rc == SQLITE_OK && sqlite3_get_autocommit(db_)) {
        rc = SQLITE_ABORT;
        sqlError_ = "the transaction was lost";
    }
    if (rc == SQLITE_OK) rc = Step(st_->commit);
    if (rc != SQLITE_OK) {
        // Copied before the rollback, whose own failure would overwrite all three.
        const std::string err = sqlError_;
        const int code = sqlCode_, sysErrno = sqlErrno_;
        if (!sqlite3_get_autocommit(db_)) Step(st_->rollback);
        const bool wasOk = health_.Ok();
        // A pending DeleteAll counts as one write: with three waiting keys the number is 4.
        unsaved_ = static_cast<int>(staged_.size()) + (stagedClear_ ? 1 : 0);
        health_.problem = Classify(code, sysErrno);
        health_.detail = err;
        Fail(fmt::format(
            "save store: {} was not saved to {}: {}; the file keeps its previous contents{}, {} "
            "writes wait in memory for the next save",
            failure, path_, err, wasOk ? "; saving fails from now on, the game goes on from memory" : "", unsaved_));
        return false;
    }
    if (!health_.Ok())
        Log::Info(
            fmt::format("save store: saving works again; {} writes that waited are stored in {}", unsaved_, path_));
    staged_.clear();
    stagedClear_ = false;
    unsaved_ = 0;
    health_ = {};
    lastWriteOk_ = true;
    return true;
}

// Outside a batch the write is flushed at once. staged_ keeps one entry per key, while
// batchWrites_ counts each call: setting one key three times in a batch gives 3 writes but a
// single row. Failure is not returned; it shows in health_ and lastWriteOk_.
void SqliteSaveStore::Stage(const char* what, const std::string& key, Staged value) {
    staged_[key] = std::move(value);
    if (batchDepth_ > 0) {
        ++batchWrites_;
        return;
    }
    Flush(fmt::format("{} \"{}\"", what, key));
}

// Does nothing while a batch is open, since a flush now would store only part of it; the batch's
// own commit tries again anyway.
SaveHealth SqliteSaveStore::RetrySaving() {
    if (batchDepth_ == 0 && !health_.Ok()) Flush("the writes that waited");
    return health_;
}

// Common path of the typed getters. A staged entry decides first, then a pending DeleteAll, and
// only then the file. Nothing is converted: GetInt on a stored text gives nullopt. read gets the
// statement standing on the row, with the value in column 1, and returns nullopt for a damaged
// value, which is then logged.
template <class T, class Read>
std::optional<T> SqliteSaveStore::Get(const std::string& key, Kind kind, Read&& read) {
    if (auto it = staged_.find(key); it != staged_.end()) {
        // An empty entry is a deletion not yet in the file; the file's old value must not show
        // through.
        if (!it->second) return std::nullopt;
        if (const T* v = std::get_if<T>(&*it->second)) return *v;
        return std::nullopt;
    }
    if (stagedClear_) return std::nullopt;
    Statement& s = st_->find;
    StmtUse use(s);
    s.BindText(1, key);
    const int rc = s.Step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Log::Error(fmt::format("save store: reading \"{}\" from {} failed: {}", key, path_, sqlite3_errmsg(db_)));
        return std::nullopt;
    }
    if (s.Text(0) != KindName(static_cast<int>(kind))) return std::nullopt;
    std::optional<T> value = read(s);
    if (!value)
        Log::Error(fmt::format("save store: the {} under \"{}\" in {} is damaged (a stored {})",
                               KindName(static_cast<int>(kind)), key, path_, TypeName(s.Type(1))));
    return value;
}

std::optional<std::string> SqliteSaveStore::GetText(const std::string& key) {
    return Get<std::string>(key, Kind::Text, [](Statement& s) -> std::optional<std::string> {
        if (s.Type(1) != SQLITE_TEXT) return std::nullopt;
        return std::string(s.Text(1));
    });
}

std::optional<std::vector<std::string>> SqliteSaveStore::GetTextList(const std::string& key) {
    return Get<std::vector<std::string>>(key, Kind::List, [&](Statement& s) -> std::optional<std::vector<std::string>> {
        if (s.Type(1) != SQLITE_INTEGER) return std::nullopt;
        const int64_t count = s.Int(1);
        std::vector<std::string> list;
        Statement& items = st_->items;
        StmtUse use(items);
        items.BindText(1, key);
        int rc;
        while ((rc = items.Step()) == SQLITE_ROW) {
            // Positions are written 0, 1, 2...; a gap means the list was damaged.
            if (items.Int(0) != static_cast<int64_t>(list.size())) return std::nullopt;
            list.emplace_back(items.Text(1));
        }
        // Catches loss at the end of the list, which the position check cannot see: with a count
        // of 3 and rows 0 and 1, the sizes 2 and 3 differ.
        if (rc != SQLITE_DONE || static_cast<int64_t>(list.size()) != count) return std::nullopt;
        return list;
    });
}

std::optional<int> SqliteSaveStore::GetInt(const std::string& key) {
    return Get<int>(key, Kind::Int, [](Statement& s) -> std::optional<int> {
        if (s.Type(1) != SQLITE_INTEGER) return std::nullopt;
        const int64_t v = s.Int(1);
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return static_cast<int>(v);
    });
}

std::optional<double> SqliteSaveStore::GetDouble(const std::string& key) {
    return Get<double>(key, Kind::Double, [](Statement& s) -> std::optional<double> {
        const int type = s.Type(1);
        // NULL is how StoreValue writes NaN, so here it is a value, not a gap.
        if (type == SQLITE_NULL) return std::numeric_limits<double>::quiet_NaN();
        // The value column has no declared type, so SQLite keeps 3.0 as a real; an integer here
        // was not written by StoreValue.
        if (type != SQLITE_FLOAT) return std::nullopt;
        return s.Double(1);
    });
}

std::optional<bool> SqliteSaveStore::GetBool(const std::string& key) {
    return Get<bool>(key, Kind::Bool, [](Statement& s) -> std::optional<bool> {
        if (s.Type(1) != SQLITE_INTEGER) return std::nullopt;
        const int64_t v = s.Int(1);
        // StoreValue writes 0 or 1; another number counts as damage rather than as true.
        if (v != 0 && v != 1) return std::nullopt;
        return v == 1;
    });
}

int SqliteSaveStore::Step(Statement& s) {
    return Run(s, [](Statement&) { return SQLITE_OK; });
}

// The setters differ in the C++ type they pass on, which decides the stored kind. Setting a key
// with another type replaces the old value and its kind.
void SqliteSaveStore::SetText(const std::string& key, const std::string& value) {
    Stage("writing the text", key, value);
}

void SqliteSaveStore::SetInt(const std::string& key, int value) { Stage("writing the int", key, value); }

void SqliteSaveStore::SetDouble(const std::string& key, double value) { Stage("writing the double", key, value); }

void SqliteSaveStore::SetBool(const std::string& key, bool value) { Stage("writing the bool", key, value); }

void SqliteSaveStore::SetTextList(const std::string& key, const std::vector<std::string>& value) {
    Stage("writing the list", key, value);
}

// Looks in the same order as Get but accepts any kind, so it can be true where a getter for
// another type gives nullopt. A failed read is logged and counts as missing.
bool SqliteSaveStore::HasKey(const std::string& key) {
    if (auto it = staged_.find(key); it != staged_.end()) return it->second.has_value();
    if (stagedClear_) return false;
    Statement& s = st_->has;
    StmtUse use(s);
    s.BindText(1, key);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        Log::Error(fmt::format("save store: looking up \"{}\" in {} failed: {}", key, path_, sqlite3_errmsg(db_)));
    return false;
}

void SqliteSaveStore::DeleteKey(const std::string& key) { Stage("deleting", key, std::nullopt); }

// Writes staged earlier are dropped, since they would be deleted anyway. Later ones survive, as
// Flush clears the tables first: setting a, deleting all and setting b in one batch leaves only b.
void SqliteSaveStore::DeleteAll() {
    staged_.clear();
    stagedClear_ = true;
    if (batchDepth_ > 0) {
        ++batchWrites_;
        return;
    }
    Flush("deleting every key");
}

// Merges the file's keys with the staged ones. Both are sorted byte by byte, by SQLite's default
// collation and by std::string, and the merge relies on this. With a and c in the file, b staged
// and c staged as deleted, the result is a, b. If the listing fails, the keys read so far are
// still used.
std::vector<std::string> SqliteSaveStore::Keys() {
    std::vector<std::string> keys;
    if (!stagedClear_) {
        Statement& s = st_->keys;
        StmtUse use(s);
        int rc;
        while ((rc = s.Step()) == SQLITE_ROW) keys.emplace_back(s.Text(0));
        if (rc != SQLITE_DONE)
            Log::Error(fmt::format("save store: listing the keys of {} failed: {}", path_, sqlite3_errmsg(db_)));
    }
    if (staged_.empty()) return keys;
    std::vector<std::string> merged;
    auto it = staged_.begin();
    for (const std::string& k : keys) {
        for (; it != staged_.end() && it->first < k; ++it)
            if (it->second) merged.push_back(it->first);
        if (it != staged_.end() && it->first == k) {
            if (it->second) merged.push_back(k);
            ++it;
        } else {
            merged.push_back(k);
        }
    }
    for (; it != staged_.end(); ++it)
        if (it->second) merged.push_back(it->first);
    return merged;
}

// Batches nest, and only the outermost one resets the count and triggers the flush. No SQLite
// transaction is open meanwhile; the writes just gather in staged_, where the getters find them.
void SqliteSaveStore::BeginBatch() {
    if (batchDepth_++ > 0) return;
    batchWrites_ = 0;
}

void SqliteSaveStore::CommitBatch() {
    // Without this check the depth would drop to -1, and the next BeginBatch would raise it only
    // to 0, so its writes would no longer be held together.
    if (batchDepth_ == 0) {
        Log::Warning(fmt::format("save store: a batch was committed on {} that was never begun", path_));
        return;
    }
    if (--batchDepth_ > 0) return;
    Flush(fmt::format("a batch of {} writes", batchWrites_));
}

// The limit is set in whole pages: 64 MiB with pages of 4096 bytes gives 16384. It is rounded down
// but is at least one page. A write that needs more fails with SQLITE_FULL, which Classify reports
// as DiskFull.
void SqliteSaveStore::SetSizeLimit(int64_t bytes) {
    std::vector<std::string> rows;
    const long page = Query(db_, "PRAGMA page_size", &rows) == SQLITE_OK && !rows.empty()
                          ? std::strtol(rows[0].c_str(), nullptr, 10)
                          : 4096;
    const int64_t pages = std::max<int64_t>(1, bytes / std::max(1L, page));
    if (Query(db_, fmt::format("PRAGMA max_page_count={}", pages).c_str()) != SQLITE_OK)
        Log::Warning(fmt::format("save store: the size limit of {} cannot be set: {}", path_, sqlite3_errmsg(db_)));
}
}  // namespace engine
