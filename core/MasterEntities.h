#pragma once
// Row types of the master data. Field order is the declaration order of the
// data tables; the JSON keys are the field names.
#include "core/Entity.h"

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
    std::string ImageName;
    std::string CostType;
    int CostSingle = 0;
    int CostMulti = 0;
};

class GachaDetailEntity : public RewardEntity {
public:
    GachaDetailEntity() = default;
    int Lot = 0;  // draw weight
    int ItemId = 0;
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
