/*
 * Requests are queued with a due time and handled later, when Pump() finds them due. Each public
 * request wraps its work in a closure and passes it to Enqueue(); Pump() runs the closure against
 * the database, or skips it for an injected failure, and posts the resulting answer to the
 * main-thread queue. Callbacks therefore don't run inside the request call or inside Pump(). The
 * player id set by a login is read when a later request is handled, not when it is made, so a
 * request queued right behind a login already acts for that player.
 */
#include "standins/LocalGameBackend.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

#include <fmt/format.h>

#include <algorithm>

namespace standins {

namespace {
BackendError Unavailable(const char* api, std::string message) {
    BackendError e;
    e.Error = BackendErrorKind::ServiceUnavailable;
    e.ApiName = api;
    e.ErrorMessage = std::move(message);
    return e;
}
}  // namespace

LocalGameBackend::Options LocalGameBackend::OptionsFrom(const Settings& settings) {
    Options o;
    // Negative numbers become 0, so a latency of -50 means no delay and a negative N switches that
    // fault off.
    o.latencyMs = std::max(0, settings.Int("backend.latencyMs", o.latencyMs));
    o.fail = settings.Bool("backend.fail", o.fail);
    o.failEvery = std::max(0, settings.Int("backend.failEvery", o.failEvery));
    o.loseAnswers = settings.Bool("backend.loseAnswers", o.loseAnswers);
    o.loseAnswerEvery = std::max(0, settings.Int("backend.loseAnswerEvery", o.loseAnswerEvery));
    return o;
}

LocalGameBackend::LocalGameBackend(const std::string& dbPath, Options options)
    : db_([dbPath] {
          // This runs on the worker that OpeningDatabase starts, possibly after the constructor
          // has returned, so the path is captured by value and no member is touched.
          auto opened = BackendDatabase::Open(dbPath);
          if (!opened.db) Log::Error("game backend: " + opened.error + "; every backend request will fail");
          return opened;
      }),
      options_(options) {
    // The setters clamp again because options may be built by hand rather than by OptionsFrom().
    SetLatencyMs(options.latencyMs);
    SetFailEvery(options.failEvery);
    SetLoseAnswerEvery(options.loseAnswerEvery);
}

LocalGameBackend::~LocalGameBackend() = default;

double LocalGameBackend::Now() const {
    const IClock* clock = Platform::Services().clock;
    // Without a clock the time stands at 0: a request with no latency is handled by the next
    // Pump(), one with latency stays queued.
    return clock ? clock->RealtimeSinceStartup() : 0;
}

// The failure callback is stored beside the handler, which holds its own copy, so that Pump() can
// answer with an error without running the handler. The api pointer is kept, not its text, so it
// must outlive the request; the callers pass string literals.
void LocalGameBackend::Enqueue(const char* api, std::function<std::function<void()>()> handle, Failure onError) {
    Request r;
    r.due = Now() + options_.latencyMs / 1000.0;
    r.handle = std::move(handle);
    r.onError = std::move(onError);
    r.api = api;
    queue_.push_back(std::move(r));
}

// Counts the outcome at once, while the returned action runs later. That action owns copies of the
// callback and the value or error and does not capture this, so it stays valid after the request,
// and even the backend, is gone.
template <class T>
std::function<void()> LocalGameBackend::Deliver(const BackendOutcome<T>& outcome, const Success<T>& onSuccess,
                                                const Failure& onError) {
    if (outcome.Ok()) {
        ++accepted_;
        return [onSuccess, value = *outcome.value] {
            if (onSuccess) onSuccess(value);
        };
    }
    ++refused_;
    return [onError, error = outcome.error] {
        if (onError) onError(error);
    };
}

// Looks only at the front of the queue, so a request can wait past its own due time. If one is due
// at 0.5 and the latency is then lowered to 0, a second made at 0.1 still waits until 0.5. The
// first request to need the database blocks here until its opening has finished.
void LocalGameBackend::Pump() {
    const double now = Now();
    // In order: a later request never overtakes an earlier one.
    while (!queue_.empty() && queue_.front().due <= now + 1e-9) {
        Request r = std::move(queue_.front());
        queue_.pop_front();
        ++handled_;
        std::function<void()> answer;
        // handled_ includes the failed requests, so a failEvery of 3 fails requests 3, 6 and 9.
        const bool injected = options_.fail || (options_.failEvery > 0 && handled_ % options_.failEvery == 0);
        if (injected) {
            ++refused_;
            answer = [onError = r.onError, e = Unavailable(r.api, "the backend did not answer")] {
                if (onError) onError(e);
            };
        } else if (!db_.Get()) {
            ++refused_;
            answer = [onError = r.onError, e = Unavailable(r.api, "the account database cannot be used")] {
                if (onError) onError(e);
            };
        } else {
            // The handler counts its own outcome through Deliver(), so the counters are saved
            // first and put back if the answer is lost.
            const int acceptedBefore = accepted_, refusedBefore = refused_;
            answer = r.handle();
            ++reached_;
            // reached_ skips requests that failed before the database. With failEvery and
            // loseAnswerEvery both 2, request 2 fails, and request 3, the second to reach the
            // database, loses its answer.
            if (options_.loseAnswers || (options_.loseAnswerEvery > 0 && reached_ % options_.loseAnswerEvery == 0)) {
                // Handled and kept; only the answer goes missing.
                accepted_ = acceptedBefore;
                refused_ = refusedBefore;
                ++lost_;
                answer = [onError = r.onError, e = Unavailable(r.api, "the connection closed before the answer")] {
                    if (onError) onError(e);
                };
            }
        }
        Platform::MainThread().Post(std::move(answer));
    }
}

void LocalGameBackend::LoginWithCustomID(const std::string& customId, bool createAccount,
                                         Success<LoginResult> onSuccess, Failure onError) {
    Enqueue(
        "LoginWithCustomID",
        [this, customId, createAccount, onSuccess, onError] {
            // The flag is spent only by a login that would create an account; others leave it set.
            // The extra login registers the id first, so the real one below meets an existing
            // account.
            if (createAccount && takeNextNewId_ && !db_->FindPlayer(customId)) {
                // Another device got there first.
                takeNextNewId_ = false;
                db_->Login(customId, true);
            }
            auto outcome = db_->Login(customId, createAccount);
            // A refused login leaves the previous player logged in. The id is also kept when the
            // answer is then lost.
            if (outcome.Ok()) playerId_ = outcome.value->PlayerId;
            return Deliver(outcome, onSuccess, onError);
        },
        onError);
}

// The login check comes before the amount check, so a bad amount without a player reports
// NotLoggedIn.
BackendOutcome<ModifyUserVirtualCurrencyResult> LocalGameBackend::Modify(const char* api, const std::string& code,
                                                                         int amount, int sign,
                                                                         const std::string& requestId) {
    BackendOutcome<ModifyUserVirtualCurrencyResult> out;
    if (playerId_.empty()) {
        out.error = CurrencyRules::Refusal(BackendErrorKind::NotLoggedIn, api, "no player is logged in");
        return out;
    }
    if (auto refusal = CurrencyRules::Check(api, amount, requestId)) {
        out.error = *refusal;
        return out;
    }
    // sign is +1 or -1 and is widened first, so the product is computed in 64 bits.
    return db_->Modify(playerId_, code, static_cast<int64_t>(sign) * amount, api, requestId);
}

void LocalGameBackend::AddUserVirtualCurrency(const std::string& currencyCode, int amount, const std::string& requestId,
                                              Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) {
    Enqueue(
        "AddUserVirtualCurrency",
        [this, currencyCode, amount, requestId, onSuccess, onError] {
            return Deliver(Modify("AddUserVirtualCurrency", currencyCode, amount, +1, requestId), onSuccess, onError);
        },
        onError);
}

void LocalGameBackend::SubtractUserVirtualCurrency(const std::string& currencyCode, int amount,
                                                   const std::string& requestId,
                                                   Success<ModifyUserVirtualCurrencyResult> onSuccess,
                                                   Failure onError) {
    Enqueue(
        "SubtractUserVirtualCurrency",
        [this, currencyCode, amount, requestId, onSuccess, onError] {
            return Deliver(Modify("SubtractUserVirtualCurrency", currencyCode, amount, -1, requestId), onSuccess,
                           onError);
        },
        onError);
}

void LocalGameBackend::GetUserInventory(Success<GetUserInventoryResult> onSuccess, Failure onError) {
    Enqueue(
        "GetUserInventory",
        [this, onSuccess, onError] {
            BackendOutcome<GetUserInventoryResult> outcome;
            if (playerId_.empty()) {
                outcome.error.Error = BackendErrorKind::NotLoggedIn;
                outcome.error.ApiName = "GetUserInventory";
                outcome.error.ErrorMessage = "no player is logged in";
            } else {
                outcome = db_->Inventory(playerId_);
            }
            return Deliver(outcome, onSuccess, onError);
        },
        onError);
}

// Acts immediately, bypassing the queue, the latency, the injected faults and the counters, and
// does not change the logged-in player.
bool LocalGameBackend::MarkCustomIdTaken(const std::string& customId) {
    return db_.Get() && db_->Login(customId, true).Ok();
}

}  // namespace standins
