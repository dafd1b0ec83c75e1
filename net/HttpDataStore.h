#pragma once
// The data store on tavlo-server, over HTTP: the same requests and answers as
// the in-process stand-in. The player's own requests (its backup, push) carry
// the game backend's session (sessionToken): made before the backend login
// on the same server succeeded, they wait for it (registrationWaitSeconds),
// then fail with NotLoggedIn; the update record needs no session. A
// server that does not answer in time answers ServiceUnavailable. Push: the
// device registers once a session exists (or hears an error when none comes
// within a while), then takes its notifications every pollSeconds.
// Answers arrive through the main-thread queue. Main thread only; the app
// calls Pump() once a frame.
#include "net/HttpClient.h"
#include "platform/DataStore.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net {

class HttpDataStore final : public IDataStore {
public:
    struct Options {
        HttpClient::Options http;
        double registrationWaitSeconds = 15;  // how long push registration waits for a session
        double pollSeconds = 30;              // how often delivered notifications are taken
    };
    // now: real seconds since start-up (the game clock's).
    HttpDataStore(std::string baseUrl, IMainThreadQueue& mainThread, std::function<std::string()> sessionToken,
                  std::function<double()> now, Options options);
    ~HttpDataStore() override;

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
    std::string CurrentUserName() const override { return user_->name; }

    int AddRegistrationListener(RegistrationListener listener) override;
    int AddNotificationListener(NotificationListener listener) override;
    void RemoveListener(int id) override;

    void Pump();
    // Requests sent or held for a session whose answers have not arrived.
    int InFlight() const { return client_.InFlight() + static_cast<int>(held_.size()); }

    static DataStoreError ErrorOf(const HttpAnswer& answer);

private:
    void Find(std::string body, bool needsSession, Success<Objects> onSuccess, Failure onError);
    // Sends now when a session exists (or none is needed); else holds the
    // request until one does, failing it with NotLoggedIn after the wait.
    void WithSession(bool needsSession, std::function<void(const std::string& token)> send,
                     std::function<void(const DataStoreError&)> fail);
    struct Held {
        double since;
        std::function<void(const std::string& token)> send;
        std::function<void(const DataStoreError&)> fail;
    };
    std::vector<Held> held_;
    void Announce(const std::string& errorMessage);

    HttpClient client_;
    IMainThreadQueue& mainThread_;
    std::function<std::string()> sessionToken_;
    std::function<double()> now_;
    Options options_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The current user and its session (memory only), shared with answers on their way.
    struct User {
        std::string name, token;
    };
    std::shared_ptr<User> user_ = std::make_shared<User>();
    void UserSession(const char* path, std::string body, Success<std::string> onSuccess, Failure onError);
    std::map<int, RegistrationListener> registrationListeners_;
    std::map<int, NotificationListener> notificationListeners_;
    int nextListener_ = 0;
    enum class Push { Idle, Waiting, Sent, Registered, Failed } push_ = Push::Idle;
    double waitingSince_ = 0;
    double nextPoll_ = 0;
    bool polling_ = false;
    std::string registrationError_;
};

}  // namespace net
