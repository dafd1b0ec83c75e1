// The game's clients of tavlo-server against a real server on loopback, and
// against one that is down or never answers: answers only through the
// main-thread queue and in order, a down server failing as the stand-in's
// failure does, the player's own requests waiting for the login's session.
#include "net/HttpDataStore.h"
#include "net/HttpGameBackend.h"
#include "server/HttpServer.h"
#include "tests/server/ServerFixture.h"

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Runs a real server on its own thread for each test. Client answers wait in the queue until the
// test drains it, so callbacks run on the test's thread and may write to its local variables
// without locks.
class HttpClientsTest : public ServerFixture {
protected:
    engine::MainThreadQueue queue;
    server::HttpServer http{api, 4, /*quiet=*/true};
    int port = -1;
    std::thread serving;
    // A clock moved by hand: the stores read it through a lambda, so a test can pass a waiting
    // time without sleeping.
    double clockSeconds = 0;

    void SetUp() override {
        ServerFixture::SetUp();
        // Port 0 lets the system choose a free port, and Bind returns the one it got.
        port = http.Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        // Serve keeps its thread until Stop is called, hence a thread of its own. The loop below
        // gives it up to a second (500 times 2 ms) to come up.
        serving = std::thread([this] { http.Serve(); });
        for (int i = 0; i < 500 && !http.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void TearDown() override {
        // Stop must precede join, or the join would wait for a Serve that does not return. The
        // joinable test covers a SetUp that ended at its port check before the thread was started.
        http.Stop();
        if (serving.joinable()) serving.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Drains the queue until done() or five seconds pass; done is checked between drains.
    template <class F>
    bool Until(F done) {
        // After a drain, done is asked again before the time is checked, so an answer from the
        // last drain still counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(HttpClientsTest, TheBackendAnswersThroughTheQueueInTheOrderOfTheRequests) {
    net::HttpGameBackend backend(Url(), queue);
    std::vector<std::string> answers;
    backend.LoginWithCustomID(
        "uuid-a", true, [&](const LoginResult& r) { answers.push_back(r.NewlyCreated ? "created" : "known"); },
        [&](const BackendError& e) { answers.push_back(e.GenerateErrorReport()); });
    // Time enough for the loopback server to answer while nothing drains the queue; the list must
    // still be empty afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(answers.empty()) << "an answer ran outside the main-thread queue";
    ASSERT_TRUE(Until([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], "created");
    // The session token is there once the login's answer has been drained.
    EXPECT_EQ(backend.SessionToken().size(), 64u);

    auto onChange = [&](const ModifyUserVirtualCurrencyResult& r) { answers.push_back(std::to_string(r.Balance)); };
    auto onError = [&](const BackendError& e) { answers.push_back(BackendErrorKindName(e.Error)); };
    auto onReplay = [&](const ModifyUserVirtualCurrencyResult& r) {
        answers.push_back(std::string(r.Replayed ? "again " : "") + std::to_string(r.Balance));
    };
    // The requests go out without waiting for one another. The balance runs 20, then 20 - 15 = 5;
    // the second charge of 15 is refused, the repeated "s1" returns its stored 5 without charging,
    // and the inventory confirms 5.
    backend.AddUserVirtualCurrency("DI", 20, "g1", onChange, onError);
    backend.SubtractUserVirtualCurrency("DI", 15, "s1", onChange, onError);
    backend.SubtractUserVirtualCurrency("DI", 15, "s2", onChange, onError);
    // A retry of an id whose answer went missing: the first result, charged once.
    backend.SubtractUserVirtualCurrency("DI", 15, "s1", onReplay, onError);
    backend.GetUserInventory(
        [&](const GetUserInventoryResult& r) { answers.push_back("DI=" + std::to_string(r.VirtualCurrency.at("DI"))); },
        onError);
    ASSERT_TRUE(Until([&] { return answers.size() == 6; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"created", "20", "5", "InsufficientFunds", "again 5", "DI=5"}));
}

TEST_F(HttpClientsTest, RequestsBeforeALoginAreRefusedAndChangeNothing) {
    net::HttpGameBackend backend(Url(), queue);
    std::string kind;
    backend.SubtractUserVirtualCurrency("DI", 1, "s1", nullptr,
                                        [&](const BackendError& e) { kind = BackendErrorKindName(e.Error); });
    // Even a refusal made for lack of a login arrives through the queue, so nothing has been
    // reported when the call returns.
    EXPECT_TRUE(kind.empty());
    ASSERT_TRUE(Until([&] { return !kind.empty(); }));
    EXPECT_EQ(kind, "NotLoggedIn");
}

TEST(HttpClientsDownTest, ADownOrSilentServerAnswersServiceUnavailable) {
    // A port that listens but never accepts: the request times out.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one and getsockname has to
    // read it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The system completes connections for a listening socket by itself, so connecting works and
    // the request then waits for an answer that never comes.
    ASSERT_EQ(listen(silent, 16), 0);
    socklen_t len = sizeof addr;
    getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    const int silentPort = ntohs(addr.sin_port);
    // A port nobody listens on: the connection is refused.
    const int closed = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in closedAddr{};
    closedAddr.sin_family = AF_INET;
    closedAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound only to learn a free port number; after the close below, a connection to it is
    // refused.
    bind(closed, reinterpret_cast<sockaddr*>(&closedAddr), sizeof closedAddr);
    len = sizeof closedAddr;
    getsockname(closed, reinterpret_cast<sockaddr*>(&closedAddr), &len);
    const int closedPort = ntohs(closedAddr.sin_port);
    close(closed);

    for (int p : {silentPort, closedPort}) {
        // Declared before the backend, so it outlives the client that posts into it.
        engine::MainThreadQueue queue;
        net::HttpClient::Options o;
        // Both limits are far below the five seconds of the wait loop, so the client's own timeout
        // ends the request, not the test's.
        o.connectTimeoutMs = 300;
        o.timeoutMs = 300;
        net::HttpGameBackend backend("http://127.0.0.1:" + std::to_string(p), queue, o);
        std::optional<BackendError> error;
        bool succeeded = false;
        backend.LoginWithCustomID(
            "uuid-a", true, [&](const LoginResult&) { succeeded = true; }, [&](const BackendError& e) { error = e; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Stops at either callback, so a wrong success ends the wait at once instead of using up
        // the five seconds.
        while (!error && !succeeded && std::chrono::steady_clock::now() < end) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(error.has_value()) << "port " << p;
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(error->Error, BackendErrorKind::ServiceUnavailable);
        // A failed login must not leave a session behind.
        EXPECT_TRUE(backend.SessionToken().empty());
    }
    close(silent);
}

TEST_F(HttpClientsTest, TheBackupWaitsForTheLoginAndPushReachesTheDevice) {
    net::HttpGameBackend backend(Url(), queue);
    net::HttpDataStore::Options o;
    // The clock stands still in this test, so polling must not depend on an interval going by.
    o.pollSeconds = 0;
    // The token is passed as a function, not a value: it is empty now and is read again later,
    // which is how the store notices the login.
    net::HttpDataStore store(
        Url(), queue, [&] { return backend.SessionToken(); }, [&] { return clockSeconds; }, o);

    // The update record needs no session.
    std::optional<size_t> updates;
    store.FindAll(
        "UPDATEINFO", [&](const IDataStore::Objects& objects) { updates = objects.size(); }, nullptr);
    // The backup is made before the login has answered: it waits for it.
    DataStoreObject backup("PLAYERDATA");
    backup.Set("01_USERUUID", "uuid-a");
    backup.Set("02_USERRANK", 3);
    std::optional<std::string> savedId;
    store.Save(
        backup, [&](const DataStoreObject& o) { savedId = o.ObjectId(); },
        [&](const DataStoreError& e) { savedId = "error " + e.Report(); });
    // A marker for "not called yet", since the listener reports success with an empty text.
    std::string registration = "none";
    store.AddRegistrationListener([&](const std::string& error) { registration = error; });
    std::vector<std::string> notes;
    store.AddNotificationListener([&](const PushPayload& p) { notes.push_back(p.Title + ": " + p.Message); });
    store.Pump();
    EXPECT_EQ(store.InFlight(), 2);  // the backup held, the update record sent

    bool loggedIn = false;
    backend.LoginWithCustomID(
        "uuid-a", true, [&](const LoginResult&) { loggedIn = true; }, nullptr);
    // Until only drains the queue. The held backup, the registration and the polling move on in
    // Pump, so the condition calls it on each pass.
    ASSERT_TRUE(Until([&] {
        store.Pump();
        return loggedIn && updates && savedId && registration != "none";
    }));
    EXPECT_EQ(*updates, 0u);
    EXPECT_EQ(savedId->size(), 16u) << *savedId;
    EXPECT_EQ(registration, "");
    // Looks into the server's own storage, so the backup really arrived and was stored once.
    EXPECT_EQ(storage.Borrow()->dataStore->Count("PLAYERDATA"), 1);

    // The result 1 is the number of devices reached, so this has to follow the registration
    // awaited above.
    ASSERT_EQ(storage.Borrow()->accounts->SendPush("Farm", "Your crops are ripe"), 1);
    ASSERT_TRUE(Until([&] {
        store.Pump();
        return !notes.empty();
    }));
    EXPECT_EQ(notes, (std::vector<std::string>{"Farm: Your crops are ripe"}));
}

TEST_F(HttpClientsTest, AHeldBackupFailsWhenNoLoginComes) {
    net::HttpDataStore::Options o;
    o.registrationWaitSeconds = 15;
    // The session token stays empty for good, as if the login never answered.
    net::HttpDataStore store(
        Url(), queue, [] { return std::string(); }, [&] { return clockSeconds; }, o);
    DataStoreObject backup("PLAYERDATA");
    backup.Set("01_USERUUID", "uuid-a");
    std::string error;
    store.Save(backup, nullptr, [&](const DataStoreError& e) { error = e.Code; });
    std::string registration = "none";
    store.AddRegistrationListener([&](const std::string& e) { registration = e; });
    // One second short of the limit of 15: neither Pump nor Drain may report anything yet.
    clockSeconds = 14;
    store.Pump();
    queue.Drain();
    EXPECT_EQ(error, "");
    // The limit itself already counts as expired. Pump only queues the failure, and the callback
    // runs in the Drain after it.
    clockSeconds = 15;
    store.Pump();
    EXPECT_EQ(error, "") << "the failure must arrive through the queue";
    queue.Drain();
    EXPECT_EQ(error, "NotLoggedIn");
    // The registration waits under the same limit and gives up with a reason, not with the empty
    // text that means success.
    EXPECT_NE(registration, "none");
    EXPECT_NE(registration, "");
    EXPECT_EQ(storage.Borrow()->dataStore->Count("PLAYERDATA"), 0);
}

}  // namespace
