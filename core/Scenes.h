#pragma once
#include <optional>
#include <string>

// The game's screens; a scene's engine name is the value's name. The last
// three are the sample user-account screens, reached from the title's debug
// controls only.
enum class Scenes {
    Title = 0,
    Loading = 1,
    Home = 2,
    Cultivation = 3,
    DressUp = 4,
    Gacha = 5,
    Collection = 6,
    GachaSelect = 7,
    Bokinbako = 8,
    Loginsignin = 9,
    LogOut = 10,
    CurrentUser = 11
};
constexpr int kSceneCount = 12;

inline const char* SceneName(Scenes s) {
    switch (s) {
        case Scenes::Title:
            return "Title";
        case Scenes::Loading:
            return "Loading";
        case Scenes::Home:
            return "Home";
        case Scenes::Cultivation:
            return "Cultivation";
        case Scenes::DressUp:
            return "DressUp";
        case Scenes::Gacha:
            return "Gacha";
        case Scenes::Collection:
            return "Collection";
        case Scenes::GachaSelect:
            return "GachaSelect";
        case Scenes::Bokinbako:
            return "Bokinbako";
        case Scenes::Loginsignin:
            return "Loginsignin";
        case Scenes::LogOut:
            return "LogOut";
        case Scenes::CurrentUser:
            return "CurrentUser";
    }
    return "Title";
}

inline std::optional<Scenes> SceneFromName(const std::string& name) {
    for (int i = 0; i < kSceneCount; ++i)
        if (name == SceneName(static_cast<Scenes>(i))) return static_cast<Scenes>(i);
    return std::nullopt;
}

// Build indices: the order the legacy switcher loads by number (its states are
// Title, Menu, Cutivation, DressUp, Gacha), then the remaining screens.
inline int SceneBuildIndex(Scenes s) {
    switch (s) {
        case Scenes::Title:
            return 0;
        case Scenes::Home:
            return 1;
        case Scenes::Cultivation:
            return 2;
        case Scenes::DressUp:
            return 3;
        case Scenes::Gacha:
            return 4;
        case Scenes::Loading:
            return 5;
        case Scenes::Collection:
            return 6;
        case Scenes::GachaSelect:
            return 7;
        case Scenes::Bokinbako:
            return 8;
        case Scenes::Loginsignin:
            return 9;
        case Scenes::LogOut:
            return 10;
        case Scenes::CurrentUser:
            return 11;
    }
    return 0;
}
