// The sample account screens' server side: sign-up checks, one message for a
// wrong password or an unknown name, repeated failures slowed, sessions that
// end on log-out, passwords kept only as argon2id hashes.
#include "tests/server/ServerFixture.h"

#include <sqlite3.h>
#ifdef TAVLO_TEST_POSTGRES
#include <libpq-fe.h>
#endif

namespace {
using nlohmann::json;

// Drives sign-up, log-in, log-out and the current-user request through the request layer, and
// looks into storage only for what the answers cannot show. The fixture's clock stands still until
// a test moves it, so the slowing of repeated failures is tested without waiting. Each test begins
// on a fresh store, which is why the users it needs are signed up first.
class ServerUserAccountsTest : public ServerFixture {
protected:
    server::ApiResponse SignUp(const std::string& name, const std::string& email, const std::string& password) {
        return Post("/users/signup", {{"userName", name}, {"email", email}, {"password", password}});
    }
    server::ApiResponse LogIn(const std::string& name, const std::string& password) {
        return Post("/users/login", {{"userName", name}, {"password", password}});
    }
};

TEST_F(ServerUserAccountsTest, SignUpRefusesEachBadFieldWithItsOwnReason) {
    struct Case {
        std::string name, email, password, code;
    };
    // This accepted sign-up must come first: the NameTaken row needs a user to collide with, and
    // MIKA shows that letter case does not make a name different.
    ASSERT_EQ(SignUp("mika", "mika@example.jp", "longenough").status, 200);
    // Each row spoils one field and keeps the others acceptable, so the code can only come from
    // that field. "seven77" is seven characters long, and the password of 129 letters fails at the
    // other end.
    const std::vector<Case> cases = {
        {"MIKA", "other@example.jp", "longenough", "NameTaken"},
        {"mi", "a@example.jp", "longenough", "InvalidName"},
        {"mi ka", "a@example.jp", "longenough", "InvalidName"},
        {"hana", "no-at-sign", "longenough", "InvalidEmail"},
        {"hana", "a@nodot", "longenough", "InvalidEmail"},
        {"hana", "a b@example.jp", "longenough", "InvalidEmail"},
        {"hana", "@example.jp", "longenough", "InvalidEmail"},
        {"hana", "a@example.jp", "seven77", "PasswordTooShort"},
        {"hana", "a@example.jp", std::string(129, 'p'), "InvalidPassword"},
    };
    for (const auto& c : cases) {
        auto r = SignUp(c.name, c.email, c.password);
        EXPECT_GE(r.status, 400) << c.code;
        EXPECT_EQ(Json(r)["error"], c.code) << c.name << " " << c.email;
    }
    EXPECT_EQ(storage.Borrow()->accounts->UserCount(), 1);
}

TEST_F(ServerUserAccountsTest, WrongPasswordAndUnknownNameAnswerAlikeAndRepeatsAreSlowed) {
    ASSERT_EQ(SignUp("mika", "mika@example.jp", "longenough").status, 200);
    auto wrong = LogIn("mika", "not-the-one");
    auto unknown = LogIn("nobody", "not-the-one");
    EXPECT_EQ(wrong.status, 401);
    // The whole bodies are compared, so no wording or extra field tells whether the name exists.
    EXPECT_EQ(wrong.body, unknown.body);

    LogIn("mika", "not-the-one");
    LogIn("mika", "not-the-one");  // the third failure in a row
    // Even the right password is refused while the name is held back. With the failure above as
    // the first, the two repeats make three.
    EXPECT_EQ(Json(LogIn("mika", "longenough"))["error"], "TooManyAttempts");
    // Failures are counted by name: this is only the second for "nobody", which gets the usual
    // answer while "mika" is held.
    EXPECT_EQ(Json(LogIn("nobody", "x"))["error"], "WrongNameOrPassword");
    // The clock does not move by itself, so without this step the hold would never end.
    now += 2;
    auto ok = LogIn("mika", "longenough");
    ASSERT_EQ(ok.status, 200) << ok.body;
    EXPECT_EQ(Json(ok)["userName"], "mika");
    // A success clears the count: one more failure is not slowed.
    LogIn("mika", "bad-again");
    EXPECT_EQ(LogIn("mika", "longenough").status, 200);
}

TEST_F(ServerUserAccountsTest, CurrentUserFollowsLogInAndLogOut) {
    // Signing up already opens a session; no separate log-in is needed for the token.
    const std::string token = Json(SignUp("mika", "mika@example.jp", "longenough"))["sessionToken"];
    EXPECT_EQ(Json(Post("/users/current", json::object(), token))["userName"], "mika");
    EXPECT_EQ(Post("/users/logout", json::object(), token).status, 200);
    EXPECT_EQ(Post("/users/current", json::object(), token).status, 401);
    EXPECT_EQ(Post("/users/logout", json::object(), token).status, 401);
    // A player session is not a user session.
    EXPECT_EQ(Post("/users/current", json::object(), Login("uuid-a")).status, 401);
}

TEST_F(ServerUserAccountsTest, TheFileHoldsNoPasswordAndNoToken) {
    const std::string token = Json(SignUp("mika", "mika@example.jp", "secret-password-1"))["sessionToken"];
    storage.Borrow();
    const char* query = "SELECT password_hash FROM users UNION ALL SELECT token_hash FROM sessions";
    std::string dump;
#ifdef TAVLO_TEST_POSTGRES
    PGconn* pg = PQconnectdb(database.c_str());
    ASSERT_EQ(PQstatus(pg), CONNECTION_OK);
    PGresult* r = PQexec(pg, query);
    for (int row = 0; row < PQntuples(r); ++row) dump += std::string(PQgetvalue(r, row, 0)) + "\n";
    PQclear(r);
    PQfinish(pg);
#else
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storage.AccountsPath().c_str(), &db), SQLITE_OK);
    // The callback runs once per row. A lambda without captures converts to the plain function
    // pointer the C interface takes, so dump travels through the void pointer. An SQL NULL arrives
    // as a null pointer and is written as an empty line.
    sqlite3_exec(
        db, query,
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += std::string(values[0] ? values[0] : "") + "\n";
            return 0;
        },
        &dump, nullptr);
    sqlite3_close(db);
#endif
    // This check also proves that the query returned rows. On an empty dump the two searches below
    // would pass without showing anything.
    EXPECT_NE(dump.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(dump.find("secret-password-1"), std::string::npos);
    EXPECT_EQ(dump.find(token), std::string::npos);
}

}  // namespace
