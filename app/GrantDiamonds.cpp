/*
 * Adds paid diamonds to the backend account that belongs to one data folder. Grant reads the
 * installation id from save.db, logs in to backend.db with it, marks the save as having a backend
 * account, and changes the balance last, so an earlier failure grants nothing. GrantDiamonds
 * installs the platform services around this, so that Log has a file to write to.
 */
#include "app/GrantDiamonds.h"

#include "engine/LogSinks.h"
#include "engine/SqliteSaveStore.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "services/AccountLogin.h"
#include "standins/BackendDatabase.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Returns 1, the failing exit status, so a caller can log, print and leave in one statement.
int Fail(const std::string& message) {
    Log::Error("grant-diamonds: " + message);
    std::fprintf(stderr, "tavlo grant-diamonds: %s\n", message.c_str());
    return 1;
}

int Grant(int amount, const std::string& dataDir) {
    // Refuses 0 and below before any database is opened, so a negative number can never reach
    // Modify and lower the balance.
    if (amount <= 0) return Fail(fmt::format("the number of diamonds must be 1 or more, not {}", amount));
    const std::string savePath = (fs::path(dataDir) / "save.db").string();
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!fs::exists(savePath, ec))
        return Fail(
            fmt::format("there is no game in {} yet (no save.db). Start the game once with --data-dir {} so this "
                        "installation gets its id, then grant the diamonds again.",
                        dataDir, dataDir));

    auto opened = engine::SqliteSaveStore::Open(savePath);
    if (!opened.report.persistent) return Fail("the save cannot be opened: " + opened.report.reason);
    if (opened.report.movedAside)
        return Fail(opened.report.PlayerMessage(false) +
                    " Start the game once so this installation gets a new id, then grant again.");
    // Refers into opened, which therefore has to live until the function ends.
    ISaveStore& save = *opened.store;
    const std::string uuid = save.Text(AccountLogin::kOriginalUuidKey);
    if (uuid.empty())
        return Fail(
            fmt::format("the game in {} has no installation id yet. Start the game once so it gets one, then grant the "
                        "diamonds again.",
                        dataDir));

    auto db = standins::BackendDatabase::Open((fs::path(dataDir) / "backend.db").string());
    if (!db.db) return Fail(db.error);
    auto account = db.db->Login(uuid, true);
    if (!account.Ok()) return Fail("the account cannot be found: " + account.error.GenerateErrorReport());
    // The installation must log into this account from now on; without the
    // flag its next launch would take the id for another device's and move
    // to a new one, leaving the diamonds behind.
    if (!save.HasKey(AccountLogin::kBackendAccountKey)) {
        save.SetBool(AccountLogin::kBackendAccountKey, true);
        // Looks the key up again to learn whether the write took, while the balance is still
        // unchanged.
        if (!save.HasKey(AccountLogin::kBackendAccountKey))
            return Fail("the save cannot be written, so the game could not find the account; nothing was granted");
    }
    auto change = db.db->Modify(account.value->PlayerId, "DI", amount, "AddUserVirtualCurrency");
    if (!change.Ok()) return Fail("nothing was granted: " + change.error.GenerateErrorReport());

    Log::Info(fmt::format("grant-diamonds: {} paid diamonds granted to player {}; balance {}", amount,
                          account.value->PlayerId, change.value->Balance));
    std::printf("Granted %d paid diamonds to player %s. Paid diamond balance: %d\n", amount,
                account.value->PlayerId.c_str(), change.value->Balance);
    std::printf("A running game shows the new balance after its next login (start it again).\n");
    return 0;
}
}  // namespace

int GrantDiamonds(int amount, const std::string& dataDir) {
    // A missing folder is not created: no log is installed, and Grant finds no save.db there and
    // returns 1.
    const bool haveDir = fs::is_directory(dataDir);
    engine::FileLogSink log((fs::path(dataDir) / "tavlo.log").string(), false);
    PlatformServices services;
    if (haveDir && log.IsOpen()) services.log = &log;
    Platform::Install(services);
    const int status = Grant(amount, dataDir);
    // Has to come before the return, since the installed services point at the local log.
    Platform::Reset();
    return status;
}
