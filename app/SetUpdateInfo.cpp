#include "app/SetUpdateInfo.h"

#include "engine/LogSinks.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "services/VersionCheckCore.h"
#include "standins/DataStoreDatabase.h"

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

bool WebLink(const std::string& link) {
    if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) return false;
    for (unsigned char c : link)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

int Set(const UpdateInfoRequest& r) {
    if (!VersionCheckCore::ParseVersion(r.version))
        return Fail(fmt::format("the version must be dotted numbers such as 1.3 or 1.2.0, not \"{}\"", r.version));
    const std::string link = r.storeLinkGiven ? r.storeLink : r.storeUrl;
    if (!r.storeUrl.empty() && !WebLink(r.storeUrl))
        return Fail(fmt::format("the store URL must be an http or https address, not \"{}\"", r.storeUrl));
    if (!link.empty() && !WebLink(link))
        return Fail(fmt::format("the store link must be an http or https address, not \"{}\"", link));
    if (r.device.empty() || r.device.size() > 32) return Fail("the device type must have 1 to 32 characters");

    auto db = standins::DataStoreDatabase::Open((fs::path(r.dataDir) / "datastore.db").string());
    if (!db.db) return Fail(db.error);
    auto found = db.db->Find(VersionCheckCore::CLASS_NAME, nullptr, nullptr);
    if (!found.Ok()) return Fail("the update entries cannot be read: " + found.error.Report());

    // One entry per device type: the first one of the type is replaced, else one is added.
    DataStoreObject entry(VersionCheckCore::CLASS_NAME);
    for (const DataStoreObject& o : *found.value)
        if (o.GetString(VersionCheckCore::DEVICETYPE) == r.device) {
            entry = o;
            break;
        }
    entry.Set(VersionCheckCore::DEVICETYPE, r.device);
    entry.Set(VersionCheckCore::BUILDNUMBER, r.version);
    entry.Set(VersionCheckCore::STORELINK, link);
    entry.Set(VersionCheckCore::STOREURL, r.storeUrl);
    auto saved = db.db->Save(entry);
    if (!saved.Ok()) return Fail("the update entry cannot be saved: " + saved.error.Report());

    Log::Info(fmt::format("set-update-info: {} offers version {}", r.device, r.version));
    std::printf("UPDATEINFO for %s: version %s, store link \"%s\"\n", r.device.c_str(), r.version.c_str(),
                link.c_str());
    std::printf("Games of an older version show the update notice at their next start.\n");
    return 0;
}
}  // namespace

int SetUpdateInfo(const UpdateInfoRequest& request) {
    std::error_code ec;
    fs::create_directories(request.dataDir, ec);
    engine::FileLogSink log((fs::path(request.dataDir) / "tavlo.log").string(), false);
    PlatformServices services;
    if (log.IsOpen()) services.log = &log;
    Platform::Install(services);
    const int status = Set(request);
    Platform::Reset();
    return status;
}
