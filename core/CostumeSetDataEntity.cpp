/*
 * Loads and stores the worn outfit, one save key per body type and slot. Switching the body type
 * reloads the pack; changing an item edits the loaded pack and writes back all seven slots. The
 * keys are formed from the current body type name, so the pack in memory must belong to that name,
 * which is why SetSetBodyType() ends with a reload.
 */
#include "core/CostumeSetDataEntity.h"

#include "core/RecordCodec.h"
#include "core/CostumeRules.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"

#include <utility>

namespace {
// The slots in stored order; a new CostumePack holds the default of each.
struct Slot {
    // Becomes part of the save key, so changing this text would cut the slot off from its stored
    // value.
    const char* name;
    // Selects the matching string in any pack, which lets loading and saving share one table.
    std::string CostumePack::*field;
};
const Slot kSlots[] = {
    {"Tops", &CostumePack::Tops},
    {"Bottoms", &CostumePack::Bottoms},
    {"SocksShoes", &CostumePack::SocksShoes},
    {"Accessory", &CostumePack::Accessory},
    {"Bracelet", &CostumePack::Bracelet},
    {"Special", &CostumePack::Special},
    {"Onepiece", &CostumePack::Onepiece},
};
}  // namespace

CostumeSetDataEntity::CostumeSetDataEntity(const std::string& line) {
    const std::vector<std::string> datas = RecordCodec::Split(line);
    ResetDataIndex();
    // A missing first piece reads as "" and so becomes "kitune".
    SetSetBodyType(GetStrWithIncrementDataIndex(datas));
}

void CostumeSetDataEntity::SetSetBodyType(const std::string& value) {
    if (value.empty()) {
        // Comes back into this method with the name "kitune", which is not empty, so the recursion
        // stops after one step.
        ChangeBodyType(BodyType::kitune);
        Log::Info("衣装を変更します");
    } else {
        Log::Info("Value:" + value);
        setBodyType = value;
        Log::Info("BodyTypeを取得しました");
    }
    GetCostumeData();
}

// A value outside the enum has the name "" and therefore ends up as "kitune".
void CostumeSetDataEntity::ChangeBodyType(BodyType _type) { SetSetBodyType(BodyTypeName(_type)); }

void CostumeSetDataEntity::ChangeCostume(CostumeType _type, const std::string& _uuid) {
    if (!costume) GetCostumeData();
    CostumeRules::ApplySlotRule(*costume, _type, _uuid);
    SaveCostume();
}

std::string CostumeSetDataEntity::SlotKey(const std::string& bodyType, const std::string& slot) {
    // "inu" and "Tops" give "inu_Tops".
    return bodyType + "_" + slot;
}

void CostumeSetDataEntity::GetCostumeData() {
    Log::Info("衣装データを取得します");
    CostumePack pack;
    ISaveStore& store = Platform::Save();
    for (const Slot& slot : kSlots) {
        std::string& value = pack.*slot.field;
        // The new pack's own value serves as the fallback: without a stored key, SocksShoes stays
        // "SS_00016" and Tops stays "".
        value = store.Text(SlotKey(setBodyType, slot.name), value);
    }
    costume = std::move(pack);
    Log::Info("衣装データ取得完了");
}

void CostumeSetDataEntity::SaveCostume() {
    Log::Info("衣装データを保存します");
    if (!costume) {
        // Nothing has been read for this body type yet; writing a blank pack
        // would wipe the outfit it has stored.
        Log::Error("[SaveCostume] Error: the outfit of " + setBodyType + " has not been read; nothing saved");
        return;
    }
    ISaveStore& store = Platform::Save();
    {
        // The inner block ends the batch before completion is logged.
        SaveBatch batch(store);
        for (const Slot& slot : kSlots) store.SetText(SlotKey(setBodyType, slot.name), (*costume).*slot.field);
    }
    Log::Info("衣装データ保存完了");
}
