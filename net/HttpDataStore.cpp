/*
 * Turns data-store calls into JSON posts and the answers back into objects, user sessions or
 * errors. Calls that need a session go through WithSession, which sends them or holds them until
 * Pump finds a token or the wait runs out. Pump must therefore be called regularly; it also drives
 * the push registration and then polls for notifications. Callers' callbacks run from the
 * main-thread queue, not inside the call that was made. The held requests, push state and listener
 * maps have no lock, so calls belong on the thread that runs that queue.
 */
#include "net/HttpDataStore.h"

#include <nlohmann/json.hpp>

namespace net {

namespace {
using nlohmann::json;

// Text stays text and anything else must be a 64-bit integer, since std::get throws on another
// type.
json ValueJson(const DataStoreValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return std::get<int64_t>(v);
}

// An object from the server's answer; false when it cannot be read.
bool ReadObject(const json& j, DataStoreObject* out) {
    // The empty default makes a missing key fail the same type test as a key of the wrong type,
    // without an exception.
    if (!j.is_object() || !j.value("class", json()).is_string() || !j.value("fields", json()).is_object()) return false;
    DataStoreObject o(j["class"].get<std::string>());
    if (j.contains("objectId") && j["objectId"].is_string()) o.SetObjectId(j["objectId"].get<std::string>());
    for (const auto& [name, v] : j["fields"].items()) {
        if (v.is_string())
            o.Set(name, v.get<std::string>());
        else if (v.is_number_integer())
            o.Set(name, v.get<int64_t>());
        else
            return false;
    }
    *out = std::move(o);
    // *out is assigned just before this, so a false return leaves the caller's object as it was.
    // One field of another type, such as 1.5, true or null, rejects the whole object.
    return true;
}

// Returns either a JSON object or a discarded value, so callers need a single test. Parsing runs
// with exceptions off, and a body whose status is not 200 is not parsed here at all.
json Parse(const HttpAnswer& a) {
    json j = a.status == 200 ? json::parse(a.body, nullptr, false) : json(json::value_t::discarded);
    return j.is_object() ? j : json(json::value_t::discarded);
}

const DataStoreError kUnreadable{"InternalError", "the server's answer cannot be read"};
}  // namespace

HttpDataStore::HttpDataStore(std::string baseUrl, IMainThreadQueue& mainThread,
                             std::function<std::string()> sessionToken, std::function<double()> now, Options options)
    : client_(std::move(baseUrl), mainThread, options.http),
      mainThread_(mainThread),
      sessionToken_(std::move(sessionToken)),
      now_(std::move(now)),
      options_(options) {}

// Queued callbacks that use this hold a copy of the shared flag and return when it is false. The
// others capture only what they need and can still report after the store is gone.
HttpDataStore::~HttpDataStore() { *alive_ = false; }

// Goes from no answer, to the server's own error code, to a bare 5xx status, to unreadable. A 502
// with an HTML page, for example, has no error field and becomes ServiceUnavailable, while a 404
// with the same page becomes kUnreadable.
DataStoreError HttpDataStore::ErrorOf(const HttpAnswer& a) {
    if (a.status == 0) return DataStoreError{"ServiceUnavailable", "the server did not answer (" + a.error + ")"};
    const json j = json::parse(a.body, nullptr, false);
    if (j.is_object() && j.value("error", json()).is_string())
        return DataStoreError{j["error"].get<std::string>(), j.value("message", "")};
    if (a.status >= 500)
        return DataStoreError{"ServiceUnavailable", "the server failed (" + std::to_string(a.status) + ")"};
    return kUnreadable;
}

void HttpDataStore::WithSession(bool needsSession, std::function<void(const std::string& token)> send,
                                std::function<void(const DataStoreError&)> fail) {
    const std::string token = sessionToken_();
    // A call that needs no session may get an empty token here; the client then sends no
    // Authorization header.
    if (!needsSession || !token.empty())
        send(token);
    else
        held_.push_back(Held{now_(), std::move(send), std::move(fail)});
}

// Shared by both queries. The two callbacks are copied into the send and the fail lambda, and only
// one of these is used for a request.
void HttpDataStore::Find(std::string body, bool needsSession, Success<Objects> onSuccess, Failure onError) {
    WithSession(
        needsSession,
        [this, body = std::move(body), onSuccess, onError](const std::string& token) {
            client_.Post("/datastore/find", body, token, [onSuccess, onError](const HttpAnswer& a) {
                const json j = Parse(a);
                Objects objects;
                bool ok = !j.is_discarded() && j.value("objects", json()).is_array();
                if (ok) {
                    for (const auto& o : j["objects"]) {
                        DataStoreObject object;
                        // One unreadable object ends the loop and fails the query, so the caller
                        // does not get a partial list.
                        if (!(ok = ReadObject(o, &object))) break;
                        objects.push_back(std::move(object));
                    }
                }
                if (!ok) {
                    // A 200 answer that could not be read carries no server error, so it is
                    // reported directly; for other statuses ErrorOf looks for the cause.
                    if (onError) onError(a.status == 200 ? kUnreadable : ErrorOf(a));
                    return;
                }
                if (onSuccess) onSuccess(objects);
            });
        },
        [onError](const DataStoreError& e) {
            if (onError) onError(e);
        });
}

void HttpDataStore::FindWhereEqual(const std::string& className, const std::string& field, const DataStoreValue& value,
                                   Success<Objects> onSuccess, Failure onError) {
    const json body = {{"class", className}, {"field", field}, {"value", ValueJson(value)}};
    // UPDATEINFO is the one class read without waiting for a login.
    Find(body.dump(), className != "UPDATEINFO", std::move(onSuccess), std::move(onError));
}

void HttpDataStore::FindAll(const std::string& className, Success<Objects> onSuccess, Failure onError) {
    const json body = {{"class", className}};
    Find(body.dump(), className != "UPDATEINFO", std::move(onSuccess), std::move(onError));
}

void HttpDataStore::Save(const DataStoreObject& object, Success<DataStoreObject> onSuccess, Failure onError) {
    json fields = json::object();
    for (const auto& [name, v] : object.Fields()) fields[name] = ValueJson(v);
    json o = {{"class", object.ClassName()}, {"fields", fields}};
    // The key is left out for an object without an id, instead of sending an empty one.
    if (!object.ObjectId().empty()) o["objectId"] = object.ObjectId();
    json body = {{"object", o}};
    std::string text;
    // dump throws on text that is not valid UTF-8. The error is posted and not called here, so the
    // callback does not run before Save has returned.
    try {
        text = body.dump();
    } catch (const std::exception&) {
        mainThread_.Post([onError] {
            if (onError) onError(DataStoreError{"InvalidArgument", "a field's text is not valid UTF-8"});
        });
        return;
    }
    WithSession(
        true,
        [this, text = std::move(text), onSuccess, onError](const std::string& token) {
            client_.Post("/datastore/save", text, token, [onSuccess, onError](const HttpAnswer& a) {
                const json j = Parse(a);
                DataStoreObject stored;
                if (j.is_discarded() || !ReadObject(j.value("object", json()), &stored)) {
                    if (onError) onError(a.status == 200 ? kUnreadable : ErrorOf(a));
                    return;
                }
                // The caller gets the object as the server returned it, which may differ from the
                // one passed in.
                if (onSuccess) onSuccess(stored);
            });
        },
        [onError](const DataStoreError& e) {
            if (onError) onError(e);
        });
}

// Shared by sign-up and log-in, which send no token. Name and token are replaced together, before
// onSuccess runs, and a failed answer leaves the earlier session in place. The callback holds
// user_ itself and not this, so it does not depend on the store still existing.
void HttpDataStore::UserSession(const char* path, std::string body, Success<std::string> onSuccess, Failure onError) {
    client_.Post(path, std::move(body), "", [user = user_, onSuccess, onError](const HttpAnswer& a) {
        const json j = Parse(a);
        if (j.is_discarded() || !j.value("userName", json()).is_string() ||
            !j.value("sessionToken", json()).is_string()) {
            if (onError) onError(a.status == 200 ? kUnreadable : ErrorOf(a));
            return;
        }
        user->name = j["userName"].get<std::string>();
        user->token = j["sessionToken"].get<std::string>();
        if (onSuccess) onSuccess(user->name);
    });
}

void HttpDataStore::SignUpUser(const std::string& userName, const std::string& email, const std::string& password,
                               Success<std::string> onSuccess, Failure onError) {
    const json body = {{"userName", userName}, {"email", email}, {"password", password}};
    std::string text;
    try {
        text = body.dump();
    } catch (const std::exception&) {
        mainThread_.Post([onError] {
            if (onError) onError(DataStoreError{"InvalidArgument", "a text is not valid UTF-8"});
        });
        return;
    }
    UserSession("/users/signup", std::move(text), std::move(onSuccess), std::move(onError));
}

void HttpDataStore::LogInUser(const std::string& userName, const std::string& password, Success<std::string> onSuccess,
                              Failure onError) {
    const json body = {{"userName", userName}, {"password", password}};
    std::string text;
    try {
        text = body.dump();
    } catch (const std::exception&) {
        // A name or password that cannot be encoded is reported like a wrong one, so the caller
        // has one case to handle.
        mainThread_.Post([onError] {
            if (onError) onError(DataStoreError{"WrongNameOrPassword", "the user name or the password is wrong"});
        });
        return;
    }
    UserSession("/users/login", std::move(text), std::move(onSuccess), std::move(onError));
}

void HttpDataStore::LogOutUser(Success<std::string> onSuccess, Failure onError) {
    if (user_->token.empty()) {
        mainThread_.Post([onError] {
            if (onError) onError(DataStoreError{"NotLoggedIn", "nobody is logged in"});
        });
        return;
    }
    client_.Post("/users/logout", "{}", user_->token, [user = user_, onSuccess, onError](const HttpAnswer& a) {
        // Both statuses end the local session, but only 200 is a success; 401 clears it and still
        // goes on to onError. After any other status, such as 0 or 500, name and token stay, so
        // the log-out can be tried again. The name is copied first because the reset erases it.
        if (a.status == 200 || a.status == 401) {
            // Also a session the server no longer knows is over.
            const std::string name = user->name;
            *user = User{};
            if (a.status == 200) {
                if (onSuccess) onSuccess(name);
                return;
            }
        }
        if (onError) onError(ErrorOf(a));
    });
}

// The first listener moves the state from Idle to Waiting, and Pump does the sending. A listener
// added after the outcome is known gets the stored message through the queue; one added while
// waiting or sent is reached by Announce.
int HttpDataStore::AddRegistrationListener(RegistrationListener listener) {
    const int id = ++nextListener_;
    registrationListeners_[id] = std::move(listener);
    if (push_ == Push::Registered || push_ == Push::Failed) {
        mainThread_.Post([this, alive = alive_, id, message = registrationError_] {
            if (!*alive) return;
            // Looked up again by id, because the listener may have been removed between the post
            // and this call.
            auto it = registrationListeners_.find(id);
            if (it != registrationListeners_.end() && it->second) it->second(message);
        });
    } else if (push_ == Push::Idle) {
        push_ = Push::Waiting;
        waitingSince_ = now_();
    }
    return id;
}

int HttpDataStore::AddNotificationListener(NotificationListener listener) {
    const int id = ++nextListener_;
    notificationListeners_[id] = std::move(listener);
    return id;
}

// Both maps take their ids from one counter, so an id is in at most one of them and the caller
// need not say which kind it was.
void HttpDataStore::RemoveListener(int id) {
    registrationListeners_.erase(id);
    notificationListeners_.erase(id);
}

// An empty message means success. The state changes at once, while the listeners hear of it later
// from the queue.
void HttpDataStore::Announce(const std::string& errorMessage) {
    push_ = errorMessage.empty() ? Push::Registered : Push::Failed;
    registrationError_ = errorMessage;
    mainThread_.Post([this, alive = alive_, errorMessage] {
        if (!*alive) return;
        // Loops over a copy, since a listener may add or remove listeners while it runs; the count
        // test skips those removed during the round.
        auto listeners = registrationListeners_;
        for (const auto& [id, listener] : listeners)
            if (registrationListeners_.count(id) && listener) listener(errorMessage);
    });
}

void HttpDataStore::Pump() {
    const double now = now_();
    if (!held_.empty()) {
        const std::string token = sessionToken_();
        std::vector<Held> held;
        // Emptied before the loop, so requests put back do not disturb it. They keep their
        // original time: with a limit of 10 seconds, one held since 5 fails at the first Pump at
        // 15 or later, if there is still no token.
        held.swap(held_);
        for (auto& h : held) {
            if (!token.empty())
                h.send(token);
            else if (now - h.since >= options_.registrationWaitSeconds)
                mainThread_.Post([fail = std::move(h.fail)] {
                    fail(DataStoreError{"NotLoggedIn", "no login to the game server has succeeded"});
                });
            else
                held_.push_back(std::move(h));
        }
    }
    if (push_ == Push::Waiting) {
        const std::string token = sessionToken_();
        if (!token.empty()) {
            // Set before the request goes out, so the next Pump does not register a second time.
            push_ = Push::Sent;
            client_.Post("/datastore/push/register", "{}", token, [this, alive = alive_](const HttpAnswer& a) {
                if (!*alive) return;
                Announce(a.status == 200 ? "" : "the push service refused the device (" + ErrorOf(a).Report() + ")");
                // Makes the first poll due at the next Pump, provided the registration succeeded.
                nextPoll_ = now_();
            });
        } else if (now - waitingSince_ >= options_.registrationWaitSeconds) {
            // This sets Failed, a state Pump leaves alone, so a later login does not start the
            // registration again.
            Announce("the push service needs a login to the game server, and none succeeded");
        }
    }
    // polling_ allows one take at a time, however often Pump runs.
    if (push_ == Push::Registered && !polling_ && now >= nextPoll_) {
        polling_ = true;
        client_.Post("/datastore/push/take", "{}", sessionToken_(), [this, alive = alive_](const HttpAnswer& a) {
            if (!*alive) return;
            polling_ = false;
            // Counted from the answer and not from the request: with a pause of 5 seconds, a poll
            // sent at 100 and answered at 103 is followed by one at 108. It is set before the
            // answer is read, so a failed poll is simply tried again after the same pause.
            nextPoll_ = now_() + options_.pollSeconds;
            const json j = Parse(a);
            if (j.is_discarded() || !j.value("notifications", json()).is_array()) return;
            for (const auto& n : j["notifications"]) {
                if (!n.is_object()) continue;
                // A missing key or a value that is not text gives an empty string, so the
                // notification is still delivered.
                auto text = [&n](const char* key) {
                    auto it = n.find(key);
                    return it != n.end() && it->is_string() ? it->get<std::string>() : std::string();
                };
                PushPayload payload{text("title"), text("message")};
                // Copied anew for each notification, so a listener added while one is delivered
                // already gets the next.
                auto listeners = notificationListeners_;
                for (const auto& [id, listener] : listeners)
                    if (notificationListeners_.count(id) && listener) listener(payload);
            }
        });
    }
}

}  // namespace net
