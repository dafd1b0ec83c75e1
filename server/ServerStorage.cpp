#include "server/ServerStorage.h"

#include "server/PgConnection.h"

namespace server {

ServerStorage::ServerStorage(std::string dataDir, std::string database)
    : dataDir_(std::move(dataDir)), database_(std::move(database)) {}

bool ServerStorage::IsPostgresAddress(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<StorageConnection> ServerStorage::Open(std::string* error, bool migrate) {
    auto c = std::make_unique<StorageConnection>();
    if (!database_.empty()) {
        // One connection serves the three kinds, as one request uses one at a time.
        std::string why;
        auto pg = PgConnection::Connect(database_, &why);
        if (pg && migrate) {
            for (const auto* format : {&standins::BackendDatabase::Format(), &standins::DataStoreDatabase::Format(),
                                       &standins::UserAccountDatabase::Format()})
                if (why = pg->Migrate(*format); !why.empty()) break;
        }
        if (!pg || !why.empty()) {
            if (error) *error = why;
            return nullptr;
        }
        const std::string where = pg->Where();
        c->backend = standins::BackendDatabase::On(pg, where);
        c->dataStore = standins::DataStoreDatabase::On(pg, where);
        c->accounts = standins::UserAccountDatabase::On(pg, where);
        if (!c->accounts) {
            if (error) *error = "the password library could not start";
            return nullptr;
        }
        return c;
    }
    auto backend = standins::BackendDatabase::Open(BackendPath());
    auto dataStore = standins::DataStoreDatabase::Open(DataStorePath());
    auto accounts = standins::UserAccountDatabase::Open(AccountsPath());
    if (!backend.db || !dataStore.db || !accounts.db) {
        if (error) *error = !backend.db ? backend.error : !dataStore.db ? dataStore.error : accounts.error;
        return nullptr;
    }
    c->backend = std::move(backend.db);
    c->dataStore = std::move(dataStore.db);
    c->accounts = std::move(accounts.db);
    return c;
}

std::string ServerStorage::Check() {
    std::string error;
    auto c = Open(&error, true);
    if (!c) return error;
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
    return "";
}

ServerStorage::Lease ServerStorage::Borrow() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(c));
        }
    }
    return Lease(this, Open(nullptr));
}

ServerStorage::Lease::~Lease() {
    if (!c_ || !owner_) return;
    std::lock_guard lock(owner_->mutex_);
    owner_->idle_.push_back(std::move(c_));
}

}  // namespace server
