#pragma once
// The accounts and balances of the local game backend, in an SQLite file of
// its own (as a remote server keeps them; never the game's save store).
// One account per custom id; every balance stays between 0 and the largest
// 32-bit value; each change of a balance is written together with its entry
// in the change history, in one transaction, together with the first result
// of its request id (CurrencyRules). Values are always bound, never written
// into SQL text.
//
// Used by the backend stand-in and the operator commands (the diamond grant).
// Several processes may open the same file: writes wait for each other.
#include "platform/GameBackend.h"
#include "standins/CurrencyRules.h"
#include "standins/SqlConnection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standins {

class BackendDatabase {
public:
    struct OpenResult {
        std::unique_ptr<BackendDatabase> db;  // null when the file cannot be used
        std::string error;                    // why, naming the path
    };
    // Opens (or creates) the file. A file that is not a backend database of
    // this game, or is damaged, is left untouched and reported.
    static OpenResult Open(const std::string& path);
    // The rules on a database already laid out in Format (a server's
    // PostgreSQL database); where names it in messages.
    static std::unique_ptr<BackendDatabase> On(std::shared_ptr<SqlConnection> db, std::string where);
    static const SqlFormat& Format();

    ~BackendDatabase();
    BackendDatabase(const BackendDatabase&) = delete;
    BackendDatabase& operator=(const BackendDatabase&) = delete;

    // The longest custom id the backend takes.
    static constexpr size_t kMaxCustomIdLength = 100;

    // Finds the account of customId; with create, an unknown id gets a new account.
    BackendOutcome<LoginResult> Login(const std::string& customId, bool create);
    // Changes the balance of currencyCode on the account by delta (either
    // sign), at most once for requestId (a repeat answers the first result).
    // An empty requestId is an operator's change (a store purchase), kept
    // under no id.
    BackendOutcome<ModifyUserVirtualCurrencyResult> Modify(const std::string& playerId, const std::string& currencyCode,
                                                           int64_t delta, const char* apiName,
                                                           const std::string& requestId = "");
    // The first result kept for requestId on the account, if any.
    std::optional<CurrencyRules::FirstResult> FirstResultOf(const std::string& playerId, const std::string& requestId);
    // Request ids handled on the account.
    int RequestCount(const std::string& playerId);
    // Every defined currency with the account's balance (0 when never changed).
    BackendOutcome<GetUserInventoryResult> Inventory(const std::string& playerId);

    // Operator and test views.
    std::optional<std::string> FindPlayer(const std::string& customId);
    std::optional<int> Balance(const std::string& playerId, const std::string& currencyCode);
    // The sum of every change ever applied to the balance (it equals the balance).
    int64_t SumOfChanges(const std::string& playerId, const std::string& currencyCode);
    int AccountCount();
    // Adds a currency code to the catalogue ("DI" is defined from the start).
    bool DefineCurrency(const std::string& currencyCode);
    std::vector<std::string> Currencies();

    const std::string& Path() const { return path_; }

private:
    BackendDatabase(std::shared_ptr<SqlConnection> db, std::string path) : db_(std::move(db)), path_(std::move(path)) {}
    std::string SqlError() const;
    bool CurrencyDefined(const std::string& code);

    std::shared_ptr<SqlConnection> db_;
    std::string path_;
};

}  // namespace standins
