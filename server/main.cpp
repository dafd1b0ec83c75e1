// tavlo-server: serves the game backend and the data store over HTTP.
#include "server/HttpServer.h"
#include "server/ServerApi.h"
#include "server/ServerOptions.h"
#include "server/ServerStorage.h"
#include "standins/UpdateOfferEntry.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    server::ServerOptions options;
    if (int status = server::ParseServerOptions(argc, argv, options); status >= 0) return status;
    if (!options.db.empty() && !server::ServerStorage::IsPostgresAddress(options.db)) {
        // The address may hold a password: it is not repeated.
        fmt::print(stderr, "tavlo-server: --db takes a postgresql://... address (or nothing for SQLite files)\n");
        return 2;
    }

    const standins::UpdateOfferChange offer{options.updateDevice, options.updateVersion, options.updateStoreUrl,
                                            options.updateStoreLink, options.updateStoreLinkGiven};
    if (options.setUpdateInfo) {
        // A malformed offer is refused before any database is opened or made.
        if (std::string refused = standins::CheckUpdateOffer(offer); !refused.empty()) {
            fmt::print(stderr, "tavlo-server: {}\n", refused);
            return 1;
        }
    }

    server::ServerStorage storage(options.dataDir, options.db);
    if (std::string error = storage.Check(); !error.empty()) {
        fmt::print(stderr, "tavlo-server: {}\n", error);
        return 1;
    }
    if (options.grant) {
        auto lease = storage.Borrow();
        auto player = lease ? lease->backend->FindPlayer(options.grantCustomId) : std::nullopt;
        if (!player) {
            fmt::print(stderr, "tavlo-server: no account has this custom id; the game logs in on its first launch\n");
            return 1;
        }
        auto outcome = lease->backend->Modify(*player, "DI", options.grantAmount, "AddUserVirtualCurrency");
        if (!outcome.Ok()) {
            fmt::print(stderr, "tavlo-server: {}\n", outcome.error.GenerateErrorReport());
            return 1;
        }
        fmt::print("Paid diamond balance: {}\n", outcome.value->Balance);
        return 0;
    }
    if (options.inspect) {
        auto lease = storage.Borrow();
        auto player = lease ? lease->backend->FindPlayer(options.inspectCustomId) : std::nullopt;
        if (!player) {
            fmt::print(stderr, "tavlo-server: no account has this custom id\n");
            return 1;
        }
        nlohmann::json out = {{"playerId", *player},
                              {"balance", lease->backend->Balance(*player, "DI").value_or(-1)},
                              {"sumOfChanges", lease->backend->SumOfChanges(*player, "DI")}};
        const std::string field = "01_USERUUID";
        const DataStoreValue id(options.inspectCustomId);
        auto backups = lease->dataStore->Find("PLAYERDATA", &field, &id);
        nlohmann::json list = nlohmann::json::array();
        for (const auto& o : backups.value.value_or(IDataStore::Objects{})) {
            nlohmann::json fields = nlohmann::json::object();
            for (const auto& [name, value] : o.Fields()) fields[name] = o.GetString(name);
            list.push_back(fields);
        }
        out["backups"] = list;
        fmt::print("{}\n", out.dump());
        return 0;
    }
    if (options.setUpdateInfo) {
        auto lease = storage.Borrow();
        std::string failed =
            lease ? standins::SaveUpdateOffer(*lease->dataStore, offer) : "the data store cannot be opened";
        if (!failed.empty()) {
            fmt::print(stderr, "tavlo-server: {}\n", failed);
            return 1;
        }
        fmt::print("UPDATEINFO for {}: version {}, store link \"{}\"\n", offer.device, offer.version,
                   standins::StoreLinkOf(offer));
        return 0;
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
    fmt::print(stderr, "tavlo-server: listening on http://{}:{}/ (data in {})\n", options.host, port,
               options.db.empty() ? options.dataDir : "the PostgreSQL database of --db");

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
