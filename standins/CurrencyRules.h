#pragma once
// The rules of the backend's virtual currencies, apart from where balances
// are kept, so every backend that stores them (the local stand-in's file, a
// server's database) decides a change the same way:
//   - a balance stays between 0 and the largest 32-bit value;
//   - a change is applied at most once per request id and account; a
//     repeated id answers with the first result, marked Replayed;
//   - an id reused for another currency or amount is refused.
// A store calls Check before it reads anything, then, inside one write
// transaction: looks the id up (Replay when found), else Apply to the current
// balance and keeps the outcome with the id when ToRemember says so.
#include "platform/GameBackend.h"

#include <cstdint>
#include <optional>
#include <string>

namespace standins {

// A request's answer: the value, or why it was refused.
template <class T>
struct BackendOutcome {
    std::optional<T> value;
    BackendError error;
    bool Ok() const { return value.has_value(); }
};

namespace CurrencyRules {

// The first outcome of a request id, as a store keeps it.
struct FirstResult {
    std::string currencyCode;
    int64_t requestedChange = 0;  // the signed amount the request asked for
    bool ok = false;
    int balanceAfter = 0;                                      // when ok
    int change = 0;                                            // when ok: the change applied
    BackendErrorKind error = BackendErrorKind::InternalError;  // when refused
    std::string message;                                       // when refused
};

BackendError Refusal(BackendErrorKind kind, const char* api, std::string message);

// The refusal of a malformed request (bad id, negative amount), or nothing.
std::optional<BackendError> Check(const char* api, int amount, const std::string& requestId);

// The outcome of changing balance by delta.
BackendOutcome<ModifyUserVirtualCurrencyResult> Apply(const char* api, const std::string& code, int64_t balance,
                                                      int64_t delta);

// Whether an outcome is the backend's final word on its id and so is kept:
// every change, and the refusals that come from the balance. A failure of
// the store itself is not kept, so a retry can still succeed.
bool ToRemember(const BackendOutcome<ModifyUserVirtualCurrencyResult>& outcome);

// The record a store keeps for an outcome that ToRemember accepts.
FirstResult Remember(const std::string& code, int64_t delta,
                     const BackendOutcome<ModifyUserVirtualCurrencyResult>& outcome);

// The answer to a repeated id whose first result is first.
BackendOutcome<ModifyUserVirtualCurrencyResult> Replay(const char* api, const FirstResult& first,
                                                       const std::string& code, int64_t delta);

// The stable name of an error kind back to the kind (InternalError when unknown).
BackendErrorKind ErrorKindNamed(const std::string& name);

}  // namespace CurrencyRules
}  // namespace standins
