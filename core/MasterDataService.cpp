#include "core/MasterDataService.h"

#include "core/MasterDataLoader.h"
#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <string>

MasterDataService::MasterDataService() : alive_(std::make_shared<int>(0)) {}

void MasterDataService::LoadMasterDataAsyncIfNeeded(std::function<void()> onComplete) {
    if (MasterData) {
        if (onComplete) onComplete();
        return;
    }
    Log::Info("マスターデータを読み込みます");
    std::weak_ptr<int> alive = alive_;
    Platform::Assets().LoadTextAsync(Address, [this, alive, onComplete](const std::string& text) {
        if (alive.expired()) return;
        OnAssetLoaded(text, onComplete);
    });
}

void MasterDataService::OnAssetLoaded(const std::string& text, const std::function<void()>& onComplete) {
    MasterLoadResult result = MasterDataLoader::Load(text);
    if (!result.Ok()) {
        Log::Error("[LoadMasterData] Error: the master data has " + std::to_string(result.Errors.size()) + " error(s)");
        for (const std::string& error : result.Errors) Log::Error("[LoadMasterData] " + error);
        lastLoadErrors_ = std::move(result.Errors);
        return;
    }
    lastLoadErrors_.clear();
    MasterData = std::move(result.Master);
    Log::Info("マスターデータを読み込みました");
    if (onComplete) onComplete();
}

const std::vector<RankExpEntity>* MasterDataService::Ranks() const {
    return MasterData ? &MasterData->RankExpList : nullptr;
}

int MasterDataService::GetRankByExp(int exp) const {
    const auto* ranks = Ranks();
    if (!ranks || ranks->empty()) return 1;
    for (const RankExpEntity& row : *ranks)
        if (row.Exp >= exp) return row.Rank;
    return ranks->back().Rank;
}

int MasterDataService::NextNeedRankExp(int exp) const {
    const auto* ranks = Ranks();
    if (!ranks || ranks->empty()) {
        Log::Error("[NextNeedRankExp] Error: the rank table is empty");
        return 0;
    }
    for (const RankExpEntity& row : *ranks)
        if (row.Exp > exp) return row.Exp;
    return ranks->back().Exp;
}

int MasterDataService::NowNeedRankExp(int exp) const {
    const auto* ranks = Ranks();
    if (!ranks || ranks->empty()) {
        Log::Error("[NowNeedRankExp] Error: the rank table is empty");
        return 0;
    }
    const float target = static_cast<float>(exp);
    for (const RankExpEntity& row : *ranks) {
        const float limit = static_cast<float>(row.Exp) * 1.5f;
        if (row.Exp <= exp && limit > target) return row.Exp;
    }
    return ranks->back().Exp;
}

int MasterDataService::GetEVLimitByExp(int exp) const {
    const auto* ranks = Ranks();
    if (!ranks || ranks->empty()) return 1;
    for (const RankExpEntity& row : *ranks)
        if (row.Exp >= exp) return row.EVLimit;
    return ranks->back().EVLimit;
}

RewardEntity MasterDataService::ConvertToRewardEntity(const RewardEntity& reward) const {
    RewardEntity shown;
    shown.Type = reward.Type;
    shown.Id = reward.Id;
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
            const ItemEntitiy item = TavloExtensions::GetData(MasterData ? MasterData->ItemList : kNoItems, reward.Id);
            shown.ImageName = item.IconName;
            shown.Name = item.Name;
            shown.Description = item.Description;
            shown.SellPrice = item.SellPrice;
            break;
        }
        case ItemType::Unknown:
            shown.SellPrice = 0;
            break;
    }
    return shown;
}
