#pragma once
#include <string>

namespace engine {
// Where an installed (or just built) game finds its files, worked out from the
// running executable and the XDG base folders, so a moved install still works.
//
//   assets:   <exe dir>/assets (the build folder), else <exe dir>/../share/tavlo/assets
//   data:     --data-dir, else $XDG_DATA_HOME/tavlo, else ~/.local/share/tavlo
//   settings: --settings, else $XDG_CONFIG_HOME/tavlo/settings.json (default
//             ~/.config/tavlo/settings.json); a player who still has
//             tavlo-settings.json beside the data folder keeps it until the new
//             file exists; with an explicit --data-dir only the file beside it counts.
class InstallLayout {
public:
    // The running executable's folder ("" when it cannot be found).
    static std::string ExecutableDir();
    // The running executable ("" when it cannot be found).
    static std::string Executable();
    // The baked assets for an executable in exeDir ("" when none is there).
    static std::string FindAssetRoot(const std::string& exeDir);
    // True when dir holds baked assets (the master data and the art index).
    static bool IsAssetRoot(const std::string& dir);

    // Environment values the look-ups read (a test passes its own).
    struct Env {
        std::string home;
        std::string xdgDataHome;
        std::string xdgConfigHome;
        static Env FromProcess();
    };
    static std::string DataDir(const std::string& given, const Env& env);
    static std::string SettingsPath(const std::string& given, const std::string& givenDataDir,
                                    const std::string& dataDir, const Env& env);
    // The settings file players had before it moved to the config folder.
    static std::string LegacySettingsPath(const std::string& dataDir);
};
}  // namespace engine
