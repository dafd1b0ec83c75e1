/*
 * Keeps the paid-diamond balance and sends its changes to the game backend. Requests are numbered
 * from nextRequest_, and the number decides who owns the callback slots and which balance answer
 * is newest. Answers come back through the OnSuccess and OnError pairs, and balances are stored by
 * ApplyBalance. Purchases also save a pending record before sending: the caller removes it with
 * SettleSpend when the goods are granted, and ResumePending works through the records left over,
 * giving back charges whose goods never arrived.
 */
#include "services/WalletCore.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"
#include "platform/SecureRandom.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <utility>

namespace {
struct PendingEntry {
    char kind = 0;
    std::string id;
    int amount = 0;
};
// Reads the form PendingText writes: kind, id and amount with colons between, so an id cannot
// contain a colon. The kind must be exactly one letter, S for a spend or A for an add. The amount
// must fill the rest of the text, fit an int and not be negative: "30" passes, "30x" and "-1" give
// nullopt.
std::optional<PendingEntry> ParsePending(const std::string& text) {
    const size_t a = text.find(':');
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    if (a != 1 || b == std::string::npos || (text[0] != 'S' && text[0] != 'A')) return std::nullopt;
    PendingEntry e;
    e.kind = text[0];
    e.id = text.substr(a + 1, b - a - 1);
    const char* first = text.data() + b + 1;
    const char* last = text.data() + text.size();
    auto [p, ec] = std::from_chars(first, last, e.amount);
    if (ec != std::errc() || p != last || e.amount < 0 || !ValidBackendRequestId(e.id)) return std::nullopt;
    return e;
}
std::string PendingText(char kind, const std::string& id, int amount) {
    return std::string(1, kind) + ":" + id + ":" + std::to_string(amount);
}
// Only this error leaves open whether the backend made the change. The callers treat any other
// error as a final no and drop the pending record.
bool OutcomeUnknown(const BackendError& e) { return e.Error == BackendErrorKind::ServiceUnavailable; }
}  // namespace

// Replaces the stored callbacks and marks the new request as their owner. An earlier request still
// on its way then finds another owner in the slot and runs nothing from it. Changes and inventory
// reads share the error slot but have separate success slots: a read started after an add takes
// over the add's error callback and leaves its success callback in place.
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
    // OutcomeUnknown counts this kind as undecided, so a purchase is retried and its record kept,
    // just as with a backend that does not answer.
    e.Error = BackendErrorKind::ServiceUnavailable;
    e.ApiName = api;
    e.ErrorMessage = "no game backend is installed";
    Platform::MainThread().Post([onError = std::move(onError), e] { onError(e); });
}

// Each call gets a new random request id, so two adds of the same amount are two separate changes.
// No pending record is kept and nothing is retried here; SubtractUserVirtualCurrency works the
// same way.
void WalletCore::AddUserVirtualCurrency(int _num, std::function<void()> _successCB, std::function<void()> _errorCB) {
    const uint64_t n = TakeSlots(&_successCB, nullptr, std::move(_errorCB));
    Log::Info("仮想通貨の追加開始");
    SendChange(n, "AddUserVirtualCurrency", &IGameBackend::AddUserVirtualCurrency, _num, Platform::SecureRandomHex(16),
               nullptr);
}

void WalletCore::SubtractUserVirtualCurrency(int _num, std::function<void()> _successCB,
                                             std::function<void()> _errorCB) {
    const uint64_t n = TakeSlots(&_successCB, nullptr, std::move(_errorCB));
    Log::Info("仮想通貨の減額開始");
    SendChange(n, "SubtractUserVirtualCurrency", &IGameBackend::SubtractUserVirtualCurrency, _num,
               Platform::SecureRandomHex(16), nullptr);
}

// Sends one change and routes its answer. OnSuccess or OnError runs before onAnswer, and exactly
// one of onAnswer's two pointers is set; they point at the answer itself, so use them only during
// the call. A retry must pass the same requestId, or the backend would take it for a new change.
void WalletCore::SendChange(uint64_t id, const char* api, ChangeRequest change, int num, const std::string& requestId,
                            std::function<void(const ModifyUserVirtualCurrencyResult*, const BackendError*)> onAnswer) {
    Ref<WalletCore> self = MakeRef(this);
    auto onSuccess = [self, id, onAnswer](const ModifyUserVirtualCurrencyResult& r) {
        WalletCore* w = self.Get();
        if (!w) return;
        w->OnSuccess(r, id);
        if (onAnswer) onAnswer(&r, nullptr);
    };
    auto onError = [self, id, onAnswer](const BackendError& e) {
        WalletCore* w = self.Get();
        if (!w) return;
        w->OnError(e, id);
        if (onAnswer) onAnswer(nullptr, &e);
    };
    // Capturing by reference works here because Send calls this lambda before it returns;
    // onSuccess and onError run later and therefore hold copies.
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

// Answers may arrive out of order. Once request 5 has set the balance, a late answer to request 4
// is ignored, since it would bring back an older amount.
void WalletCore::ApplyBalance(int balance, uint64_t request) {
    if (request < appliedRequest_) {
        Log::Info(fmt::format("古い残高の応答を無視しました (応答 {} < 適用済み {})", request, appliedRequest_));
        return;
    }
    appliedRequest_ = request;
    DiamondCount = balance;
    answered_ = true;
    if (ISaveStore* save = Platform::Services().saveStore) save->SetInt(kLastKnownKey, balance);
    // Copied: a listener may add another.
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener) listener();
}

// Until ApplyBalance has run, the balance saved by an earlier launch stands in, or 0 when none was
// saved.
int WalletCore::LastKnownBalance() const {
    if (answered_) return DiamondCount;
    ISaveStore* save = Platform::Services().saveStore;
    return save ? save->Int(kLastKnownKey, 0) : 0;
}

void WalletCore::OnSuccess(const ModifyUserVirtualCurrencyResult& result, uint64_t request) {
    Log::Info("仮想通貨の追加に成功");
    Log::Info("変更した仮想通貨のコード : " + result.VirtualCurrency);
    Log::Info(fmt::format("変更後の残高 : {0}", result.Balance));
    Log::Info(fmt::format("加算額 : {0}", result.BalanceChange));
    if (result.VirtualCurrency == _targetVirtualCurrencyCode) {
        if (result.Replayed)
            // The balance of the first answer's moment: ask for today's.
            GetUserInventory();
        else
            ApplyBalance(result.Balance, request);
    }
    // Only slots this request still owns are touched. TrySpend and Resume number their requests
    // without calling TakeSlots, so their answers update the balance but run none of the stored
    // callbacks.
    if (errorOwner_ == request) _errorAction = nullptr;
    if (successOwner_ == request && _successAction) {
        // The slot is emptied before the call because the callback may start another request that
        // fills it again; clearing it afterwards would wipe the new callback.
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
    bool found = false;
    for (const auto& [code, amount] : result.VirtualCurrency) {
        Log::Info(fmt::format("仮想通貨 {0} : {1}", code, amount));
        if (code == _targetVirtualCurrencyCode) {
            balance = amount;
            found = true;
        }
    }
    // When the currency is not in the answer, the stored balance stays as it is, but the callback
    // below still gets 0.
    if (found) ApplyBalance(balance, request);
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

std::vector<std::string> WalletCore::PendingChanges() const {
    ISaveStore* save = Platform::Services().saveStore;
    if (!save) return {};
    return save->GetTextList(kPendingKey).value_or(std::vector<std::string>{});
}

void WalletCore::AddPending(const std::string& entry) {
    std::vector<std::string> list = PendingChanges();
    list.push_back(entry);
    Platform::Save().SetTextList(kPendingKey, list);
}

// Writes only if an entry with this id was found, and deletes the key when no entry is left.
void WalletCore::RemovePending(const std::string& id) {
    std::vector<std::string> list = PendingChanges();
    std::vector<std::string> kept;
    for (const std::string& e : list) {
        auto parsed = ParsePending(e);
        if (!parsed || parsed->id != id) kept.push_back(e);
    }
    if (kept.size() == list.size()) return;
    if (kept.empty())
        Platform::Save().DeleteKey(kPendingKey);
    else
        Platform::Save().SetTextList(kPendingKey, kept);
}

// Belongs in the same save batch that grants the goods, so that the record disappears exactly when
// the goods are kept. A purchase of 0 diamonds has no id and nothing to remove.
void WalletCore::SettleSpend(const std::string& id) {
    if (!id.empty()) RemovePending(id);
}

// Runs one purchase at a time: spending_ stays set until TrySpend has its last answer. done gets
// Accepted with the id to hand to SettleSpend, Refused for insufficient funds, or Failed, which
// also covers a charge whose outcome is unknown. The early exits call done before this method
// returns.
void WalletCore::SpendPaidDiamonds(int amount, std::function<void(Spend, const std::string&)> done) {
    if (spending_) {
        Log::Warning("有償ダイヤの支払いが処理中のため、次の支払いを受け付けません");
        if (done) done(Spend::Failed, "");
        return;
    }
    ISaveStore& save = Platform::Save();
    if (!save.Health().Ok()) {
        // The goods could not be kept: never charge for them.
        Log::Error("セーブできないため、有償ダイヤの支払いを送りません: " + save.Health().detail);
        if (done) done(Spend::Failed, "");
        return;
    }
    // Nothing to charge, so no record and no request. The save check stands above this because
    // free goods have to be kept as well.
    if (amount <= 0) {
        if (done) done(Spend::Accepted, "");
        return;
    }
    const std::string id = Platform::SecureRandomHex(16);
    // Kept before it is sent, so a launch after a crash knows of it.
    AddPending(PendingText('S', id, amount));
    // Checked again because writing the record may itself have failed; a charge sent without its
    // record could not be given back after a crash.
    if (!save.Health().Ok()) {
        Log::Error("支払いの記録をセーブできないため、有償ダイヤの支払いを送りません");
        RemovePending(id);
        if (done) done(Spend::Failed, "");
        return;
    }
    spending_ = true;
    Log::Info("仮想通貨の減額開始");
    TrySpend(amount, id, 1, std::move(done));
}

void WalletCore::TrySpend(int amount, std::string id, int tries, std::function<void(Spend, const std::string&)> done) {
    Ref<WalletCore> self = MakeRef(this);
    SendChange(++nextRequest_, "SubtractUserVirtualCurrency", &IGameBackend::SubtractUserVirtualCurrency, amount, id,
               [self, amount, id, tries, done](const ModifyUserVirtualCurrencyResult* r, const BackendError* e) {
                   WalletCore* w = self.Get();
                   if (!w) return;
                   if (r) {
                       // Cleared before done runs, so that done can start the next purchase.
                       w->spending_ = false;
                       // The pending record goes in the caller's batch that grants the goods.
                       if (done) done(Spend::Accepted, id);
                       return;
                   }
                   // The same id goes out again, which lets the backend recognise a charge it has
                   // already made instead of making a second one.
                   if (OutcomeUnknown(*e) && tries < kTriesPerLaunch) {
                       w->TrySpend(amount, id, tries + 1, done);
                       return;
                   }
                   w->spending_ = false;
                   if (OutcomeUnknown(*e)) {
                       // Maybe charged: the next login asks again with this id and gives it back.
                       Log::Warning("有償ダイヤの支払いの結果が不明です。次回のログインで確認します");
                       if (done) done(Spend::Failed, "");
                       return;
                   }
                   // The answer is definite and nothing was charged, so no later launch needs to
                   // ask about it.
                   w->RemovePending(id);
                   if (done) done(e->Error == BackendErrorKind::InsufficientFunds ? Spend::Refused : Spend::Failed, "");
               });
}

// The loop walks a copy of the saved list, so Resume may change the list meanwhile.
void WalletCore::ResumePending() {
    for (const std::string& text : PendingChanges()) {
        auto e = ParsePending(text);
        if (!e) {
            Log::Error("読めない未確定の通貨変更を捨てます: " + text);
            continue;
        }
        Resume(e->kind, e->id, e->amount, 1);
    }
}

// Sends a left-over change again under its old id to learn how it ended. If the backend had never
// seen a spend, this request charges it now, and the refund then evens it out: 50 less 30 is 20,
// plus 30 is 50 again. An outcome that stays unknown after kTriesPerLaunch tries leaves the record
// in place.
void WalletCore::Resume(char kind, const std::string& id, int amount, int tries) {
    Ref<WalletCore> self = MakeRef(this);
    const bool spend = kind == 'S';
    Log::Info(fmt::format("未確定の通貨変更を再送します: {} {}", spend ? "減額" : "追加", amount));
    SendChange(++nextRequest_, spend ? "SubtractUserVirtualCurrency" : "AddUserVirtualCurrency",
               spend ? &IGameBackend::SubtractUserVirtualCurrency : &IGameBackend::AddUserVirtualCurrency, amount, id,
               [self, kind, spend, id, amount, tries](const ModifyUserVirtualCurrencyResult* r, const BackendError* e) {
                   WalletCore* w = self.Get();
                   if (!w) return;
                   if (e && OutcomeUnknown(*e)) {
                       if (tries < kTriesPerLaunch) w->Resume(kind, id, amount, tries + 1);
                       return;  // else kept for the next launch
                   }
                   if (spend && r) {
                       // Charged for goods that were never granted: give the diamonds back.
                       const std::string back = id.substr(0, 58) + "-back";
                       {
                           // Both changes go in one batch: a save between them would hold neither
                           // record, and a crash then would lose the refund.
                           SaveBatch batch(Platform::Save());
                           w->RemovePending(id);
                           w->AddPending(PendingText('A', back, amount));
                       }
                       Log::Info(fmt::format("受け取れなかった購入の有償ダイヤ{}個を返します", amount));
                       w->Resume('A', back, amount, 1);
                       return;
                   }
                   if (e) Log::Error("未確定の通貨変更は受け付けられませんでした: " + e->GenerateErrorReport());
                   // Reached by an accepted add and by a definite refusal of either kind; in both
                   // cases nothing is left to ask.
                   w->RemovePending(id);
               });
}
