/*
 * Runs the rules' SQL on one libpq connection. Prepare hands out cursors that collect parameters
 * and send the statement on their first Step; BeginWrite, Commit and Rollback frame the writes,
 * and Migrate uses all of these to lay out or check the tables. Cursors and connection share the
 * PGconn and the last error text, so a cursor must not outlive its connection.
 */
#include "server/PgConnection.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace server {

using standins::SqlCursor;
using standins::SqlStep;

namespace {
// Type numbers of PostgreSQL's integer columns.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23;
// Held while a database is laid out, by every kind.
constexpr int64_t kMigrationLock = 0x54564C00;

// Error texts from libpq end in a newline, which would break the messages they are put into. A
// null message gives an empty text.
std::string Trimmed(const char* message) {
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The rules number their parameters ?1, ?2 ...; PostgreSQL calls them $1, $2 ...
std::string PgText(const char* sql) {
    std::string out(sql);
    // Only the '?' is replaced, so ?12 becomes $12 with its digits untouched. Stopping one short
    // of the end keeps the look at the next character inside the text.
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '?' && out[i + 1] >= '1' && out[i + 1] <= '9') out[i] = '$';
    return out;
}

// The first Step runs the statement and keeps its whole result in memory; later Steps only move
// row_ through it. Parameters must therefore be bound before the first Step.
class PgCursor final : public SqlCursor {
public:
    PgCursor(PgConnection* c, const char* sql) : c_(c), sql_(PgText(sql)) {}
    ~PgCursor() override { PQclear(res_); }
    // Nothing reaches the database before Step, so a mistake in the SQL shows up there and not
    // here.
    bool Ok() const override { return true; }
    void BindText(int i, const std::string& text) override { Slot(i) = text; }
    void BindInt(int i, int64_t v) override { Slot(i) = std::to_string(v); }
    void BindNull(int i) override { Slot(i) = std::nullopt; }
    SqlStep Step() override {
        if (!res_) {
            if (PQtransactionStatus(c_->Raw()) == PQTRANS_UNKNOWN) c_->Revive();
            // Taken before the statement runs: once the connection is lost its status is unknown,
            // and no longer tells whether a transaction was open.
            const bool idle = PQtransactionStatus(c_->Raw()) == PQTRANS_IDLE;
            std::vector<const char*> values;
            // A null pointer is sent as SQL NULL. The others point into params_, which must stay
            // unchanged until the statement has run.
            for (const auto& p : params_) values.push_back(p ? p->c_str() : nullptr);
            auto run = [&] {
                // Without parameter types the server infers them from the SQL. The final 0 asks
                // for results as text, which is why Int parses digits and a boolean reads as "t".
                return PQexecParams(c_->Raw(), sql_.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                    nullptr, nullptr, 0);
            };
            res_ = run();
            // A read outside a transaction on a connection the database
            // dropped (restarted) runs again once on a new connection; a
            // write never does, as it may have been applied.
            if (idle && PQstatus(c_->Raw()) == CONNECTION_BAD && sql_.rfind("SELECT", 0) == 0) {
                PQclear(res_);
                c_->Revive();
                res_ = run();
            }
            const ExecStatusType status = PQresultStatus(res_);
            if (status == PGRES_COMMAND_OK) {
                changes_ = std::atoll(PQcmdTuples(res_));
                return SqlStep::Done;
            }
            if (status != PGRES_TUPLES_OK) {
                c_->SetError(Trimmed(PQresultErrorMessage(res_)));
                // The failed result stays in res_, so another Step answers Error again instead of
                // running the statement a second time.
                return SqlStep::Error;
            }
            changes_ = std::atoll(PQcmdTuples(res_));
            row_ = -1;
        }
        if (PQresultStatus(res_) != PGRES_TUPLES_OK)
            return PQresultStatus(res_) == PGRES_COMMAND_OK ? SqlStep::Done : SqlStep::Error;
        // With two rows, row_ goes from -1 to 0 and 1, giving Row twice, then to 2, giving Done.
        // Columns may be read only after a Row.
        return ++row_ < PQntuples(res_) ? SqlStep::Row : SqlStep::Done;
    }
    bool IsNull(int col) const override { return PQgetisnull(res_, row_, col) != 0; }
    bool IsInt(int col) const override {
        const Oid t = PQftype(res_, col);
        return !IsNull(col) && (t == kInt8 || t == kInt4 || t == kInt2);
    }
    int64_t Int(int col) const override { return std::atoll(PQgetvalue(res_, row_, col)); }
    std::string Text(int col) const override {
        return std::string(PQgetvalue(res_, row_, col), static_cast<size_t>(PQgetlength(res_, row_, col)));
    }
    int64_t Changes() const override { return changes_; }

private:
    std::optional<std::string>& Slot(int i) {
        // Parameters count from 1. Binding ?3 first makes three slots, and the two still unbound
        // would be sent as NULL.
        if (params_.size() < static_cast<size_t>(i)) params_.resize(static_cast<size_t>(i));
        return params_[static_cast<size_t>(i - 1)];
    }

    PgConnection* c_;
    std::string sql_;
    std::vector<std::optional<std::string>> params_;
    PGresult* res_ = nullptr;
    int row_ = -1;
    int64_t changes_ = 0;
};
}  // namespace

std::shared_ptr<PgConnection> PgConnection::Connect(const std::string& url, std::string* error) {
    PGconn* c = PQconnectdb(url.c_str());
    // PQconnectdb returns an object even when connecting fails; it holds the reason, so the
    // message is copied before PQfinish frees it.
    if (PQstatus(c) != CONNECTION_OK) {
        if (error) *error = fmt::format("the PostgreSQL database cannot be reached: {}", Trimmed(PQerrorMessage(c)));
        PQfinish(c);
        return nullptr;
    }
    // Notices ("already exists, skipping") are not the server's news.
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    return std::shared_ptr<PgConnection>(new PgConnection(c));
}

PgConnection::~PgConnection() { PQfinish(conn_); }

std::string PgConnection::Where() const {
    return fmt::format("PostgreSQL database {} on {}:{}", PQdb(conn_), PQhost(conn_), PQport(conn_));
}

void PgConnection::Revive() {
    // PQreset reconnects inside the same PGconn, so pointers to it stay valid. A failed reset is
    // not reported here; the next statement fails instead.
    if (PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
}

std::unique_ptr<SqlCursor> PgConnection::Prepare(const char* sql) { return std::make_unique<PgCursor>(this, sql); }

bool PgConnection::Exec(const char* sql) {
    if (PQtransactionStatus(conn_) == PQTRANS_UNKNOWN) Revive();
    PGresult* r = PQexec(conn_, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) error_ = Trimmed(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

bool PgConnection::BeginWrite(int64_t lockKey) {
    // Catches only a loss libpq already knows of. Others show when BEGIN fails, and trying that
    // once more is harmless because nothing has been written yet.
    Revive();
    if (!Exec("BEGIN")) {
        // The database dropped the connection since its last use (restarted).
        if (PQstatus(conn_) != CONNECTION_BAD) return false;
        Revive();
        if (!Exec("BEGIN")) return false;
    }
    standins::SqlStmt lock(this, "SELECT pg_advisory_xact_lock(?1)");
    lock.Bind(1, lockKey);
    // The lock belongs to the transaction and ends with it, so it is taken after BEGIN. The query
    // waits for any earlier holder, then returns one row.
    if (lock.Step() != SqlStep::Row) {
        Rollback();
        return false;
    }
    return true;
}

bool PgConnection::Commit() {
    PGresult* r = PQexec(conn_, "COMMIT");
    // A transaction that failed part-way answers COMMIT with ROLLBACK.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK && std::string(PQcmdStatus(r)) == "COMMIT";
    if (!ok)
        error_ = PQresultStatus(r) == PGRES_COMMAND_OK ? "the transaction was rolled back"
                                                       : Trimmed(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// Leaves error_ alone, so the failure that led here can still be reported.
void PgConnection::Rollback() { PQclear(PQexec(conn_, "ROLLBACK")); }

std::string PgConnection::Migrate(const standins::SqlFormat& format) {
    auto fail = [&](const std::string& why) {
        return fmt::format("the {} in the {} cannot be used: {}", format.kind, Where(), why);
    };
    // One transaction covers the checks, the tables and the format row. PostgreSQL undoes table
    // creation on rollback too, so a layout that fails half-way leaves nothing behind.
    standins::SqlTransaction tx(this, kMigrationLock);
    if (!tx.Began()) return fail(error_);
    if (!Exec("CREATE TABLE IF NOT EXISTS tavlo_formats (kind TEXT PRIMARY KEY NOT NULL, "
              "application_id BIGINT NOT NULL, format_version BIGINT NOT NULL)"))
        return fail(error_);
    auto tableExists = [&](const char* table) {
        // to_regclass gives NULL for an unknown table instead of an error, which would spoil the
        // whole transaction.
        standins::SqlStmt s(this, "SELECT to_regclass(?1::text) IS NOT NULL");
        s.Bind(1, std::string(table));
        return s.Step() == SqlStep::Row && s.Text(0) == "t";
    };
    standins::SqlStmt known(this, "SELECT application_id, format_version FROM tavlo_formats WHERE kind = ?1");
    known.Bind(1, std::string(format.kind));
    // Row means this kind is already laid out, Done means first use. The result is held in memory,
    // so other statements can run before its columns are read.
    const SqlStep found = known.Step();
    if (found == SqlStep::Error) return fail(error_);
    if (found == SqlStep::Done) {
        for (const char* t : format.tables)
            if (tableExists(t)) return fail(fmt::format("it holds a table {} that is not ours", t));
        for (const standins::SqlDdl& ddl : format.schema)
            if (!Exec(ddl.postgres)) return fail(error_);
        standins::SqlStmt mark(this,
                               "INSERT INTO tavlo_formats (kind, application_id, format_version) VALUES (?1, ?2, ?3)");
        mark.Bind(1, std::string(format.kind))
            .Bind(2, int64_t{format.applicationId})
            .Bind(3, int64_t{format.formatVersion});
        if (mark.Step() != SqlStep::Done) return fail(error_);
    } else {
        if (known.Int(0) != format.applicationId)
            return fail(fmt::format("it is not a {} (application id {})", format.kind, known.Int(0)));
        if (known.Int(1) != format.formatVersion)
            return fail(fmt::format("it has format {}, not {}", known.Int(1), format.formatVersion));
        for (const char* t : format.tables)
            if (!tableExists(t)) return fail(fmt::format("its table {} is missing", t));
    }
    // Runs on every call, after a fresh layout as well, so each upgrade must be harmless when
    // repeated.
    for (const standins::SqlDdl& ddl : format.upgrades)
        if (!Exec(ddl.postgres)) return fail(error_);
    if (!tx.Commit()) return fail(error_);
    return "";
}

}  // namespace server
