/*
 * Turns the master asset text into checked tables, then answers rank and reward lookups from them.
 * A load request passes through the asset loader to OnAssetLoaded, which takes a result parsed
 * ahead or parses the text itself, and publishes the tables only if they have no errors. The
 * lookups read MasterData afresh on each call, so before a load they work as if the tables were
 * empty. The rank queries share one row search and differ only in their condition and in the field
 * they return.
 */
#include "core/MasterDataService.h"

#include "core/MasterDataLoader.h"
#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <string>

namespace {
// Shared by all instances of the service. An empty function tests false, which makes OnAssetLoaded
// parse the text itself.
MasterDataService::ParsedAhead g_parsedAhead;
}  // namespace

// The number held is never read; only the lifetime of the shared pointer matters, as it ends with
// the service.
MasterDataService::MasterDataService() : alive_(std::make_shared<int>(0)) {}

void MasterDataService::UseParsedAhead(ParsedAhead ahead) { g_parsedAhead = std::move(ahead); }

void MasterDataService::LoadMasterDataAsyncIfNeeded(std::function<void()> onComplete) {
    if (MasterData) {
        if (onComplete) onComplete();
        return;
    }
    Log::Info("マスターデータを読み込みます");
    // Captured weakly because a shared copy inside the callbacks would keep the token alive and
    // the expiry checks could never fire.
    std::weak_ptr<int> alive = alive_;
    Platform::Assets().LoadTextAsync(
        Address,
        [this, alive, onComplete](const std::string& text) {
            // Must come before any use of this, which dangles once the service is destroyed.
            if (alive.expired()) return;
            OnAssetLoaded(text, onComplete);
        },
        [this, alive](const std::string& reason) {
            if (alive.expired()) return;
            // A missing or unreadable GameMaster leaves nothing to play, as a
            // broken one does: the title shows the data-error panel.
            Log::Error("[LoadMasterData] Error: the game data could not be read: " + reason);
            lastLoadErrors_ = {"GameMaster.json: " + reason};
        });
}

void MasterDataService::OnAssetLoaded(const std::string& text, const std::function<void()>& onComplete) {
    std::optional<MasterLoadResult> ahead = g_parsedAhead ? g_parsedAhead(text) : std::nullopt;
    // A result parsed ahead goes through the same error check below as a fresh one.
    MasterLoadResult result = ahead ? std::move(*ahead) : MasterDataLoader::Load(text);
    if (!result.Ok()) {
        Log::Error("[LoadMasterData] Error: the master data has " + std::to_string(result.Errors.size()) + " error(s)");
        for (const std::string& error : result.Errors) Log::Error("[LoadMasterData] " + error);
        // Moved only after the count and the texts have been logged, since the move empties the
        // result.
        lastLoadErrors_ = std::move(result.Errors);
        return;
    }
    lastLoadErrors_.clear();
    // Set before onComplete runs, so the callback can already query the tables.
    MasterData = std::move(result.Master);
    Log::Info("マスターデータを読み込みました");
    if (onComplete) onComplete();
}

const std::vector<RankExpEntity>* MasterDataService::Ranks() const {
    return MasterData ? &MasterData->RankExpList : nullptr;
}

namespace {

// The first row in list order that meets `fits`, else the last row; nullptr
// for a missing or empty table.
template <class Fits>
const RankExpEntity* RankRow(const std::vector<RankExpEntity>* ranks, Fits fits) {
    // The pointer returned refers into the table itself, so it must not be kept beyond the life of
    // that table.
    if (!ranks || ranks->empty()) return nullptr;
    for (const RankExpEntity& row : *ranks)
        if (fits(row)) return &row;
    return &ranks->back();
}

}  // namespace

// With rows of Exp 0, 100 and 250, exp 100 gives the second row's rank, 101 the third's, and 900
// also the third's through the last-row fallback.
int MasterDataService::GetRankByExp(int exp) const {
    const RankExpEntity* row = RankRow(Ranks(), [exp](const RankExpEntity& r) { return r.Exp >= exp; });
    return row ? row->Rank : 1;
}

// The comparison is strict, so with rows 0, 100 and 250 an exp of exactly 100 gives 250. From 250
// upwards the result stays 250, so a caller subtracting exp can get zero or less.
int MasterDataService::NextNeedRankExp(int exp) const {
    const RankExpEntity* row = RankRow(Ranks(), [exp](const RankExpEntity& r) { return r.Exp > exp; });
    if (!row) {
        Log::Error("[NextNeedRankExp] Error: the rank table is empty");
        return 0;
    }
    return row->Exp;
}

int MasterDataService::NowNeedRankExp(int exp) const {
    const float target = static_cast<float>(exp);
    const RankExpEntity* row = RankRow(Ranks(), [exp, target](const RankExpEntity& r) {
        // With a row of Exp 100, exp 120 matches because 100 <= 120 and 150 > 120.
        return r.Exp <= exp && static_cast<float>(r.Exp) * 1.5f > target;
    });
    if (!row) {
        Log::Error("[NowNeedRankExp] Error: the rank table is empty");
        return 0;
    }
    return row->Exp;
}

int MasterDataService::GetEVLimitByExp(int exp) const {
    const RankExpEntity* row = RankRow(Ranks(), [exp](const RankExpEntity& r) { return r.Exp >= exp; });
    return row ? row->EVLimit : 1;
}

RewardEntity MasterDataService::ConvertToRewardEntity(const RewardEntity& reward) const {
    RewardEntity shown;
    shown.Type = reward.Type;
    shown.Id = reward.Id;
    // For stamina, coins and diamonds SellPrice serves as the amount shown: a coin reward with 50
    // is named "コイン50個".
    const std::string n = std::to_string(reward.SellPrice);
    switch (TavloExtensions::ConvertToItemType(reward.Type)) {
        case ItemType::Stamina:
            shown.ImageName = "stamina";
            shown.Name = "スタミナ" + n;
            shown.Description = "行動に消費";
            shown.SellPrice = reward.SellPrice;
            break;
        case ItemType::Coin:
            shown.ImageName = "cardcoin";
            shown.Name = "コイン" + n + "個";
            shown.Description = "名産地で名産ガチャが引けるよ！";
            shown.SellPrice = reward.SellPrice;
            break;
        case ItemType::Diamond:
            shown.ImageName = "diamond_high";
            shown.Name = "ダイヤ" + n + "個";
            shown.Description = "ガチャに使うよ！";
            shown.SellPrice = reward.SellPrice;
            break;
        case ItemType::Item: {
            static const std::vector<ItemEntitiy> kNoItems;
            // Without tables the lookup runs on an empty list instead of dereferencing null. Price
            // and texts then come from the item found, so the reward's own SellPrice is not used
            // for this kind.
            const ItemEntitiy item = TavloExtensions::GetData(MasterData ? MasterData->ItemList : kNoItems, reward.Id);
            shown.ImageName = item.IconName;
            shown.Name = item.Name;
            shown.Description = item.Description;
            shown.SellPrice = item.SellPrice;
            break;
        }
        // Only Type and Id carry over; name, picture and description keep the defaults of
        // RewardEntity.
        case ItemType::Unknown:
            shown.SellPrice = 0;
            break;
    }
    return shown;
}
