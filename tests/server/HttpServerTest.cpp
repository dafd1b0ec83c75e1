// The server over real HTTP on loopback: JSON answers, huge bodies refused
// before they are read whole, anything but the requests' paths refused.
#include "server/HttpServer.h"
#include "tests/server/ServerFixture.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

// Runs the server on its own thread and talks to it through a real HTTP client. SetUp binds first,
// then serves, then waits for the server to run; TearDown stops it before joining.
class HttpServerTest : public ServerFixture {
protected:
    server::HttpServer http{api, 4, /*quiet=*/true};
    int port = -1;
    std::thread serving;
    void SetUp() override {
        ServerFixture::SetUp();
        // Port 0 lets the system pick a free port, so parallel runs do not collide.
        port = http.Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        serving = std::thread([this] { http.Serve(); });
        // Waits at most about one second (500 times 2 ms), then goes on either way.
        for (int i = 0; i < 500 && !http.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void TearDown() override {
        http.Stop();
        // If Bind failed, SetUp returned before starting the thread, and joining an empty thread
        // would throw.
        if (serving.joinable()) serving.join();
    }
};

TEST_F(HttpServerTest, AnswersJsonAndRefusesWhatIsNotARequest) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    auto login = client.Post("/backend/login", R"({"customId":"u-1","createAccount":true})", "application/json");
    // The result is empty when the connection fails, so it is checked before being dereferenced.
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    EXPECT_EQ(nlohmann::json::parse(login->body)["newlyCreated"], true);

    auto huge = client.Post("/users/login", std::string(server::ServerApi::kMaxBodyBytes * 4, ' '), "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // Inventory asked for with GET is answered as an unknown path.
    auto get = client.Get("/backend/inventory");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 404);
    auto traversal = client.Post("/backend/../../etc/passwd", "{}", "application/json");
    ASSERT_TRUE(traversal);
    EXPECT_GE(traversal->status, 400);
    EXPECT_LT(traversal->status, 500);
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

}  // namespace
