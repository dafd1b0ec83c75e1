// Two tavlo-server processes on one PostgreSQL database: the server keeps no
// player state of its own, so spends of the last diamonds sent to both at
// once never both pass, and each sees what the other wrote.
#include "PgCluster.h"
#include "server/PgConnection.h"
#include "standins/BackendDatabase.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <thread>
#include <vector>

// Starts real server processes on a fresh database and talks to them over HTTP, to show that the
// rules between requests hold in the database and not just inside one process. ServerProcess
// starts a child, learns its port from a file and stops it again; Client turns an answer into a
// status and JSON. The tests race two servers for one balance, hold one player's lock from a
// separate connection, and run operator commands beside a serving process. The cluster must be
// started before the tests run, or they are skipped.
tools::PgCluster* TestCluster();
const std::string& TestClusterProblem();

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Owns one child process from construction to destruction. A test's servers are stopped when its
// body ends, before TearDown removes the folder with their port files.
class ServerProcess {
public:
    ServerProcess(const std::string& database, const std::string& portFile) {
        // A file left under this name would end the wait below at once and give the port of an
        // earlier server.
        fs::remove(portFile);
        pid_ = fork();
        if (pid_ == 0) {
            // Port 0 lets the system pick a free port, so several servers can run side by side.
            // The list of arguments must end in a null of pointer type, hence the cast.
            execl(TAVLO_SERVER_BINARY, TAVLO_SERVER_BINARY, "--db", database.c_str(), "--port", "0", "--port-file",
                  portFile.c_str(), "--quiet", "--threads", "8", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit keeps the child from running the test program's
            // exit handlers and flushing its copied output buffers.
            _exit(127);
        }
        // Waits at most about ten seconds, 1000 steps of 10 ms.
        for (int i = 0; i < 1000 && !fs::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If no number can be read the port stays 0, which the tests check before they connect.
        std::ifstream(portFile) >> port_;
    }
    ~ServerProcess() {
        // After a failed fork pid_ is -1, and kill with -1 would signal every process this user
        // may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Collects the child, so that it is gone before the test goes on and leaves no zombie.
            waitpid(pid_, nullptr, 0);
        }
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Runs an operator command of tavlo-server to its end; its exit status.
int RunOperator(std::vector<std::string> args) {
    // args is a copy, so the program's name can go in front as argv[0]. The pointers taken below
    // lead into these strings, which must not change from then on.
    args.insert(args.begin(), TAVLO_SERVER_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(TAVLO_SERVER_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 means the command was ended by a signal. An exit status of 127 can come from the child's
    // failed execv above.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Client {
    httplib::Client http;
    explicit Client(int port) : http("127.0.0.1", port) {}
    std::pair<int, json> Post(const std::string& path, const json& body, const std::string& token = "") {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto r = http.Post(path.c_str(), h, body.dump(), "application/json");
        // Status 0 means that no answer came at all, which no HTTP status can be mistaken for.
        if (!r) return {0, json()};
        return {r->status, json::parse(r->body, nullptr, false)};
    }
};

// A fresh database of the test cluster and a folder for the servers' port files.
class TwoServersOnePostgres : public testing::Test {
protected:
    void SetUp() override {
        if (!TestCluster()) GTEST_SKIP() << "no PostgreSQL server for this test: " << TestClusterProblem();
        database = TestCluster()->FreshDatabase("tavlo");
        ASSERT_FALSE(database.empty());
        // mkdtemp replaces the six X in place, so folder must be a writable array and holds the
        // real path afterwards.
        made = mkdtemp(folder) != nullptr;
        ASSERT_TRUE(made);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skipped or failed SetUp, when folder may still
        // hold the bare template.
        if (made) fs::remove_all(folder);
    }
    std::string PortFile(const std::string& name) const { return std::string(folder) + "/" + name + ".port"; }

    std::string database;
    char folder[32] = "/tmp/tavlo-pg-servers-XXXXXX";
    bool made = false;
};

TEST_F(TwoServersOnePostgres, SpendsOfTheLastDiamondsOnBothServersNeverBothPass) {
    ServerProcess a(database, PortFile("a"));
    ServerProcess b(database, PortFile("b"));
    ASSERT_GT(a.Port(), 0);
    ASSERT_GT(b.Port(), 0);
    Client ca(a.Port()), cb(b.Port());
    // A session made on one server is honoured by the other.
    auto [status, login] = ca.Post("/backend/login", {{"customId", "two-servers"}, {"createAccount", true}});
    ASSERT_EQ(status, 200);
    const std::string token = login.value("sessionToken", "");
    // The two defaults differ, so answers that both lack a playerId do not count as equal.
    EXPECT_EQ(
        cb.Post("/backend/login", {{"customId", "two-servers"}, {"createAccount", true}}).second.value("playerId", ""),
        login.value("playerId", "?"));
    // One round might not overlap in time, so the race is run twenty times. Each round goes from 0
    // up to 10 and back to 0, with request ids of its own so that nothing counts as a repeat.
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(cb.Post("/backend/add",
                          {{"currency", "DI"}, {"amount", 10}, {"requestId", fmt::format("g{}", round)}}, token)
                      .first,
                  200);
        int sa = 0, sb = 0;
        // Each thread uses its own client and writes its own result, which is read after the
        // joins, so no lock is needed.
        std::thread ta([&] {
            sa = ca.Post("/backend/subtract",
                         {{"currency", "DI"}, {"amount", 10}, {"requestId", fmt::format("a{}", round)}}, token)
                     .first;
        });
        std::thread tb([&] {
            sb = cb.Post("/backend/subtract",
                         {{"currency", "DI"}, {"amount", 10}, {"requestId", fmt::format("b{}", round)}}, token)
                     .first;
        });
        ta.join();
        tb.join();
        // Exactly one must pass: two would spend 20 of 10 diamonds, and none would refuse a spend
        // that the balance covers.
        EXPECT_EQ((sa == 200) + (sb == 200), 1) << "round " << round << ": " << sa << " " << sb;
        EXPECT_EQ(ca.Post("/backend/inventory", json::object(), token).second["currencies"].value("DI", -1), 0);
        EXPECT_EQ(cb.Post("/backend/inventory", json::object(), token).second["currencies"].value("DI", -1), 0);
    }
    // A repeated request id is applied once, whichever server it reaches.
    EXPECT_EQ(ca.Post("/backend/add", {{"currency", "DI"}, {"amount", 5}, {"requestId", "same"}}, token).first, 200);
    auto [replayStatus, replay] =
        cb.Post("/backend/add", {{"currency", "DI"}, {"amount", 5}, {"requestId", "same"}}, token);
    EXPECT_EQ(replayStatus, 200);
    // 5 and not 10: the second server answered 200 without adding the amount again.
    EXPECT_EQ(cb.Post("/backend/inventory", json::object(), token).second["currencies"].value("DI", -1), 5);
}

TEST_F(TwoServersOnePostgres, OnePlayersChangeInProgressHoldsUpOnlyThatPlayer) {
    ServerProcess server(database, PortFile("server"));
    ASSERT_GT(server.Port(), 0);
    Client a(server.Port()), b(server.Port());
    // If the lock held up other players too, B's request would wait for a rollback that this same
    // thread makes later. The limit turns that standstill into a failed check with status 0.
    a.http.set_read_timeout(10);
    b.http.set_read_timeout(10);
    const json la = a.Post("/backend/login", {{"customId", "player-a"}, {"createAccount", true}}).second;
    const json lb = b.Post("/backend/login", {{"customId", "player-b"}, {"createAccount", true}}).second;
    const std::string ta = la.value("sessionToken", ""), tb = lb.value("sessionToken", "");
    ASSERT_FALSE(ta.empty());
    ASSERT_FALSE(tb.empty());

    // Another server's change of player A is in progress: its transaction holds A's lock.
    std::string error;
    auto other = server::PgConnection::Connect(database, &error);
    ASSERT_TRUE(other) << error;
    const int app = standins::BackendDatabase::Format().applicationId;
    // The key has to be the one the server takes for this player. With any other, A's change would
    // go straight through and the wait below would not time out.
    ASSERT_TRUE(other->BeginWrite(standins::RowLockKey(app, la.value("playerId", ""))));
    // The async policy is needed: a deferred task would not start until get, and wait_for would
    // report deferred instead of timeout.
    auto spendOfA = std::async(std::launch::async, [&] {
        return a.Post("/backend/add", {{"currency", "DI"}, {"amount", 7}, {"requestId", "a1"}}, ta).first;
    });
    // Player B's changes go on meanwhile.
    EXPECT_EQ(b.Post("/backend/add", {{"currency", "DI"}, {"amount", 5}, {"requestId", "b1"}}, tb).first, 200);
    EXPECT_EQ(b.Post("/backend/inventory", json::object(), tb).second["currencies"].value("DI", -1), 5);
    // A's change waits for the one in progress, then goes through.
    EXPECT_EQ(spendOfA.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Rolling back frees the lock and leaves nothing written, so the 7 read below comes from A's
    // own request.
    other->Rollback();
    EXPECT_EQ(spendOfA.get(), 200);
    EXPECT_EQ(a.Post("/backend/inventory", json::object(), ta).second["currencies"].value("DI", -1), 7);
}

TEST_F(TwoServersOnePostgres, TheOperatorsUpdateOfferReachesGamesThroughEveryServer) {
    ServerProcess server(database, PortFile("server"));
    ASSERT_GT(server.Port(), 0);
    Client client(server.Port());
    const auto offers = [&] {
        return client.Post("/datastore/find", {{"class", "UPDATEINFO"}}).second.value("objects", json::array());
    };
    // A refused command exits with 1 and must leave no offer behind.
    EXPECT_EQ(RunOperator({"set-update-info", "--version", "1.x", "--db", database}), 1);
    EXPECT_TRUE(offers().empty());
    // The command writes to the database while the server is already running, so the server has to
    // pick up the offer without a restart.
    ASSERT_EQ(RunOperator(
                  {"set-update-info", "--version", "2.0", "--store-url", "https://store.example/t", "--db", database}),
              0);
    ASSERT_EQ(RunOperator(
                  {"set-update-info", "--version", "2.1", "--store-url", "https://store.example/t", "--db", database}),
              0);
    // One offer per device type: the second replaced the first.
    const json found = offers();
    // Stops here on a wrong count, since the checks below read the first element.
    ASSERT_EQ(found.size(), 1u) << found.dump();
    EXPECT_EQ(found[0]["fields"].value("02_BUILDNUMBER", ""), "2.1");
    EXPECT_EQ(found[0]["fields"].value("03_STORELINK", ""), "https://store.example/t");
}

}  // namespace
