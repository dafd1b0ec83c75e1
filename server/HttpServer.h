#pragma once
// ServerApi over HTTP (cpp-httplib): POST requests with JSON bodies, a pool
// of worker threads, bodies past ServerApi::kMaxBodyBytes refused with 413,
// and "GET /health" for readiness. Each request writes one log line with its
// path, status and time: never a header, a body, a token or a password.
#include "server/ServerApi.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class HttpServer {
public:
    HttpServer(ServerApi& api, int threads, bool quiet);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (port 0: any free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); call after Bind.
    bool Serve();
    // Whether Serve() is accepting requests.
    bool Running() const;
    // Ends Serve(); may be called from any thread. Called before Serve()
    // runs it waits (up to a second) for it to start, then ends it.
    void Stop();

private:
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace server
