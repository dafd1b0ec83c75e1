#pragma once
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/SaveStore.h"

struct sqlite3;
namespace sqlite {
class Statement;
}

namespace engine {

// How opening the save file went. Whatever happened, the game gets a working
// store; the report says whether it reaches the disk and what to tell the player.
struct SaveOpenReport {
    std::string path;         // the save file, made absolute
    bool persistent = true;   // false: a memory store, nothing will be saved this session
    bool movedAside = false;  // an unreadable file was renamed to movedTo (never deleted)
    std::string movedTo;
    std::string reason;  // what went wrong, for the log; empty when all went well
    // Keys read back from the moved-aside file into the new save (sorted).
    std::vector<std::string> recovered;
    // The file was written by a newer version of the game: it is left exactly
    // as it is and the game must not start on it (it would lose that progress).
    bool newerFormat = false;

    bool Ok() const { return persistent && !movedAside && !newerFormat; }
    // Whether the installation's identity (its id and its backend account) came back.
    bool IdentityKept() const;
    // A notice for the player, or "" when there is nothing to say.
    std::string PlayerMessage(bool japanese) const;
};

// The save store on disk: one SQLite database in WAL mode holding one row per
// key (its kind and value; a list of texts keeps its elements in a child table,
// so any text round-trips byte for byte). Writes outside a batch are committed
// one by one; a batch is one transaction, so after a kill of the process the
// file holds either everything of a batch or nothing of it. Write failures
// (a full disk, a lost file) never throw: they are logged as errors, counted
// in FailedWrites(), and a failed batch is rolled back whole. What could not
// be stored stays in memory (reads see it) and goes into the next write's
// transaction, so saving resumes by itself once the disk has room again.
// Main thread only.
class SqliteSaveStore final : public ISaveStore {
public:
    struct OpenResult {
        std::unique_ptr<ISaveStore> store;  // never null
        SaveOpenReport report;
    };

    // Opens (or creates) the save file at path. A file that is not a save of
    // this game, is damaged or cannot be read is moved aside as
    // "<path>.corrupt-<timestamp>" (with its -wal/-shm files) and a fresh save
    // is started, holding every value that could still be read from a damaged
    // save of this game (the installation id and backend account above all);
    // if the folder cannot be written the game gets a memory store. A save of
    // a newer format is not touched at all (report.newerFormat). Every such
    // case is logged as an error naming the paths.
    static OpenResult Open(const std::string& path);

    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    std::optional<std::string> GetText(const std::string& key) override;
    std::optional<std::vector<std::string>> GetTextList(const std::string& key) override;
    std::optional<int> GetInt(const std::string& key) override;
    std::optional<double> GetDouble(const std::string& key) override;
    std::optional<bool> GetBool(const std::string& key) override;

    void SetText(const std::string& key, const std::string& value) override;
    void SetTextList(const std::string& key, const std::vector<std::string>& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetDouble(const std::string& key, double value) override;
    void SetBool(const std::string& key, bool value) override;

    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() override;

    void BeginBatch() override;
    void CommitBatch() override;

    SaveHealth Health() override { return health_; }
    SaveHealth RetrySaving() override;

    const std::string& Path() const { return path_; }
    // Writes and batches that did not reach the file since opening (each was logged).
    int FailedWrites() const { return failedWrites_; }
    // Whether the most recent write outside a batch, or the most recent batch, was stored.
    bool LastWriteOk() const { return lastWriteOk_; }
    // Writes kept in memory because they could not be stored yet.
    int UnsavedWrites() const { return unsaved_; }
    const std::string& LastError() const { return lastError_; }
    // The file may not grow past this many bytes (64 MiB unless changed); a
    // write past it fails as on a full disk, so a runaway writer cannot fill
    // the device. It never shrinks the file.
    void SetSizeLimit(int64_t bytes);

private:
    struct Statements;
    enum class Kind;

    SqliteSaveStore(sqlite3* db, std::string path);

    // A value waiting to be stored; nothing: the key was deleted.
    using Staged = std::optional<std::variant<std::string, std::vector<std::string>, int, double, bool>>;

    // Reads key's row through read(statement) when it holds that kind; logs a
    // damaged row. A value still waiting to be stored is read from memory.
    template <class T, class Read>
    std::optional<T> Get(const std::string& key, Kind kind, Read&& read);
    // Replaces key's row (and a list's elements) by one row of kind;
    // bind(statement, index) binds the value. Returns an SQLite code.
    template <class Bind>
    int PutRow(const std::string& key, Kind kind, Bind&& bind);
    int StoreValue(const std::string& key, const Staged& value);
    // Keeps one write for the next transaction; outside a batch it is stored at once.
    void Stage(const char* what, const std::string& key, Staged value);
    // Stores every waiting write in one transaction. failure: the log line's
    // subject ("writing the text \"k\"" or "a batch of 3 writes").
    bool Flush(const std::string& failure);
    // Binds the statement's parameters with bind(statement), steps it once and
    // resets it: SQLITE_OK, or the error (its message kept in sqlError_).
    template <class BindFn>
    int Run(sqlite::Statement& s, BindFn&& bind);
    int Step(sqlite::Statement& s);
    void Fail(const std::string& message);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> st_;
    std::string path_;
    int batchDepth_ = 0;
    int batchWrites_ = 0;
    std::map<std::string, Staged> staged_;  // writes not on disk yet, by key
    bool stagedClear_ = false;              // every key was deleted before the staged writes
    int unsaved_ = 0;                       // staged writes that a transaction failed to store
    int failedWrites_ = 0;
    bool lastWriteOk_ = true;
    SaveHealth health_;
    std::string lastError_;
    std::string sqlError_;
    int sqlCode_ = 0;   // the SQLite code behind sqlError_
    int sqlErrno_ = 0;  // the system's error number behind it, when it came from a file
};
}  // namespace engine
