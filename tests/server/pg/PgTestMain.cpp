// The server's rule tests once more on PostgreSQL: one throw-away cluster
// for the whole program, a fresh database per test.
#include "PgCluster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
std::unique_ptr<tools::PgCluster> cluster;
std::string problem;
}  // namespace

tools::PgCluster* TestCluster() { return cluster.get(); }
const std::string& TestClusterProblem() { return problem; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    cluster = tools::PgCluster::Start(&problem);
    if (!cluster) std::fprintf(stderr, "PostgreSQL tests skipped: %s\n", problem.c_str());
    const int result = RUN_ALL_TESTS();
    cluster.reset();
    return result;
}
