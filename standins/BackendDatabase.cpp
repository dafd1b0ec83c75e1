#include "standins/BackendDatabase.h"

#include "standins/SqliteFile.h"

#include <fmt/format.h>

namespace standins {

namespace {
// Marks the file as the backend's ("TVLB"), so no other database is ever taken for it.
constexpr int kApplicationId = 0x54564C42;
constexpr int kFormatVersion = 1;

// Each entry holds one statement in two dialects, SQLite's first and one with BIGINT and identity
// columns second, so a change belongs in both. The order matters: the index and the insert need
// their tables. In SQLite an INTEGER PRIMARY KEY left out of an insert is numbered by itself,
// which is what the identity column does for currency_changes; accounts.seq has none because Login
// supplies it. The balance limit is the largest 32-bit int, so reading a balance into an int loses
// nothing.
constexpr SqlDdl kSchema[] = {
    {"CREATE TABLE accounts (seq INTEGER PRIMARY KEY, player_id TEXT NOT NULL UNIQUE, "
     "custom_id TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL)",
     "CREATE TABLE accounts (seq BIGINT PRIMARY KEY, player_id TEXT NOT NULL UNIQUE, "
     "custom_id TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL)"},
    {"CREATE TABLE currencies (code TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID",
     "CREATE TABLE currencies (code TEXT PRIMARY KEY NOT NULL)"},
    {"CREATE TABLE balances (player_id TEXT NOT NULL, code TEXT NOT NULL, "
     "balance INTEGER NOT NULL CHECK (balance BETWEEN 0 AND 2147483647), "
     "PRIMARY KEY (player_id, code)) WITHOUT ROWID",
     "CREATE TABLE balances (player_id TEXT NOT NULL, code TEXT NOT NULL, "
     "balance BIGINT NOT NULL CHECK (balance BETWEEN 0 AND 2147483647), PRIMARY KEY (player_id, code))"},
    {"CREATE TABLE currency_changes (seq INTEGER PRIMARY KEY, player_id TEXT NOT NULL, code TEXT NOT NULL, "
     "change INTEGER NOT NULL, balance_after INTEGER NOT NULL, at TEXT NOT NULL)",
     "CREATE TABLE currency_changes (seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, player_id TEXT NOT NULL, "
     "code TEXT NOT NULL, change BIGINT NOT NULL, balance_after BIGINT NOT NULL, at TEXT NOT NULL)"},
    {"CREATE INDEX currency_changes_by_player ON currency_changes (player_id, code)",
     "CREATE INDEX currency_changes_by_player ON currency_changes (player_id, code)"},
    {"INSERT INTO currencies (code) VALUES ('DI')", "INSERT INTO currencies (code) VALUES ('DI')"},
};
// currency_requests is not listed here; kUpgrades creates it where it is absent.
constexpr const char* kTables[] = {"accounts", "balances", "currencies", "currency_changes"};

using Stmt = SqlStmt;

// Account numbers become 16-hex-digit player ids. Multiplying by an odd
// constant is a bijection on 64 bits, so distinct numbers give distinct ids.
std::string PlayerIdOf(int64_t seq) {
    // The product is taken before the XOR, which can be undone too, so ids stay distinct. The
    // unsigned cast lets the product wrap, where a signed overflow would be undefined. Number 1
    // gives 9E3779BCAE8422F8. Other constants would give new accounts ids that could meet those
    // already stored.
    const uint64_t mixed = static_cast<uint64_t>(seq) * 0x9E3779B97F4A7C15ULL ^ 0x5D1CE5EEDULL;
    return fmt::format("{:016X}", mixed);
}

// Takes 1 to 10 characters from A to Z and 0 to 9: "DI" and "GEM2" pass, "di" and an empty code do
// not. The plain comparisons keep the locale out of it.
bool ValidCurrencyCode(const std::string& code) {
    if (code.empty() || code.size() > 10) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

using CurrencyRules::Refusal;

// The first results of request ids. Files made before request ids get the
// table when they are opened, so they keep their format number.
constexpr SqlDdl kUpgrades[] = {
    {"CREATE TABLE IF NOT EXISTS currency_requests (player_id TEXT NOT NULL, request_id TEXT NOT NULL, "
     "code TEXT NOT NULL, requested INTEGER NOT NULL, ok INTEGER NOT NULL, balance_after INTEGER NOT NULL, "
     "change INTEGER NOT NULL, error TEXT NOT NULL, message TEXT NOT NULL, at TEXT NOT NULL, "
     "PRIMARY KEY (player_id, request_id)) WITHOUT ROWID",
     "CREATE TABLE IF NOT EXISTS currency_requests (player_id TEXT NOT NULL, request_id TEXT NOT NULL, "
     "code TEXT NOT NULL, requested BIGINT NOT NULL, ok BIGINT NOT NULL, balance_after BIGINT NOT NULL, "
     "change BIGINT NOT NULL, error TEXT NOT NULL, message TEXT NOT NULL, at TEXT NOT NULL, "
     "PRIMARY KEY (player_id, request_id))"},
};
constexpr SqlFormat kFormat{"backend database", kApplicationId, kFormatVersion, kTables, kSchema, kUpgrades};
}  // namespace

const SqlFormat& BackendDatabase::Format() { return kFormat; }

BackendDatabase::OpenResult BackendDatabase::Open(const std::string& requested) {
    SqliteFile::Opened opened = SqliteFile::Open(requested, kFormat);
    OpenResult result;
    // Either db or error is filled, so a caller can tell the two cases apart by db alone.
    if (opened.db)
        result.db = On(std::move(opened.db), std::move(opened.path));
    else
        result.error = std::move(opened.error);
    return result;
}

std::unique_ptr<BackendDatabase> BackendDatabase::On(std::shared_ptr<SqlConnection> db, std::string where) {
    return std::unique_ptr<BackendDatabase>(new BackendDatabase(std::move(db), std::move(where)));
}

BackendDatabase::~BackendDatabase() = default;

// This is the connection's latest message, so it has to be read before another statement runs on
// it.
std::string BackendDatabase::SqlError() const { return db_->Error(); }

bool BackendDatabase::CurrencyDefined(const std::string& code) {
    Stmt s(db_, "SELECT 1 FROM currencies WHERE code = ?1");
    s.Bind(1, code);
    return s.Step() == SqlStep::Row;
}

// Finds the account of customId or, if create is set, adds one; the flag in the result tells
// whether it is new. An unknown id without create is refused and nothing is written.
BackendOutcome<LoginResult> BackendDatabase::Login(const std::string& customId, bool create) {
    static const char* const kApi = "LoginWithCustomID";
    BackendOutcome<LoginResult> out;
    if (customId.empty() || customId.size() > kMaxCustomIdLength) {
        out.error = Refusal(BackendErrorKind::InvalidArgument, kApi,
                            fmt::format("a custom id must have 1 to {} characters", kMaxCustomIdLength));
        return out;
    }
    // All logins share this key, unlike the key per player in Modify: the next number comes from
    // the whole table, so two creations must not overlap. Of two logins with the same new id, the
    // second then finds the first one's account.
    SqlTransaction tx(db_, kApplicationId);
    if (!tx.Began()) {
        out.error = Refusal(BackendErrorKind::InternalError, kApi, SqlError());
        return out;
    }
    {
        Stmt find(db_, "SELECT player_id FROM accounts WHERE custom_id = ?1");
        find.Bind(1, customId);
        const SqlStep rc = find.Step();
        if (rc == SqlStep::Row) {
            // Only a read has happened up to here, so leaving without a commit loses nothing.
            out.value = LoginResult{find.Text(0), false};
            return out;
        }
        // Only Done proves that the account is absent. An error must not go on to the creation
        // below.
        if (rc != SqlStep::Done) {
            out.error = Refusal(BackendErrorKind::InternalError, kApi, SqlError());
            return out;
        }
    }
    if (!create) {
        out.error = Refusal(BackendErrorKind::AccountNotFound, kApi, "no account has this custom id");
        return out;
    }
    int64_t seq = 1;
    {
        // MAX over an empty table is NULL, which COALESCE turns into 0, so the first account gets
        // 1; after 7 comes 8.
        Stmt next(db_, "SELECT COALESCE(MAX(seq), 0) + 1 FROM accounts");
        if (next.Step() != SqlStep::Row) {
            out.error = Refusal(BackendErrorKind::InternalError, kApi, SqlError());
            return out;
        }
        seq = next.Int(0);
    }
    const std::string playerId = PlayerIdOf(seq);
    Stmt insert(db_, "INSERT INTO accounts (seq, player_id, custom_id, created_at) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, seq).Bind(2, playerId).Bind(3, customId).Bind(4, SqliteFile::UtcNow());
    // The commit is tried only after a finished insert, and the player id is handed out only after
    // the commit, so no caller gets an id that was not stored.
    if (insert.Step() != SqlStep::Done || !tx.Commit()) {
        out.error = Refusal(BackendErrorKind::InternalError, kApi, SqlError());
        return out;
    }
    out.value = LoginResult{playerId, true};
    return out;
}

// Changes one balance by delta, which is negative for a subtraction. The request id's form, the
// currency, the account and an earlier result are checked in that order, before the balance is
// read.
BackendOutcome<ModifyUserVirtualCurrencyResult> BackendDatabase::Modify(const std::string& playerId,
                                                                        const std::string& code, int64_t delta,
                                                                        const char* api, const std::string& requestId) {
    BackendOutcome<ModifyUserVirtualCurrencyResult> out;
    auto refuse = [&](BackendErrorKind kind, std::string message) {
        out.error = Refusal(kind, api, std::move(message));
        return out;
    };
    // An empty id is allowed, but such a change is neither looked up nor remembered: sent twice,
    // it is applied twice.
    if (!requestId.empty() && !ValidBackendRequestId(requestId))
        return refuse(BackendErrorKind::InvalidArgument, "the request id is malformed");
    // Changes of one player's balances wait for each other; other players' go on.
    SqlTransaction tx(db_, RowLockKey(kApplicationId, playerId));
    if (!tx.Began()) return refuse(BackendErrorKind::InternalError, SqlError());
    if (!CurrencyDefined(code)) return refuse(BackendErrorKind::UnknownCurrency, "the currency code is not defined");
    {
        Stmt account(db_, "SELECT 1 FROM accounts WHERE player_id = ?1");
        account.Bind(1, playerId);
        if (account.Step() != SqlStep::Row)
            return refuse(BackendErrorKind::AccountNotFound, "the account does not exist");
    }
    // The lookup comes before any write and under the player's lock, so a repeat that arrives
    // meanwhile waits and then finds the record. If a spend of 30 took a balance from 100 to 70
    // and its answer was lost, sending it again with the same id returns here and the balance
    // stays 70.
    if (!requestId.empty()) {
        if (auto first = FirstResultOf(playerId, requestId)) return CurrencyRules::Replay(api, *first, code, delta);
    }
    int64_t balance = 0;
    {
        Stmt current(db_, "SELECT balance FROM balances WHERE player_id = ?1 AND code = ?2");
        current.Bind(1, playerId).Bind(2, code);
        // No row means that this player never had a change in this currency, and the balance stays
        // 0.
        const SqlStep rc = current.Step();
        if (rc == SqlStep::Row)
            balance = current.Int(0);
        else if (rc != SqlStep::Done)
            return refuse(BackendErrorKind::InternalError, SqlError());
    }
    out = CurrencyRules::Apply(api, code, balance, delta);
    if (out.Ok()) {
        const int64_t after = out.value->Balance;
        // This writes the new total, not the difference: excluded.balance is the value offered by
        // the insert. A change of -30 on 100 stores 70, whether or not the row existed.
        Stmt put(db_,
                 "INSERT INTO balances (player_id, code, balance) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (player_id, code) DO UPDATE SET balance = excluded.balance");
        put.Bind(1, playerId).Bind(2, code).Bind(3, after);
        if (put.Step() != SqlStep::Done) return refuse(BackendErrorKind::InternalError, SqlError());
        // The log row shares the transaction with the balance, so neither is stored without the
        // other. After +100 and -30 the balance is 70, and so is SumOfChanges.
        Stmt log(
            db_,
            "INSERT INTO currency_changes (player_id, code, change, balance_after, at) VALUES (?1, ?2, ?3, ?4, ?5)");
        log.Bind(1, playerId).Bind(2, code).Bind(3, delta).Bind(4, after).Bind(5, SqliteFile::UtcNow());
        if (log.Step() != SqlStep::Done) return refuse(BackendErrorKind::InternalError, SqlError());
    }
    // An outcome that ToRemember turns down leaves no record, so the same id sent again is worked
    // out anew.
    if (!requestId.empty() && CurrencyRules::ToRemember(out)) {
        const CurrencyRules::FirstResult first = CurrencyRules::Remember(code, delta, out);
        Stmt keep(db_,
                  "INSERT INTO currency_requests (player_id, request_id, code, requested, ok, balance_after, change, "
                  "error, message, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        // The error is stored by its name, and FirstResultOf turns the name back into a kind.
        // Renaming a kind would therefore affect records already kept. A success stores an empty
        // name.
        keep.Bind(1, playerId)
            .Bind(2, requestId)
            .Bind(3, code)
            .Bind(4, delta)
            .Bind(5, int64_t{first.ok ? 1 : 0})
            .Bind(6, int64_t{first.balanceAfter})
            .Bind(7, int64_t{first.change})
            .Bind(8, std::string(first.ok ? "" : BackendErrorKindName(first.error)))
            .Bind(9, first.message)
            .Bind(10, SqliteFile::UtcNow());
        if (keep.Step() != SqlStep::Done) return refuse(BackendErrorKind::InternalError, SqlError());
    }
    // A refusal changes no balance, but its id's record is kept all the same.
    if (!tx.Commit()) return refuse(BackendErrorKind::InternalError, SqlError());
    return out;
}

// Reads back what Modify kept, undoing its encoding; the column numbers follow the order of the
// SELECT. The key is the pair of player and request id, so two players may use the same id.
std::optional<CurrencyRules::FirstResult> BackendDatabase::FirstResultOf(const std::string& playerId,
                                                                         const std::string& requestId) {
    Stmt s(db_,
           "SELECT code, requested, ok, balance_after, change, error, message FROM currency_requests "
           "WHERE player_id = ?1 AND request_id = ?2");
    s.Bind(1, playerId).Bind(2, requestId);
    if (s.Step() != SqlStep::Row) return std::nullopt;
    CurrencyRules::FirstResult r;
    r.currencyCode = s.Text(0);
    r.requestedChange = s.Int(1);
    r.ok = s.Int(2) != 0;
    r.balanceAfter = static_cast<int>(s.Int(3));
    r.change = static_cast<int>(s.Int(4));
    r.error = CurrencyRules::ErrorKindNamed(s.Text(5));
    r.message = s.Text(6);
    return r;
}

int BackendDatabase::RequestCount(const std::string& playerId) {
    Stmt s(db_, "SELECT count(*) FROM currency_requests WHERE player_id = ?1");
    s.Bind(1, playerId);
    return s.Step() == SqlStep::Row ? static_cast<int>(s.Int(0)) : 0;
}

BackendOutcome<GetUserInventoryResult> BackendDatabase::Inventory(const std::string& playerId) {
    static const char* const kApi = "GetUserInventory";
    BackendOutcome<GetUserInventoryResult> out;
    {
        // The account is checked first because the query below would list zeros for a player who
        // does not exist.
        Stmt account(db_, "SELECT 1 FROM accounts WHERE player_id = ?1");
        account.Bind(1, playerId);
        const SqlStep rc = account.Step();
        if (rc == SqlStep::Done) {
            out.error = Refusal(BackendErrorKind::AccountNotFound, kApi, "the account does not exist");
            return out;
        }
        if (rc != SqlStep::Row) {
            out.error = Refusal(BackendErrorKind::InternalError, kApi, SqlError());
            return out;
        }
    }
    // Starting from currencies gives each defined code a row, with 0 where the player has no
    // balance. The player test must stay in the ON clause: in a WHERE it would drop those rows.
    // With DI and GEM defined and only 70 DI held, the result is DI 70 and GEM 0.
    Stmt s(db_,
           "SELECT c.code, COALESCE(b.balance, 0) FROM currencies c "
           "LEFT JOIN balances b ON b.code = c.code AND b.player_id = ?1 ORDER BY c.code");
    s.Bind(1, playerId);
    GetUserInventoryResult inv;
    SqlStep rc;
    while ((rc = s.Step()) == SqlStep::Row) inv.VirtualCurrency[s.Text(0)] = static_cast<int>(s.Int(1));
    // The loop also stops on an error, and then the codes read so far are dropped instead of being
    // passed off as the whole inventory.
    if (rc != SqlStep::Done) {
        out.error = Refusal(BackendErrorKind::InternalError, kApi, SqlError());
        return out;
    }
    out.value = std::move(inv);
    return out;
}

std::optional<std::string> BackendDatabase::FindPlayer(const std::string& customId) {
    Stmt s(db_, "SELECT player_id FROM accounts WHERE custom_id = ?1");
    s.Bind(1, customId);
    if (s.Step() == SqlStep::Row) return s.Text(0);
    return std::nullopt;
}

// Keeps "no such balance" apart from "nothing yet": an undefined code, an unknown player or a
// failed query gives nullopt, while a known player without a row has 0.
std::optional<int> BackendDatabase::Balance(const std::string& playerId, const std::string& code) {
    if (!CurrencyDefined(code)) return std::nullopt;
    {
        Stmt account(db_, "SELECT 1 FROM accounts WHERE player_id = ?1");
        account.Bind(1, playerId);
        if (account.Step() != SqlStep::Row) return std::nullopt;
    }
    Stmt s(db_, "SELECT balance FROM balances WHERE player_id = ?1 AND code = ?2");
    s.Bind(1, playerId).Bind(2, code);
    const SqlStep rc = s.Step();
    if (rc == SqlStep::Row) return static_cast<int>(s.Int(0));
    if (rc == SqlStep::Done) return 0;
    return std::nullopt;
}

int64_t BackendDatabase::SumOfChanges(const std::string& playerId, const std::string& code) {
    // SUM over no rows is NULL, so a player without changes needs the COALESCE to get 0.
    Stmt s(db_, "SELECT COALESCE(SUM(change), 0) FROM currency_changes WHERE player_id = ?1 AND code = ?2");
    s.Bind(1, playerId).Bind(2, code);
    return s.Step() == SqlStep::Row ? s.Int(0) : 0;
}

int BackendDatabase::AccountCount() {
    Stmt s(db_, "SELECT count(*) FROM accounts");
    return s.Step() == SqlStep::Row ? static_cast<int>(s.Int(0)) : 0;
}

// Defining a code again succeeds as well, because the conflict is skipped and the statement still
// ends with Done. False means a malformed code or a failed insert.
bool BackendDatabase::DefineCurrency(const std::string& code) {
    if (!ValidCurrencyCode(code)) return false;
    Stmt s(db_, "INSERT INTO currencies (code) VALUES (?1) ON CONFLICT DO NOTHING");
    s.Bind(1, code);
    return s.Step() == SqlStep::Done;
}

std::vector<std::string> BackendDatabase::Currencies() {
    std::vector<std::string> out;
    Stmt s(db_, "SELECT code FROM currencies ORDER BY code");
    while (s.Step() == SqlStep::Row) out.push_back(s.Text(0));
    return out;
}

}  // namespace standins
