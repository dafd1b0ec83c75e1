// The sample account screens' requests behave alike on the in-process stand-in
// and on tavlo-server: the same rules (UserAccountDatabase) behind both.
#include "net/HttpDataStore.h"
#include "server/HttpServer.h"
#include "standins/LocalDataStore.h"
#include "tests/server/ServerFixture.h"

#include <chrono>
#include <thread>

namespace {

class UserAccountsClientTest : public ServerFixture, public ::testing::WithParamInterface<bool> {
protected:
    TestPlatform tp;
    server::HttpServer http{api, 4, /*quiet=*/true};
    std::thread serving;
    std::unique_ptr<IDataStore> store;
    standins::LocalDataStore* local = nullptr;

    void SetUp() override {
        ServerFixture::SetUp();
        if (GetParam()) {
            const int port = http.Bind("127.0.0.1", 0);
            ASSERT_GT(port, 0);
            serving = std::thread([this] { http.Serve(); });
            store = std::make_unique<net::HttpDataStore>(
                "http://127.0.0.1:" + std::to_string(port), tp.mainThread, [] { return std::string(); },
                [] { return 0.0; }, net::HttpDataStore::Options{});
        } else {
            standins::LocalDataStore::Options o;
            o.latencyMs = 0;
            auto s = std::make_unique<standins::LocalDataStore>(dir.File("client/datastore.db"), o);
            local = s.get();
            store = std::move(s);
        }
    }
    void TearDown() override {
        // The client goes before its server. Stop then lets Serve return, without which the join
        // would hang.
        store.reset();
        if (GetParam()) {
            http.Stop();
            serving.join();
        }
    }
    // Runs the request to its answer: "ok NAME" or the error's code.
    template <class F>
    std::string Ask(F request) {
        std::string answer;
        request([&](const std::string& name) { answer = "ok " + name; },
                [&](const DataStoreError& e) { answer = e.Code; });
        for (int i = 0; i < 5000 && answer.empty(); ++i) {
            if (local) local->Pump();
            tp.DrainMainThread();
            if (answer.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer;
    }
    std::string SignUp(const std::string& name, const std::string& email, const std::string& password) {
        return Ask([&](auto ok, auto err) { store->SignUpUser(name, email, password, ok, err); });
    }
    std::string LogIn(const std::string& name, const std::string& password) {
        return Ask([&](auto ok, auto err) { store->LogInUser(name, password, ok, err); });
    }
    std::string LogOut() {
        return Ask([&](auto ok, auto err) { store->LogOutUser(ok, err); });
    }
};

// The steps build on one another. The three refused sign-ups must leave "mika" free for the
// fourth, which also logs her in.
TEST_P(UserAccountsClientTest, SignUpLogInAndLogOutWithClearReasons) {
    EXPECT_EQ(store->CurrentUserName(), "");
    EXPECT_EQ(LogOut(), "NotLoggedIn");
    EXPECT_EQ(SignUp("mika", "mika@example.jp", "short"), "PasswordTooShort");
    EXPECT_EQ(SignUp("mika", "mika-at-example", "longenough"), "InvalidEmail");
    EXPECT_EQ(SignUp("m", "mika@example.jp", "longenough"), "InvalidName");
    EXPECT_EQ(SignUp("mika", "mika@example.jp", "longenough"), "ok mika");
    EXPECT_EQ(store->CurrentUserName(), "mika");
    // Names are compared without regard to case, so "Mika" collides with "mika".
    EXPECT_EQ(SignUp("Mika", "other@example.jp", "longenough"), "NameTaken");
    EXPECT_EQ(LogOut(), "ok mika");
    EXPECT_EQ(store->CurrentUserName(), "");
    // A wrong password and an unknown name get the same code, so the answer does not tell which
    // names exist.
    EXPECT_EQ(LogIn("mika", "wrong-password"), "WrongNameOrPassword");
    EXPECT_EQ(LogIn("nobody", "wrong-password"), "WrongNameOrPassword");
    EXPECT_EQ(LogIn("mika", "longenough"), "ok mika");
    EXPECT_EQ(store->CurrentUserName(), "mika");
    // The password went through both sign-up and login and must not turn up in the log.
    EXPECT_FALSE(tp.log.Contains("longenough"));
}

INSTANTIATE_TEST_SUITE_P(StandInAndServer, UserAccountsClientTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "StandIn"; });

TEST(UserAccountsDownTest, AServerThatDoesNotAnswerSaysSo) {
    TestPlatform tp;
    net::HttpDataStore::Options o;
    // Short limits keep the failure well inside the wait of about three seconds below, even if the
    // connection is not refused at once.
    o.http.connectTimeoutMs = 200;
    o.http.timeoutMs = 200;
    net::HttpDataStore store(
        "http://127.0.0.1:1", tp.mainThread, [] { return std::string(); }, [] { return 0.0; }, o);
    std::string code;
    store.LogInUser("mika", "longenough", nullptr, [&](const DataStoreError& e) { code = e.Code; });
    for (int i = 0; i < 3000 && code.empty(); ++i) {
        tp.DrainMainThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(code, "ServiceUnavailable");
    // The failed login leaves no user name behind.
    EXPECT_EQ(store.CurrentUserName(), "");
}

}  // namespace
