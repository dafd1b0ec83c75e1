#pragma once
// The data-store stand-in: behaves as the remote service would, with its
// objects in a database file of its own (DataStoreDatabase), and a push
// service that registers this device and delivers the notifications an
// operator (or a script's `push`) sends.
//
// A request is held until its latency has passed on the game clock's real
// time (so headless runs are deterministic); then Pump() handles it against
// the database and posts its answer to the main-thread queue. Requests are
// handled in the order they were made. The app pumps once a frame; tests call
// Pump() and drain the queue themselves.
//
// Faults on request: fail every request (settings "dataStore.fail", script
// `backend fail`, which takes the game backend down too). A failed request
// answers ServiceUnavailable and changes nothing; a push registration made
// while failing answers its error message. User accounts live in
// "accounts.db" beside the store's file, with the server's rules
// (UserAccountDatabase); their password hashing runs when the request is
// handled. Main thread only.
#include "platform/DataStore.h"
#include "standins/DataStoreDatabase.h"
#include "standins/OpeningDatabase.h"
#include "standins/UserAccountDatabase.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class Settings;

namespace standins {

class LocalDataStore final : public IDataStore {
public:
    struct Options {
        int latencyMs = 100;  // time between a request and its answer
        bool fail = false;    // every request fails
    };
    // "dataStore.latencyMs", "dataStore.fail".
    static Options OptionsFrom(const Settings& settings);

    // Opens the database at dbPath. When it cannot be used, the error is
    // logged and every request answers ServiceUnavailable.
    LocalDataStore(const std::string& dbPath, Options options);
    ~LocalDataStore() override;
    LocalDataStore(const LocalDataStore&) = delete;
    LocalDataStore& operator=(const LocalDataStore&) = delete;

    void FindWhereEqual(const std::string& className, const std::string& field, const DataStoreValue& value,
                        Success<Objects> onSuccess, Failure onError) override;
    void FindAll(const std::string& className, Success<Objects> onSuccess, Failure onError) override;
    void Save(const DataStoreObject& object, Success<DataStoreObject> onSuccess = nullptr,
              Failure onError = nullptr) override;

    void SignUpUser(const std::string& userName, const std::string& email, const std::string& password,
                    Success<std::string> onSuccess, Failure onError) override;
    void LogInUser(const std::string& userName, const std::string& password, Success<std::string> onSuccess,
                   Failure onError) override;
    void LogOutUser(Success<std::string> onSuccess, Failure onError) override;
    std::string CurrentUserName() const override { return currentUser_; }

    int AddRegistrationListener(RegistrationListener listener) override;
    int AddNotificationListener(NotificationListener listener) override;
    void RemoveListener(int id) override;

    // Operator: sends a notification to this device (delivered after the latency).
    void SendPush(PushPayload payload);

    // Handles the requests whose latency has passed and posts their answers.
    void Pump();
    size_t Pending() const { return queue_.size(); }

    void SetFailing(bool fail) { options_.fail = fail; }
    void SetLatencyMs(int ms) { options_.latencyMs = ms > 0 ? ms : 0; }
    const Options& CurrentOptions() const { return options_; }

    // The database (null when it could not be opened).
    DataStoreDatabase* Database() { return db_.Get(); }
    bool PushRegistered() const { return registered_; }

private:
    struct Request {
        double due = 0;  // real seconds since start-up
        // Handles the request when the service is up; returns the action that delivers the answer.
        std::function<std::function<void()>()> handle;
        // The answer when the service is down.
        std::function<std::function<void()>(const DataStoreError&)> refuse;
    };
    void Enqueue(std::function<std::function<void()>()> handle,
                 std::function<std::function<void()>(const DataStoreError&)> refuse);
    void Find(const std::string& className, std::optional<std::pair<std::string, DataStoreValue>> where,
              Success<Objects> onSuccess, Failure onError);
    void RequestRegistration();
    // Posts the registration outcome to every registration listener (those still there then).
    void AnnounceRegistration(const std::string& errorMessage);
    double Now() const;

    // The user accounts' file ("accounts.db" beside the data store's), opened on first use.
    UserAccountDatabase* Accounts(DataStoreError* error);

    OpeningDatabase<DataStoreDatabase> db_;
    std::string accountsPath_;
    std::unique_ptr<UserAccountDatabase> accounts_;
    std::string currentUser_;
    Options options_;
    std::deque<Request> queue_;
    std::map<int, RegistrationListener> registrationListeners_;
    std::map<int, NotificationListener> notificationListeners_;
    int nextListener_ = 0;
    bool registrationRequested_ = false;
    bool registrationAnswered_ = false;
    bool registered_ = false;
    std::string registrationError_;
};

}  // namespace standins
