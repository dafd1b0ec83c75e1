// Where the game looks for its assets, saves and settings.
#include "engine/InstallLayout.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::InstallLayout;

namespace {
void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "{}";
}

void MakeAssets(const std::string& root) {
    Touch(root + "/art/art_index.json");
    fs::create_directories(root + "/master");
}

TEST(InstallLayout, DataFolderFollowsXdg) {
    struct Case {
        std::string given, home, xdgData, expect;
    } cases[] = {
        {"/d", "/home/p", "/x", "/d"},
        {"", "/home/p", "/x", "/x/tavlo"},
        {"", "/home/p", "", "/home/p/.local/share/tavlo"},
        {"", "/home/p", "relative", "/home/p/.local/share/tavlo"},  // XDG: a relative value is ignored
        {"", "", "", "./tavlo-data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallLayout::DataDir(c.given, {c.home, c.xdgData, ""}), c.expect) << c.given << c.xdgData;
}

TEST(InstallLayout, SettingsLiveInTheConfigFolderAndAnOldFileBesideTheDataIsStillRead) {
    TempDir tmp;
    const std::string home = tmp.Path();
    const InstallLayout::Env env{home, "", ""};
    const std::string data = InstallLayout::DataDir("", env);
    const std::string config = home + "/.config/tavlo/settings.json";
    const std::string legacy = home + "/.local/share/tavlo-settings.json";

    EXPECT_EQ(InstallLayout::SettingsPath("/s.json", "", data, env), "/s.json");
    EXPECT_EQ(InstallLayout::SettingsPath("", "", data, env), config);
    EXPECT_EQ(InstallLayout::SettingsPath("", "", data, {home, "", "/cfg"}), "/cfg/tavlo/settings.json");
    Touch(legacy);  // a player from before the move keeps the settings they had
    EXPECT_EQ(InstallLayout::SettingsPath("", "", data, env), legacy);
    Touch(config);  // once the new file exists it wins
    EXPECT_EQ(InstallLayout::SettingsPath("", "", data, env), config);
    // A run on a data folder of its own never reads the player's settings.
    EXPECT_EQ(InstallLayout::SettingsPath("", tmp.File("run/data"), tmp.File("run/data"), env),
              tmp.File("run/tavlo-settings.json"));
}

TEST(InstallLayout, AssetsAreFoundBesideTheExecutableInTheBuildOrTheInstallPrefix) {
    TempDir tmp;
    EXPECT_EQ(InstallLayout::FindAssetRoot(tmp.File("bin")), "");
    EXPECT_EQ(InstallLayout::FindAssetRoot(""), "");
    MakeAssets(tmp.File("prefix/share/tavlo/assets"));
    fs::create_directories(tmp.File("prefix/bin"));
    EXPECT_EQ(InstallLayout::FindAssetRoot(tmp.File("prefix/bin")),
              fs::weakly_canonical(tmp.File("prefix/share/tavlo/assets")).string());
    // A half-written folder is not taken for the assets.
    Touch(tmp.File("build/assets/art/art_index.json"));
    EXPECT_EQ(InstallLayout::FindAssetRoot(tmp.File("build")), "");
    MakeAssets(tmp.File("build/assets"));
    EXPECT_EQ(InstallLayout::FindAssetRoot(tmp.File("build")), fs::weakly_canonical(tmp.File("build/assets")).string());
}

TEST(InstallLayout, TheRunningExecutableIsFound) {
    const std::string dir = InstallLayout::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
}
}  // namespace
