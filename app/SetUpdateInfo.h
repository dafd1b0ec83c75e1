#pragma once
#include <string>

// `tavlo set-update-info --data-dir D --version V [--store-url URL] [--store-link LINK] [--device TYPE]`:
// sets the data store's "UPDATEINFO" entry of the device type (default
// "Android") to the offered version V and its store addresses, as the
// operators do when a new version is out. The store link (what the update
// popup's OK opens) is the store URL unless given apart; an empty one means
// the popup has no store to send the player to. The data store lives in
// D/datastore.db. Returns the exit status (0 on success).
struct UpdateInfoRequest {
    std::string dataDir;
    std::string version;
    std::string storeUrl;
    std::string storeLink;
    bool storeLinkGiven = false;
    std::string device = "Android";
};
int SetUpdateInfo(const UpdateInfoRequest& request);
