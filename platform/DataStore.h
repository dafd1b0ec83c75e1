#pragma once
// The mobile-backend data store: objects of named classes ("PLAYERDATA",
// "UPDATEINFO") with named fields, found by one field's value or all at once,
// and the push service's registration and delivery events.
//
// Every request answers exactly once, through one of its two callbacks, and
// always through Platform::MainThread() in a later frame: never inside the
// call that made the request, never on another thread. A refused request
// changes nothing in the store. Listeners of push events are called on the
// main thread too, in a later frame than the event that caused them.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One field value: a text or a whole number.
using DataStoreValue = std::variant<std::string, int64_t>;

// One object of a class. An object that was never saved has no ObjectId;
// saving it creates it in the store, saving one with an ObjectId updates it.
class DataStoreObject {
public:
    DataStoreObject() = default;
    explicit DataStoreObject(std::string className) : className_(std::move(className)) {}

    const std::string& ClassName() const { return className_; }
    const std::string& ObjectId() const { return objectId_; }
    // Set by the store when it answers with this object.
    void SetObjectId(std::string id) { objectId_ = std::move(id); }

    void Set(const std::string& field, std::string value) { fields_[field] = std::move(value); }
    void Set(const std::string& field, const char* value) { fields_[field] = std::string(value); }
    void Set(const std::string& field, int64_t value) { fields_[field] = value; }
    void Set(const std::string& field, int value) { fields_[field] = static_cast<int64_t>(value); }

    bool Has(const std::string& field) const { return fields_.count(field) != 0; }
    // The field as text: a number in plain decimal; "" when the field is missing.
    std::string GetString(const std::string& field) const {
        auto it = fields_.find(field);
        if (it == fields_.end()) return "";
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
        return std::to_string(std::get<int64_t>(it->second));
    }
    // The field as a number; a text that is a whole decimal number reads as
    // that number; 0 when the field is missing or not a number.
    int64_t GetInt(const std::string& field) const {
        auto it = fields_.find(field);
        if (it == fields_.end()) return 0;
        if (const auto* n = std::get_if<int64_t>(&it->second)) return *n;
        const std::string& s = std::get<std::string>(it->second);
        if (s.empty() || s.size() > 18) return 0;  // never past the largest number
        int64_t v = 0;
        size_t i = s[0] == '-' ? 1 : 0;
        if (i == s.size()) return 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return 0;
            v = v * 10 + (s[i] - '0');
        }
        return s[0] == '-' ? -v : v;
    }
    const std::map<std::string, DataStoreValue>& Fields() const { return fields_; }

private:
    std::string className_;
    std::string objectId_;
    std::map<std::string, DataStoreValue> fields_;
};

// A refused or failed request; the message is for the debug log and names no credential.
struct DataStoreError {
    std::string Code;     // e.g. "ServiceUnavailable", "InvalidArgument", "InternalError"
    std::string Message;  // what went wrong, in words
    std::string Report() const { return Message.empty() ? Code : Code + ": " + Message; }
};

// A delivered push notification.
struct PushPayload {
    std::string Title;
    std::string Message;
};

class IDataStore {
public:
    template <class T>
    using Success = std::function<void(const T&)>;
    using Failure = std::function<void(const DataStoreError&)>;
    using Objects = std::vector<DataStoreObject>;

    virtual ~IDataStore() = default;

    // The objects of className whose field equals value (same value and
    // kind: the text "5" is not the number 5), oldest first.
    virtual void FindWhereEqual(const std::string& className, const std::string& field, const DataStoreValue& value,
                                Success<Objects> onSuccess, Failure onError) = 0;
    // Every object of className, oldest first.
    virtual void FindAll(const std::string& className, Success<Objects> onSuccess, Failure onError) = 0;
    // Creates the object (no ObjectId) or replaces the fields it sets on the
    // stored one (with ObjectId). The answer is the object as stored.
    virtual void Save(const DataStoreObject& object, Success<DataStoreObject> onSuccess = nullptr,
                      Failure onError = nullptr) = 0;

    // User accounts of the sample sign-up and log-in screens. A success
    // answers the user name and makes it the current user; a failure's Code
    // is "InvalidName", "NameTaken", "InvalidEmail", "PasswordTooShort",
    // "InvalidPassword", "WrongNameOrPassword" (a wrong password and an
    // unknown name alike), "TooManyAttempts", "NotLoggedIn" or
    // "ServiceUnavailable". A password is never logged and never kept.
    virtual void SignUpUser(const std::string& userName, const std::string& email, const std::string& password,
                            Success<std::string> onSuccess, Failure onError) = 0;
    virtual void LogInUser(const std::string& userName, const std::string& password, Success<std::string> onSuccess,
                           Failure onError) = 0;
    // Ends the current user's session; answers the name that was logged out.
    virtual void LogOutUser(Success<std::string> onSuccess, Failure onError) = 0;
    // The current user's name; "" when nobody is logged in.
    virtual std::string CurrentUserName() const = 0;

    // Push events. A registration listener hears once, after the device
    // registered: with "" on success, else with the error message. A
    // notification listener hears every delivered notification. Listeners
    // are removed by the id their Add returned.
    using RegistrationListener = std::function<void(const std::string& errorMessage)>;
    using NotificationListener = std::function<void(const PushPayload& payload)>;
    virtual int AddRegistrationListener(RegistrationListener listener) = 0;
    virtual int AddNotificationListener(NotificationListener listener) = 0;
    virtual void RemoveListener(int id) = 0;
};
