/*
 * Merges master rows into one costume item and moves its owned count to and from the save store.
 * At least one row must be added first, or the UUID set by hand, because the count's key is the
 * UUID.
 */
#include "core/CostumeParts.h"

#include "core/CostumeRules.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"

void CostumeParts::AddElements(const CostumeEntity& _value) { AddElements(_value, CostumeRules::CurrentLanguage()); }

void CostumeParts::AddElements(const CostumeEntity& _value, TranslateType language) {
    UUID = _value.UUID;
    // Each list gets one entry per call, so one index means the same row in all six, and
    // RowCount() can rely on PartsNames alone.
    PartsNames.push_back(_value.PartsName);
    SpriteBase.push_back(_value.SpriteBase);
    SpriteName.push_back(_value.SpriteName);
    ThumbBase.push_back(_value.ThumbBase);
    ThumbName.push_back(_value.ThumbName);
    SetPoint.push_back(Vector3(_value.PosX, _value.PosY, 0));
    if (auto type = CostumeTypeFromName(_value.CostumeType))
        CostumeTypes = *type;
    else
        Log::Error("[AddElements] Error: " + _value.UUID + " has the unknown CostumeType \"" + _value.CostumeType +
                   "\"");
    // Every language except English uses CostumeName; an empty English name stays empty.
    CostumeName = language == TranslateType::English ? _value.CostumeName_EN : _value.CostumeName;
    Rare = _value.Rare;
}

void CostumeParts::LoadCount() {
    ISaveStore& store = Platform::Save();
    // The key's presence decides, not its value: a starting item stored as 0 loads as 0, not 1.
    if (store.HasKey(UUID))
        Count = store.Int(UUID, 0);
    else
        Count = CostumeRules::IsDefaultOwned(UUID) ? 1 : 0;
}

void CostumeParts::SaveCount() const { Platform::Save().SetInt(UUID, Count); }

void CostumeParts::Reserve(size_t rows) {
    PartsNames.reserve(rows);
    SpriteBase.reserve(rows);
    SpriteName.reserve(rows);
    ThumbBase.reserve(rows);
    ThumbName.reserve(rows);
    SetPoint.reserve(rows);
}
