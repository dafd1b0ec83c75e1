#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/SaveStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// How opening the save file went. Whatever happened, the game gets a working
// store; the report says whether it reaches the disk and what to tell the player.
struct SaveOpenReport {
    std::string path;         // the save file, made absolute
    bool persistent = true;   // false: a memory store, nothing will be saved this session
    bool movedAside = false;  // an unreadable file was renamed to movedTo (never deleted)
    std::string movedTo;
    std::string reason;  // what went wrong, for the log; empty when all went well

    bool Ok() const { return persistent && !movedAside; }
    // A notice for the player, or "" when there is nothing to say.
    std::string PlayerMessage(bool japanese) const;
};

// The save store on disk: one SQLite database in WAL mode holding one row per
// key (its kind and value; a list of texts keeps its elements in a child table,
// so any text round-trips byte for byte). Writes outside a batch are committed
// one by one; a batch is one transaction, so after a kill of the process the
// file holds either everything of a batch or nothing of it. Write failures
// (a full disk, a lost file) never throw: they are logged as errors, counted
// in FailedWrites(), and a failed batch is rolled back whole.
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
    // is started; if the folder cannot be written the game gets a memory store.
    // Every such case is logged as an error naming the paths.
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

    const std::string& Path() const { return path_; }
    // Writes and batches that did not reach the file since opening (each was logged).
    int FailedWrites() const { return failedWrites_; }
    // Whether the most recent write outside a batch, or the most recent batch, was stored.
    bool LastWriteOk() const { return lastWriteOk_; }
    const std::string& LastError() const { return lastError_; }
    // The file may not grow past this many bytes (64 MiB unless changed); a
    // write past it fails as on a full disk, so a runaway writer cannot fill
    // the device. It never shrinks the file.
    void SetSizeLimit(int64_t bytes);

private:
    struct Statements;
    enum class Kind;

    SqliteSaveStore(sqlite3* db, std::string path);

    // Reads key's row through read(statement) when it holds that kind; logs a damaged row.
    template <class Read>
    auto Get(const std::string& key, Kind kind, Read&& read) -> decltype(read(nullptr));
    // Replaces key's row (and a list's elements) by one row of kind;
    // bind(statement, index) binds the value. Returns an SQLite code.
    template <class Bind>
    int PutRow(const std::string& key, Kind kind, Bind&& bind);
    // Runs body (which returns an SQLite result code) as one write: its own
    // transaction outside a batch, part of the open batch inside one.
    template <class Body>
    bool Write(const char* what, const std::string& key, Body&& body);
    // Binds the statement's parameters with bind(statement), steps it once and
    // resets it: SQLITE_OK, or the error (its message kept in sqlError_).
    template <class BindFn>
    int Run(sqlite3_stmt* s, BindFn&& bind);
    int Step(sqlite3_stmt* s);
    void Fail(const std::string& message);

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> st_;
    std::string path_;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    int batchWrites_ = 0;
    int batchSkipped_ = 0;
    std::string batchError_;
    int failedWrites_ = 0;
    bool lastWriteOk_ = true;
    std::string lastError_;
    std::string sqlError_;
};
}  // namespace engine
