// Load and fault bench of tavlo-server (a command that prints its figures):
// simulated players on loopback doing mixed logins, grants, spends, balance
// reads and backups, for a fixed count of requests, over many connections.
//
//   tavlo_server_bench --server build/server/tavlo-server [--players 1000]
//       [--connections 50] [--requests 20000] [--seed 1] [--no-postgres]
//
// Runs three trials, each on a fresh data folder: plain load; the server
// killed with SIGKILL at random moments and restarted; two server processes
// on one data folder. Then the same three on PostgreSQL, each on a fresh
// database of a throw-away cluster the bench starts itself. A request whose answer never came is retried with the
// same request id until answered, as the game does on its next launch. At
// the end every player's balance is compared with what the answers
// acknowledged: "lost" counts diamonds of acknowledged changes missing from
// a balance, "doubled" diamonds applied more than once; both must be 0.
#include "PgCluster.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string server;
    int players = 1000;
    int connections = 50;
    int requests = 20000;
    unsigned seed = 1;
};

// One tavlo-server process on a data folder and a fixed port.
class ServerProcess {
public:
    ServerProcess(std::string binary, std::string dataDir, std::string database, int port)
        : binary_(std::move(binary)), dataDir_(std::move(dataDir)), database_(std::move(database)), port_(port) {}
    ~ServerProcess() { Kill(); }

    bool Start() {
        const std::string portFile = dataDir_ + fmt::format("/port-{}", port_);
        fs::remove(portFile);
        pid_ = fork();
        if (pid_ == 0) {
            const std::string port = std::to_string(port_);
            execl(binary_.c_str(), binary_.c_str(), "--port", port.c_str(), "--data-dir", dataDir_.c_str(), "--db",
                  database_.c_str(), "--quiet", "--threads", "64", "--port-file", portFile.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 400; ++i) {
            if (fs::exists(portFile)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void Kill(int sig = SIGKILL) {
        if (pid_ <= 0) return;
        kill(pid_, sig);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int Port() const { return port_; }

private:
    std::string binary_, dataDir_, database_;
    int port_;
    pid_t pid_ = -1;
};

struct Player {
    std::mutex m;
    std::string token;
    int64_t acknowledged = 0;  // the balance the answers add up to
    int nextId = 0;
};

struct Trial {
    std::string name;
    int servers = 1;
    bool kills = false;
    bool postgres = false;
};

struct Figures {
    std::vector<double> latencies;  // ms of answered requests
    long errors = 0;                // requests without an answer or with a 5xx (retried)
    long serverErrors = 0;          // of them, 5xx answers
    long refused = 0;               // answered with a 4xx (e.g. a spend past the balance)
    double seconds = 0;
};

class Bench {
public:
    Bench(const Options& o, const Trial& t, tools::PgCluster* cluster)
        : o_(o), t_(t), cluster_(cluster), players_(o.players) {}

    void Run() {
        const std::string dir = fs::temp_directory_path() / fmt::format("tavlo-server-bench-{}-{}", getpid(), t_.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string database = t_.postgres ? cluster_->FreshDatabase("bench") : "";
        if (t_.postgres && database.empty()) {
            fmt::print(stderr, "no PostgreSQL database for the trial\n");
            return;
        }
        for (int i = 0; i < t_.servers; ++i) {
            servers_.push_back(std::make_unique<ServerProcess>(o_.server, dir, database, tools::FreeLoopbackPort()));
            if (!servers_.back()->Start()) {
                fmt::print(stderr, "the server did not start\n");
                return;
            }
        }
        std::atomic<bool> done{false};
        std::thread killer;
        if (t_.kills) {
            killer = std::thread([&] {
                std::mt19937 rng(o_.seed + 99);
                while (!done) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(150 + rng() % 400));
                    if (done) break;
                    std::lock_guard lock(restartMutex_);
                    servers_[0]->Kill(SIGKILL);
                    ++kills_;
                    servers_[0]->Start();
                }
            });
        }
        std::atomic<int> next{0};
        std::vector<Figures> perThread(static_cast<size_t>(o_.connections));
        const auto start = Clock::now();
        std::vector<std::thread> workers;
        for (int c = 0; c < o_.connections; ++c) {
            workers.emplace_back([&, c] {
                std::mt19937 rng(o_.seed * 7919 + static_cast<unsigned>(c));
                Figures& f = perThread[static_cast<size_t>(c)];
                httplib::Client client("127.0.0.1", servers_[static_cast<size_t>(c) % servers_.size()]->Port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_connection_timeout(2);
                client.set_read_timeout(5);
                while (next.fetch_add(1) < o_.requests) OneRequest(client, rng, f);
            });
        }
        for (auto& w : workers) w.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        done = true;
        if (killer.joinable()) killer.join();

        Figures all;
        for (auto& f : perThread) {
            all.latencies.insert(all.latencies.end(), f.latencies.begin(), f.latencies.end());
            all.errors += f.errors;
            all.serverErrors += f.serverErrors;
            all.refused += f.refused;
        }
        std::sort(all.latencies.begin(), all.latencies.end());
        auto pct = [&](double p) {
            if (all.latencies.empty()) return 0.0;
            return all.latencies[std::min(all.latencies.size() - 1, static_cast<size_t>(p * all.latencies.size()))];
        };
        const auto [lost, doubled, negative] = Check();
        fmt::print(
            "{:<34} {:>8.0f} req/s  p50 {:>6.2f} ms  p99 {:>7.2f} ms  errors {:>5} ({} 5xx)  refused {:>5}  kills "
            "{:>3}  "
            "lost {}  doubled {}  below zero {}\n",
            t_.name, static_cast<double>(o_.requests) / seconds, pct(0.50), pct(0.99), all.errors, all.serverErrors,
            all.refused, kills_.load(), lost, doubled, negative);
        for (auto& s : servers_) s->Kill(SIGTERM);
        fs::remove_all(dir);
    }

private:
    // Sends until answered (retrying the same body after no answer); the answer, and its latency.
    httplib::Result Send(httplib::Client& client, const std::string& path, const std::string& body,
                         const std::string& token, Figures& f) {
        for (int attempt = 0;; ++attempt) {
            httplib::Headers headers;
            if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
            const auto t0 = Clock::now();
            auto r = client.Post(path.c_str(), headers, body, "application/json");
            if (r && r->status < 500) {
                f.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (r->status >= 400) ++f.refused;
                return r;
            }
            ++f.errors;
            if (r) ++f.serverErrors;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(200, 5 << std::min(attempt, 5))));
        }
    }

    void OneRequest(httplib::Client& client, std::mt19937& rng, Figures& f) {
        Player& p = players_[rng() % players_.size()];
        const size_t index = static_cast<size_t>(&p - players_.data());
        std::lock_guard lock(p.m);  // one device per player: its requests go one at a time
        const std::string customId = fmt::format("bench-player-{:04}", index);
        if (p.token.empty() || rng() % 20 == 0) {
            auto r =
                Send(client, "/backend/login", json{{"customId", customId}, {"createAccount", true}}.dump(), "", f);
            if (r->status == 200) p.token = json::parse(r->body).value("sessionToken", "");
            return;
        }
        const unsigned kind = rng() % 10;
        if (kind < 3 || kind == 9) {
            // A grant (kind < 3) or a spend, each with its own request id.
            const bool grant = kind < 3;
            const int amount = grant ? 5 + static_cast<int>(rng() % 20) : 1 + static_cast<int>(rng() % 10);
            const std::string id = fmt::format("{}-{}", customId, p.nextId++);
            const json body = {{"currency", "DI"}, {"amount", amount}, {"requestId", id}};
            auto r = Send(client, grant ? "/backend/add" : "/backend/subtract", body.dump(), p.token, f);
            if (r->status == 200) {
                p.acknowledged += grant ? amount : -amount;
            } else if (r->status == 401) {
                p.token.clear();
            }
        } else if (kind < 8) {
            auto r = Send(client, "/backend/inventory", "{}", p.token, f);
            if (r->status == 401) p.token.clear();
        } else {
            const json body = {
                {"object",
                 {{"class", "PLAYERDATA"}, {"fields", {{"01_USERUUID", customId}, {"02_USERRANK", 1 + rng() % 30}}}}}};
            auto r = Send(client, "/datastore/save", body.dump(), p.token, f);
            if (r->status == 401) p.token.clear();
        }
    }

    // Every player's balance against what the answers acknowledged.
    std::tuple<int64_t, int64_t, int64_t> Check() {
        int64_t lost = 0, doubled = 0, negative = 0;
        httplib::Client client("127.0.0.1", servers_[0]->Port());
        Figures unused;
        for (size_t i = 0; i < players_.size(); ++i) {
            Player& p = players_[i];
            if (p.token.empty() && p.acknowledged == 0) continue;
            const std::string customId = fmt::format("bench-player-{:04}", i);
            auto login = Send(client, "/backend/login", json{{"customId", customId}, {"createAccount", true}}.dump(),
                              "", unused);
            const std::string token = json::parse(login->body).value("sessionToken", "");
            auto r = Send(client, "/backend/inventory", "{}", token, unused);
            const int64_t balance = json::parse(r->body)["currencies"].value("DI", 0);
            if (balance < 0) ++negative;
            if (balance < p.acknowledged) lost += p.acknowledged - balance;
            if (balance > p.acknowledged) doubled += balance - p.acknowledged;
        }
        return {lost, doubled, negative};
    }

    const Options& o_;
    Trial t_;
    tools::PgCluster* cluster_;
    std::vector<Player> players_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
    std::mutex restartMutex_;
    std::atomic<int> kills_{0};
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Load and fault bench of tavlo-server"};
    app.add_option("--server", o.server, "the tavlo-server executable")->required();
    app.add_option("--players", o.players, "simulated players (default 1000)")->check(CLI::Range(1, 100000));
    app.add_option("--connections", o.connections, "connections at once (default 50)")->check(CLI::Range(1, 1000));
    app.add_option("--requests", o.requests, "requests per trial (default 20000)")->check(CLI::Range(1, 10000000));
    app.add_option("--seed", o.seed, "seed of the simulated players (default 1)");
    bool noPostgres = false;
    app.add_flag("--no-postgres", noPostgres, "only the SQLite trials");
    CLI11_PARSE(app, argc, argv);
    signal(SIGPIPE, SIG_IGN);
    fmt::print("{} players, {} connections, {} requests per trial, SQLite (WAL) and PostgreSQL\n", o.players,
               o.connections, o.requests);
    for (const Trial& t : {Trial{"sqlite", 1, false}, Trial{"sqlite, SIGKILL and restart", 1, true},
                           Trial{"sqlite, two server processes", 2, false}})
        Bench(o, t, nullptr).Run();
    if (noPostgres) return 0;
    std::string why;
    auto cluster = tools::PgCluster::Start(&why);
    if (!cluster) {
        fmt::print("postgresql trials skipped: {}\n", why);
        return 0;
    }
    for (const Trial& t : {Trial{"postgresql", 1, false, true}, Trial{"postgresql, SIGKILL and restart", 1, true, true},
                           Trial{"postgresql, two server processes", 2, false, true}})
        Bench(o, t, cluster.get()).Run();
    return 0;
}
