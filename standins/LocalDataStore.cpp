/*
 * Answers data-store, account and push requests through one delayed queue. A public call packs its
 * work and its refusal into two closures, and Enqueue stamps them with a due time. Pump runs one
 * of the two once that time has come and posts the closure it returns to the main thread, where
 * the caller's callback runs. The logged-in name changes in that posted step too, together with
 * the callback. Many closures hold `this`, so the store has to outlive whatever is still posted.
 */
#include "standins/LocalDataStore.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace standins {

namespace {
DataStoreError Unavailable(std::string message) { return DataStoreError{"ServiceUnavailable", std::move(message)}; }
}  // namespace

LocalDataStore::Options LocalDataStore::OptionsFrom(const Settings& settings) {
    Options o;
    // A negative setting is raised to 0, so -50 means no delay.
    o.latencyMs = std::max(0, settings.Int("dataStore.latencyMs", o.latencyMs));
    o.fail = settings.Bool("dataStore.fail", o.fail);
    return o;
}

LocalDataStore::LocalDataStore(const std::string& dbPath, Options options)
    : db_([dbPath] {
          // The path is captured by value, so the opener does not depend on the caller's string.
          // The error is only logged here; Pump turns the missing database into refusals.
          auto opened = DataStoreDatabase::Open(dbPath);
          if (!opened.db) Log::Error("data store: " + opened.error + "; every data-store request will fail");
          return opened;
      }),
      accountsPath_((std::filesystem::path(dbPath).parent_path() / "accounts.db").string()),
      options_(options) {
    // Repeats the clamp for callers that fill in Options themselves and do not go through
    // OptionsFrom.
    SetLatencyMs(options.latencyMs);
}

LocalDataStore::~LocalDataStore() = default;

double LocalDataStore::Now() const {
    const IClock* clock = Platform::Services().clock;
    // Without a clock the time stands at 0, so a request with any latency stays queued, while one
    // with none is handled at the next Pump.
    return clock ? clock->RealtimeSinceStartup() : 0;
}

void LocalDataStore::Enqueue(std::function<std::function<void()>()> handle,
                             std::function<std::function<void()>(const DataStoreError&)> refuse) {
    Request r;
    // The latency is fixed when the request is made: 100 ms adds 0.1 seconds. A later SetLatencyMs
    // leaves queued requests as they are.
    r.due = Now() + options_.latencyMs / 1000.0;
    r.handle = std::move(handle);
    r.refuse = std::move(refuse);
    queue_.push_back(std::move(r));
}

void LocalDataStore::Pump() {
    const double now = Now();
    // Only the front is looked at, which keeps the order even when the latency was lowered in
    // between: a request due at 10.1 behind one due at 10.5 waits until 10.5. The small tolerance
    // absorbs floating-point rounding in the due time.
    while (!queue_.empty() && queue_.front().due <= now + 1e-9) {
        // Taken off the queue before it runs, so a handler may enqueue further requests without
        // disturbing this one.
        Request r = std::move(queue_.front());
        queue_.pop_front();
        std::function<void()> answer;
        // Failure is decided now and not when the request was made, so switching it on also fails
        // requests already waiting.
        if (options_.fail)
            answer = r.refuse(Unavailable("the data store did not answer"));
        else if (!db_.Get())
            answer = r.refuse(Unavailable("the data-store database cannot be used"));
        else
            answer = r.handle();
        // An empty answer means there is nothing left to deliver, as with registration, which
        // posts its own messages.
        if (answer) Platform::MainThread().Post(std::move(answer));
    }
}

// Turns a database outcome into the closure that delivers it. The value or error is copied in,
// because the outcome is gone by the time the closure runs. Callbacks may be null, as Save's
// defaults are.
template <class T>
static std::function<void()> Answer(const DataStoreOutcome<T>& outcome, const IDataStore::Success<T>& onSuccess,
                                    const IDataStore::Failure& onError) {
    if (outcome.Ok())
        return [onSuccess, value = *outcome.value] {
            if (onSuccess) onSuccess(value);
        };
    return [onError, error = outcome.error] {
        if (onError) onError(error);
    };
}

// Works in two steps: Pump's call supplies the error, and the closure that comes back hands it to
// the caller later on the main thread.
static std::function<std::function<void()>(const DataStoreError&)> Refuser(IDataStore::Failure onError) {
    return [onError](const DataStoreError& e) -> std::function<void()> {
        return [onError, e] {
            if (onError) onError(e);
        };
    };
}

void LocalDataStore::Find(const std::string& className, std::optional<std::pair<std::string, DataStoreValue>> where,
                          Success<Objects> onSuccess, Failure onError) {
    Enqueue(
        [this, className, where, onSuccess, onError] {
            // Two null pointers ask for all objects of the class. Otherwise the pointers lead into
            // the captured pair, which lives as long as this handler.
            auto outcome =
                where ? db_->Find(className, &where->first, &where->second) : db_->Find(className, nullptr, nullptr);
            return Answer(outcome, onSuccess, onError);
        },
        Refuser(onError));
}

void LocalDataStore::FindWhereEqual(const std::string& className, const std::string& field, const DataStoreValue& value,
                                    Success<Objects> onSuccess, Failure onError) {
    Find(className, std::make_pair(field, value), std::move(onSuccess), std::move(onError));
}

void LocalDataStore::FindAll(const std::string& className, Success<Objects> onSuccess, Failure onError) {
    Find(className, std::nullopt, std::move(onSuccess), std::move(onError));
}

void LocalDataStore::Save(const DataStoreObject& object, Success<DataStoreObject> onSuccess, Failure onError) {
    // The object is captured by value, so what gets saved is its state at the time of the call,
    // whatever the caller changes during the latency.
    Enqueue([this, object, onSuccess, onError] { return Answer(db_->Save(object), onSuccess, onError); },
            Refuser(onError));
}

// Returns the accounts database, opening it on first use. On failure it fills `error` and returns
// null without remembering the failure, so the next account request tries to open the file again.
UserAccountDatabase* LocalDataStore::Accounts(DataStoreError* error) {
    if (!accounts_) {
        auto opened = UserAccountDatabase::Open(accountsPath_);
        if (!opened.db) {
            Log::Error("data store: " + opened.error);
            *error = Unavailable("the accounts database cannot be used");
            return nullptr;
        }
        accounts_ = std::move(opened.db);
    }
    return accounts_.get();
}

namespace {
// The remote service's own clock, in Unix seconds (it slows repeated failures).
int64_t ServiceSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void LocalDataStore::SignUpUser(const std::string& userName, const std::string& email, const std::string& password,
                                Success<std::string> onSuccess, Failure onError) {
    Enqueue(
        [this, userName, email, password, onSuccess, onError]() -> std::function<void()> {
            // The error has two sources: Accounts fills it when the file cannot be opened,
            // otherwise it is copied from the outcome. The empty outcome used without a database
            // has to count as not Ok, since the success path reads its value.
            DataStoreError e;
            UserAccountDatabase* accounts = Accounts(&e);
            auto outcome = accounts ? accounts->SignUp(userName, email, password) : AccountOutcome<std::string>{};
            if (accounts && !outcome.Ok()) e = DataStoreError{outcome.error.Code, outcome.error.Message};
            if (!outcome.Ok())
                return [onError, e] {
                    if (onError) onError(e);
                };
            return [this, name = *outcome.value, onSuccess] {
                // Signing up also logs the user in. The name is set just before the callback, so
                // CurrentUserName already agrees with it there.
                currentUser_ = name;
                if (onSuccess) onSuccess(name);
            };
        },
        Refuser(onError));
}

void LocalDataStore::LogInUser(const std::string& userName, const std::string& password, Success<std::string> onSuccess,
                               Failure onError) {
    Enqueue(
        [this, userName, password, onSuccess, onError]() -> std::function<void()> {
            DataStoreError e;
            UserAccountDatabase* accounts = Accounts(&e);
            auto outcome =
                accounts ? accounts->LogIn(userName, password, ServiceSeconds()) : AccountOutcome<std::string>{};
            if (accounts && !outcome.Ok()) e = DataStoreError{outcome.error.Code, outcome.error.Message};
            if (!outcome.Ok())
                return [onError, e] {
                    if (onError) onError(e);
                };
            // As with signing up, the name changes on delivery; a failed login leaves the current
            // user as it was.
            return [this, name = *outcome.value, onSuccess] {
                currentUser_ = name;
                if (onSuccess) onSuccess(name);
            };
        },
        Refuser(onError));
}

void LocalDataStore::LogOutUser(Success<std::string> onSuccess, Failure onError) {
    Enqueue(
        [this, onSuccess, onError]() -> std::function<void()> {
            if (currentUser_.empty())
                return [onError] {
                    if (onError) onError(DataStoreError{"NotLoggedIn", "nobody is logged in"});
                };
            return [this, onSuccess] {
                // Copied before clearing, because the callback is given the name of the user who
                // has just been logged out.
                const std::string name = currentUser_;
                currentUser_.clear();
                if (onSuccess) onSuccess(name);
            };
        },
        Refuser(onError));
}

int LocalDataStore::AddRegistrationListener(RegistrationListener listener) {
    // Both kinds of listener draw from one counter, starting at 1, so an id belongs to a single
    // map and RemoveListener can erase it from both without harm.
    const int id = ++nextListener_;
    registrationListeners_[id] = std::move(listener);
    if (registrationAnswered_) {
        // Registered earlier in this launch: the newcomer hears how it went.
        Platform::MainThread().Post([this, id, message = registrationError_] {
            auto it = registrationListeners_.find(id);
            if (it != registrationListeners_.end() && it->second) it->second(message);
        });
    } else {
        // Only the first listener starts a request. One that joins while the answer is pending
        // needs nothing more, since the announcement goes through the map as it is then.
        RequestRegistration();
    }
    return id;
}

int LocalDataStore::AddNotificationListener(NotificationListener listener) {
    const int id = ++nextListener_;
    notificationListeners_[id] = std::move(listener);
    return id;
}

void LocalDataStore::RemoveListener(int id) {
    registrationListeners_.erase(id);
    notificationListeners_.erase(id);
}

void LocalDataStore::RequestRegistration() {
    if (registrationRequested_) return;
    // Stays set even when the attempt fails, so there is one attempt per store; later listeners
    // are told its stored result.
    registrationRequested_ = true;
    Enqueue(
        [this]() -> std::function<void()> {
            registered_ = true;
            AnnounceRegistration("");
            return nullptr;
        },
        [this](const DataStoreError& e) -> std::function<void()> {
            AnnounceRegistration("the push service could not be reached (" + e.Report() + ")");
            return nullptr;
        });
}

void LocalDataStore::AnnounceRegistration(const std::string& errorMessage) {
    registrationAnswered_ = true;
    // Kept for listeners that join later. An empty message stands for success.
    registrationError_ = errorMessage;
    for (const auto& [id, listener] : registrationListeners_) {
        // Only the id is captured, and the listener is looked up again on delivery, so one removed
        // in the meantime is not called.
        Platform::MainThread().Post([this, id = id, errorMessage] {
            auto it = registrationListeners_.find(id);
            if (it != registrationListeners_.end() && it->second) it->second(errorMessage);
        });
    }
}

void LocalDataStore::SendPush(PushPayload payload) {
    Enqueue(
        [this, payload]() -> std::function<void()> {
            // Checked when the push is handled, not when it is sent. A push sent right after the
            // first registration listener was added still arrives, because the registration is
            // ahead of it in the queue.
            if (!registered_) {
                Log::Warning("data store: a push notification was dropped: this device is not registered for push");
                return nullptr;
            }
            return [this, payload] {
                // Copied first: a listener may remove itself or others.
                auto listeners = notificationListeners_;
                // Looking the id up in the live map skips a listener that an earlier one has just
                // removed; one added during the loop first hears the next push.
                for (const auto& [id, listener] : listeners)
                    if (notificationListeners_.count(id) && listener) listener(payload);
            };
        },
        [](const DataStoreError&) -> std::function<void()> {
            // The sender passes no failure callback, so the log is the only trace of a lost push.
            Log::Warning("data store: a push notification was lost: the push service is down");
            return nullptr;
        });
}

}  // namespace standins
