#pragma once
// Where the server keeps everything: the game backend's accounts and
// balances, the data store's objects, user accounts, sessions and push
// messages, either in the same SQLite files the in-process stand-ins use,
// under one data folder, or in one PostgreSQL database (the same tables).
// The server keeps no player state in memory: each request borrows a
// connection, and every rule runs inside a database transaction, so several
// server processes can share the folder or the database.
#include "standins/BackendDatabase.h"
#include "standins/DataStoreDatabase.h"
#include "standins/UserAccountDatabase.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

// One set of open connections, used by one request at a time.
struct StorageConnection {
    std::unique_ptr<standins::BackendDatabase> backend;
    std::unique_ptr<standins::DataStoreDatabase> dataStore;
    std::unique_ptr<standins::UserAccountDatabase> accounts;
};

class ServerStorage {
public:
    // With an empty database the SQLite files in dataDir, else the
    // PostgreSQL database at that postgresql:// address.
    explicit ServerStorage(std::string dataDir, std::string database = "");

    // Whether an address names a PostgreSQL database.
    static bool IsPostgresAddress(const std::string& database);

    // Opens the storage once (creating its tables); the error naming what cannot be used.
    std::string Check();

    // A connection for one request, given back when the lease ends; empty
    // (false) when the files cannot be opened.
    class Lease {
    public:
        Lease(ServerStorage* owner, std::unique_ptr<StorageConnection> c) : owner_(owner), c_(std::move(c)) {}
        ~Lease();
        Lease(Lease&&) = default;
        Lease(const Lease&) = delete;
        explicit operator bool() const { return c_ != nullptr; }
        StorageConnection* operator->() const { return c_.get(); }

    private:
        ServerStorage* owner_;
        std::unique_ptr<StorageConnection> c_;
    };
    Lease Borrow();

    std::string BackendPath() const { return dataDir_ + "/backend.db"; }
    std::string DataStorePath() const { return dataDir_ + "/datastore.db"; }
    std::string AccountsPath() const { return dataDir_ + "/accounts.db"; }

private:
    std::unique_ptr<StorageConnection> Open(std::string* error, bool migrate = false);

    std::string dataDir_;
    std::string database_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<StorageConnection>> idle_;
};

}  // namespace server
