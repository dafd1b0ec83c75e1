#pragma once
// The command line of tavlo-server.
#include <string>

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";  // loopback unless told otherwise
    int port = 8470;                 // 0: any free port (printed on start)
    std::string dataDir = "tavlo-server-data";
    std::string db;        // "" (SQLite files in dataDir) or a postgresql:// address
    int threads = 64;      // requests handled at once (a kept-alive connection holds one)
    bool quiet = false;    // no line per request
    std::string portFile;  // when set, the port is written there once listening
    // Operator commands instead of serving.
    bool grant = false;  // grant paid diamonds to a custom id's account, as a store purchase would
    std::string grantCustomId;
    int grantAmount = 0;
    bool inspect = false;  // print a player's balance, change history sum and backup as JSON
    std::string inspectCustomId;
    bool sendPush = false;  // send a notification to every registered device
    std::string pushTitle, pushMessage;
    bool setUpdateInfo = false;  // offer a newer version to one device type
    std::string updateDevice = "Android", updateVersion, updateStoreUrl, updateStoreLink;
    bool updateStoreLinkGiven = false;
};

// Parses argv; returns the exit status when the process should end at once
// (--help: 0, a bad option: 2), else -1.
int ParseServerOptions(int argc, char** argv, ServerOptions& options);

}  // namespace server
