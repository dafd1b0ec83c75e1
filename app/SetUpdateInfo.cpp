/*
 * Writes a version offer for one device type into datastore.db. Set turns the request into an
 * UpdateOfferChange, has it checked, opens the database and saves it, in that order, so a refused
 * offer leaves the database unopened. SetUpdateInfo prepares the folder and the log around it.
 */
#include "app/SetUpdateInfo.h"

#include "engine/LogSinks.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "standins/DataStoreDatabase.h"
#include "standins/UpdateOfferEntry.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
int Fail(const std::string& message) {
    Log::Error("set-update-info: " + message);
    std::fprintf(stderr, "tavlo set-update-info: %s\n", message.c_str());
    return 1;
}

int Set(const UpdateInfoRequest& r) {
    const standins::UpdateOfferChange change{r.device, r.version, r.storeUrl, r.storeLink, r.storeLinkGiven};
    // CheckUpdateOffer and SaveUpdateOffer both answer with an error text; an empty one means
    // success.
    if (std::string refused = standins::CheckUpdateOffer(change); !refused.empty()) return Fail(refused);
    auto db = standins::DataStoreDatabase::Open((fs::path(r.dataDir) / "datastore.db").string());
    if (!db.db) return Fail(db.error);
    if (std::string failed = standins::SaveUpdateOffer(*db.db, change); !failed.empty()) return Fail(failed);

    Log::Info(fmt::format("set-update-info: {} offers version {}", r.device, r.version));
    std::printf("UPDATEINFO for %s: version %s, store link \"%s\"\n", r.device.c_str(), r.version.c_str(),
                standins::StoreLinkOf(change).c_str());
    std::printf("Games of an older version show the update notice at their next start.\n");
    return 0;
}
}  // namespace

int SetUpdateInfo(const UpdateInfoRequest& request) {
    std::error_code ec;
    // A failure here neither throws nor stops the command; Set reports it if the database then
    // cannot be opened.
    fs::create_directories(request.dataDir, ec);
    engine::FileLogSink log((fs::path(request.dataDir) / "tavlo.log").string(), false);
    PlatformServices services;
    if (log.IsOpen()) services.log = &log;
    Platform::Install(services);
    const int status = Set(request);
    Platform::Reset();
    return status;
}
