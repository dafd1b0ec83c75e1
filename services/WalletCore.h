#pragma once
// The paid-diamond wallet: the locally cached balance of the backend's
// virtual currency "DI" and the backend's add, subtract and inventory
// requests.
//
// Paid diamonds are the backend's, and its word settles a spend: goods bought
// with them are granted only once the backend accepted the subtraction
// (SpendPaidDiamonds). Every change carries a request id made once per
// change; a change whose answer never came stays in the save store
// ("PENDING_WALLET_CHANGES") and is sent again with the same id on the next
// login, so it is never applied twice. A spend whose goods were never
// granted (its answer was lost, or the game was closed before the grant) is
// given back once the backend confirms it.
//
// The cached balance changes only from the backend's answers, in the order
// the requests were sent: an answer older than one already applied is
// ignored. Every balance answer tells the listeners (the header refreshes).
//
// A scene singleton: the first instance survives scene changes; a later copy
// removes only itself. Main thread only; the backend answers in later frames.
#include "core/SceneSingleton.h"
#include "platform/GameBackend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class WalletCore : public SceneSingleton<WalletCore, SingletonRule::KeepFirstComponent> {
public:
    // The changes not yet settled, one text each: "S:ID:AMOUNT" (a spend whose
    // goods were not granted) or "A:ID:AMOUNT" (an addition).
    static constexpr const char* kPendingKey = "PENDING_WALLET_CHANGES";
    // The last balance the backend answered, for a backup made before this launch's first answer.
    static constexpr const char* kLastKnownKey = "PAID_DIAMOND_LAST_KNOWN";
    // Sends of one change within a launch while its answer keeps going missing.
    static constexpr int kTriesPerLaunch = 3;

    WalletCore() = default;

    // One callback slot per kind. A new request takes the slots over, so the
    // callbacks of an earlier request that is still waiting never run; the
    // cache is updated from every answer all the same.
    std::string _targetVirtualCurrencyCode = "DI";
    std::function<void()> _successAction;
    std::function<void()> _errorAction;
    std::function<void(int)> _successIntAction;
    // The cached paid-diamond balance; 0 until the backend's first answer.
    int32_t DiamondCount = 0;

    void AddUserVirtualCurrency(int _num, std::function<void()> _successCB = nullptr,
                                std::function<void()> _errorCB = nullptr);
    void SubtractUserVirtualCurrency(int _num, std::function<void()> _successCB = nullptr,
                                     std::function<void()> _errorCB = nullptr);
    void GetUserInventory(std::function<void(int)> _successCB = nullptr, std::function<void()> _errorCB = nullptr);
    int GetPaidDiamond() const { return DiamondCount; }

    // How a spend ended.
    enum class Spend {
        Accepted,  // the backend took the diamonds: grant the goods now
        Refused,   // the backend refused (not enough diamonds): nothing was charged
        Failed,    // no answer, or saving fails: nothing is granted; a charge that did reach the backend is given back
    };
    // Spends amount paid diamonds and calls done once with the backend's
    // word. The caller grants its goods only on Accepted, inside the same save
    // batch as SettleSpend(id) so goods and settlement are stored together.
    // While one spend is pending another answers Failed at once; so does a
    // spend while local saves fail (the goods could not be kept).
    void SpendPaidDiamonds(int amount, std::function<void(Spend, const std::string& id)> done);
    // Forgets the pending record of an accepted spend; call it in the batch that grants the goods.
    void SettleSpend(const std::string& id);
    bool IsSpending() const { return spending_; }

    // Sends again every change kept from before (after a login).
    void ResumePending();
    // The pending changes as stored.
    std::vector<std::string> PendingChanges() const;

    // Whether a balance answer came this launch; else the last known balance
    // (from an earlier launch, or 0) stands in DiamondCount.
    bool HasAnswer() const { return answered_; }
    int LastKnownBalance() const;

    // Called after every balance answer that was applied.
    void AddBalanceListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    // The backend's answers; request is the send's number, in sending order.
    void OnSuccess(const ModifyUserVirtualCurrencyResult& result, uint64_t request);
    void OnError(const BackendError& error, uint64_t request);
    void OnSuccessInventory(const GetUserInventoryResult& result, uint64_t request);
    void OnErrorInventory(const BackendError& error, uint64_t request);

private:
    uint64_t TakeSlots(std::function<void()>* success, std::function<void(int)>* successInt,
                       std::function<void()> error);
    using ChangeRequest = void (IGameBackend::*)(const std::string&, int, const std::string&,
                                                 IGameBackend::Success<ModifyUserVirtualCurrencyResult>,
                                                 IGameBackend::Failure);
    // Sends one change; onAnswer gets the result or the error (the slot callbacks run through OnSuccess/OnError).
    void SendChange(uint64_t number, const char* api, ChangeRequest change, int num, const std::string& requestId,
                    std::function<void(const ModifyUserVirtualCurrencyResult*, const BackendError*)> onAnswer);
    template <class SendFn>
    void Send(const char* api, SendFn&& send, std::function<void(const BackendError&)> onError);
    // Applies a balance from the answer to request number request, unless a later one was applied.
    void ApplyBalance(int balance, uint64_t request);
    void AddPending(const std::string& entry);
    void RemovePending(const std::string& id);
    void TrySpend(int amount, std::string id, int tries, std::function<void(Spend, const std::string&)> done);
    void Resume(char kind, const std::string& id, int amount, int tries);

    uint64_t nextRequest_ = 0;
    uint64_t appliedRequest_ = 0;   // the latest request whose balance is in DiamondCount
    uint64_t successOwner_ = 0;     // the request whose callback is in _successAction
    uint64_t successIntOwner_ = 0;  // ... in _successIntAction
    uint64_t errorOwner_ = 0;       // ... in _errorAction
    bool spending_ = false;
    bool answered_ = false;
    bool resumed_ = false;
    std::vector<std::function<void()>> listeners_;
};
