/*
 * Turns HTTP POSTs into ApiRequest values, hands them to ServerApi on pool threads and writes the
 * answers back as JSON. The handlers are set up once in the constructor and keep a reference to
 * the api, which must outlive the server. Bind comes first, then Serve, which blocks until Stop.
 */
#include "server/HttpServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace server {

HttpServer::HttpServer(ServerApi& api, int threads, bool quiet) : http_(std::make_unique<httplib::Server>()) {
    // httplib calls this when listening starts and deletes the pool itself, so threads is captured
    // by value.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(ServerApi::kMaxBodyBytes);
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    http_->set_keep_alive_max_count(1000);
    http_->set_tcp_nodelay(true);
    http_->Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"ok\":true}", "application/json");
    });
    http_->Post(R"(/(backend|datastore|users)/[a-z/]+)",
                [&api, quiet](const httplib::Request& req, httplib::Response& res) {
                    const auto start = std::chrono::steady_clock::now();
                    ApiRequest request{req.path, req.get_header_value("Authorization"), req.body};
                    ApiResponse response = api.Handle(request);
                    res.status = response.status;
                    res.set_content(response.body, "application/json");
                    if (!quiet) {
                        const double ms =
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                        fmt::print(stderr, "POST {} {} {:.1f} ms\n", req.path, response.status, ms);
                    }
                });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also comes here for error answers ServerApi wrote, and those keep their body.
        // Only an empty one is filled in, such as the 404 for a path no route matches.
        if (res.body.empty()) {
            const char* code = res.status == 413 ? "TooLarge" : res.status == 404 ? "NotFound" : "BadRequest";
            res.set_content(fmt::format("{{\"error\":\"{}\",\"message\":\"the request was refused\"}}", code),
                            "application/json");
        }
    });
}

// Defined here because unique_ptr needs the complete httplib::Server to delete it.
HttpServer::~HttpServer() = default;

int HttpServer::Bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::Serve() { return http_->listen_after_bind(); }

bool HttpServer::Running() const { return http_->is_running(); }

void HttpServer::Stop() {
    // 100 waits of 10 ms make up the second; stop() has no effect on a server that is not running
    // yet.
    for (int i = 0; i < 100 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    http_->stop();
}

}  // namespace server
