// tavlo-server: serves the game backend and the data store over HTTP.
#include "server/HttpServer.h"
#include "server/ServerApi.h"
#include "server/ServerOptions.h"
#include "server/ServerStorage.h"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    server::ServerOptions options;
    if (int status = server::ParseServerOptions(argc, argv, options); status >= 0) return status;
    if (!options.db.empty()) {
        fmt::print(stderr, "tavlo-server: --db {}: this build keeps its data in SQLite files only (--data-dir)\n",
                   options.db.rfind("postgresql://", 0) == 0 ? "postgresql://..." : "...");
        return 2;
    }

    server::ServerStorage storage(options.dataDir);
    if (std::string error = storage.Check(); !error.empty()) {
        fmt::print(stderr, "tavlo-server: {}\n", error);
        return 1;
    }
    if (options.sendPush) {
        auto lease = storage.Borrow();
        const int reached = lease ? lease->accounts->SendPush(options.pushTitle, options.pushMessage) : -1;
        if (reached < 0) {
            fmt::print(stderr, "tavlo-server: the notification could not be stored\n");
            return 1;
        }
        fmt::print("notification queued for {} device(s)\n", reached);
        return 0;
    }

    // SIGINT and SIGTERM end the server cleanly; they are taken by one thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::ServerApi api(storage, [] {
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    });
    server::HttpServer http(api, options.threads, options.quiet);
    const int port = http.Bind(options.host, options.port);
    if (port < 0) {
        fmt::print(stderr, "tavlo-server: cannot listen on {}:{}\n", options.host, options.port);
        return 1;
    }
    if (!options.portFile.empty()) {
        const std::string tmp = options.portFile + ".tmp";
        std::ofstream(tmp) << port << "\n";
        std::rename(tmp.c_str(), options.portFile.c_str());
    }
    fmt::print(stderr, "tavlo-server: listening on http://{}:{}/ (data in {})\n", options.host, port, options.dataDir);

    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        http.Stop();
    });
    const bool served = http.Serve();
    if (stopper.joinable()) {
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    fmt::print(stderr, "tavlo-server: stopped\n");
    return served ? 0 : 1;
}
