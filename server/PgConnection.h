#pragma once
// A PostgreSQL connection of the rules' SQL layer (libpq), for servers that
// share one database. Write transactions take a transaction-level advisory
// lock on their key (a kind of data, or one row of it: standins::RowLockKey),
// so writers of the same key wait for each other across every server
// process; reads see committed data only. Parameters are always bound, never written into SQL text.
#include "standins/SqlConnection.h"

#include <memory>
#include <string>

struct pg_conn;

namespace server {

class PgConnection final : public standins::SqlConnection {
public:
    // Connects to a postgresql:// address; null, and why, when it cannot.
    static std::shared_ptr<PgConnection> Connect(const std::string& url, std::string* error);
    ~PgConnection() override;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Lays the database out for format: creates its tables on first use, or
    // checks that the ones there are of this kind and format, then applies
    // the upgrades, all under one lock every server shares. Empty when done,
    // else why.
    std::string Migrate(const standins::SqlFormat& format);
    // Names the database in messages (never its password).
    std::string Where() const;

    standins::SqlDialect Dialect() const override { return standins::SqlDialect::Postgres; }
    std::unique_ptr<standins::SqlCursor> Prepare(const char* sql) override;
    bool Exec(const char* sql) override;
    bool BeginWrite(int64_t lockKey) override;
    bool Commit() override;
    void Rollback() override;
    std::string Error() const override { return error_; }

    // Reconnects a connection the database dropped, between transactions.
    void Revive();
    pg_conn* Raw() const { return conn_; }
    void SetError(std::string e) { error_ = std::move(e); }

private:
    explicit PgConnection(pg_conn* c) : conn_(c) {}
    pg_conn* conn_;
    std::string error_;
};

}  // namespace server
