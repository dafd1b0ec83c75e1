// The paid-diamond cache and the backend's answers: which answer sets
// DiamondCount, which callbacks run, and a long run against a failing backend.
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/MainThread.h"
#include "services/AccountLogin.h"
#include "services/ServicesLayout.h"
#include "services/WalletCore.h"
#include "standins/LocalGameBackend.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A backend whose answers the test writes. Requests are kept; Answer*() posts
// the answer to the main-thread queue as a real backend would.
class ScriptedBackend final : public IGameBackend {
public:
    // One kept add or subtract; api tells which. Both callbacks are held, so a test picks which
    // one to run and when, or leaves the request unanswered.
    struct Modify {
        std::string api;
        std::string code;
        int amount;
        std::string requestId;
        Success<ModifyUserVirtualCurrencyResult> ok;
        Failure err;
    };
    struct Inventory {
        Success<GetUserInventoryResult> ok;
        Failure err;
    };
    struct Login {
        std::string id;
        bool create;
        Success<LoginResult> ok;
        Failure err;
    };
    std::vector<Modify> modifies;
    std::vector<Inventory> inventories;
    std::vector<Login> logins;
    // When set, every login is answered at once (in a later frame) with this.
    std::optional<LoginResult> autoLogin;

    // The request is recorded even when autoLogin answers it. The posted task owns a copy of the
    // result and the callback, so it does not depend on the members staying as they are.
    void LoginWithCustomID(const std::string& id, bool create, Success<LoginResult> ok, Failure err) override {
        logins.push_back({id, create, ok, err});
        if (autoLogin) Platform::MainThread().Post([ok, r = *autoLogin] { ok(r); });
    }
    // Nothing is posted here or in the subtract below: a change stays unanswered until the test
    // passes one of its callbacks to Answer.
    void AddUserVirtualCurrency(const std::string& code, int amount, const std::string& id,
                                Success<ModifyUserVirtualCurrencyResult> ok, Failure err) override {
        modifies.push_back({"add", code, amount, id, ok, err});
    }
    void SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string& id,
                                     Success<ModifyUserVirtualCurrencyResult> ok, Failure err) override {
        modifies.push_back({"subtract", code, amount, id, ok, err});
    }
    void GetUserInventory(Success<GetUserInventoryResult> ok, Failure err) override {
        inventories.push_back({ok, err});
    }

    // Copies the callback and the value into the posted task, so a test may clear the request
    // lists before it drains the queue. The template takes success and failure callbacks alike.
    // Nothing runs until DrainMainThread or an engine frame.
    template <class F, class V>
    static void Answer(const F& f, const V& v) {
        Platform::MainThread().Post([f, v] { f(v); });
    }
    static BackendError Error(BackendErrorKind kind, const std::string& message) {
        BackendError e;
        e.Error = kind;
        e.ApiName = "Test";
        e.ErrorMessage = message;
        return e;
    }
};

// Gives each test a fresh platform, a scripted backend and one wallet. The wallet pointer does not
// own anything: the component belongs to its game object and dangles once a test destroys that
// object.
class WalletCoreTest : public ::testing::Test {
protected:
    // The backend has to be in the services before Install, and a test that changes the services
    // later calls Install again.
    WalletCoreTest() {
        tp.services.backend = &backend;
        Platform::Install(tp.services);
        wallet = &GameObject::Create("Services").AddComponent<WalletCore>();
    }
    TestPlatform tp;
    ScriptedBackend backend;
    WalletCore* wallet = nullptr;

    // Keeps the order of logging and leaves other levels out, so a test can compare the whole run
    // of info lines exactly, extra lines included.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (auto& l : tp.log.lines)
            if (l.level == LogLevel::Info) out.push_back(l.message);
        return out;
    }
};

// A missing DI and a DI of zero are different answers. Without DI the cache keeps its 25 and the
// callback receives 0; with DI at 0 the cache really becomes 0.
TEST_F(WalletCoreTest, InventorySetsTheCacheOnlyFromDI) {
    struct Case {
        const char* name;
        std::map<std::string, int> balances;
        int expectedCount;     // DiamondCount after the answer (it was 25)
        int expectedCallback;  // what the success callback receives
    };
    const Case cases[] = {
        {"DI only", {{"DI", 40}}, 40, 40},
        {"no DI", {{"GO", 9}}, 25, 0},
        {"empty", {}, 25, 0},
        {"DI first of three", {{"DI", 7}, {"EE", 1}, {"FF", 2}}, 7, 7},
        {"DI in the middle", {{"AA", 3}, {"DI", 0}, {"ZZ", 5}}, 0, 0},
        {"DI last", {{"AA", 3}, {"BB", 4}, {"DI", 12}}, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tp.log.Clear();
        // 25 is in none of the balances below, so a cache left alone cannot be mistaken for one
        // that was set.
        wallet->DiamondCount = 25;
        // No case expects -1, so a callback that did not run shows up as a mismatch.
        int received = -1;
        wallet->GetUserInventory([&](int v) { received = v; });
        ASSERT_EQ(backend.inventories.size(), 1u);
        ScriptedBackend::Answer(backend.inventories[0].ok, GetUserInventoryResult{c.balances});
        // The posted task holds its own copies, so clearing here is harmless and keeps this case's
        // request at index 0 for the next round.
        backend.inventories.clear();
        tp.DrainMainThread();
        EXPECT_EQ(wallet->DiamondCount, c.expectedCount);
        EXPECT_EQ(received, c.expectedCallback);
        std::vector<std::string> expected = {"インベントリの情報の取得開始", "インベントリの情報の取得に成功"};
        // One line per currency, in code order because std::map is sorted. Currencies other than
        // DI are logged too, though they do not touch the cache.
        for (auto& [code, amount] : c.balances) expected.push_back("仮想通貨 " + code + " : " + std::to_string(amount));
        EXPECT_EQ(InfoLines(), expected);
    }
}

// The balance in the answer wins over local arithmetic. The cache says 90, the backend had 80 and
// took 10, so the cache becomes 70. The change of -10 is logged but not applied again on top of
// the balance.
TEST_F(WalletCoreTest, AChangeAnswerReplacesTheCacheWithTheBackendsBalance) {
    // The header lowered 100 to 90 and asked for 10; the backend had 80.
    wallet->DiamondCount = 90;
    wallet->SubtractUserVirtualCurrency(10);
    ASSERT_EQ(backend.modifies.size(), 1u);
    EXPECT_EQ(backend.modifies[0].api, "subtract");
    EXPECT_EQ(backend.modifies[0].code, "DI");
    EXPECT_EQ(backend.modifies[0].amount, 10);
    ScriptedBackend::Answer(backend.modifies[0].ok, ModifyUserVirtualCurrencyResult{"DI", 70, -10});
    EXPECT_EQ(wallet->DiamondCount, 90);  // not before the answer's frame
    tp.DrainMainThread();
    EXPECT_EQ(wallet->DiamondCount, 70);
    // A subtraction has its own start line but shares the success line with an addition, so the
    // expected text here is the one used for adding.
    EXPECT_EQ(InfoLines(),
              (std::vector<std::string>{"仮想通貨の減額開始", "仮想通貨の追加に成功", "変更した仮想通貨のコード : DI",
                                        "変更後の残高 : 70", "加算額 : -10"}));
    wallet->AddUserVirtualCurrency(5);
    EXPECT_EQ(backend.modifies.back().api, "add");
    EXPECT_TRUE(tp.log.Contains("仮想通貨の追加開始"));
}

// Run for both kinds of change. A failure does not restore what the caller took off the cache
// beforehand: 90 stays 90 until some later answer brings a balance.
TEST_F(WalletCoreTest, AFailedChangeKeepsTheLoweredCacheAndRunsTheErrorCallback) {
    for (bool subtract : {true, false}) {
        SCOPED_TRACE(subtract ? "subtract" : "add");
        tp.log.Clear();
        backend.modifies.clear();
        wallet->DiamondCount = 90;
        // The callbacks capture these counters by reference, so the queue has to be drained before
        // the iteration ends.
        int errors = 0, successes = 0;
        auto ok = [&] { ++successes; };
        auto err = [&] { ++errors; };
        if (subtract)
            wallet->SubtractUserVirtualCurrency(10, ok, err);
        else
            wallet->AddUserVirtualCurrency(10, ok, err);
        const BackendError e = ScriptedBackend::Error(BackendErrorKind::InsufficientFunds, "balance 3");
        ScriptedBackend::Answer(backend.modifies[0].err, e);
        tp.DrainMainThread();
        EXPECT_EQ(wallet->DiamondCount, 90);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(successes, 0);
        ASSERT_EQ(tp.log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(tp.log.Contains("仮想通貨の追加に失敗\n" + e.GenerateErrorReport()));
    }
}

// The wallet keeps one set of callbacks, not one per request. A newer request replaces them, while
// an older request's answer still updates the cache: a's answer sets 5 but calls nobody, and b's
// sets 11 and runs "b ok".
TEST_F(WalletCoreTest, OnlyTheLatestRequestsCallbacksRunAndOnlyAtItsOwnAnswer) {
    std::vector<std::string> ran;
    wallet->AddUserVirtualCurrency(
        5, [&] { ran.push_back("a ok"); }, [&] { ran.push_back("a err"); });
    wallet->AddUserVirtualCurrency(
        6, [&] { ran.push_back("b ok"); }, [&] { ran.push_back("b err"); });
    ScriptedBackend::Answer(backend.modifies[0].ok, ModifyUserVirtualCurrencyResult{"DI", 5, 5});
    tp.DrainMainThread();
    EXPECT_TRUE(ran.empty());  // a's callbacks were replaced; b has not been answered
    EXPECT_EQ(wallet->DiamondCount, 5);
    ScriptedBackend::Answer(backend.modifies[1].ok, ModifyUserVirtualCurrencyResult{"DI", 11, 6});
    tp.DrainMainThread();
    EXPECT_EQ(ran, (std::vector<std::string>{"b ok"}));
    EXPECT_EQ(wallet->DiamondCount, 11);

    // The error slot is shared by every kind: an inventory request takes it over.
    ran.clear();
    wallet->SubtractUserVirtualCurrency(1, nullptr, [&] { ran.push_back("sub err"); });
    wallet->GetUserInventory([&](int v) { ran.push_back("inv " + std::to_string(v)); },
                             [&] { ran.push_back("inv err"); });
    const BackendError e = ScriptedBackend::Error(BackendErrorKind::ServiceUnavailable, "down");
    // Index 2 is the subtraction, since the two additions above are still in the list. Its own
    // error callback was displaced by the inventory request, so its failure runs nothing.
    ScriptedBackend::Answer(backend.modifies[2].err, e);
    tp.DrainMainThread();
    EXPECT_TRUE(ran.empty());
    ScriptedBackend::Answer(backend.inventories[0].err, e);
    tp.DrainMainThread();
    EXPECT_EQ(ran, (std::vector<std::string>{"inv err"}));
    EXPECT_TRUE(tp.log.Contains("インベントリの情報の取得に失敗\n" + e.GenerateErrorReport()));
    // Two failures later the cache still holds the balance of the last successful answer.
    EXPECT_EQ(wallet->DiamondCount, 11);
}

// With no backend the failure still goes through the main-thread queue. Callers can therefore
// count on the error callback not running inside the call itself, just as with a real answer.
TEST_F(WalletCoreTest, WithoutABackendARequestFailsInALaterFrame) {
    tp.services.backend = nullptr;
    Platform::Install(tp.services);
    bool failed = false;
    wallet->SubtractUserVirtualCurrency(3, nullptr, [&] { failed = true; });
    EXPECT_FALSE(failed);
    tp.DrainMainThread();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(tp.log.Contains("仮想通貨の追加に失敗"));
}

// The answer is posted after the wallet has been destroyed, so its callback must notice that the
// component is gone before touching it. The missing success line shows that it stopped there.
TEST_F(WalletCoreTest, AnAnswerAfterTheWalletIsGoneIsDropped) {
    wallet->AddUserVirtualCurrency(5);
    GameObject::Destroy(&wallet->gameObject());
    // Completes the destruction now, so that the wallet is really gone when the answer is
    // delivered.
    engine::World::Current().SweepNow();
    ScriptedBackend::Answer(backend.modifies[0].ok, ModifyUserVirtualCurrencyResult{"DI", 5, 5});
    tp.DrainMainThread();
    EXPECT_FALSE(tp.log.Contains("仮想通貨の追加に成功"));
}

// A new player's id must be unknown to the backend, so an answer that the account already existed
// makes the login take another id. The retakes are limited, which gives the first try plus
// kMaxUuidRetakes requests and then a single error. No inventory is asked for and no account is
// saved.
TEST_F(WalletCoreTest, ABackendThatKnowsEveryIdStopsTheNewUuidLoopAfterAFewTries) {
    engine::Engine engine(tp.clock, tp.mainThread);
    backend.autoLogin = LoginResult{"P", false};
    auto& login = GameObject::Create("Login").AddComponent<AccountLogin>();
    // Each retry waits for an answer delivered in a later frame, so the engine has to run for a
    // while rather than drain once.
    engine.RunFor(1.0);
    EXPECT_EQ(static_cast<int>(backend.logins.size()), AccountLogin::kMaxUuidRetakes + 1);
    for (auto& l : backend.logins) EXPECT_TRUE(l.create);
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(backend.inventories.empty());
    EXPECT_FALSE(tp.save.HasKey("BACKEND_ACCOUNT"));
    EXPECT_EQ(login._customID, tp.save.Text("ORIGINAL_UUID"));
}

// A recording layer over the stand-in: the changes it accepted, by their answers.
class Recorder final : public IGameBackend {
public:
    // Keeps a reference, so the wrapped backend has to outlive this object.
    explicit Recorder(IGameBackend& inner) : inner_(inner) {}
    long long acceptedSum = 0;
    int accepted = 0, unavailable = 0, insufficient = 0;

    // Logins and inventory requests pass through unwrapped, because they change no balance and
    // would blur the counts of changes.
    void LoginWithCustomID(const std::string& id, bool create, Success<LoginResult> ok, Failure err) override {
        inner_.LoginWithCustomID(id, create, ok, err);
    }
    void AddUserVirtualCurrency(const std::string& code, int amount, const std::string& id,
                                Success<ModifyUserVirtualCurrencyResult> ok, Failure err) override {
        inner_.AddUserVirtualCurrency(code, amount, id, Wrap(ok), Wrap(err));
    }
    void SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string& id,
                                     Success<ModifyUserVirtualCurrencyResult> ok, Failure err) override {
        inner_.SubtractUserVirtualCurrency(code, amount, id, Wrap(ok), Wrap(err));
    }
    void GetUserInventory(Success<GetUserInventoryResult> ok, Failure err) override {
        inner_.GetUserInventory(ok, err);
    }

private:
    // Counts first and then passes the answer on, so a change is counted even when the caller gave
    // no callback. The lambda holds this, so the recorder must live until the last answer has
    // arrived.
    Success<ModifyUserVirtualCurrencyResult> Wrap(Success<ModifyUserVirtualCurrencyResult> ok) {
        return [this, ok](const ModifyUserVirtualCurrencyResult& r) {
            acceptedSum += r.BalanceChange;
            ++accepted;
            if (ok) ok(r);
        };
    }
    // Each comparison adds 0 or 1. Errors of another kind are passed on without being counted.
    Failure Wrap(Failure err) {
        return [this, err](const BackendError& e) {
            unavailable += e.Error == BackendErrorKind::ServiceUnavailable;
            insufficient += e.Error == BackendErrorKind::InsufficientFunds;
            if (err) err(e);
        };
    }
    IGameBackend& inner_;
};

// Fires adds and subtracts in random bursts while half the requests fail, then compares three
// independent figures: the stored balance, the sum of the changes answered as accepted, and the
// sum of the recorded changes. The wallet's cache is checked last, because failed subtractions
// make it drift during the run.
TEST(WalletFaultTest, MixedChangesAgainstABackendFailingEveryOtherRequestEndConsistent) {
    TestPlatform tp(7);
    TempDir dir;
    standins::LocalGameBackend::Options o;
    o.latencyMs = 50;
    o.failEvery = 2;
    standins::LocalGameBackend stand(dir.File("backend.db"), o);
    Recorder recorder(stand);
    tp.services.backend = &recorder;
    Platform::Install(tp.services);
    engine::Engine engine(tp.clock, tp.mainThread);
    engine.onServices = [&] { stand.Pump(); };
    ServicesLayout();
    engine.RunFor(0.5);  // the login passes (request 1); the inventory after it fails (request 2)
    WalletCore* wallet = WalletCore::Instance();
    ASSERT_NE(wallet, nullptr);
    // The login saved its id under ORIGINAL_UUID, which makes the player's row findable here and
    // also proves that the login got through.
    const auto player = stand.Database()->FindPlayer(tp.save.Text("ORIGINAL_UUID"));
    ASSERT_TRUE(player.has_value());

    for (int i = 0; i < 600; ++i) {
        const int requests = tp.random.Range(1, 4);
        // No frame runs inside this loop, so several requests are open at once and their answers
        // overlap.
        for (int r = 0; r < requests; ++r) {
            const int amount = tp.random.Range(0, 60);
            if (tp.random.Range(0, 2) == 0) {
                wallet->AddUserVirtualCurrency(amount);
            } else {
                // As the header pays: the cache is lowered at once, then the backend asked.
                wallet->DiamondCount -= amount;
                wallet->SubtractUserVirtualCurrency(amount);
            }
        }
        // The count can be zero, so requests of one round may still be waiting when the next round
        // starts.
        engine.RunFrames(tp.random.Range(0, 5));
    }
    // One second is far longer than the 50 ms latency. Nothing may be pending below, or the
    // recorder's sum would lag behind the stored balance.
    engine.RunFor(1.0);
    ASSERT_EQ(stand.Pending(), 0u);

    const int balance = *stand.Database()->Balance(*player, "DI");
    EXPECT_EQ(balance, recorder.acceptedSum);
    EXPECT_EQ(stand.Database()->SumOfChanges(*player, "DI"), balance);
    // Refused subtractions must leave the balance alone, so it cannot drop below zero however the
    // changes are mixed.
    EXPECT_GE(balance, 0);
    // The run met every kind of answer.
    EXPECT_GT(recorder.accepted, 100);
    // These bounds keep the test honest: a run without failures or refusals would satisfy the sums
    // above without trying them.
    EXPECT_GT(recorder.unavailable, 100);
    EXPECT_GT(recorder.insufficient, 0);

    // Every failed subtraction left the cache lowered. With the faults off, a single inventory
    // answer has to bring it back to the stored balance.
    stand.SetFailEvery(0);
    wallet->GetUserInventory();
    engine.RunFor(0.5);
    EXPECT_EQ(wallet->DiamondCount, balance);
}

}  // namespace

namespace {

// Age goes by the order of the requests, not of arrival. The second request's 50 is applied first,
// so the first one's 20 is dropped: the listener is told once, and 50 is also what gets saved as
// the last known balance.
TEST_F(WalletCoreTest, AnAnswerOlderThanOneAppliedIsIgnoredAndEveryAppliedOneTellsTheListeners) {
    int told = 0;
    wallet->AddBalanceListener([&] { ++told; });
    wallet->GetUserInventory();
    wallet->GetUserInventory();
    ASSERT_EQ(backend.inventories.size(), 2u);
    // The second request's answer comes first; the first's, arriving later, is older.
    ScriptedBackend::Answer(backend.inventories[1].ok, GetUserInventoryResult{{{"DI", 50}}});
    ScriptedBackend::Answer(backend.inventories[0].ok, GetUserInventoryResult{{{"DI", 20}}});
    tp.DrainMainThread();
    EXPECT_EQ(wallet->DiamondCount, 50);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(wallet->HasAnswer());
    EXPECT_EQ(tp.save.Int(WalletCore::kLastKnownKey), 50);
}

// Follows one spend through its whole life: kept before the answer, sent again under the same id,
// left for the next login, found charged and given back. A retry must reuse the id, since that is
// how the backend tells a repeat from a second charge.
TEST_F(WalletCoreTest, ASpendIsKeptUntilSettledAndNeverSentWhileSavesFail) {
    std::vector<WalletCore::Spend> outcomes;
    std::string settledId;
    wallet->SpendPaidDiamonds(30, [&](WalletCore::Spend s, const std::string& id) {
        outcomes.push_back(s);
        settledId = id;
    });
    // The request has gone out within the call, and the pending entry checked below exists before
    // any answer does.
    ASSERT_EQ(backend.modifies.size(), 1u);
    EXPECT_EQ(backend.modifies[0].api, "subtract");
    EXPECT_EQ(backend.modifies[0].requestId.size(), 32u);
    EXPECT_TRUE(wallet->IsSpending());
    // Kept before it is answered, with its id.
    ASSERT_EQ(wallet->PendingChanges().size(), 1u);
    EXPECT_EQ(wallet->PendingChanges()[0], "S:" + backend.modifies[0].requestId + ":30");
    // A second spend while the first waits is not sent.
    wallet->SpendPaidDiamonds(5, [&](WalletCore::Spend s, const std::string&) { outcomes.push_back(s); });
    EXPECT_EQ(backend.modifies.size(), 1u);

    // The answer goes missing: the same id goes again, up to three times in a launch.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(backend.modifies.size(), i + 1);
        EXPECT_EQ(backend.modifies[i].requestId, backend.modifies[0].requestId);
        ScriptedBackend::Answer(backend.modifies[i].err,
                                ScriptedBackend::Error(BackendErrorKind::ServiceUnavailable, "lost"));
        tp.DrainMainThread();
    }
    // One failure belongs to the second spend, turned away while the first was waiting, the other
    // to the first spend after its third lost answer.
    EXPECT_EQ(outcomes, (std::vector<WalletCore::Spend>{WalletCore::Spend::Failed, WalletCore::Spend::Failed}));
    EXPECT_FALSE(wallet->IsSpending());
    EXPECT_EQ(wallet->PendingChanges().size(), 1u) << "kept for the next login";

    // The next login asks again with the same id; it was charged after all, so it is given back.
    wallet->ResumePending();
    ASSERT_EQ(backend.modifies.size(), 4u);
    EXPECT_EQ(backend.modifies[3].requestId, backend.modifies[0].requestId);
    // The final true marks the answer as a repeat: the 30 were taken by an earlier attempt. The
    // shop has already been told that the spend failed, so keeping the charge would cost the
    // player diamonds without goods.
    ScriptedBackend::Answer(backend.modifies[3].ok, ModifyUserVirtualCurrencyResult{"DI", 70, -30, true});
    tp.DrainMainThread();
    EXPECT_EQ(backend.inventories.size(), 1u) << "a repeated answer's balance is old: today's is asked for";
    ASSERT_EQ(backend.modifies.size(), 5u);
    EXPECT_EQ(backend.modifies[4].api, "add");
    EXPECT_EQ(backend.modifies[4].amount, 30);
    // The refund's id is built from the spend's own id, so a refund sent again would carry the
    // same id as well.
    EXPECT_EQ(backend.modifies[4].requestId, backend.modifies[0].requestId + "-back");
    // 70 plus the 30 given back is 100. The pending entry goes away only now, with the refund
    // answered.
    ScriptedBackend::Answer(backend.modifies[4].ok, ModifyUserVirtualCurrencyResult{"DI", 100, 30, false});
    tp.DrainMainThread();
    EXPECT_TRUE(wallet->PendingChanges().empty());
    EXPECT_EQ(wallet->DiamondCount, 100);

    // While saves fail, no charge is sent at all.
    SaveHealth full;
    full.problem = SaveHealth::Problem::DiskFull;
    full.detail = "disk full";
    tp.save.SetHealth(full);
    // Starts at the opposite outcome, so a callback that is not run fails the check. No drain
    // follows: the failure is reported within the call.
    WalletCore::Spend last = WalletCore::Spend::Accepted;
    wallet->SpendPaidDiamonds(10, [&](WalletCore::Spend s, const std::string&) { last = s; });
    EXPECT_EQ(last, WalletCore::Spend::Failed);
    EXPECT_EQ(backend.modifies.size(), 5u);
    EXPECT_TRUE(wallet->PendingChanges().empty());
}

}  // namespace
