/*
 * Drives PostgreSQL's own command line programs as child processes and uses libpq only to create
 * databases. Start finds the programs, makes the folder, runs initdb and pg_ctl, and last forks a
 * watcher that works on its own copy of the object. From then on the watcher does the teardown,
 * and its signal is the closing of the pipe's write end, by the destructor or by the end of the
 * process. Restart and FreshDatabase rely on the paths and the port that Start stored.
 */
#include "PgCluster.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace tools {

namespace {
constexpr const char* kUser = "tavlo";

// The newest installed PostgreSQL's programs.
std::string BinDir() {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin" / "pg_ctl")) found.push_back(e.path() / "bin");
    if (found.empty()) return "";
    // Compares the version folders as numbers, because as text "9" would sort after "16".
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
    return found.back().string();
}

// Runs a program (as nobody when this process is root), its output to log; true when it exits with 0.
bool Run(std::vector<std::string> args, const std::string& log) {
    if (geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "nobody", "--"});
    const pid_t pid = fork();
    if (pid == 0) {
        // execvp wants a null-terminated array of pointers. They point into args, which stays
        // alive until the new program replaces this one.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Somewhere the user nobody may stand in.
        if (chdir("/") != 0) _exit(127);
        if (FILE* f = std::fopen(log.c_str(), "a")) {
            dup2(fileno(f), 1);
            dup2(fileno(f), 2);
        }
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and the stdio buffers that
        // fork copied from the parent.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0) return false;
    // A program ended by a signal counts as a failure too, not only one with a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

std::unique_ptr<PgCluster> PgCluster::Start(std::string* why) {
    // Each early return also destroys c. No watcher exists yet, so its destructor calls Stop
    // directly, which removes a folder already made.
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return nullptr;
    };
    std::unique_ptr<PgCluster> c(new PgCluster);
    c->bin_ = BinDir();
    if (c->bin_.empty()) return fail("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl)");
    std::string tmpl = (fs::temp_directory_path() / "tavlo-pg-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return fail("no temporary folder");
    c->dir_ = tmpl;
    c->data_ = c->dir_ + "/data";
    const std::string log = c->dir_ + "/log";
    // mkdtemp makes the folder for its owner alone, so nobody must own it before initdb can write
    // there.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(c->dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            return fail("running as root, and the folder cannot be given to the user nobody");
    }
    if (!Run({c->bin_ + "/initdb", "-D", c->data_, "-U", kUser, "-A", "trust", "-E", "UTF8", "--no-sync",
              "--no-instructions"},
             "/dev/null"))
        return fail("initdb failed (as root it runs as nobody through runuser)");
    // Another process can take the port between FreeLoopbackPort and the server's own bind, so
    // each attempt asks for a new one.
    for (int attempt = 0; attempt < 3 && !c->started_; ++attempt) {
        c->port_ = FreeLoopbackPort();
        // No fsync: a crash of the machine could lose the throw-away data, a
        // killed server cannot (each commit still waits for its WAL write).
        const std::string options = fmt::format(
            "-p {} -k {} -c listen_addresses=127.0.0.1 -c fsync=off "
            "-c full_page_writes=off -c max_connections=300 -c shared_buffers=32MB",
            c->port_, c->dir_);
        c->started_ = Run({c->bin_ + "/pg_ctl", "-D", c->data_, "-l", log, "-o", options, "-w", "-t", "30", "start"},
                          "/dev/null");
    }
    if (!c->started_) return fail(fmt::format("the PostgreSQL server did not start (see {})", log));
    // Must come after started_, port_ and the paths are set: the watcher sees the object as it was
    // at the fork.
    c->StartWatch();
    return c;
}

bool PgCluster::Restart() {
    return Run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "-l", dir_ + "/log", "restart"}, "/dev/null");
}

void PgCluster::StartWatch() {
    // A watcher stops the cluster and removes its folder once this process
    // ends, however it ends (a crashed test leaves no server behind).
    int fds[2];
    // O_CLOEXEC keeps the pipe out of programs started later, as one holding the write end would
    // delay the end of file. Without a pipe, watcher_ stays -1 and the destructor stops the
    // cluster itself.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    watcher_ = fork();
    if (watcher_ == 0) {
        // The watcher's own copy of the write end has to go, or read would never report the end of
        // file.
        close(fds[1]);
        char byte;
        while (read(fds[0], &byte, 1) > 0) {
        }
        Stop();
        _exit(0);
    }
    close(fds[0]);
    watchPipe_ = fds[1];
}

void PgCluster::Stop() {
    if (started_) Run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"}, "/dev/null");
    started_ = false;
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

PgCluster::~PgCluster() {
    if (watcher_ > 0) {
        close(watchPipe_);
        // Waits for the watcher, so the server is down and the folder handled before the
        // destructor returns.
        waitpid(watcher_, nullptr, 0);
    } else {
        Stop();
    }
}

std::string PgCluster::Address(const std::string& database) const {
    return fmt::format("postgresql://{}@127.0.0.1:{}/{}", kUser, port_, database);
}

std::string PgCluster::FreshDatabase(const std::string& name) {
    const std::string database = fmt::format("{}_{}", name, ++next_);
    // Capitals are refused as well: PostgreSQL folds an unquoted name to lower case, and the
    // returned address would then name another database.
    for (char ch : database)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')) return "";
    PGconn* c = PQconnectdb(Address("postgres").c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        // The name is ours (checked above): an identifier cannot be a bound parameter.
        PGresult* r = PQexec(c, fmt::format("CREATE DATABASE {}", database).c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    PQfinish(c);
    return ok ? Address(database) : "";
}

int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left 0, so bind lets the kernel choose a free one and getsockname reads it
    // back.
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(s);
    return port;
}

}  // namespace tools
