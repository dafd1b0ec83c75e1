#pragma once
// Row types of the master data. Field order is the declaration order of the
// data tables; the JSON keys are the field names.
#include "core/Entity.h"
#include "core/GachaAmountType.h"
#include "core/GachaCostType.h"

#include <string>

class RankExpEntity : public Entity {
public:
    int Rank = 0;
    int Exp = 0;
    int EVLimit = 0;
};

class RewardEntity : public Entity {
public:
    std::string Type;  // "Stamina", "Coin", "Diamond", "Item", or a costume list name for gacha prizes
    std::string Name;
    std::string ImageName;
    std::string Description;
    int SellPrice = 0;  // amount of a currency reward, or an item's price
    std::string Program;
};

class ItemEntitiy : public RewardEntity {
public:
    // A new item row: type "Item", the stock picture, and a name that tells it is unknown.
    ItemEntitiy() {
        Type = "Item";
        ImageName = "item1";
        IconName = "item1";
        Name = "???";
    }
    float Performance = 0;
    std::string IconName;
};

class GachaEntity : public Entity {
public:
    std::string Name;
    std::string ImageName;  // stored with the row; nothing loads it
    std::string CostType;   // "Coin" or "Diamond"
    int CostSingle = 0;
    int CostMulti = 0;

    // Diamond only for exactly "Diamond"; any other text (other letter case included) is Coin.
    ::GachaCostType GachaCostType() const {
        return CostType == "Diamond" ? ::GachaCostType::Diamond : ::GachaCostType::Coin;
    }

    // Price of a draw size: CostSingle for one draw, a fixed 100 for eleven, CostMulti otherwise.
    int GetCost(GachaAmountType amountType) const {
        switch (amountType) {
            case GachaAmountType::Single:
                return CostSingle;
            case GachaAmountType::Eleven:
                return 100;
            default:
                return CostMulti;
        }
    }
};

// A prize row of a gacha: Id is the gacha, Type the costume list that holds the
// prize, Name its UUID, Lot its draw weight and ItemId the prize's own id.
class GachaDetailEntity : public RewardEntity {
public:
    GachaDetailEntity() = default;
    int Lot = 0;  // draw weight
    int ItemId = 0;

    // A drawn prize made from its row: Type, Lot, ItemId, Name and SellPrice are
    // copied and Id becomes the prize id (ItemId); the other fields stay empty.
    // This is a named operation rather than the copy constructor, so that copying
    // the tables themselves (vectors, the master asset) keeps every row intact.
    static GachaDetailEntity DrawnFrom(const GachaDetailEntity& tgd) {
        GachaDetailEntity drawn;
        drawn.Type = tgd.Type;
        drawn.Id = tgd.ItemId;
        drawn.Lot = tgd.Lot;
        drawn.ItemId = tgd.ItemId;
        drawn.Name = tgd.Name;
        drawn.SellPrice = tgd.SellPrice;
        return drawn;
    }
};

class FarmEntity : public Entity {
public:
    int Type = 0;
    int TargetCount = 0;
    int Exp = 0;
    int Cloth = 0;
    int Timer = 0;  // seconds
};

class TranslateEntity : public Entity {
public:
    std::string Japanese;
    std::string English;
};

class Charabodyentitiy : public Entity {
public:
    std::string Type;
    std::string PartsName;
    std::string SpriteBase;
    std::string SpriteName;
};

class CostumeEntity : public Entity {
public:
    std::string UUID;
    std::string Type;
    std::string PartsName;
    std::string SpriteBase;
    std::string SpriteName;
    float PosX = 0;
    float PosY = 0;
    std::string CostumeType;
    std::string CostumeName;
    std::string CostumeName_EN;
    std::string ThumbBase;
    std::string ThumbName;
    std::string Rare;
};
