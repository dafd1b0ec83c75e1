#pragma once
// The objects of the local data store, in an SQLite file of its own (as the
// remote service keeps them; never the game's save store). Class and field
// names are checked (letters, digits and "_", 1 to 64 characters); values are
// always bound, never written into SQL text. Saving an object writes all its
// fields in one transaction.
//
// Used by the data-store stand-in and the operator command that sets the
// update record. Several processes may open the same file: writes wait.
#include "platform/DataStore.h"
#include "standins/SqlConnection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standins {

// A request's answer: the value, or why it was refused.
template <class T>
struct DataStoreOutcome {
    std::optional<T> value;
    DataStoreError error;
    bool Ok() const { return value.has_value(); }
};

class DataStoreDatabase {
public:
    struct OpenResult {
        std::unique_ptr<DataStoreDatabase> db;  // null when the file cannot be used
        std::string error;                      // why, naming the path
    };
    // Opens (or creates) the file. A file that is not a data-store database
    // of this game, or is damaged, is left untouched and reported.
    static OpenResult Open(const std::string& path);
    // The rules on a database already laid out in Format (a server's
    // PostgreSQL database); where names it in messages.
    static std::unique_ptr<DataStoreDatabase> On(std::shared_ptr<SqlConnection> db, std::string where);
    static const SqlFormat& Format();

    ~DataStoreDatabase();
    DataStoreDatabase(const DataStoreDatabase&) = delete;
    DataStoreDatabase& operator=(const DataStoreDatabase&) = delete;

    static bool ValidName(const std::string& name);

    // Objects of className, oldest first; with a field, only those whose field equals value.
    DataStoreOutcome<IDataStore::Objects> Find(const std::string& className, const std::string* field,
                                               const DataStoreValue* value);
    // Creates (no ObjectId) or updates the object; answers it as stored.
    DataStoreOutcome<DataStoreObject> Save(const DataStoreObject& object);
    int Count(const std::string& className);

    const std::string& Path() const { return path_; }

private:
    DataStoreDatabase(std::shared_ptr<SqlConnection> db, std::string path)
        : db_(std::move(db)), path_(std::move(path)) {}
    std::string SqlError() const;
    std::optional<DataStoreObject> Load(int64_t seq, const std::string& className, const std::string& objectId);

    std::shared_ptr<SqlConnection> db_;
    std::string path_;
};

}  // namespace standins
