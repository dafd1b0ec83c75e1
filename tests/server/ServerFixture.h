#pragma once
// A server's request layer on a fresh data folder, with a clock the test moves.
#include "server/ServerApi.h"
#include "server/ServerStorage.h"
#include "tests/support/TestPlatform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#ifdef TAVLO_TEST_POSTGRES
// The same tests on a PostgreSQL database (a fresh one per test) of the
// cluster the test program started.
#include "PgCluster.h"
tools::PgCluster* TestCluster();
const std::string& TestClusterProblem();
inline std::string FixtureDatabase() { return TestCluster() ? TestCluster()->FreshDatabase() : ""; }
#else
inline std::string FixtureDatabase() { return ""; }
#endif

class ServerFixture : public ::testing::Test {
protected:
    TempDir dir;
    std::string database = FixtureDatabase();  // empty: SQLite files in dir
    server::ServerStorage storage{dir.Path(), database};
    std::atomic<int64_t> now{1'800'000'000};
    server::ServerApi api{storage, [this] { return now.load(); }};

    void SetUp() override {
#ifdef TAVLO_TEST_POSTGRES
        if (database.empty()) GTEST_SKIP() << "no PostgreSQL server for this test: " << TestClusterProblem();
#endif
        ASSERT_EQ(storage.Check(), "");
    }

    // A wallet change without a request id gets a new one, as the game makes one per change.
    server::ApiResponse Post(const std::string& path, nlohmann::json body, const std::string& token = "") {
        if ((path == "/backend/add" || path == "/backend/subtract") && body.is_object() && !body.contains("requestId"))
            body["requestId"] = "t" + std::to_string(++requests_);
        return api.Handle({path, token.empty() ? "" : "Bearer " + token, body.dump()});
    }
    int requests_ = 0;
    nlohmann::json Json(const server::ApiResponse& r) { return nlohmann::json::parse(r.body); }

    // Logs in (creating the account) and answers the session token.
    std::string Login(const std::string& customId) {
        auto r = Post("/backend/login", {{"customId", customId}, {"createAccount", true}});
        EXPECT_EQ(r.status, 200) << r.body;
        return Json(r).value("sessionToken", "");
    }
    int Balance(const std::string& token) {
        auto r = Post("/backend/inventory", nlohmann::json::object(), token);
        EXPECT_EQ(r.status, 200) << r.body;
        return Json(r)["currencies"].value("DI", -1);
    }
};
