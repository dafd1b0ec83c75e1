// The backend stand-in as the game sees it: accounts by custom id, balances
// that never go below zero, answers after a latency and never inside the
// request, faults on request, and state that survives a reopen.
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "standins/BackendCommands.h"
#include "standins/BackendDatabase.h"
#include "standins/LocalGameBackend.h"
#include "platform/Settings.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

using standins::LocalGameBackend;

// What one request answered.
template <class T>
struct Answer {
    // Set by both handlers, so a request that got no answer can be told from one that was refused.
    bool delivered = false;
    std::optional<T> value;
    std::optional<BackendError> error;
    // The handlers keep a pointer to this Answer, so it has to stay in place until the answer has
    // run. Copying it before then would give a copy that stays empty.
    auto OnSuccess() {
        return [this](const T& v) {
            delivered = true;
            value = v;
        };
    }
    auto OnError() {
        return [this](const BackendError& e) {
            delivered = true;
            error = e;
        };
    }
};
using LoginAnswer = Answer<LoginResult>;
using ModifyAnswer = Answer<ModifyUserVirtualCurrencyResult>;
using InventoryAnswer = Answer<GetUserInventoryResult>;

LocalGameBackend::Options Instant() {
    LocalGameBackend::Options o;
    o.latencyMs = 0;
    return o;
}

// Tests send requests, then move time with Frame() or Settle() until the callbacks have run. What
// the answer said and what backend.Database() holds are checked separately, since the two can
// differ: a lost answer reports an error although the change was made.
class LocalGameBackendTest : public ::testing::Test {
protected:
    TestPlatform tp;
    TempDir dir;
    std::string DbPath() const { return dir.File("backend.db"); }

    // One frame of the app: time passes, the stand-in hands over what is due, answers run.
    void Frame(LocalGameBackend& backend, double dt = 1.0 / 60) {
        // Time moves first, because Pump() hands over the requests whose latency has passed by the
        // clock; draining last runs what was just posted.
        tp.clock.BeginFrame(dt);
        backend.Pump();
        tp.DrainMainThread();
    }
    void Settle(LocalGameBackend& backend) {
        // At 1/60 s a frame, 600 frames make 10 s of game time. The bound ends the loop if a
        // request stays pending, so such a test fails on its expectations instead of hanging.
        for (int i = 0; i < 600 && backend.Pending() > 0; ++i) Frame(backend);
        tp.DrainMainThread();
    }
    // Besides returning the player id, this leaves the backend logged in to that account, and the
    // currency calls that follow act on it. A failed login is reported here and gives an empty id.
    std::string LoginNow(LocalGameBackend& backend, const std::string& id, bool create = true) {
        LoginAnswer a;
        backend.LoginWithCustomID(id, create, a.OnSuccess(), a.OnError());
        Settle(backend);
        EXPECT_TRUE(a.value.has_value()) << (a.error ? a.error->GenerateErrorReport() : "no answer");
        return a.value ? a.value->PlayerId : "";
    }
    // A change under a new request id, unless one is given.
    ModifyAnswer Change(LocalGameBackend& backend, int amount, const std::string& code = "DI",
                        std::string requestId = "") {
        // Ids count up as r1, r2 and so on across the whole test. They must not repeat for an
        // account, since a repeated id is answered with its first result and changes nothing.
        if (requestId.empty()) requestId = "r" + std::to_string(++requests_);
        ModifyAnswer a;
        // The sign picks the request: -30 becomes a subtraction of 30. Zero goes to the add side,
        // which is why subtracting nothing has a test of its own.
        if (amount >= 0)
            backend.AddUserVirtualCurrency(code, amount, requestId, a.OnSuccess(), a.OnError());
        else
            backend.SubtractUserVirtualCurrency(code, -amount, requestId, a.OnSuccess(), a.OnError());
        Settle(backend);
        EXPECT_TRUE(a.delivered);
        return a;
    }
    int requests_ = 0;
};

TEST_F(LocalGameBackendTest, LoginFindsOrCreatesOneAccountPerCustomId) {
    struct Case {
        const char* name;
        bool exists;
        bool create;
        bool ok;
        bool newlyCreated;
        BackendErrorKind error;
    };
    const Case cases[] = {
        {"unknown id, create", false, true, true, true, {}},
        {"known id, create", true, true, true, false, {}},
        {"known id, no create", true, false, true, false, {}},
        {"unknown id, no create", false, false, false, false, BackendErrorKind::AccountNotFound},
    };
    LocalGameBackend backend(DbPath(), Instant());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one database, so each takes an id of its own (device-0 to device-3). The
        // count is read after the preparing login, which leaves the login under test to account
        // for any rise.
        const std::string id = "device-" + std::to_string(n++);
        std::string existing;
        if (c.exists) existing = LoginNow(backend, id);
        const int accountsBefore = backend.Database()->AccountCount();
        LoginAnswer a;
        backend.LoginWithCustomID(id, c.create, a.OnSuccess(), a.OnError());
        Settle(backend);
        ASSERT_TRUE(a.delivered);
        ASSERT_EQ(a.value.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(a.value->NewlyCreated, c.newlyCreated);
            EXPECT_FALSE(a.value->PlayerId.empty());
            if (c.exists) {
                EXPECT_EQ(a.value->PlayerId, existing);
            }
            EXPECT_EQ(backend.Database()->AccountCount(), accountsBefore + (c.newlyCreated ? 1 : 0));
        } else {
            EXPECT_EQ(a.error->Error, c.error);
            EXPECT_EQ(backend.Database()->AccountCount(), accountsBefore);
            // The report names the request and never echoes the id.
            EXPECT_NE(a.error->GenerateErrorReport().find("LoginWithCustomID"), std::string::npos);
            EXPECT_EQ(a.error->GenerateErrorReport().find(id), std::string::npos);
        }
    }
}

TEST_F(LocalGameBackendTest, MalformedCustomIdsAreRefused) {
    LocalGameBackend backend(DbPath(), Instant());
    for (const std::string& id : {std::string(), std::string(101, 'a')}) {
        LoginAnswer a;
        backend.LoginWithCustomID(id, true, a.OnSuccess(), a.OnError());
        Settle(backend);
        ASSERT_TRUE(a.error.has_value());
        EXPECT_EQ(a.error->Error, BackendErrorKind::InvalidArgument);
    }
    EXPECT_EQ(backend.Database()->AccountCount(), 0);
    // The longest id that is taken, and one with quotes and SQL in it, stay
    // what they are.
    for (const std::string& id : {std::string(100, 'b'), std::string("x'); DROP TABLE accounts; --")}) {
        const std::string player = LoginNow(backend, id);
        // Looking the id up again gives the same player, so the quotes and the SQL were stored as
        // text; a run of that DROP TABLE would also break the count of two.
        EXPECT_EQ(backend.Database()->FindPlayer(id), player);
    }
    EXPECT_EQ(backend.Database()->AccountCount(), 2);
}

TEST_F(LocalGameBackendTest, BalancesNeverGoBelowZeroAndRefusalsChangeNothing) {
    LocalGameBackend backend(DbPath(), Instant());
    const std::string player = LoginNow(backend, "a");
    struct Step {
        int change;  // + add, - subtract
        const char* code;
        bool ok;
        int balanceAfter;
        BackendErrorKind error;
    };
    // The rows run in order on one balance: 100, then 70, then 0. INT_MAX can be added just
    // because the balance is back at 0, and it sets up the last row, where one more would overflow
    // an int. In the GO row balanceAfter still means DI.
    const Step steps[] = {
        {+100, "DI", true, 100, {}},
        {-101, "DI", false, 100, BackendErrorKind::InsufficientFunds},  // one past the balance
        {-30, "DI", true, 70, {}},
        {0, "DI", true, 70, {}},   // adding nothing
        {-70, "DI", true, 0, {}},  // exactly the balance
        {-1, "DI", false, 0, BackendErrorKind::InsufficientFunds},
        {+5, "GO", false, 0, BackendErrorKind::UnknownCurrency},
        {INT_MAX, "DI", true, INT_MAX, {}},
        {+1, "DI", false, INT_MAX, BackendErrorKind::BalanceLimitExceeded},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.change) + " " + s.code);
        ModifyAnswer a = Change(backend, s.change, s.code);
        ASSERT_EQ(a.value.has_value(), s.ok) << (a.error ? a.error->GenerateErrorReport() : "");
        if (s.ok) {
            EXPECT_EQ(a.value->VirtualCurrency, s.code);
            EXPECT_EQ(a.value->Balance, s.balanceAfter);
            EXPECT_EQ(a.value->BalanceChange, s.change);
        } else {
            EXPECT_EQ(a.error->Error, s.error);
        }
        EXPECT_EQ(backend.Database()->Balance(player, "DI"), s.balanceAfter);
        // The recorded changes must add up to the balance after each step, so a refusal may leave
        // no record behind.
        EXPECT_EQ(backend.Database()->SumOfChanges(player, "DI"), s.balanceAfter);
    }
}

TEST_F(LocalGameBackendTest, SubtractingNothingIsAcceptedAndANegativeAmountIsNot) {
    LocalGameBackend backend(DbPath(), Instant());
    const std::string player = LoginNow(backend, "a");
    // These requests are sent directly, because Change() would turn both round: 0 would go out as
    // an addition, -5 as a subtraction of 5.
    ModifyAnswer zero;
    backend.SubtractUserVirtualCurrency("DI", 0, "z", zero.OnSuccess(), zero.OnError());
    ModifyAnswer negative;
    backend.AddUserVirtualCurrency("DI", -5, "n", negative.OnSuccess(), negative.OnError());
    Settle(backend);
    ASSERT_TRUE(zero.value.has_value());
    EXPECT_EQ(zero.value->Balance, 0);
    ASSERT_TRUE(negative.error.has_value());
    EXPECT_EQ(negative.error->Error, BackendErrorKind::InvalidArgument);
    EXPECT_EQ(backend.Database()->Balance(player, "DI"), 0);
}

TEST_F(LocalGameBackendTest, CurrencyRequestsNeedALogin) {
    LocalGameBackend backend(DbPath(), Instant());
    ModifyAnswer add;
    backend.AddUserVirtualCurrency("DI", 10, "a", add.OnSuccess(), add.OnError());
    InventoryAnswer inv;
    backend.GetUserInventory(inv.OnSuccess(), inv.OnError());
    Settle(backend);
    ASSERT_TRUE(add.error && inv.error);
    EXPECT_EQ(add.error->Error, BackendErrorKind::NotLoggedIn);
    EXPECT_EQ(inv.error->Error, BackendErrorKind::NotLoggedIn);
}

TEST_F(LocalGameBackendTest, InventoryListsEveryDefinedCurrency) {
    LocalGameBackend backend(DbPath(), Instant());
    // DI is there from the start, GO has to be defined; without this line an addition in GO is
    // refused, as the balance test shows. GO then appears in the inventory with 0 although this
    // test makes no change in it.
    ASSERT_TRUE(backend.Database()->DefineCurrency("GO"));
    EXPECT_FALSE(backend.Database()->DefineCurrency("bad code"));
    LoginNow(backend, "a");
    Change(backend, 40);
    InventoryAnswer inv;
    backend.GetUserInventory(inv.OnSuccess(), inv.OnError());
    Settle(backend);
    ASSERT_TRUE(inv.value.has_value());
    EXPECT_EQ(inv.value->VirtualCurrency, (std::map<std::string, int>{{"DI", 40}, {"GO", 0}}));
}

TEST_F(LocalGameBackendTest, BalancesAndAccountsSurviveAReopen) {
    std::string player;
    {
        // The block destroys the first backend, so the second reads what was written to the file
        // and not what another object holds in memory.
        LocalGameBackend backend(DbPath(), Instant());
        player = LoginNow(backend, "installation");
        Change(backend, 300);
        Change(backend, -120);
    }
    LocalGameBackend reopened(DbPath(), Instant());
    LoginAnswer login;
    // create is false, so an account that hadn't been kept would fail the login instead of being
    // made anew. The inventory is asked for before the login has answered; that works because
    // requests are handled in the order they were sent. 300 - 120 = 180.
    reopened.LoginWithCustomID("installation", false, login.OnSuccess(), login.OnError());
    InventoryAnswer inv;
    reopened.GetUserInventory(inv.OnSuccess(), inv.OnError());
    Settle(reopened);
    ASSERT_TRUE(login.value.has_value());
    EXPECT_EQ(login.value->PlayerId, player);
    EXPECT_FALSE(login.value->NewlyCreated);
    ASSERT_TRUE(inv.value.has_value());
    EXPECT_EQ(inv.value->VirtualCurrency.at("DI"), 180);
}

TEST_F(LocalGameBackendTest, AnswersComeAfterTheLatencyInRequestOrderNeverInsideTheCall) {
    LocalGameBackend::Options o;
    o.latencyMs = 250;
    LocalGameBackend backend(DbPath(), o);
    std::vector<std::string> order;
    backend.LoginWithCustomID(
        "a", true, [&](const LoginResult&) { order.push_back("login"); },
        [&](const BackendError&) { order.push_back("login failed"); });
    // Sent while the login is still waiting. If requests were not handled in order, this would
    // fail with NotLoggedIn; the balances 10 and 10 - 4 = 6 show the order of the two changes.
    backend.AddUserVirtualCurrency(
        "DI", 10, "add",
        [&](const ModifyUserVirtualCurrencyResult& r) { order.push_back("add " + std::to_string(r.Balance)); },
        [&](const BackendError&) { order.push_back("add failed"); });
    backend.SubtractUserVirtualCurrency(
        "DI", 4, "sub",
        [&](const ModifyUserVirtualCurrencyResult& r) { order.push_back("sub " + std::to_string(r.Balance)); },
        [&](const BackendError&) { order.push_back("sub failed"); });
    EXPECT_TRUE(order.empty());
    backend.Pump();
    tp.DrainMainThread();
    EXPECT_TRUE(order.empty());

    // 0.2 s of frames: still waiting; past 0.25 s all three, in order.
    for (int i = 0; i < 12; ++i) Frame(backend);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(backend.Pending(), 3u);
    for (int i = 0; i < 4; ++i) Frame(backend);
    EXPECT_EQ(order, (std::vector<std::string>{"login", "add 10", "sub 6"}));

    // With no latency an answer still waits for the next pump and drain.
    backend.SetLatencyMs(0);
    bool answered = false;
    backend.GetUserInventory([&](const GetUserInventoryResult&) { answered = true; }, nullptr);
    EXPECT_FALSE(answered);
    backend.Pump();
    EXPECT_FALSE(answered);  // posted, not yet run
    tp.DrainMainThread();
    EXPECT_TRUE(answered);
}

TEST_F(LocalGameBackendTest, InjectedFailuresAnswerUnavailableAndChangeNothing) {
    LocalGameBackend backend(DbPath(), Instant());
    const std::string player = LoginNow(backend, "a");
    Change(backend, 50);

    backend.SetFailing(true);
    // A refused request still counts for SetFailEvery() below: with the login and the change of 50
    // before it, this is the third.
    ModifyAnswer refused = Change(backend, -20);
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->Error, BackendErrorKind::ServiceUnavailable);
    EXPECT_EQ(backend.Database()->Balance(player, "DI"), 50);
    backend.SetFailing(false);
    EXPECT_TRUE(Change(backend, -20).value.has_value());

    // Every third request from now on.
    backend.SetFailEvery(3);
    std::vector<bool> ok;
    // These are requests 5 to 10, so 6 and 9, the multiples of three, fail: the second and the
    // fifth here. The balance is 50 - 20 = 30, plus the four that went through, 34.
    for (int i = 0; i < 6; ++i) ok.push_back(Change(backend, 1).value.has_value());
    // The counter counts every request handled since creation (4 so far).
    EXPECT_EQ(ok, (std::vector<bool>{true, false, true, true, false, true}));
    EXPECT_EQ(backend.Database()->Balance(player, "DI"), 34);
}

TEST_F(LocalGameBackendTest, ARequestIdIsAppliedOnceAndARepeatAnswersTheFirstResult) {
    // Each case: changes sent in order, each with its id; the answer and the balance after.
    struct Step {
        int change;
        const char* id;
        bool ok;
        bool replayed;
        // The balance the answer reports, which for a repeat is the one from the first time.
        // storedBalance is what the database holds now; in the second case the last step answers
        // 70 while 40 is stored.
        int balanceInAnswer;  // when ok
        BackendErrorKind error;
        int storedBalance;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    using K = BackendErrorKind;
    // The refusal case matters for retries: -5 fails at balance 0, and the same id fails again at
    // balance 10, although 10 would cover it. In the reuse case neither 11 nor -10 under g1
    // passes, and the first grant of 10 stays.
    const Case cases[] = {
        {"a repeated grant adds once", {{100, "g1", true, false, 100, {}, 100}, {100, "g1", true, true, 100, {}, 100}}},
        {"a repeated spend charges once, later changes show in a new id only",
         {{100, "g1", true, false, 100, {}, 100},
          {-30, "s1", true, false, 70, {}, 70},
          {-30, "s1", true, true, 70, {}, 70},
          {-30, "s2", true, false, 40, {}, 40},
          {-30, "s1", true, true, 70, {}, 40}}},
        {"a refusal is the first result too",
         {{-5, "s1", false, false, 0, K::InsufficientFunds, 0},
          {10, "g1", true, false, 10, {}, 10},
          {-5, "s1", false, false, 0, K::InsufficientFunds, 10}}},
        {"an id reused for another amount or sign is refused",
         {{10, "g1", true, false, 10, {}, 10},
          {11, "g1", false, false, 0, K::InvalidArgument, 10},
          {-10, "g1", false, false, 0, K::InvalidArgument, 10}}},
        {"a malformed id is refused",
         {{10, "", false, false, 0, K::InvalidArgument, 0},
          {10, "bad id; DROP TABLE", false, false, 0, K::InvalidArgument, 0}}},
    };
    int account = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalGameBackend backend(DbPath(), Instant());
        // The cases share one file and reuse ids such as g1, so each needs a new account; request
        // ids are kept per account.
        const std::string player = LoginNow(backend, "case-" + std::to_string(++account));
        for (const Step& st : c.steps) {
            SCOPED_TRACE(st.id);
            ModifyAnswer a;
            // Change() isn't used here because it puts a generated id in place of an empty one.
            if (st.change >= 0)
                backend.AddUserVirtualCurrency("DI", st.change, st.id, a.OnSuccess(), a.OnError());
            else
                backend.SubtractUserVirtualCurrency("DI", -st.change, st.id, a.OnSuccess(), a.OnError());
            Settle(backend);
            ASSERT_EQ(a.value.has_value(), st.ok) << (a.error ? a.error->GenerateErrorReport() : "");
            if (st.ok) {
                EXPECT_EQ(a.value->Replayed, st.replayed);
                EXPECT_EQ(a.value->Balance, st.balanceInAnswer);
                EXPECT_EQ(a.value->BalanceChange, st.change);
            } else {
                EXPECT_EQ(a.error->Error, st.error);
            }
            EXPECT_EQ(backend.Database()->Balance(player, "DI"), st.storedBalance);
            EXPECT_EQ(backend.Database()->SumOfChanges(player, "DI"), st.storedBalance);
        }
    }
}

TEST_F(LocalGameBackendTest, ARequestIdBelongsToItsAccount) {
    LocalGameBackend backend(DbPath(), Instant());
    const std::string a = LoginNow(backend, "a");
    EXPECT_TRUE(Change(backend, 10, "DI", "same").value.has_value());
    // This login switches the backend to the second account. The same id with the same amount
    // would be a replay in the first account; here it is a new change.
    const std::string b = LoginNow(backend, "b");
    ModifyAnswer other = Change(backend, 10, "DI", "same");
    ASSERT_TRUE(other.value.has_value());
    EXPECT_FALSE(other.value->Replayed);
    EXPECT_EQ(backend.Database()->Balance(a, "DI"), 10);
    EXPECT_EQ(backend.Database()->Balance(b, "DI"), 10);
}

TEST_F(LocalGameBackendTest, ALostAnswerIsHandledAndARetryWithTheSameIdGetsTheFirstResult) {
    LocalGameBackend backend(DbPath(), Instant());
    const std::string player = LoginNow(backend, "a");
    EXPECT_TRUE(Change(backend, 100).value.has_value());

    // Unlike SetFailing(), this drops the answer after the request has been carried out. The
    // caller sees ServiceUnavailable in both cases and can't tell them apart, so a retry has to
    // carry the same id.
    backend.SetLosingAnswers(true);
    ModifyAnswer lost = Change(backend, -40, "DI", "buy-1");
    ASSERT_TRUE(lost.error.has_value());
    EXPECT_EQ(lost.error->Error, BackendErrorKind::ServiceUnavailable);
    EXPECT_EQ(backend.Database()->Balance(player, "DI"), 60);  // handled all the same
    EXPECT_EQ(backend.Lost(), 1);

    backend.SetLosingAnswers(false);
    // The repeat finds the result stored for buy-1: 100 - 40 = 60. Under a new id it would charge
    // another 40 and leave 20.
    ModifyAnswer retry = Change(backend, -40, "DI", "buy-1");
    ASSERT_TRUE(retry.value.has_value());
    EXPECT_TRUE(retry.value->Replayed);
    EXPECT_EQ(retry.value->Balance, 60);
    EXPECT_EQ(backend.Database()->Balance(player, "DI"), 60);  // charged once

    // Every second handled request from now on: requests 1 and 3 answer, 2 and 4 are lost.
    backend.SetLoseAnswerEvery(2);
    std::vector<bool> answered;
    // Change() makes a new id each time, so all four additions count although two answers are
    // lost: 60 + 4 = 64. Four requests were handled before, an even number, so counting from
    // creation would give the same pattern.
    for (int i = 0; i < 4; ++i) answered.push_back(Change(backend, 1).value.has_value());
    EXPECT_EQ(answered, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(backend.Database()->Balance(player, "DI"), 64);
}

TEST_F(LocalGameBackendTest, ABackendFileFromBeforeRequestIdsOpensAndKeepsItsBalances) {
    std::string player;
    {
        LocalGameBackend backend(DbPath(), Instant());
        player = LoginNow(backend, "old");
        Change(backend, 70);
    }
    {
        // As an earlier game left it: no table of request ids.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE currency_requests", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    LocalGameBackend reopened(DbPath(), Instant());
    ASSERT_NE(reopened.Database(), nullptr);
    EXPECT_EQ(reopened.Database()->Balance(player, "DI"), 70);
    LoginNow(reopened, "old");
    // 70 - 20 = 50, and the repeat leaves it there. Replays working again show that opening the
    // file put the table back; it holds one record, since the one for the earlier change of 70
    // went with the dropped table.
    EXPECT_EQ(Change(reopened, -20, "DI", "x").value->Balance, 50);
    EXPECT_TRUE(Change(reopened, -20, "DI", "x").value->Replayed);
    EXPECT_EQ(reopened.Database()->RequestCount(player), 1);
}

TEST_F(LocalGameBackendTest, SettingsChooseLatencyAndFaults) {
    Settings s(nlohmann::json::parse(
        R"({"backend": {"latencyMs": 40, "fail": true, "failEvery": 4, "loseAnswers": true, "loseAnswerEvery": 3}})"));
    auto o = LocalGameBackend::OptionsFrom(s);
    EXPECT_EQ(o.latencyMs, 40);
    EXPECT_TRUE(o.fail);
    EXPECT_EQ(o.failEvery, 4);
    EXPECT_TRUE(o.loseAnswers);
    EXPECT_EQ(o.loseAnswerEvery, 3);
    // Settings without a backend section leave the faults off, and a negative latency, as in the
    // last check, is cut to 0.
    auto d = LocalGameBackend::OptionsFrom(Settings());
    EXPECT_FALSE(d.fail);
    EXPECT_EQ(d.failEvery, 0);
    EXPECT_FALSE(d.loseAnswers);
    EXPECT_EQ(d.loseAnswerEvery, 0);
    EXPECT_EQ(
        LocalGameBackend::OptionsFrom(Settings(nlohmann::json::parse(R"({"backend": {"latencyMs": -5}})"))).latencyMs,
        0);
}

TEST_F(LocalGameBackendTest, ACustomIdTakenByAnotherDeviceLogsInWithoutCreating) {
    LocalGameBackend backend(DbPath(), Instant());
    // The id exists before this login, so create finds an account instead of making one;
    // NewlyCreated is what tells the two apart.
    ASSERT_TRUE(backend.MarkCustomIdTaken("shared-id"));
    LoginAnswer a;
    backend.LoginWithCustomID("shared-id", true, a.OnSuccess(), a.OnError());
    Settle(backend);
    ASSERT_TRUE(a.value.has_value());
    EXPECT_FALSE(a.value->NewlyCreated);

    // One-shot: the next new id is found taken, the one after is created.
    backend.TakeNextNewCustomId();
    // The first login uses up the one-shot, and the second, sent in the same go, must not be
    // caught by it.
    LoginAnswer first, second;
    backend.LoginWithCustomID("fresh-1", true, first.OnSuccess(), first.OnError());
    backend.LoginWithCustomID("fresh-2", true, second.OnSuccess(), second.OnError());
    Settle(backend);
    ASSERT_TRUE(first.value && second.value);
    EXPECT_FALSE(first.value->NewlyCreated);
    EXPECT_TRUE(second.value->NewlyCreated);
}

TEST_F(LocalGameBackendTest, AFileThatIsNotABackendDatabaseIsLeftAloneAndEveryRequestFails) {
    struct Case {
        const char* name;
        std::string content;
    };
    // A text file, and an SQLite database of someone else's (an empty one with a table).
    {
        // The inner block closes the database, so the file is complete before its bytes are read.
        auto other = standins::BackendDatabase::Open(dir.File("mine.db"));
        ASSERT_TRUE(other.db) << other.error;
    }
    std::ifstream f(dir.File("mine.db"), std::ios::binary);
    std::string sqlite((std::istreambuf_iterator<char>(f)), {});
    // Turn the application id into another program's (bytes 68..71 of the header).
    ASSERT_GT(sqlite.size(), 72u);
    // Changing one byte of the id leaves a file that SQLite can still open, so the refusal has to
    // come from a check of the application id.
    sqlite[68] = 'X';
    const Case cases[] = {{"text", "these are my notes, not a database\n"}, {"foreign database", sqlite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::string(c.name) + ".db");
        // This temporary stream closes at the end of the statement, so the content is on disk
        // before the backend opens the path.
        std::ofstream(path, std::ios::binary) << c.content;
        tp.log.Clear();
        LocalGameBackend backend(path, Instant());
        EXPECT_EQ(backend.Database(), nullptr);
        EXPECT_TRUE(tp.log.Contains(path));
        LoginAnswer a;
        backend.LoginWithCustomID("a", true, a.OnSuccess(), a.OnError());
        Settle(backend);
        ASSERT_TRUE(a.error.has_value());
        EXPECT_EQ(a.error->Error, BackendErrorKind::ServiceUnavailable);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.content);
    }
}

TEST_F(LocalGameBackendTest, TwoHandlesOnOneFileSeeEachOthersChanges) {
    // The running game and an operator's grant write the same file.
    LocalGameBackend backend(DbPath(), Instant());
    const std::string player = LoginNow(backend, "a");
    auto grant = standins::BackendDatabase::Open(DbPath());
    ASSERT_TRUE(grant.db) << grant.error;
    // This change goes past the backend's object. The spend of 200 succeeds just because the
    // balance is read from the file: 500 - 200 = 300. A balance kept from the login would be 0 and
    // refuse it.
    ASSERT_TRUE(grant.db->Modify(player, "DI", 500, "AddUserVirtualCurrency").Ok());
    ModifyAnswer a = Change(backend, -200);
    ASSERT_TRUE(a.value.has_value());
    EXPECT_EQ(a.value->Balance, 300);
    EXPECT_EQ(grant.db->Balance(player, "DI"), 300);
}

TEST_F(LocalGameBackendTest, ScriptCommandsSwitchFaultsAndLatency) {
    LocalGameBackend backend(DbPath(), Instant());
    engine::Engine engine(tp.clock, tp.mainThread);
    engine.onServices = [&] { backend.Pump(); };
    engine::ScriptRunner runner(engine, tp.save, dir.Path());
    std::optional<int> paid;
    // The callback reads paid when a command asks, so the test can change it later; no value
    // stands for a missing wallet.
    standins::AddBackendCommands(runner, backend, [&] { return paid; });

    ASSERT_EQ(runner.RunText("backend fail\n", "s.tavlo"), 0) << runner.LastError();
    EXPECT_TRUE(backend.CurrentOptions().fail);
    ASSERT_EQ(runner.RunText("backend ok\nbackend latency 300\nbackend fail-every 2\n", "s.tavlo"), 0)
        << runner.LastError();
    EXPECT_FALSE(backend.CurrentOptions().fail);
    EXPECT_EQ(backend.CurrentOptions().latencyMs, 300);
    EXPECT_EQ(backend.CurrentOptions().failEvery, 2);
    ASSERT_EQ(runner.RunText("backend lose-answers\nbackend lose-every 3\n", "s.tavlo"), 0) << runner.LastError();
    EXPECT_TRUE(backend.CurrentOptions().loseAnswers);
    EXPECT_EQ(backend.CurrentOptions().loseAnswerEvery, 3);
    // "backend ok" clears the switches for lost answers too, the count included.
    ASSERT_EQ(runner.RunText("backend ok\nbackend fail-every 2\n", "s.tavlo"), 0) << runner.LastError();
    EXPECT_FALSE(backend.CurrentOptions().loseAnswers);
    EXPECT_EQ(backend.CurrentOptions().loseAnswerEvery, 0);

    // The engine's frames pump the stand-in: with 300 ms, 0.2 s is too early, 0.4 s is enough.
    bool answered = false;
    backend.LoginWithCustomID(
        "a", true, [&](const LoginResult&) { answered = true; }, nullptr);
    ASSERT_EQ(runner.RunText("wait 0.2\n", "s.tavlo"), 0);
    EXPECT_FALSE(answered);
    ASSERT_EQ(runner.RunText("wait 0.2\n", "s.tavlo"), 0);
    EXPECT_TRUE(answered);

    EXPECT_EQ(runner.RunText("expect-paid-diamonds 0\n", "p.tavlo"), 1);  // no wallet yet
    EXPECT_NE(runner.LastError().find("found no wallet"), std::string::npos);
    paid = 120;
    EXPECT_EQ(runner.RunText("expect-paid-diamonds 120\n", "p.tavlo"), 0) << runner.LastError();
    // 12 is how 120 begins, so a comparison by text prefix would let this pass; the numbers are
    // compared whole.
    EXPECT_EQ(runner.RunText("expect-paid-diamonds 12\n", "p.tavlo"), 1);
    EXPECT_NE(runner.LastError().find("expected 12 paid diamonds, found 120"), std::string::npos);

    for (const char* bad : {"backend maybe\n", "backend latency soon\n", "backend fail-every -1\n",
                            "backend lose-every x\n", "backend\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(runner.RunText(bad, "bad.tavlo"), 1);
        EXPECT_NE(runner.LastError().find("bad.tavlo:1:"), std::string::npos);
    }
}

}  // namespace
