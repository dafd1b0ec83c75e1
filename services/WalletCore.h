#pragma once
// The paid-diamond wallet: the locally cached balance of the backend's
// virtual currency "DI" and the backend's add, subtract and inventory
// requests, whose answers update the cache. The currency header reads
// WalletCore::Instance()->DiamondCount and lowers it at once when paid
// diamonds are spent; the backend's next answer replaces it.
//
// A scene singleton: the first instance survives scene changes; a later copy
// removes only itself. Main thread only; the backend answers in later frames.
#include "core/SceneSingleton.h"
#include "platform/GameBackend.h"

#include <cstdint>
#include <functional>
#include <string>

class WalletCore : public SceneSingleton<WalletCore, SingletonRule::KeepFirstComponent> {
public:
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

    // The backend's answers.
    void OnSuccess(const ModifyUserVirtualCurrencyResult& result, uint64_t request);
    void OnError(const BackendError& error, uint64_t request);
    void OnSuccessInventory(const GetUserInventoryResult& result, uint64_t request);
    void OnErrorInventory(const BackendError& error, uint64_t request);

private:
    // Takes the slots for a new request and returns its number.
    uint64_t TakeSlots(std::function<void()>* success, std::function<void(int)>* successInt,
                       std::function<void()> error);
    // The backend's add or subtract request, whose answers both go to OnSuccess / OnError.
    using ChangeRequest = void (IGameBackend::*)(const std::string&, int, const std::string&,
                                                 IGameBackend::Success<ModifyUserVirtualCurrencyResult>,
                                                 IGameBackend::Failure);
    void ChangeVirtualCurrency(const char* api, const char* startMessage, ChangeRequest change, int num,
                               std::function<void()> success, std::function<void()> error);
    // Sends through the installed backend, or answers "unavailable" in a later frame.
    template <class SendFn>
    void Send(const char* api, SendFn&& send, std::function<void(const BackendError&)> onError);

    uint64_t nextRequest_ = 0;
    uint64_t successOwner_ = 0;     // the request whose callback is in _successAction
    uint64_t successIntOwner_ = 0;  // ... in _successIntAction
    uint64_t errorOwner_ = 0;       // ... in _errorAction
};
