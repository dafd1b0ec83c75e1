#pragma once
// The gacha lottery and its costs. One service per process (SVC::Gacha()); the
// gacha picked on the select screen is remembered for the whole process.
#include "core/MasterEntities.h"
#include "core/GachaAmountType.h"

#include <vector>

class GachaService {
public:
    GachaService() = default;

    // Tells the registry to build this service (once per process, at start-up).
    static void ProvideToRegistry();
    GachaService(const GachaService&) = delete;
    GachaService& operator=(const GachaService&) = delete;

    // The gacha picked on the gacha-select screen; 1 at start.
    int CurrentGachaId = 1;

    // amount prizes of gacha gachaId, drawn with replacement: each pick is a prize
    // row of GachaDetailList with that Id, a row winning with probability Lot over
    // the sum of the positive Lots (rows with Lot <= 0 never win). The cost of a
    // pick does not depend on the weights. Entries are the rows' drawn copies
    // (GachaDetailEntity::DrawnFrom: Id is the prize's ItemId), in draw order.
    // A gacha without a positive Lot (or no master data) gives an empty list and
    // an error in the log; amount <= 0 gives an empty list.
    std::vector<GachaDetailEntity> GetGachaResults(int gachaId, int amount) const;

    // Whether the balance of the gacha's currency (cloth Main.Coin, or the free
    // diamonds Main.Diamond) covers gacha.GetCost(type). Paid diamonds do not count.
    bool CanPayCost(GachaAmountType type, const GachaEntity& gacha) const;
    // Subtracts gacha.GetCost(amountType) from that balance. It does not test the
    // balance, save or refresh the header: callers test first and save after.
    void PayCost(GachaAmountType amountType, const GachaEntity& gacha) const;
    // The same test as CanPayCost.
    bool IsAvailable(GachaAmountType amountType, const GachaEntity& gacha) const;
};
