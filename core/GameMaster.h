#pragma once
// The master data asset: every fixed table of the game, loaded once per process.
#include "core/MasterEntities.h"

#include <vector>

class GameMaster {
public:
    std::vector<RankExpEntity> RankExpList;
    std::vector<GachaEntity> GachaList;
    std::vector<GachaDetailEntity> GachaDetailList;
    std::vector<ItemEntitiy> ItemList;
    std::vector<Charabodyentitiy> BodyList;
    // The sixteen costume lists, one per CostumeDataType value in this order.
    std::vector<CostumeEntity> Tops3;
    std::vector<CostumeEntity> Tops2;
    std::vector<CostumeEntity> Tops1;
    std::vector<CostumeEntity> Bottoms2;
    std::vector<CostumeEntity> Bottoms1;
    std::vector<CostumeEntity> OnePiece3;
    std::vector<CostumeEntity> OnePiece2;
    std::vector<CostumeEntity> OnePiece1;
    std::vector<CostumeEntity> Special;
    std::vector<CostumeEntity> SocksShoes;
    std::vector<CostumeEntity> AccessoryLeft;
    std::vector<CostumeEntity> AccessoryRight;
    std::vector<CostumeEntity> AccessoryTop;
    std::vector<CostumeEntity> BraceletLeft;
    std::vector<CostumeEntity> BraceletRight;
    std::vector<CostumeEntity> BraceletDouble;
    std::vector<FarmEntity> FarmList;
    std::vector<TranslateEntity> TranslationList;
};
