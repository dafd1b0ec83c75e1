/*
 * Gets the start-up paths from InstallLayout, fed with the process environment or the executable's
 * folder, and checks for a display itself.
 */
#include "app/AppOptions.h"

#include "engine/InstallLayout.h"

#include <cstdlib>

std::string ResolveDataDir(const std::string& given) {
    return engine::InstallLayout::DataDir(given, engine::InstallLayout::Env::FromProcess());
}

std::string ResolveSettingsPath(const AppOptions& options) {
    // givenDataDir goes along because dataDir alone cannot tell a chosen folder from the default.
    return engine::InstallLayout::SettingsPath(options.settingsPath, options.givenDataDir, options.dataDir,
                                               engine::InstallLayout::Env::FromProcess());
}

std::string InstalledAssetRoot() {
    return engine::InstallLayout::FindAssetRoot(engine::InstallLayout::ExecutableDir());
}

bool NoDisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset; no connection is tried.
    return !(x && *x) && !(w && *w);
}
