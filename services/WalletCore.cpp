#include "services/WalletCore.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/SecureRandom.h"

#include <fmt/format.h>

#include <utility>

uint64_t WalletCore::TakeSlots(std::function<void()>* success, std::function<void(int)>* successInt,
                               std::function<void()> error) {
    const uint64_t id = ++nextRequest_;
    if (success) {
        _successAction = std::move(*success);
        successOwner_ = id;
    }
    if (successInt) {
        _successIntAction = std::move(*successInt);
        successIntOwner_ = id;
    }
    _errorAction = std::move(error);
    errorOwner_ = id;
    return id;
}

template <class SendFn>
void WalletCore::Send(const char* api, SendFn&& send, std::function<void(const BackendError&)> onError) {
    if (IGameBackend* backend = Platform::Services().backend) {
        send(*backend);
        return;
    }
    // No backend in this build: answer as an unreachable one would, later.
    BackendError e;
    e.Error = BackendErrorKind::ServiceUnavailable;
    e.ApiName = api;
    e.ErrorMessage = "no game backend is installed";
    Platform::MainThread().Post([onError = std::move(onError), e] { onError(e); });
}

void WalletCore::AddUserVirtualCurrency(int _num, std::function<void()> _successCB, std::function<void()> _errorCB) {
    ChangeVirtualCurrency("AddUserVirtualCurrency", "仮想通貨の追加開始", &IGameBackend::AddUserVirtualCurrency, _num,
                          std::move(_successCB), std::move(_errorCB));
}

void WalletCore::SubtractUserVirtualCurrency(int _num, std::function<void()> _successCB,
                                             std::function<void()> _errorCB) {
    ChangeVirtualCurrency("SubtractUserVirtualCurrency", "仮想通貨の減額開始",
                          &IGameBackend::SubtractUserVirtualCurrency, _num, std::move(_successCB), std::move(_errorCB));
}

void WalletCore::ChangeVirtualCurrency(const char* api, const char* startMessage, ChangeRequest change, int num,
                                       std::function<void()> success, std::function<void()> error) {
    const uint64_t id = TakeSlots(&success, nullptr, std::move(error));
    const std::string requestId = Platform::SecureRandomHex(16);
    Log::Info(startMessage);
    Ref<WalletCore> self = MakeRef(this);
    auto onSuccess = [self, id](const ModifyUserVirtualCurrencyResult& r) {
        if (WalletCore* w = self.Get()) w->OnSuccess(r, id);
    };
    auto onError = [self, id](const BackendError& e) {
        if (WalletCore* w = self.Get()) w->OnError(e, id);
    };
    Send(
        api, [&](IGameBackend& b) { (b.*change)(_targetVirtualCurrencyCode, num, requestId, onSuccess, onError); },
        onError);
}

void WalletCore::GetUserInventory(std::function<void(int)> _successCB, std::function<void()> _errorCB) {
    const uint64_t id = TakeSlots(nullptr, &_successCB, std::move(_errorCB));
    Log::Info("インベントリの情報の取得開始");
    Ref<WalletCore> self = MakeRef(this);
    auto onSuccess = [self, id](const GetUserInventoryResult& r) {
        if (WalletCore* w = self.Get()) w->OnSuccessInventory(r, id);
    };
    auto onError = [self, id](const BackendError& e) {
        if (WalletCore* w = self.Get()) w->OnErrorInventory(e, id);
    };
    Send(
        "GetUserInventory", [&](IGameBackend& b) { b.GetUserInventory(onSuccess, onError); }, onError);
}

void WalletCore::OnSuccess(const ModifyUserVirtualCurrencyResult& result, uint64_t request) {
    Log::Info("仮想通貨の追加に成功");
    Log::Info("変更した仮想通貨のコード : " + result.VirtualCurrency);
    Log::Info(fmt::format("変更後の残高 : {0}", result.Balance));
    Log::Info(fmt::format("加算額 : {0}", result.BalanceChange));
    if (result.VirtualCurrency == _targetVirtualCurrencyCode) DiamondCount = result.Balance;
    if (errorOwner_ == request) _errorAction = nullptr;
    if (successOwner_ == request && _successAction) {
        auto action = std::exchange(_successAction, nullptr);
        action();
    }
}

void WalletCore::OnError(const BackendError& error, uint64_t request) {
    Log::Error("仮想通貨の追加に失敗\n" + error.GenerateErrorReport());
    if (successOwner_ == request) _successAction = nullptr;
    if (errorOwner_ == request && _errorAction) {
        auto action = std::exchange(_errorAction, nullptr);
        action();
    }
}

void WalletCore::OnSuccessInventory(const GetUserInventoryResult& result, uint64_t request) {
    Log::Info("インベントリの情報の取得に成功");
    int balance = 0;
    for (const auto& [code, amount] : result.VirtualCurrency) {
        Log::Info(fmt::format("仮想通貨 {0} : {1}", code, amount));
        if (code == _targetVirtualCurrencyCode) {
            DiamondCount = amount;
            balance = amount;
        }
    }
    if (errorOwner_ == request) _errorAction = nullptr;
    if (successIntOwner_ == request && _successIntAction) {
        auto action = std::exchange(_successIntAction, nullptr);
        action(balance);
    }
}

void WalletCore::OnErrorInventory(const BackendError& error, uint64_t request) {
    Log::Error("インベントリの情報の取得に失敗\n" + error.GenerateErrorReport());
    if (successIntOwner_ == request) _successIntAction = nullptr;
    if (errorOwner_ == request && _errorAction) {
        auto action = std::exchange(_errorAction, nullptr);
        action();
    }
}
