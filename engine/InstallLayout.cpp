/*
 * Finds the executable, the baked assets, the data folder and the settings file by probing fixed
 * candidates in order. Nothing is created here: the code reads links and the environment, checks
 * what exists and returns strings. The result of DataDir is meant to go into SettingsPath, since
 * the older settings file is sought beside that folder.
 */
#include "engine/InstallLayout.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {
namespace {
std::string EnvValue(const char* name) {
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    // Unset and empty both come out as "".
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// XDG says a relative value is to be ignored.
bool UsableBase(const std::string& dir) { return !dir.empty() && dir.front() == '/'; }

bool IsFile(const std::string& path) {
    // With an error_code a missing or unreadable path does not throw, it just counts as no file.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}
}  // namespace

InstallLayout::Env InstallLayout::Env::FromProcess() {
    return {EnvValue("HOME"), EnvValue("XDG_DATA_HOME"), EnvValue("XDG_CONFIG_HOME")};
}

std::string InstallLayout::Executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "" : exe.string();
}

std::string InstallLayout::ExecutableDir() {
    const std::string exe = Executable();
    return exe.empty() ? "" : fs::path(exe).parent_path().string();
}

bool InstallLayout::IsAssetRoot(const std::string& dir) {
    return !dir.empty() && IsFile(dir + "/art/art_index.json") && fs::is_directory(dir + "/master");
}

std::string InstallLayout::FindAssetRoot(const std::string& exeDir) {
    if (exeDir.empty()) return "";
    for (const fs::path& candidate :
         {fs::path(exeDir) / "assets", fs::path(exeDir) / ".." / "share" / "tavlo" / "assets"}) {
        std::error_code ec;
        // Resolves the "..": for exeDir "/opt/bin" the second candidate becomes
        // "/opt/share/tavlo/assets". If that fails, the path is tried as it was written.
        fs::path clean = fs::weakly_canonical(candidate, ec);
        std::string dir = (ec ? candidate : clean).string();
        if (IsAssetRoot(dir)) return dir;
    }
    return "";
}

std::string InstallLayout::DataDir(const std::string& given, const Env& env) {
    if (!given.empty()) return given;
    if (UsableBase(env.xdgDataHome)) return env.xdgDataHome + "/tavlo";
    if (!env.home.empty()) return env.home + "/.local/share/tavlo";
    return "./tavlo-data";
}

std::string InstallLayout::LegacySettingsPath(const std::string& dataDir) {
    // "/home/u/.local/share/tavlo" gives "/home/u/.local/share/tavlo-settings.json".
    return (fs::path(dataDir).parent_path() / "tavlo-settings.json").string();
}

std::string InstallLayout::SettingsPath(const std::string& given, const std::string& givenDataDir,
                                        const std::string& dataDir, const Env& env) {
    if (!given.empty()) return given;
    // A run on its own data folder (tests, a second profile) reads only the
    // settings beside that folder, never the player's own.
    if (!givenDataDir.empty()) return LegacySettingsPath(dataDir);
    std::string config;
    if (UsableBase(env.xdgConfigHome))
        config = env.xdgConfigHome + "/tavlo/settings.json";
    else if (!env.home.empty())
        config = env.home + "/.config/tavlo/settings.json";
    std::string legacy = LegacySettingsPath(dataDir);
    // The old file counts only while the new one is absent. With neither present the new path is
    // returned, so the result may name a file that does not exist yet.
    if (!config.empty() && !IsFile(config) && IsFile(legacy)) return legacy;
    return config.empty() ? legacy : config;
}
}  // namespace engine
