#include "server/ServerStorage.h"

namespace server {

ServerStorage::ServerStorage(std::string dataDir) : dataDir_(std::move(dataDir)) {}

std::unique_ptr<StorageConnection> ServerStorage::Open(std::string* error) {
    auto c = std::make_unique<StorageConnection>();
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
    auto c = Open(&error);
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
