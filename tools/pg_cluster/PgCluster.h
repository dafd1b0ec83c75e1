#pragma once
// A throw-away PostgreSQL server for the tests and the bench: a fresh
// cluster in a temporary folder, listening on 127.0.0.1 at a port free when
// it starts, stopped and removed when this goes. Run by root (as CI may),
// the cluster belongs to the unprivileged user "nobody", as PostgreSQL
// refuses to run as root.
#include <memory>
#include <string>

namespace tools {

// A loopback port free at this moment (whoever asked binds it at once); -1 if none.
int FreeLoopbackPort();

class PgCluster {
public:
    // Starts a cluster; null, and why, when it cannot (no PostgreSQL installed, ...).
    static std::unique_ptr<PgCluster> Start(std::string* why);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The address of a new, empty database (named name_N); empty when it could not be made.
    std::string FreshDatabase(const std::string& name = "tavlo");
    int Port() const { return port_; }
    // Stops the server (dropping every connection) and starts it again on the same port.
    bool Restart();

private:
    PgCluster() = default;
    std::string Address(const std::string& database) const;
    void StartWatch();
    void Stop();

    std::string bin_, dir_, data_;
    int port_ = 0;
    int next_ = 0;
    bool started_ = false;
    int watcher_ = -1;  // process id
    int watchPipe_ = -1;
};

}  // namespace tools
