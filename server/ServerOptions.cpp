#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>

namespace server {

int ParseServerOptions(int argc, char** argv, ServerOptions& o) {
    CLI::App app{
        "tavlo-server: the game backend (paid diamonds) and the data store (backups, update info, push, "
        "user accounts) of Tavlo, as JSON over HTTP"};
    app.add_option("--host", o.host, "address to listen on (default 127.0.0.1, loopback only)");
    app.add_option("--port", o.port, "port to listen on; 0 picks a free one (default 8470)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--data-dir", o.dataDir, "folder of the SQLite database files (default tavlo-server-data)");
    app.add_option("--db", o.db,
                   "database: empty (default) for SQLite files in --data-dir, or a PostgreSQL address "
                   "postgresql://user:password@host:port/name (libpq's forms; one connection per --threads)");
    app.add_option("--threads", o.threads, "requests handled at once; an open connection holds one (default 64)")
        ->check(CLI::Range(1, 256));
    app.add_flag("--quiet", o.quiet, "no log line per request");
    app.add_option("--port-file", o.portFile, "write the port to this file once listening");
    app.fallthrough();  // --data-dir may follow the operator command
    auto* push = app.add_subcommand("push", "send a push notification to every registered device, then exit");
    push->add_option("--title", o.pushTitle, "title")->required();
    push->add_option("--message", o.pushMessage, "message")->required();
    auto* grant =
        app.add_subcommand("grant", "add paid diamonds to a player's account, as a store purchase would, then exit");
    grant->add_option("--custom-id", o.grantCustomId, "the installation id the player logs in with")->required();
    grant->add_option("--amount", o.grantAmount, "diamonds to add (1 or more)")
        ->required()
        ->check(CLI::Range(1, 2147483647));
    auto* inspect = app.add_subcommand("inspect", "print a player's paid diamonds and backup as JSON, then exit");
    inspect->add_option("--custom-id", o.inspectCustomId, "the installation id the player logs in with")->required();
    auto* update = app.add_subcommand("set-update-info",
                                      "offer a newer version to one device type (the game's update notice), then exit");
    update->add_option("--version", o.updateVersion, "the latest version offered, e.g. 1.2.0")->required();
    update->add_option("--store-url", o.updateStoreUrl, "the store's web address");
    auto* link = update->add_option("--store-link", o.updateStoreLink,
                                    "what the notice's OK opens (default: the store URL; \"\" for none)");
    update->add_option("--device", o.updateDevice, "device type of the entry (default Android)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    o.sendPush = push->parsed();
    o.grant = grant->parsed();
    o.inspect = inspect->parsed();
    o.setUpdateInfo = update->parsed();
    o.updateStoreLinkGiven = link->count() > 0;
    return -1;
}

}  // namespace server
