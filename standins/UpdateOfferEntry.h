#pragma once
// Writes the operators' offer of a newer version for one device type into a
// data store database (the game's own files or a server's SQLite files or
// PostgreSQL database): the first entry of the device type is replaced, else
// one is added, so the game never sees two offers for one device.
#include "standins/DataStoreDatabase.h"

#include <string>

namespace standins {

struct UpdateOfferChange {
    std::string device = "Android";
    std::string version;          // dotted numbers: "1.3", "1.2.0"
    std::string storeUrl;         // the store's web address, may be empty
    std::string storeLink;        // what the notice's OK opens
    bool storeLinkGiven = false;  // without it the link is the store URL
};

// What the notice's OK opens for this change.
std::string StoreLinkOf(const UpdateOfferChange& change);
// "" when the change may be written, else why not (in the operator's words).
std::string CheckUpdateOffer(const UpdateOfferChange& change);
// Checks and writes the change; "" on success, else why it was not written.
std::string SaveUpdateOffer(DataStoreDatabase& db, const UpdateOfferChange& change);

}  // namespace standins
