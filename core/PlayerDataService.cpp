/*
 * Moves five save records between the store and memory, applies rewards to them, and answers rank
 * and text lookups from the master data. Loading checks the player record and both lists first,
 * and stores a copy of what did not read cleanly before the parsed values replace the ones in
 * memory. Changes to the records stay in memory until one of the two save methods runs, and both
 * go through WriteRecords. The lookups never touch the store; they fetch the master data anew on
 * each call and return a fallback when it is not loaded.
 */
#include "core/PlayerDataService.h"

#include "core/Saturating.h"

#include "core/GameManager.h"
#include "core/GameMaster.h"
#include "core/MasterDataService.h"
#include "core/TavloExtensions.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"

#include <limits>

void PlayerDataService::LoadPlayerDataOnAwake() {
    // A second load would replace the records and drop changes not yet saved; LoadPlayerData
    // itself has no such guard.
    if (!Main.IsInited) LoadPlayerData();
}

// Gives nullopt both for a missing key and for a value of another kind, but only the second is
// logged; either way the caller leaves its record in memory alone.
std::optional<std::string> PlayerDataService::ReadText(ISaveStore& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    auto text = store.GetText(key);
    if (!text) Log::Warning("[LoadPlayerData] " + key + " does not hold a text; the record is kept as it is");
    return text;
}

std::optional<std::vector<std::string>> PlayerDataService::ReadTextList(ISaveStore& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    auto list = store.GetTextList(key);
    if (!list) Log::Warning("[LoadPlayerData] " + key + " does not hold a list of texts; the list is kept as it is");
    return list;
}

namespace {
// A record that did not read cleanly keeps its stored form beside it, under
// "<key>_damaged" (or "_damaged_2" and on when an earlier, different copy is
// there), before any save can write the leniently read values over it.
template <class Value, class Set>
void KeepDamaged(ISaveStore& store, const std::string& key, const Value& stored, const std::string& problems,
                 std::optional<Value> (ISaveStore::*get)(const std::string&), Set set) {
    // Stops at the first name that is unused or already holds this same value. If
    // "player_data_damaged" holds a different text, the next try is "player_data_damaged_2". A
    // name holding another kind of value reads as nullopt, which differs from any stored value, so
    // it is passed over too.
    std::string kept = key + "_damaged";
    for (int n = 2; store.HasKey(kept) && (store.*get)(kept) != stored; ++n)
        kept = key + "_damaged_" + std::to_string(n);
    Log::Error("[LoadPlayerData] " + key + " did not read cleanly (" + problems + "); its stored text is kept under " +
               kept);
    // An existing key here already holds an equal copy, so loading the same damaged record again
    // adds no further copies.
    if (!store.HasKey(kept)) set(kept, stored);
}

void CheckText(ISaveStore& store, const std::string& key, const std::string& line, const std::string& problems) {
    if (problems.empty()) return;
    KeepDamaged(store, key, line, problems, &ISaveStore::GetText,
                [&](const std::string& k, const std::string& v) { store.SetText(k, v); });
}

// Collects the problems of all lines, counting elements from 1, and then keeps the whole list once
// rather than the bad lines alone, so the copy retains the original order and neighbours.
template <class Entity>
void CheckList(ISaveStore& store, const std::string& key, const std::vector<std::string>& lines) {
    std::string problems;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string p = Entity::Problems(lines[i]);
        if (!p.empty()) problems += (problems.empty() ? "" : "; ") + ("element " + std::to_string(i + 1) + ": " + p);
    }
    if (problems.empty()) return;
    KeepDamaged(store, key, lines, problems, &ISaveStore::GetTextList,
                [&](const std::string& k, const std::vector<std::string>& v) { store.SetTextList(k, v); });
}
}  // namespace

void PlayerDataService::LoadPlayerData() {
    Log::Info("データを読み込みます");
    ISaveStore& store = Platform::Save();

    if (auto line = ReadText(store, PlayerDataEntity::Key)) {
        // The check works on the raw line and must come before the parse result can be saved,
        // because parsing silently turns unreadable pieces into defaults.
        CheckText(store, PlayerDataEntity::Key, *line, PlayerDataEntity::Problems(*line));
        Main = PlayerDataEntity(*line);
        Log::Info(std::to_string(Main.TutorialFlag));
    }
    if (auto line = ReadText(store, CostumeSetDataEntity::Key)) {
        CostumeSetting = CostumeSetDataEntity(*line);
    }
    if (store.HasKey(PlayerUnlockItemEntity::Key)) {
        Log::Info("UnlockItemListを読み込みます");
        if (auto lines = ReadTextList(store, PlayerUnlockItemEntity::Key)) {
            CheckList<PlayerUnlockItemEntity>(store, PlayerUnlockItemEntity::Key, *lines);
            // The list is built aside and then moved in, so it replaces the old entries instead of
            // adding to them; a stored empty list empties the one in memory.
            std::vector<PlayerUnlockItemEntity> list;
            list.reserve(lines->size());
            for (const std::string& l : *lines) list.emplace_back(l);
            UnlockItemList = std::move(list);
            Log::Info("UnlockList:" + std::to_string(lines->size()));
        }
    }
    if (auto lines = ReadTextList(store, PlayerItemEntity::Key)) {
        CheckList<PlayerItemEntity>(store, PlayerItemEntity::Key, *lines);
        std::vector<PlayerItemEntity> list;
        list.reserve(lines->size());
        for (const std::string& l : *lines) list.emplace_back(l);
        ItemList = std::move(list);
    }
    if (auto line = ReadText(store, FarmDataEntity::Key)) {
        FarmSetting = FarmDataEntity(*line);
    }
    // Must stay after the assignment to Main above, which resets the flag to false. It is also set
    // when no key exists, so a first start counts as read.
    Main.IsInited = true;
}

void PlayerDataService::WriteRecords(ISaveStore& store) const {
    // The batch has to live until the last write below, since it is what joins the five writes
    // into one transaction.
    SaveBatch batch(store);
    store.SetText(PlayerDataEntity::Key, Main.ToString());
    store.SetText(CostumeSetDataEntity::Key, CostumeSetting.ToString());
    std::vector<std::string> unlocks;
    unlocks.reserve(UnlockItemList.size());
    for (const auto& e : UnlockItemList) unlocks.push_back(e.ToString());
    store.SetTextList(PlayerUnlockItemEntity::Key, unlocks);
    std::vector<std::string> items;
    items.reserve(ItemList.size());
    for (const auto& e : ItemList) items.push_back(e.ToString());
    store.SetTextList(PlayerItemEntity::Key, items);
    store.SetText(FarmDataEntity::Key, FarmSetting.ToString());
}

void PlayerDataService::SavePlayerData() {
    Log::Info("データをセーブします");
    WriteRecords(Platform::Save());
    Log::Info(FarmSetting.FarmState);
}

// The callback is taken by value so that it lives in the coroutine's own frame across the waits; a
// reference could dangle by then.
Routine PlayerDataService::SavePlayerDataAsync(std::function<void()> afterCB) {
    Log::Info("非同期セーブします");
    WriteRecords(Platform::Save());
    // The service may not be touched after the first wait: only the callback and the log follow.
    for (int step = 0; step < 5; ++step) co_await NextFrame();
    // Calling an empty std::function would throw, and the default argument is one.
    if (afterCB) afterCB();
    Log::Info("非同期セーブ完了");
}

void PlayerDataService::ApplyRewards(const std::vector<RewardEntity>& rewards) {
    for (const RewardEntity& reward : rewards) ApplyReward(reward);
}

// Changes memory only. A reward of unknown type is logged and skipped, so the rest of a list is
// still applied.
void PlayerDataService::ApplyReward(const RewardEntity& reward) {
    switch (TavloExtensions::ConvertToItemType(reward.Type)) {
        case ItemType::Stamina:
            Main.Stamina += static_cast<float>(reward.SellPrice);
            break;
        case ItemType::Coin:
            // AddSaturated takes the place of a plain +, whose overflow on int would be undefined
            // behaviour.
            Main.Coin = AddSaturated(Main.Coin, reward.SellPrice);
            break;
        case ItemType::Diamond:
            Main.Diamond = AddSaturated(Main.Diamond, reward.SellPrice);
            break;
        case ItemType::Item: {
            // This is a local copy, so the new count reaches ItemList only through SetPlayerData
            // below.
            PlayerItemEntity item = TavloExtensions::GetData(ItemList, reward.Id);
            // A count below zero restarts from 0: a stored -3 becomes 1 after this reward, not -2.
            if (item.Count <= 0) item.Count = 0;
            item.Count = AddSaturated(item.Count, 1);
            TavloExtensions::SetPlayerData(ItemList, item);
            break;
        }
        case ItemType::Unknown:
            Log::Error("[ApplyRewards] Error: Invalid reward type = " + reward.Type);
            break;
    }
}

// The pointer is borrowed from the master data service, so callers use it at once and do not keep
// it; operation only labels the error.
const GameMaster* PlayerDataService::Master(const char* operation) {
    const GameMaster* master = SVC::MasterData().MasterData.get();
    if (!master) Log::Error(std::string("[") + operation + "] Error: the master data is not loaded");
    return master;
}

std::string PlayerDataService::GetTranslateStr(TranslateType type, int targetId) const {
    const GameMaster* master = Master("GetTranslateStr");
    if (!master) return "";
    const TranslateEntity* row = TavloExtensions::GetIfEnable(master->TranslationList, targetId);
    if (!row) {
        Log::Error("[GetTranslateStr] Error: no translation " + std::to_string(targetId));
        return "";
    }
    // Every type other than English gets the Japanese text.
    return type == TranslateType::English ? row->English : row->Japanese;
}

// Relies on the rows being sorted by rising Exp. With thresholds 100 and 300 for ranks 1 and 2, a
// total of 99 gives rank 1 and 100 already gives rank 2, because the comparison is strict; 300 and
// above fall through to the last row.
int PlayerDataService::GetPlayerRank(int target) const {
    const GameMaster* master = Master("GetPlayerRank");
    if (!master || master->RankExpList.empty()) return 1;
    for (const RankExpEntity& row : master->RankExpList) {
        if (row.Exp > target) return row.Rank;
    }
    // Every threshold reached: the top rank.
    return master->RankExpList.back().Rank;
}

int PlayerDataService::RankExpAt(long long position, const char* operation) {
    const GameMaster* master = Master(operation);
    if (!master) return 0;
    const auto& ranks = master->RankExpList;
    // Without this return, last would be -1 and the clamping below would index an empty table.
    if (ranks.empty()) {
        Log::Error(std::string("[") + operation + "] Error: the rank table is empty");
        return 0;
    }
    const long long last = static_cast<long long>(ranks.size()) - 1;
    if (position < 0 || position > last) {
        Log::Error(std::string("[") + operation + "] Error: no rank row at position " + std::to_string(position));
        // With three rows, position 5 is read as 2 and position -1 as 0.
        position = position < 0 ? 0 : last;
    }
    return ranks[static_cast<size_t>(position)].Exp;
}

int PlayerDataService::NextNeedRankUpPoint(int rank) const {
    // Row 0 belongs to rank 1, so the table must list the ranks without gaps from 1. Widening
    // before the subtraction keeps even the lowest int from overflowing.
    return RankExpAt(static_cast<long long>(rank) - 1, "NextNeedRankUpPoint");
}

int PlayerDataService::NowNeedRankPoint(int rank) const {
    // A rank begins where the one before it ends, hence one row earlier than in
    // NextNeedRankUpPoint: rank 2 reads row 0. Rank 1 has no earlier row and returns 0 without an
    // error.
    const long long position = static_cast<long long>(rank) - 2;
    if (position < 0) return 0;
    return RankExpAt(position, "NowNeedRankPoint");
}
