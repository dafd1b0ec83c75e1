/*
 * Draws prizes by weight and handles the price of a draw. The matching master rows are turned into
 * running totals once per call, and each pick is then a binary search in them. Testing and paying
 * go through one helper that chooses the balance, so both work on the same currency.
 */
#include "gacha/GachaService.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/GachaCostType.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"

#include <algorithm>
#include <memory>
#include <cstdint>
#include <string>

void GachaService::ProvideToRegistry() {
    GameManager::ProvideGacha([] { return std::make_shared<GachaService>(); });
}

std::vector<GachaDetailEntity> GachaService::GetGachaResults(int gachaId, int amount) const {
    std::vector<GachaDetailEntity> results;
    if (amount <= 0) return results;

    const auto& master = SVC::MasterData().MasterData;
    if (!master) {
        Log::Error("[GetGachaResults] Error: the master data is not loaded");
        return results;
    }
    // Running totals of the weights: row k wins the draws x in [end[k-1], end[k]).
    // This is the same pick as laying out Lot copies of every row and taking a
    // uniform index, without building that list.
    std::vector<const GachaDetailEntity*> rows;
    std::vector<uint64_t> ends;
    uint64_t total = 0;
    for (const GachaDetailEntity& row : master->GachaDetailList) {
        // Skipping weights of zero or less keeps the totals strictly rising and keeps a negative
        // Lot from wrapping in the unsigned cast.
        if (row.Id != gachaId || row.Lot <= 0) continue;
        total += static_cast<uint64_t>(row.Lot);
        rows.push_back(&row);
        ends.push_back(total);
    }
    if (total == 0) {
        Log::Error("[GetGachaResults] Error: gacha " + std::to_string(gachaId) + " has no prize to draw");
        return results;
    }
    IRandom& random = Platform::Random();
    results.reserve(static_cast<size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        const uint64_t x = random.Below(total);
        // Lots 5, 0 and 3 give ends 5 and 8: x = 4 finds index 0, x = 5 finds index 1. An x equal
        // to total would index past rows, so x must stay below it.
        const size_t k = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), x) - ends.begin());
        results.push_back(GachaDetailEntity::DrawnFrom(*rows[k]));
    }
    return results;
}

namespace {
// Returns a reference into the player data, so PayCost changes the stored balance itself. A cost
// type other than Diamond is paid in coins.
int& Balance(const GachaEntity& gacha) {
    PlayerDataEntity& main = SVC::PlayerData().Main;
    return gacha.GachaCostType() == GachaCostType::Diamond ? main.Diamond : main.Coin;
}
}  // namespace

bool GachaService::CanPayCost(GachaAmountType type, const GachaEntity& gacha) const {
    return Balance(gacha) >= gacha.GetCost(type);
}

void GachaService::PayCost(GachaAmountType amountType, const GachaEntity& gacha) const {
    Balance(gacha) -= gacha.GetCost(amountType);
}

bool GachaService::IsAvailable(GachaAmountType amountType, const GachaEntity& gacha) const {
    return CanPayCost(amountType, gacha);
}
