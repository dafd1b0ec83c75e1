/*
 * Turns the game's login, currency and inventory calls into JSON POST requests and their answers
 * into results or BackendError values. A successful login stores the session token that currency
 * and inventory requests send, so login has to succeed first; without a token those calls queue a
 * NotLoggedIn error and send nothing. An answer counts as a success only with status 200 and
 * fields of the expected types. Other statuses go through ErrorOf, which picks the error kind from
 * the status and body.
 */
#include "net/HttpGameBackend.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace net {

namespace {
using nlohmann::json;

// Matches the server's text against the names BackendErrorKindName gives. An unlisted name becomes
// InternalError, so a new kind has to be added to this list before it can be told apart.
BackendErrorKind KindNamed(const std::string& name) {
    for (auto kind :
         {BackendErrorKind::ServiceUnavailable, BackendErrorKind::AccountNotFound, BackendErrorKind::NotLoggedIn,
          BackendErrorKind::InvalidArgument, BackendErrorKind::UnknownCurrency, BackendErrorKind::InsufficientFunds,
          BackendErrorKind::BalanceLimitExceeded, BackendErrorKind::InternalError})
        if (name == BackendErrorKindName(kind)) return kind;
    return BackendErrorKind::InternalError;
}

BackendError Error(BackendErrorKind kind, const char* api, std::string message) {
    BackendError e;
    e.Error = kind;
    e.ApiName = api;
    e.ErrorMessage = std::move(message);
    return e;
}

// The answer's JSON object, or a discarded value.
json Parse(const HttpAnswer& answer) {
    // The false argument makes malformed text give a discarded value instead of an exception.
    // Valid JSON that is not an object, such as [1,2], is discarded too, so callers have one check
    // to make.
    json j = json::parse(answer.body, nullptr, false);
    return j.is_object() ? j : json(json::value_t::discarded);
}

// Leaves *out untouched when it returns false.
bool IntIn(const json& j, const char* key, int* out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Read as 64 bits first so the range can be checked before narrowing: 3000000000 is refused
    // rather than wrapped into a negative balance.
    const int64_t v = it->get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}
}  // namespace

HttpGameBackend::HttpGameBackend(std::string baseUrl, IMainThreadQueue& mainThread, HttpClient::Options options)
    : client_(std::move(baseUrl), mainThread, options), mainThread_(mainThread) {}

// The order of the checks decides the kind. A named error in the body wins over the status, so a
// 503 carrying "InsufficientFunds" gives InsufficientFunds, while a 503 with an HTML page gives
// ServiceUnavailable and a 404 with one gives InternalError.
BackendError HttpGameBackend::ErrorOf(const char* api, const HttpAnswer& answer) {
    if (answer.status == 0)
        return Error(BackendErrorKind::ServiceUnavailable, api, "the server did not answer (" + answer.error + ")");
    const json j = Parse(answer);
    if (!j.is_discarded() && j.contains("error") && j["error"].is_string()) {
        const std::string message = j.value("message", "");
        return Error(KindNamed(j["error"].get<std::string>()), api, message);
    }
    if (answer.status >= 500)
        return Error(BackendErrorKind::ServiceUnavailable, api,
                     "the server failed (" + std::to_string(answer.status) + ")");
    return Error(BackendErrorKind::InternalError, api, "the server's answer cannot be read");
}

void HttpGameBackend::LoginWithCustomID(const std::string& customId, bool createAccount, Success<LoginResult> onSuccess,
                                        Failure onError) {
    static const char* const kApi = "LoginWithCustomID";
    const json body = {{"customId", customId}, {"createAccount", createAccount}};
    // The lambda holds its own share of the token string, not this object, so writing the token
    // does not depend on the backend still existing.
    client_.Post("/backend/login", body.dump(), "", [token = token_, onSuccess, onError](const HttpAnswer& a) {
        const json j = a.status == 200 ? Parse(a) : json(json::value_t::discarded);
        // A missing key reads as null and fails the type test, just as a wrong type does. The
        // stored token is changed only after this check, so a failed login keeps the earlier
        // session.
        if (j.is_discarded() || !j.value("playerId", json()).is_string() ||
            !j.value("sessionToken", json()).is_string() || !j.value("newlyCreated", json()).is_boolean()) {
            if (onError)
                onError(a.status == 200
                            ? Error(BackendErrorKind::InternalError, kApi, "the server's answer cannot be read")
                            : ErrorOf(kApi, a));
            return;
        }
        *token = j["sessionToken"].get<std::string>();
        // The token is already stored here, so requests made inside onSuccess carry the new
        // session.
        if (onSuccess) onSuccess(LoginResult{j["playerId"].get<std::string>(), j["newlyCreated"].get<bool>()});
    });
}

// Shared by add and subtract. The amount is sent with its sign unchanged; the path alone tells the
// server the direction.
void HttpGameBackend::Modify(const char* api, const char* path, const std::string& code, int amount,
                             const std::string& requestId, Success<ModifyUserVirtualCurrencyResult> onSuccess,
                             Failure onError) {
    if (token_->empty()) {
        // Queued rather than called directly, so this error arrives by the same route as a
        // server's answer. The raw api pointer is captured, so callers must pass a string that
        // outlives the request, such as a literal.
        mainThread_.Post([api, onError] {
            if (onError) onError(Error(BackendErrorKind::NotLoggedIn, api, "no login has succeeded yet"));
        });
        return;
    }
    const json body = {{"currency", code}, {"amount", amount}, {"requestId", requestId}};
    client_.Post(path, body.dump(), *token_, [api, onSuccess, onError](const HttpAnswer& a) {
        const json j = a.status == 200 ? Parse(a) : json(json::value_t::discarded);
        ModifyUserVirtualCurrencyResult r;
        // IntIn may fill part of r before a later check fails; r is then dropped.
        if (j.is_discarded() || !j.value("currency", json()).is_string() || !IntIn(j, "balance", &r.Balance) ||
            !IntIn(j, "change", &r.BalanceChange)) {
            if (onError)
                onError(a.status == 200
                            ? Error(BackendErrorKind::InternalError, api, "the server's answer cannot be read")
                            : ErrorOf(api, a));
            return;
        }
        r.VirtualCurrency = j["currency"].get<std::string>();
        // Optional, unlike the fields above: an answer without it counts as not replayed.
        r.Replayed = j.value("replayed", false);
        if (onSuccess) onSuccess(r);
    });
}

void HttpGameBackend::AddUserVirtualCurrency(const std::string& code, int amount, const std::string& requestId,
                                             Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) {
    Modify("AddUserVirtualCurrency", "/backend/add", code, amount, requestId, std::move(onSuccess), std::move(onError));
}

void HttpGameBackend::SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string& requestId,
                                                  Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) {
    Modify("SubtractUserVirtualCurrency", "/backend/subtract", code, amount, requestId, std::move(onSuccess),
           std::move(onError));
}

void HttpGameBackend::GetUserInventory(Success<GetUserInventoryResult> onSuccess, Failure onError) {
    static const char* const kApi = "GetUserInventory";
    if (token_->empty()) {
        mainThread_.Post([onError] {
            if (onError) onError(Error(BackendErrorKind::NotLoggedIn, kApi, "no login has succeeded yet"));
        });
        return;
    }
    client_.Post("/backend/inventory", "{}", *token_, [onSuccess, onError](const HttpAnswer& a) {
        const json j = a.status == 200 ? Parse(a) : json(json::value_t::discarded);
        GetUserInventoryResult inv;
        // An empty currencies object is a valid answer and gives an empty inventory; a missing one
        // is an error.
        bool ok = !j.is_discarded() && j.contains("currencies") && j["currencies"].is_object();
        if (ok) {
            for (const auto& [code, v] : j["currencies"].items()) {
                int balance = 0;
                // One unreadable balance rejects the whole answer, so the caller doesn't take a
                // partial inventory for a complete one.
                if (!IntIn(j["currencies"], code.c_str(), &balance)) {
                    ok = false;
                    break;
                }
                inv.VirtualCurrency[code] = balance;
            }
        }
        if (!ok) {
            if (onError)
                onError(a.status == 200
                            ? Error(BackendErrorKind::InternalError, kApi, "the server's answer cannot be read")
                            : ErrorOf(kApi, a));
            return;
        }
        if (onSuccess) onSuccess(inv);
    });
}

}  // namespace net
