#pragma once
// The wardrobe's long-lived scene object: screens reach the costume catalogue
// and the worn outfit through it (CostumeCore::Instance() or CostumeCore::main).
// It keeps no item state of its own; every operation forwards to the services.
//
// On creation it first asks for the master data, with a completion that reads
// the player records (once per process) and logs the debug dump; then the
// first CostumeCore registers itself in `main` and survives scene changes,
// while a later copy destroys its whole screen object (its completion still
// runs, using the fields the copy had when it was created).
#include "core/MasterEntities.h"
#include "core/SceneSingleton.h"
#include "core/BodyType.h"
#include "core/CostumeDataType.h"
#include "core/CostumeParts.h"
#include "core/CostumeType.h"
#include "core/SearchType.h"
#include "platform/Ref.h"

#include <string>
#include <vector>

class CostumeCore : public SceneSingleton<CostumeCore, SingletonRule::NotRegistered> {
public:
    // The registered instance; empty until the first CostumeCore wakes.
    static inline Ref<CostumeCore> main;

    // The registered instance, else (before any has woken) the first found in the scenes.
    static CostumeCore* Instance();

    // Used only by the debug dump.
    CostumeDataType selectType = CostumeDataType::Tops3;
    SearchType searchType = SearchType::All;

    void Awake() override;

    // SVC::PlayerData().CostumeSetting.ChangeCostume(_type, _uuid).
    void ChangeCostume(CostumeType _type, const std::string& _uuid);
    // SVC::PlayerData().CostumeSetting.ChangeBodyType(_type).
    void ChangeChara(BodyType _type);
    // SVC::MasterData().GetCostumeParts(_type, _search).
    std::vector<CostumeParts> GetCostumeParts(CostumeDataType _type, SearchType _search);
    // SVC::MasterData().GetSelectCostumeParts(_type, _UUID).
    std::vector<CostumeParts> GetSelectCostumeParts(CostumeDataType _type, const std::string& _UUID);
    // The body rows of the worn body type. A stored name that is not one of the
    // five body types logs an error and gives the rows of kitune.
    std::vector<Charabodyentitiy> GetCharaBodyParts();
    // Logs the items of selectType under searchType: their number, then per
    // item its row count, owned count, piece names, sheets and sprite names.
    void DebugCostumeData();

private:
    static void DumpCostumeData(CostumeDataType type, SearchType search);
};
