// Whatever arrives, the server answers a clear 4xx, stores nothing, and goes
// on serving: malformed JSON, huge bodies, wrong types, missing or foreign
// tokens, SQL metacharacters in every field; then a short fuzz of the parser.
#include "tests/server/ServerFixture.h"

#include <random>

namespace {
using nlohmann::json;

// Sends requests straight to api.Handle and checks both the answer and what is left in storage.
// SetUp logs in two players and gives the first 7 DI, a balance both tests rest on. The table test
// takes one Snapshot before its loop and compares it after each bad request, so a change shows
// under the case that made it. The fuzz test cannot ask for that, since some mangled requests are
// still valid; it checks the status, the JSON shape of the answer and the bounds of the balance.
class ServerBadInputTest : public ServerFixture {
protected:
    std::string token;
    std::string otherToken;
    void SetUp() override {
        ServerFixture::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the logins
        // below would run although there is no database.
        if (IsSkipped()) return;
        token = Login("uuid-a");
        otherToken = Login("uuid-b");
        // The spending cases are built around this figure: 8 is one diamond more than the player
        // has. Post adds the request id that a wallet change needs.
        ASSERT_EQ(Post("/backend/add", {{"currency", "DI"}, {"amount", 7}}, token).status, 200);
    }
    // Everything stored, as one value to compare before and after.
    std::string Snapshot() {
        auto c = storage.Borrow();
        std::string s;
        s += std::to_string(c->backend->AccountCount()) + "/";
        for (const char* id : {"uuid-a", "uuid-b"}) {
            auto player = c->backend->FindPlayer(id);
            // A player who is not found is written as -1, which keeps a missing account apart from
            // one with a zero balance. With two accounts and 7 DI for uuid-a the text begins
            // "2/7/".
            s += std::to_string(player ? c->backend->SumOfChanges(*player, "DI") : -1) + "/";
        }
        s +=
            std::to_string(c->dataStore->Count("PLAYERDATA")) + "/" + std::to_string(c->dataStore->Count("UPDATEINFO"));
        // Users of the account screens are counted apart from players, so a refused sign-up that
        // still left a user behind would change the snapshot.
        s += "/" + std::to_string(c->accounts->UserCount());
        return s;
    }
    // Asks once with the player's token and once without one: the session must still be honoured
    // with its 7 DI, and the public class must still be readable.
    void ExpectStillServing() {
        EXPECT_EQ(Balance(token), 7);
        EXPECT_EQ(Post("/datastore/find", {{"class", "UPDATEINFO"}}).status, 200);
    }
};

// The first three fields point at string literals, while body owns its text because several cases
// build it at run time. The text in what appears in the failure messages, so it should tell the
// cases apart.
struct BadCase {
    const char* what;
    const char* path;
    const char* auth;  // "mine", "theirs", "none" or a literal header value
    std::string body;
};

// In a statement pasted together from strings, the quote and bracket would close the value, and
// the trailing dashes would turn the rest into a comment. Handled as data it is just an odd name.
const std::string kQuote = "x'); DROP TABLE balances; --";

TEST_F(ServerBadInputTest, EveryBadRequestIsRefusedWithA4xxAndStoresNothing) {
    // A new row must be refused with a 4xx and leave storage as it was, since the rows after it
    // are compared with the same snapshot. Some rows sit just past a limit: 2147483648 is one more
    // than a 32-bit int holds, adding 2147483647 to the 7 already there passes it too, and the
    // padding of the huge body alone is kMaxBodyBytes long, so the JSON around it takes the body
    // over.
    const std::vector<BadCase> cases = {
        {"empty body", "/backend/add", "mine", ""},
        {"not JSON", "/backend/add", "mine", "{currency: DI}"},
        {"truncated JSON", "/backend/add", "mine", R"({"currency":"DI","amount":)"},
        {"JSON array", "/backend/add", "mine", R"(["DI",5])"},
        {"JSON text", "/backend/add", "mine", R"("DI")"},
        {"deep nesting", "/datastore/find", "none", std::string(500, '[') + std::string(500, ']')},
        {"huge body", "/backend/add", "mine",
         R"({"currency":"DI","amount":5,"pad":")" + std::string(server::ServerApi::kMaxBodyBytes, 'x') + "\"}"},
        {"invalid UTF-8", "/datastore/save", "mine",
         "{\"object\":{\"class\":\"PLAYERDATA\",\"fields\":{\"01_USERUUID\":\"uuid-a\",\"05_COSTUME\":\"\xff\xfe\"}}}"},
        {"amount as text", "/backend/add", "mine", R"({"currency":"DI","amount":"5"})"},
        {"amount fractional", "/backend/add", "mine", R"({"currency":"DI","amount":5.5})"},
        {"amount negative", "/backend/add", "mine", R"({"currency":"DI","amount":-5})"},
        {"request id missing", "/backend/add", "mine", R"({"currency":"DI","amount":5})"},
        {"request id quote", "/backend/add", "mine",
         json{{"currency", "DI"}, {"amount", 5}, {"requestId", kQuote}}.dump()},
        {"amount negative spend", "/backend/subtract", "mine", R"({"currency":"DI","amount":-5})"},
        {"amount past int", "/backend/add", "mine", R"({"currency":"DI","amount":2147483648})"},
        {"amount huge", "/backend/add", "mine", R"({"currency":"DI","amount":1e300})"},
        {"amount bool", "/backend/add", "mine", R"({"currency":"DI","amount":true})"},
        {"amount missing", "/backend/add", "mine", R"({"currency":"DI"})"},
        {"currency number", "/backend/add", "mine", R"({"currency":1,"amount":5})"},
        {"currency quote", "/backend/add", "mine", json{{"currency", kQuote}, {"amount", 5}}.dump()},
        {"add past the limit", "/backend/add", "mine", R"({"currency":"DI","amount":2147483647,"requestId":"x1"})"},
        {"spend past the balance", "/backend/subtract", "mine", R"({"currency":"DI","amount":8,"requestId":"x2"})"},
        {"no token", "/backend/add", "none", R"({"currency":"DI","amount":5})"},
        {"not bearer", "/backend/add", "Basic abc", R"({"currency":"DI","amount":5})"},
        {"short token", "/backend/add", "Bearer abc", R"({"currency":"DI","amount":5})"},
        {"quote token", "/backend/add", "Bearer ' OR '1'='1", R"({"currency":"DI","amount":5})"},
        {"user token for the wallet", "/backend/add",
         "Bearer 0000000000000000000000000000000000000000000000000000000000000000", R"({"currency":"DI","amount":5})"},
        {"login id quote", "/backend/login", "none",
         json{{"customId", std::string(200, '\'')}, {"createAccount", true}}.dump()},
        {"login id number", "/backend/login", "none", R"({"customId":12,"createAccount":true})"},
        {"login id empty", "/backend/login", "none", R"({"customId":"","createAccount":true})"},
        {"login create as text", "/backend/login", "none", R"({"customId":"u-9","createAccount":"yes"})"},
        {"find unknown class", "/datastore/find", "mine", json{{"class", kQuote}}.dump()},
        {"find bad field", "/datastore/find", "none",
         json{{"class", "UPDATEINFO"}, {"field", kQuote}, {"value", "x"}}.dump()},
        {"find field without value", "/datastore/find", "none", R"({"class":"UPDATEINFO","field":"01_DEVICETYPE"})"},
        {"find value object", "/datastore/find", "none",
         R"({"class":"UPDATEINFO","field":"01_DEVICETYPE","value":{}})"},
        {"find foreign backup", "/datastore/find", "mine",
         R"({"class":"PLAYERDATA","field":"01_USERUUID","value":"uuid-b"})"},
        {"save no object", "/datastore/save", "mine", R"({"object":[]})"},
        {"save foreign backup", "/datastore/save", "mine",
         R"({"object":{"class":"PLAYERDATA","fields":{"01_USERUUID":"uuid-b"}}})"},
        {"save as theirs with my id", "/datastore/save", "theirs",
         R"({"object":{"class":"PLAYERDATA","fields":{"01_USERUUID":"uuid-a"}}})"},
        {"save owner as number", "/datastore/save", "mine",
         R"({"object":{"class":"PLAYERDATA","fields":{"01_USERUUID":1}}})"},
        {"save bad field name", "/datastore/save", "mine",
         json{{"object", {{"class", "PLAYERDATA"}, {"fields", {{"01_USERUUID", "uuid-a"}, {kQuote, 1}}}}}}.dump()},
        {"save nested value", "/datastore/save", "mine",
         R"({"object":{"class":"PLAYERDATA","fields":{"01_USERUUID":"uuid-a","02_USERRANK":[1]}}})"},
        {"save unknown object id", "/datastore/save", "mine",
         json{{"object", {{"class", "PLAYERDATA"}, {"objectId", kQuote}, {"fields", {{"01_USERUUID", "uuid-a"}}}}}}
             .dump()},
        {"save without session", "/datastore/save", "none",
         R"({"object":{"class":"PLAYERDATA","fields":{"01_USERUUID":"uuid-a"}}})"},
        {"sign-up name quote", "/users/signup", "none",
         json{{"userName", kQuote}, {"email", "a@b.jp"}, {"password", "longenough"}}.dump()},
        {"sign-up email quote", "/users/signup", "none",
         json{{"userName", "mika"}, {"email", kQuote}, {"password", "longenough"}}.dump()},
        {"sign-up short password", "/users/signup", "none",
         R"({"userName":"mika","email":"a@b.jp","password":"short"})"},
        {"sign-up password number", "/users/signup", "none",
         R"({"userName":"mika","email":"a@b.jp","password":12345678})"},
        {"log-in unknown", "/users/login", "none", json{{"userName", kQuote}, {"password", kQuote}}.dump()},
        {"current without session", "/users/current", "mine", "{}"},
        {"unknown request", "/backend/steal", "mine", "{}"},
    };
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        std::string auth = c.auth;
        // The three words stand for headers that are known only at run time or are empty. Any
        // other text, such as "Basic abc", goes out unchanged.
        if (auth == "mine")
            auth = "Bearer " + token;
        else if (auth == "theirs")
            auth = "Bearer " + otherToken;
        else if (auth == "none")
            auth = "";
        // Post is bypassed on purpose: it would add a missing requestId and could only send bodies
        // that come from a JSON value, so neither the broken texts nor the missing id would reach
        // the server.
        auto r = api.Handle({c.path, auth, c.body});
        EXPECT_GE(r.status, 400) << c.what;
        EXPECT_LT(r.status, 500) << c.what << ": " << r.body;
        // With exceptions turned off, text that is not JSON gives a discarded value. That is not
        // an object, so the next check reports it instead of the parser throwing.
        auto answer = json::parse(r.body, nullptr, false);
        // This has to stop the test, because looking up a key in something other than an object
        // throws. In an object a missing key reads as null, which simply fails the string checks.
        ASSERT_TRUE(answer.is_object()) << c.what;
        EXPECT_TRUE(answer["error"].is_string() && answer["message"].is_string()) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    ExpectStillServing();
}

TEST_F(ServerBadInputTest, MangledRequestsNeverFailTheServer) {
    // The seeds are well-formed requests, so a few edits often leave enough structure to get past
    // the parser and reach the field checks behind it.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"/backend/subtract", R"({"currency":"DI","amount":3,"requestId":"m1"})"},
        {"/backend/login", R"({"customId":"uuid-f","createAccount":true})"},
        {"/datastore/save", R"({"object":{"class":"PLAYERDATA","fields":{"01_USERUUID":"uuid-a","02_USERRANK":2}}})"},
        {"/datastore/find", R"({"class":"PLAYERDATA","field":"01_USERUUID","value":"uuid-a"})"},
        {"/users/login", R"({"userName":"mika","password":"longenough"})"},
    };
    // The fixed seed makes a failing round come back on the next run. The standard fixes the
    // output of mt19937 but not that of its distributions, so plain remainders are used below.
    std::mt19937 rng(1234);
    // It has to stay an array: there is a zero byte in the middle, where strlen would stop. sizeof
    // minus one reaches every byte listed and leaves out just the terminator.
    const char kBytes[] = "{}[]\",:0123456789-.eE\\u truefalsenull\x00\xff\x80 '";
    for (int i = 0; i < 1500; ++i) {
        // Only the body is mangled. The path stays as listed, and none of the seeds adds diamonds,
        // which the upper bound at the end relies on.
        const auto& [path, seed] = seeds[rng() % seeds.size()];
        std::string body = seed;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Erasing can empty the body, and a remainder by a size of zero is undefined, so editing
        // stops there. The empty body is still sent.
        for (int e = 0; e < edits && !body.empty(); ++e) {
            const size_t at = rng() % body.size();
            const char b = kBytes[rng() % (sizeof kBytes - 1)];
            switch (rng() % 3) {
                case 0:
                    body[at] = b;
                    break;
                case 1:
                    body.insert(body.begin() + static_cast<long>(at), b);
                    break;
                default:
                    // erase cuts its count at the end of the string: at the last byte, a count of
                    // 3 removes one.
                    body.erase(at, 1 + rng() % 3);
                    break;
            }
        }
        auto r = api.Handle({path, "Bearer " + token, body});
        // A 200 is allowed because an edit may leave a valid request, for example an amount of 3
        // turned into 2.
        ASSERT_TRUE(r.status == 200 || (r.status >= 400 && r.status < 500)) << r.status << " for " << body;
        ASSERT_TRUE(json::parse(r.body, nullptr, false).is_object()) << body;
    }
    // A mangled spend may have been a valid smaller one; never below zero, never past what was added.
    EXPECT_GE(Balance(token), 0);
    EXPECT_LE(Balance(token), 7);
    EXPECT_EQ(Post("/datastore/find", {{"class", "UPDATEINFO"}}).status, 200);
}

}  // namespace
