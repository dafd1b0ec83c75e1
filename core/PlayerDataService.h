#pragma once
// Owns the save records in memory and decides when they are read and written.
// Screens change the records' fields directly and then call SavePlayerData().
// Loading replaces whole records, so read them through the service each time
// rather than keeping a reference across a load.
#include "core/CostumeSetDataEntity.h"
#include "core/FarmDataEntity.h"
#include "core/MasterEntities.h"
#include "core/PlayerDataEntity.h"
#include "core/PlayerItemEntity.h"
#include "core/PlayerUnlockItemEntity.h"
#include "core/TranslateType.h"
#include "platform/Routine.h"

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ISaveStore;
class GameMaster;

class PlayerDataService {
public:
    PlayerDataService() = default;
    PlayerDataService(const PlayerDataService&) = delete;
    PlayerDataService& operator=(const PlayerDataService&) = delete;

    PlayerDataEntity Main;                // IsInited once the records have been read
    CostumeSetDataEntity CostumeSetting;  // body type "kitune", outfit not yet read
    FarmDataEntity FarmSetting;           // no crop, requests "0^1^2"
    std::vector<PlayerUnlockItemEntity> UnlockItemList;
    std::vector<PlayerItemEntity> ItemList;

    // Reads the records unless they have been read already in this process.
    void LoadPlayerDataOnAwake();
    // Reads every record whose key exists (a missing key leaves that record as
    // it is), then marks Main as read.
    void LoadPlayerData();
    // Writes all five records now, in one store transaction: after a crash the
    // store holds either all old or all new records.
    void SavePlayerData();
    // The same save as a routine for StartCoroutine: the records are written
    // together when it starts, and afterCB runs five frames later. If the
    // routine's component goes away first, afterCB is never called (the
    // records are saved all the same).
    Routine SavePlayerDataAsync(std::function<void()> afterCB = nullptr);

    // Adds each reward to the records in memory (the caller saves):
    // "Stamina", "Coin" and "Diamond" add SellPrice; "Item" adds one of the item.
    void ApplyRewards(const std::vector<RewardEntity>& rewards);
    template <class R>
    requires(std::derived_from<R, RewardEntity> &&
             !std::same_as<R, RewardEntity>) void ApplyRewards(const std::vector<R>& rewards) {
        for (const RewardEntity& reward : rewards) ApplyReward(reward);
    }
    void ApplyReward(const RewardEntity& reward);

    // The text of translation Id targetId (its row position in the master
    // table) in the given language; "" with an error when there is no such row.
    std::string GetTranslateStr(TranslateType type, int targetId) const;

    float GetCurrentStamina() const { return Main.Stamina; }
    void AddStamina(float value) { Main.Stamina += value; }

    // The rank of an experience total: the first rank whose threshold lies
    // above it; the last rank once every threshold is reached; 1 without ranks.
    int GetPlayerRank(int target) const;
    // The experience total at which `rank` ends.
    int NextNeedRankUpPoint(int rank) const;
    // The experience total at which `rank` begins (0 for rank 1).
    int NowNeedRankPoint(int rank) const;

private:
    void WriteRecords(ISaveStore& store) const;
    static std::optional<std::string> ReadText(ISaveStore& store, const std::string& key);
    static std::optional<std::vector<std::string>> ReadTextList(ISaveStore& store, const std::string& key);
    static const GameMaster* Master(const char* operation);
    // The Exp of the rank row at position, held inside the table (with an error) when outside it.
    static int RankExpAt(long long position, const char* operation);
};
