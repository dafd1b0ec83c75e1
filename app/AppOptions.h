#pragma once
#include <optional>
#include <string>

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool verbose = false;
    bool bench = false;
    std::string dataDir;
    std::string givenDataDir;  // --data-dir as given ("" when the default folder is used)
    std::string scriptPath;
    std::string outDir;
    std::string settingsPath;
    std::string dumpPath;
    std::string lang;  // "ja", "en" or "" (settings / system locale)
    double clockOffset = 0;
    std::optional<unsigned long long> seed;
    double runSeconds = -1;  // headless without a script: how long to run (default 3 s)
};

// The data folder: the given one, else $XDG_DATA_HOME/tavlo, else ~/.local/share/tavlo.
std::string ResolveDataDir(const std::string& given);
// The settings file: --settings, else $XDG_CONFIG_HOME/tavlo/settings.json (see engine/InstallLayout.h).
std::string ResolveSettingsPath(const AppOptions& options);
// The baked assets beside the running executable ("" when none are found).
std::string InstalledAssetRoot();
// True when no display server can be reached.
bool NoDisplayAvailable();
