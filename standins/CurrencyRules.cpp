/*
 * Decides balance changes as functions without state: the caller brings the balance or the kept
 * first result, and gets back an outcome to write down. An outcome with a value succeeded, and its
 * error counts only when there is no value. Remember flattens an outcome into a record and Replay
 * turns that record back into an answer, so the two must agree on every field.
 */
#include "standins/CurrencyRules.h"

#include <fmt/format.h>

#include <climits>

namespace standins::CurrencyRules {

BackendError Refusal(BackendErrorKind kind, const char* api, std::string message) {
    BackendError e;
    e.Error = kind;
    e.ApiName = api;
    e.ErrorMessage = std::move(message);
    return e;
}

std::optional<BackendError> Check(const char* api, int amount, const std::string& requestId) {
    if (!ValidBackendRequestId(requestId))
        return Refusal(BackendErrorKind::InvalidArgument, api,
                       "a request id must have 1 to 64 letters, digits, '-', '_' or ':'");
    if (amount < 0)
        return Refusal(BackendErrorKind::InvalidArgument, api,
                       fmt::format("the amount must not be negative (was {})", amount));
    return std::nullopt;
}

BackendOutcome<ModifyUserVirtualCurrencyResult> Apply(const char* api, const std::string& code, int64_t balance,
                                                      int64_t delta) {
    BackendOutcome<ModifyUserVirtualCurrencyResult> out;
    // The sum is taken in 64 bits, so 2147483647 + 1 gives 2147483648 and is caught by the limit
    // below instead of wrapping. With a balance of 5 and a delta of -8 it is -3, and the message
    // says that 8 cannot be subtracted.
    const int64_t after = balance + delta;
    if (after < 0) {
        out.error = Refusal(BackendErrorKind::InsufficientFunds, api,
                            fmt::format("the balance of {} is {}, {} cannot be subtracted", code, balance, -delta));
        return out;
    }
    if (after > INT_MAX) {
        out.error = Refusal(
            BackendErrorKind::BalanceLimitExceeded, api,
            fmt::format("the balance of {} is {}, adding {} passes the limit {}", code, balance, delta, INT_MAX));
        return out;
    }
    // Both casts keep their value: the balances before and after lie between 0 and INT_MAX, so
    // their difference fits an int too.
    out.value = ModifyUserVirtualCurrencyResult{code, static_cast<int>(after), static_cast<int>(delta), false};
    return out;
}

bool ToRemember(const BackendOutcome<ModifyUserVirtualCurrencyResult>& outcome) {
    return outcome.Ok() || outcome.error.Error == BackendErrorKind::InsufficientFunds ||
           outcome.error.Error == BackendErrorKind::BalanceLimitExceeded;
}

FirstResult Remember(const std::string& code, int64_t delta,
                     const BackendOutcome<ModifyUserVirtualCurrencyResult>& outcome) {
    FirstResult r;
    r.currencyCode = code;
    r.requestedChange = delta;
    r.ok = outcome.Ok();
    if (r.ok) {
        r.balanceAfter = outcome.value->Balance;
        r.change = outcome.value->BalanceChange;
    } else {
        r.error = outcome.error.Error;
        r.message = outcome.error.ErrorMessage;
    }
    return r;
}

BackendOutcome<ModifyUserVirtualCurrencyResult> Replay(const char* api, const FirstResult& first,
                                                       const std::string& code, int64_t delta) {
    BackendOutcome<ModifyUserVirtualCurrencyResult> out;
    // This refusal is an InvalidArgument, which ToRemember does not accept, so the first result
    // stays the one on record.
    if (first.currencyCode != code || first.requestedChange != delta) {
        out.error =
            Refusal(BackendErrorKind::InvalidArgument, api, "the request id was already used for another change");
        return out;
    }
    if (first.ok) {
        // Answers the balance as it was after the first change, not the present one: if +50 made
        // 150 and a later change made 120, the repeat still says 150.
        out.value = ModifyUserVirtualCurrencyResult{code, first.balanceAfter, first.change, true};
        return out;
    }
    // A refusal is repeated as well, even if the balance would now allow the change; another try
    // needs a new id.
    out.error = Refusal(first.error, api, first.message);
    return out;
}

// Compares against the list below, so a new kind must be added there or its stored name reads back
// as InternalError.
BackendErrorKind ErrorKindNamed(const std::string& name) {
    for (BackendErrorKind k :
         {BackendErrorKind::ServiceUnavailable, BackendErrorKind::AccountNotFound, BackendErrorKind::NotLoggedIn,
          BackendErrorKind::InvalidArgument, BackendErrorKind::UnknownCurrency, BackendErrorKind::InsufficientFunds,
          BackendErrorKind::BalanceLimitExceeded, BackendErrorKind::InternalError})
        if (name == BackendErrorKindName(k)) return k;
    return BackendErrorKind::InternalError;
}

}  // namespace standins::CurrencyRules
