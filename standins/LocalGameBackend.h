#pragma once
// The game backend stand-in: behaves as the remote server would, with its
// accounts and balances in a database file of its own (BackendDatabase).
//
// A request is held until its latency has passed on the game clock's real
// time (so headless runs, with their fixed frames, are deterministic); then
// Pump() handles it against the database and posts its answer to the
// main-thread queue, which delivers it in the same frame's answer phase.
// Requests are handled in the order they were made. The app pumps once a
// frame; tests call Pump() and drain the queue themselves.
//
// Faults on request: fail every request (settings "backend.fail", script
// `backend fail`), or every Nth one ("backend.failEvery"); a failed request
// answers ServiceUnavailable and changes nothing. Or lose the answers: the
// request is handled and its change kept, but the game hears
// ServiceUnavailable, as when a connection drops after the server has acted
// ("backend.loseAnswers", `backend lose-answers`; every Nth:
// "backend.loseAnswerEvery", `backend lose-every N`). Main thread only.
#include "platform/GameBackend.h"
#include "standins/BackendDatabase.h"
#include "standins/OpeningDatabase.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

class Settings;

namespace standins {

class LocalGameBackend final : public IGameBackend {
public:
    struct Options {
        int latencyMs = 100;       // time between a request and its answer
        bool fail = false;         // every request fails
        int failEvery = 0;         // when above 0, every Nth request fails
        bool loseAnswers = false;  // every request is handled, its answer lost
        int loseAnswerEvery = 0;   // when above 0, every Nth handled request loses its answer
    };
    // "backend.latencyMs", "backend.fail", "backend.failEvery",
    // "backend.loseAnswers", "backend.loseAnswerEvery".
    static Options OptionsFrom(const Settings& settings);

    // Opens the database at dbPath. When it cannot be used, the error is
    // logged and every request answers ServiceUnavailable.
    LocalGameBackend(const std::string& dbPath, Options options);
    ~LocalGameBackend() override;
    LocalGameBackend(const LocalGameBackend&) = delete;
    LocalGameBackend& operator=(const LocalGameBackend&) = delete;

    void LoginWithCustomID(const std::string& customId, bool createAccount, Success<LoginResult> onSuccess,
                           Failure onError) override;
    void AddUserVirtualCurrency(const std::string& currencyCode, int amount, const std::string& requestId,
                                Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) override;
    void SubtractUserVirtualCurrency(const std::string& currencyCode, int amount, const std::string& requestId,
                                     Success<ModifyUserVirtualCurrencyResult> onSuccess, Failure onError) override;
    void GetUserInventory(Success<GetUserInventoryResult> onSuccess, Failure onError) override;

    // Handles the requests whose latency has passed and posts their answers.
    void Pump();
    // Requests not yet handled.
    size_t Pending() const { return queue_.size(); }

    // Faults and latency, changed at run time by tests and the script.
    void SetFailing(bool fail) { options_.fail = fail; }
    void SetFailEvery(int n) { options_.failEvery = n > 0 ? n : 0; }
    void SetLosingAnswers(bool lose) { options_.loseAnswers = lose; }
    void SetLoseAnswerEvery(int n) { options_.loseAnswerEvery = n > 0 ? n : 0; }
    void SetLatencyMs(int ms) { options_.latencyMs = ms > 0 ? ms : 0; }
    const Options& CurrentOptions() const { return options_; }

    // Operator: customId is already registered by another device (an account
    // is created for it now, if it has none).
    bool MarkCustomIdTaken(const std::string& customId);
    // Operator: the next login that would create an account finds its custom
    // id already registered by another device.
    void TakeNextNewCustomId() { takeNextNewId_ = true; }

    // The database (null when it could not be opened); the logged-in account.
    BackendDatabase* Database() { return db_.Get(); }
    const std::string& LoggedInPlayerId() const { return playerId_; }
    // Requests answered with success / with an error since creation.
    int Accepted() const { return accepted_; }
    int Refused() const { return refused_; }
    // Requests handled whose answer was lost on the way (counted in neither above).
    int Lost() const { return lost_; }

private:
    struct Request {
        double due = 0;  // real seconds since start-up
        // Handles the request; returns the action that delivers the answer.
        std::function<std::function<void()>()> handle;
        Failure onError;
        const char* api;
    };
    void Enqueue(const char* api, std::function<std::function<void()>()> handle, Failure onError);
    // The action that hands the outcome to the matching callback.
    template <class T>
    std::function<void()> Deliver(const BackendOutcome<T>& outcome, const Success<T>& onSuccess,
                                  const Failure& onError);
    BackendOutcome<ModifyUserVirtualCurrencyResult> Modify(const char* api, const std::string& code, int amount,
                                                           int sign, const std::string& requestId);
    double Now() const;

    OpeningDatabase<BackendDatabase> db_;
    Options options_;
    std::deque<Request> queue_;
    std::string playerId_;
    long long handled_ = 0;
    long long reached_ = 0;  // requests that reached the database
    bool takeNextNewId_ = false;
    int accepted_ = 0;
    int refused_ = 0;
    int lost_ = 0;
};

}  // namespace standins
