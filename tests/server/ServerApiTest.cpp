// The server's requests: the stand-ins' rules over JSON, sessions checked on
// every request, a player's backup readable and writable only by its player.
#include "tests/server/ServerFixture.h"

#include <thread>

namespace {
using nlohmann::json;

// Drives the server's API in process, without HTTP, and checks status codes and JSON bodies. A
// login yields a session token, which the later calls carry to reach that player's currency,
// backup and notifications. The fixture's storage and adjustable clock sit behind the API, so
// tests can expire sessions, send a push directly or put a second API on the same data.
class ServerApiTest : public ServerFixture {};

TEST_F(ServerApiTest, LoginAddSubtractAndInventoryFollowTheBackendRules) {
    auto first = Post("/backend/login", {{"customId", "u-1"}, {"createAccount", true}});
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(Json(first)["newlyCreated"].get<bool>());
    const std::string token = Json(first)["sessionToken"];
    EXPECT_EQ(token.size(), 64u);

    auto again = Post("/backend/login", {{"customId", "u-1"}, {"createAccount", true}});
    EXPECT_FALSE(Json(again)["newlyCreated"].get<bool>());
    // A repeated login finds the same account but issues a new token. The earlier token stays
    // valid, as the calls below still use it.
    EXPECT_NE(Json(again)["sessionToken"], token);
    EXPECT_EQ(Post("/backend/login", {{"customId", "unknown"}, {"createAccount", false}}).status, 404);

    auto add = Post("/backend/add", {{"currency", "DI"}, {"amount", 30}}, token);
    ASSERT_EQ(add.status, 200);
    EXPECT_EQ(Json(add), (json{{"currency", "DI"}, {"balance", 30}, {"change", 30}, {"replayed", false}}));
    // The same id again: the first result, applied once.
    auto repeated = Post("/backend/add", {{"currency", "DI"}, {"amount", 30}, {"requestId", "t1"}}, token);
    EXPECT_EQ(Json(repeated), (json{{"currency", "DI"}, {"balance", 30}, {"change", 30}, {"replayed", true}}));
    EXPECT_EQ(Post("/backend/add", {{"currency", "DI"}, {"amount", 30}, {"requestId", "no spaces"}}, token).status,
              400);
    // 31 is one more than the 30 held, so the whole spend is refused with no partial payment. The
    // exact 30 that follows passes and leaves 0.
    auto spend = Post("/backend/subtract", {{"currency", "DI"}, {"amount", 31}}, token);
    EXPECT_EQ(spend.status, 409);
    EXPECT_EQ(Json(spend)["error"], "InsufficientFunds");
    EXPECT_EQ(Json(Post("/backend/subtract", {{"currency", "DI"}, {"amount", 30}}, token))["balance"], 0);
    EXPECT_EQ(Post("/backend/add", {{"currency", "XX"}, {"amount", 1}}, token).status, 400);
    // The unknown currency was refused without touching the balance.
    EXPECT_EQ(Balance(token), 0);
}

TEST_F(ServerApiTest, SessionsAreRefusedWhenMissingUnknownOrExpired) {
    const std::string token = Login("u-1");
    const json add = {{"currency", "DI"}, {"amount", 5}};
    EXPECT_EQ(Post("/backend/add", add).status, 401);
    // This token has the right length but was never issued, so shape alone does not open a
    // session.
    EXPECT_EQ(Post("/backend/add", add, std::string(64, 'a')).status, 401);
    EXPECT_EQ(api.Handle({"/backend/add", token, add.dump()}).status, 401);  // not "Bearer ..."
    EXPECT_EQ(Post("/backend/add", add, token).status, 200);
    // Moves the clock by exactly the session length: a session is already over at that age, not
    // one second later.
    now += server::ServerApi::kSessionSeconds;
    EXPECT_EQ(Post("/backend/add", add, token).status, 401);
    // The balance belongs to the account, not the session, so a new login still sees it. It is 5
    // because only one of the five adds was accepted.
    EXPECT_EQ(Balance(Login("u-1")), 5);
}

TEST_F(ServerApiTest, APlayerReadsAndWritesOnlyItsOwnBackup) {
    const std::string mine = Login("uuid-a");
    const std::string theirs = Login("uuid-b");
    json backup = {{"class", "PLAYERDATA"}, {"fields", {{"01_USERUUID", "uuid-b"}, {"02_USERRANK", 4}}}};
    // Saved without an objectId, the backup becomes a new object, and the answer carries the id
    // needed to update it later.
    auto saved = Post("/datastore/save", {{"object", backup}}, theirs);
    ASSERT_EQ(saved.status, 200) << saved.body;
    const std::string theirId = Json(saved)["object"]["objectId"];

    const json findTheirs = {{"class", "PLAYERDATA"}, {"field", "01_USERUUID"}, {"value", "uuid-b"}};
    EXPECT_EQ(Post("/datastore/find", findTheirs, mine).status, 403);
    // A search with no field to narrow it would cover other players' backups, so it is refused as
    // well.
    EXPECT_EQ(Post("/datastore/find", {{"class", "PLAYERDATA"}}, mine).status, 403);
    EXPECT_EQ(Post("/datastore/save", {{"object", backup}}, mine).status, 403);
    // Their object, relabelled as mine, is still theirs.
    json takeover = {{"class", "PLAYERDATA"}, {"objectId", theirId}, {"fields", {{"01_USERUUID", "uuid-a"}}}};
    // The user id in the fields matches the caller here, so a check of the fields alone would let
    // this through. The stored object's owner decides, and the answer is 404 rather than 403.
    EXPECT_EQ(Post("/datastore/save", {{"object", takeover}}, mine).status, 404);
    // Players may not write the update record, although anyone may read it, as the end of this
    // test shows.
    EXPECT_EQ(Post("/datastore/save", {{"object", {{"class", "UPDATEINFO"}, {"fields", json::object()}}}}, mine).status,
              403);

    auto found = Post("/datastore/find", findTheirs, theirs);
    ASSERT_EQ(found.status, 200);
    // One object, still with rank 4 and its own user id, shows that the refused saves neither
    // added a copy nor changed the original.
    ASSERT_EQ(Json(found)["objects"].size(), 1u);
    EXPECT_EQ(Json(found)["objects"][0]["fields"]["02_USERRANK"], 4);
    EXPECT_EQ(Json(found)["objects"][0]["fields"]["01_USERUUID"], "uuid-b");

    // With the objectId given, the owner's save changes the existing object: the rank goes from 4
    // to 5.
    json update = {
        {"class", "PLAYERDATA"}, {"objectId", theirId}, {"fields", {{"01_USERUUID", "uuid-b"}, {"02_USERRANK", 5}}}};
    EXPECT_EQ(Post("/datastore/save", {{"object", update}}, theirs).status, 200);
    EXPECT_EQ(Json(Post("/datastore/find", findTheirs, theirs))["objects"][0]["fields"]["02_USERRANK"], 5);

    // The update record is read by anyone, also before a login.
    auto info = Post("/datastore/find", {{"class", "UPDATEINFO"}});
    EXPECT_EQ(info.status, 200);
    // No match is a success with an empty array, not an error.
    EXPECT_EQ(Json(info)["objects"], json::array());
}

TEST_F(ServerApiTest, PushReachesRegisteredDevicesOnce) {
    const std::string a = Login("uuid-a");
    const std::string b = Login("uuid-b");
    EXPECT_EQ(Post("/datastore/push/register", json::object(), a).status, 200);
    // Registering the same player again must not add a second device, or the push below would
    // count 2.
    EXPECT_EQ(Post("/datastore/push/register", json::object(), a).status, 200);
    // Sent through the storage rather than a request. The count is 1 because the second player has
    // logged in but never registered.
    EXPECT_EQ(storage.Borrow()->accounts->SendPush("Hello", "Crops are ripe"), 1);
    auto taken = Post("/datastore/push/take", json::object(), a);
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(Json(taken)["notifications"], (json::array({{{"title", "Hello"}, {"message", "Crops are ripe"}}})));
    // Taking notifications removes them, so a second take is empty.
    EXPECT_EQ(Json(Post("/datastore/push/take", json::object(), a))["notifications"], json::array());
    EXPECT_EQ(Json(Post("/datastore/push/take", json::object(), b))["notifications"], json::array());
    EXPECT_EQ(Post("/datastore/push/take", json::object()).status, 401);
}

TEST_F(ServerApiTest, TwoSpendsOnTheLastDiamondsNeverBothPass) {
    const std::string token = Login("u-1");
    // A second storage on the same folder (or database) stands for a second server process.
    server::ServerStorage other(dir.Path(), database);
    // Both servers read the same test clock, and the token issued by the first is accepted by the
    // second because they share the stored data.
    server::ServerApi otherApi(other, [this] { return now.load(); });
    for (int round = 0; round < 20; ++round) {
        // The two ids differ, so these are two separate spends. With one shared id, the second
        // could be answered as a repeat of the first and both would return 200.
        const json spend1 = {{"currency", "DI"}, {"amount", 10}, {"requestId", "a" + std::to_string(round)}};
        const json spend2 = {{"currency", "DI"}, {"amount", 10}, {"requestId", "b" + std::to_string(round)}};
        // Each round starts from 0 and adds 10, just enough for one of the two spends.
        ASSERT_EQ(Post("/backend/add", {{"currency", "DI"}, {"amount", 10}}, token).status, 200);
        int passed = 0;
        std::atomic<int> okCount{0};
        std::thread t1([&] {
            if (api.Handle({"/backend/subtract", "Bearer " + token, spend1.dump()}).status == 200) ++okCount;
        });
        std::thread t2([&] {
            if (otherApi.Handle({"/backend/subtract", "Bearer " + token, spend2.dump()}).status == 200) ++okCount;
        });
        t1.join();
        t2.join();
        // Read only after both joins, when neither thread can still raise the count.
        passed = okCount;
        // 2 would mean the same diamonds were spent twice, and 0 that the two spends blocked each
        // other.
        EXPECT_EQ(passed, 1) << "round " << round;
        EXPECT_EQ(Balance(token), 0);
    }
}

#ifdef TAVLO_TEST_POSTGRES
TEST_F(ServerApiTest, ARestartedDatabaseIsReconnectedWithoutLosingAChange) {
    const std::string token = Login("u-restart");
    ASSERT_EQ(Post("/backend/add", {{"currency", "DI"}, {"amount", 30}, {"requestId", "r1"}}, token).status, 200);
    // Every pooled connection is dropped by the database.
    ASSERT_TRUE(TestCluster()->Restart());
    // The first request after the restart must already succeed, although the connections it could
    // reuse are gone.
    EXPECT_EQ(Balance(token), 30);
    EXPECT_EQ(Post("/backend/subtract", {{"currency", "DI"}, {"amount", 10}, {"requestId", "r2"}}, token).status, 200);
    // r1 was applied before the restart, so sending it again succeeds without adding. The balance
    // is 30 - 10 = 20; forgetting r1 would give 50.
    EXPECT_EQ(Post("/backend/add", {{"currency", "DI"}, {"amount", 30}, {"requestId", "r1"}}, token).status, 200);
    EXPECT_EQ(Balance(token), 20);
}
#endif

}  // namespace
