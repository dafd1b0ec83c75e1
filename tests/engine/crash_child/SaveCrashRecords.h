#pragma once
// The five records the game writes together when it saves, filled so that every
// field carries one version number. A reader can then tell a whole save (all
// five records of one version) from a torn one (records or fields of different
// versions, cut lists, cut lines).
#include <charconv>
#include <string>
#include <vector>

#include "platform/SaveStore.h"

namespace save_crash {
inline constexpr int kItems = 150;
inline constexpr int kUnlocks = 80;

inline std::string PlayerLine(long long n) {
    // Exp, Stamina, Coin, Diamond, UserName, LastLoginDate, BGMVolume, SEVolume,
    // ViewScenes, BokinbakoTime, TutorialFlag, AdGachaTime
    const std::string v = std::to_string(n);
    return v + ",10." + v + "," + v + "," + v + ",name" + v + ",login" + v + ",0." + v + ",0." + v + ",Home/" + v +
           ",2026-4-1 12:00:" + v + "," + v + ",ad" + v;
}
inline std::string CostumeLine(long long n) { return "kitune" + std::to_string(n); }
inline std::string FarmLine(long long n) {
    const std::string v = std::to_string(n);
    return "2026-4-1 13:00:" + v + ",1-2-" + v + ",0-1-" + v + "," + v + ",0^1^" + v;
}
inline std::vector<std::string> Items(long long n) {
    std::vector<std::string> list;
    for (int i = 0; i < kItems; ++i) list.push_back(std::to_string(i + 1) + "," + std::to_string(n));
    return list;
}
inline std::vector<std::string> Unlocks(long long n) {
    std::vector<std::string> list;
    for (int i = 0; i < kUnlocks; ++i) list.push_back(std::to_string(i + 1) + "," + std::to_string(n) + ".25");
    return list;
}

// One save of all records, as the game makes it: one batch.
inline void SaveAll(ISaveStore& store, long long n) {
    SaveBatch batch(store);
    store.SetText("player_data", PlayerLine(n));
    store.SetText("costume_data", CostumeLine(n));
    store.SetTextList("player_unlockitem", Unlocks(n));
    store.SetTextList("player_items", Items(n));
    store.SetText("farm_key", FarmLine(n));
}

// The version of the whole save in store: 0 when nothing was saved yet, -1
// (with why filled in) when the records are not one whole save.
inline long long CheckAll(ISaveStore& store, std::string& why) {
    static const char* const kKeys[] = {"player_data", "costume_data", "player_unlockitem", "player_items", "farm_key"};
    int present = 0;
    for (const char* k : kKeys) present += store.HasKey(k) ? 1 : 0;
    if (present == 0) return 0;
    if (present != 5) {
        why = std::to_string(present) + " of the 5 records are present";
        return -1;
    }
    const std::string player = store.GetText("player_data").value_or("");
    long long n = 0;
    const auto [end, ec] = std::from_chars(player.data(), player.data() + player.size(), n);
    if (ec != std::errc() || n <= 0) {
        why = "player_data has no version: " + player;
        return -1;
    }
    auto mismatch = [&](const char* key, const std::string& found) {
        why = std::string(key) + " is not version " + std::to_string(n) + ": " + found.substr(0, 80);
        return -1;
    };
    if (player != PlayerLine(n)) return mismatch("player_data", player);
    const std::string costume = store.GetText("costume_data").value_or("<missing>");
    if (costume != CostumeLine(n)) return mismatch("costume_data", costume);
    const std::string farm = store.GetText("farm_key").value_or("<missing>");
    if (farm != FarmLine(n)) return mismatch("farm_key", farm);
    const auto items = store.GetTextList("player_items");
    if (!items || *items != Items(n))
        return mismatch("player_items", items ? std::to_string(items->size()) + " elements" : "<missing>");
    const auto unlocks = store.GetTextList("player_unlockitem");
    if (!unlocks || *unlocks != Unlocks(n))
        return mismatch("player_unlockitem", unlocks ? std::to_string(unlocks->size()) + " elements" : "<missing>");
    return n;
}
}  // namespace save_crash
