#pragma once
// The game backend that holds the paid diamonds: a player account reached by
// a custom id, and user virtual currencies on that account.
//
// Every request answers exactly once, through one of its two callbacks, and
// always through Platform::MainThread() in a later frame: never inside the
// call that made the request, never on another thread. Add, subtract and
// inventory act on the account of the last successful login; before one they
// answer NotLoggedIn. A refused request changes nothing on the backend.
//
// Every add and subtract carries a request id that the game makes once per
// wallet change and keeps until the change is settled. The backend applies an
// id at most once per account: a repeated id changes nothing and answers with
// the first result (marked Replayed), whether that was a change or a
// refusal, so a retry after a lost answer never charges twice. An id reused
// for a different currency or amount is refused (InvalidArgument).
//
// ServiceUnavailable means the outcome is unknown: the request may never
// have arrived, or it was handled and its answer was lost. Only a retry with
// the same id tells which. Every other error is the backend's final word.
#include <functional>
#include <map>
#include <string>

enum class BackendErrorKind {
    ServiceUnavailable,    // the backend could not be reached or did not answer
    AccountNotFound,       // login without account creation for an unknown custom id
    NotLoggedIn,           // a currency request before a successful login
    InvalidArgument,       // a malformed custom id, a negative amount
    UnknownCurrency,       // a currency code the backend does not define
    InsufficientFunds,     // a subtraction beyond the balance
    BalanceLimitExceeded,  // an addition past the largest balance the backend keeps
    InternalError,         // the backend failed while handling the request
};

// A refused or failed request. The report is for the debug log; it names the
// request and the reason, never a custom id, ticket or other credential.
struct BackendError {
    BackendErrorKind Error = BackendErrorKind::InternalError;
    std::string ApiName;       // the request, e.g. "SubtractUserVirtualCurrency"
    std::string ErrorMessage;  // what went wrong, in words

    // "ApiName: Kind: message", e.g. "SubtractUserVirtualCurrency: InsufficientFunds: ...".
    std::string GenerateErrorReport() const;
};

// The stable name of an error kind ("InsufficientFunds").
inline const char* BackendErrorKindName(BackendErrorKind kind) {
    switch (kind) {
        case BackendErrorKind::ServiceUnavailable:
            return "ServiceUnavailable";
        case BackendErrorKind::AccountNotFound:
            return "AccountNotFound";
        case BackendErrorKind::NotLoggedIn:
            return "NotLoggedIn";
        case BackendErrorKind::InvalidArgument:
            return "InvalidArgument";
        case BackendErrorKind::UnknownCurrency:
            return "UnknownCurrency";
        case BackendErrorKind::InsufficientFunds:
            return "InsufficientFunds";
        case BackendErrorKind::BalanceLimitExceeded:
            return "BalanceLimitExceeded";
        case BackendErrorKind::InternalError:
            return "InternalError";
    }
    return "InternalError";
}

inline std::string BackendError::GenerateErrorReport() const {
    std::string report = ApiName.empty() ? std::string() : ApiName + ": ";
    report += BackendErrorKindName(Error);
    if (!ErrorMessage.empty()) report += ": " + ErrorMessage;
    return report;
}

struct LoginResult {
    std::string PlayerId;       // the backend's id of the account
    bool NewlyCreated = false;  // this login created the account
};

struct ModifyUserVirtualCurrencyResult {
    std::string VirtualCurrency;  // the currency code
    int Balance = 0;              // the balance right after the change
    int BalanceChange = 0;        // the signed change that was applied
    // The answer repeats the first result of an id handled earlier; Balance
    // is then the balance of that moment, not necessarily today's.
    bool Replayed = false;
};

// A request id: 1 to 64 characters of letters, digits, '-', '_' and ':'.
inline bool ValidBackendRequestId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == ':'))
            return false;
    return true;
}

struct GetUserInventoryResult {
    std::map<std::string, int> VirtualCurrency;  // currency code -> balance
};

class IGameBackend {
public:
    template <class T>
    using Success = std::function<void(const T&)>;
    using Failure = std::function<void(const BackendError&)>;

    virtual ~IGameBackend() = default;

    // Logs in with customId. With createAccount an unknown id gets a new
    // account (NewlyCreated true) and a known one is logged into (false);
    // without it an unknown id answers AccountNotFound.
    virtual void LoginWithCustomID(const std::string& customId, bool createAccount, Success<LoginResult> onSuccess,
                                   Failure onError) = 0;
    // Adds amount (0 or more) of the currency, once per requestId.
    virtual void AddUserVirtualCurrency(const std::string& currencyCode, int amount, const std::string& requestId,
                                        Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) = 0;
    // Subtracts amount (0 or more) of the currency, once per requestId; a
    // balance never goes below zero, so a larger amount answers
    // InsufficientFunds (and a retry of that id answers it again).
    virtual void SubtractUserVirtualCurrency(const std::string& currencyCode, int amount, const std::string& requestId,
                                             Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) = 0;
    // The balances of every currency of the account.
    virtual void GetUserInventory(Success<GetUserInventoryResult> onSuccess, Failure onError) = 0;
};
