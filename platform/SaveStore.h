#pragma once
#include <optional>
#include <string>
#include <vector>

// Whether what the game writes reaches the disk right now.
struct SaveHealth {
    enum class Problem {
        None,         // every write so far is on disk
        DiskFull,     // the disk (or the save's size limit) is full
        NotWritable,  // the save folder or file cannot be written
        Failed,       // another fault of the device
    };
    Problem problem = Problem::None;
    std::string detail;  // what went wrong, for the log; "" when all is well

    bool Ok() const { return problem == Problem::None; }
};

// The local key-value save store. Each key holds one typed value; reading a key
// as another kind than it was written gives nothing (the caller's default).
// Writes outside a batch are committed one by one; writes inside a batch
// (SaveBatch) are committed together, so after a crash either all or none of
// them are on disk.
class ISaveStore {
public:
    virtual ~ISaveStore() = default;

    virtual std::optional<std::string> GetText(const std::string& key) = 0;
    virtual std::optional<std::vector<std::string>> GetTextList(const std::string& key) = 0;
    virtual std::optional<int> GetInt(const std::string& key) = 0;
    virtual std::optional<double> GetDouble(const std::string& key) = 0;
    virtual std::optional<bool> GetBool(const std::string& key) = 0;

    virtual void SetText(const std::string& key, const std::string& value) = 0;
    virtual void SetTextList(const std::string& key, const std::vector<std::string>& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetDouble(const std::string& key, double value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;

    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Removes every key (the title screen's debug reset).
    virtual void DeleteAll() = 0;
    // All keys in sorted order (dumps and tests).
    virtual std::vector<std::string> Keys() = 0;

    // Nested batches join the outermost one.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;

    // Whether saving fails at the moment, and why. A write that could not be
    // stored is kept in memory and read back from there, so the game plays on
    // from memory; every later write (and RetrySaving) tries to store all of
    // them again, in one transaction.
    virtual SaveHealth Health() { return {}; }
    // Tries again now to store every write that is not on disk; the health afterwards.
    virtual SaveHealth RetrySaving() { return Health(); }

    // Convenience readers with a default for a missing key.
    std::string Text(const std::string& key, const std::string& def = "") { return GetText(key).value_or(def); }
    int Int(const std::string& key, int def = 0) { return GetInt(key).value_or(def); }
    double Double(const std::string& key, double def = 0) { return GetDouble(key).value_or(def); }
    bool Bool(const std::string& key, bool def = false) { return GetBool(key).value_or(def); }
};

// Groups every write made during its life into one transaction.
class SaveBatch {
public:
    explicit SaveBatch(ISaveStore& store) : store_(store) { store_.BeginBatch(); }
    ~SaveBatch() { store_.CommitBatch(); }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    ISaveStore& store_;
};
