/*
 * Gives access to costume data and keeps one instance alive across scenes. The calls hold no
 * costume state of their own: they pass on to the master data (what items and body parts exist)
 * and the player data (what is worn). Awake starts the loading of both, master data first, and
 * then logs the items picked by the two filter fields.
 */
#include "costume/CostumeCore.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

CostumeCore* CostumeCore::Instance() {
    // The lookup through SceneSingleton covers calls made before Awake has set main.
    if (CostumeCore* registered = main.Get()) return registered;
    return SceneSingleton<CostumeCore, SingletonRule::NotRegistered>::Instance();
}

void CostumeCore::Awake() {
    // The completion may run after this object is gone (a rejected copy, or a
    // scene left before the tables arrived): it then dumps with the values the
    // fields had now.
    Ref<CostumeCore> self = MakeRef(this);
    const CostumeDataType typeNow = selectType;
    const SearchType searchNow = searchType;
    // Loading is requested before the check for a second instance, so a copy that is about to be
    // destroyed still triggers the load and the log.
    SVC::MasterData().LoadMasterDataAsyncIfNeeded([self, typeNow, searchNow] {
        SVC::PlayerData().LoadPlayerDataOnAwake();
        if (CostumeCore* core = self.Get())
            core->DebugCostumeData();
        else
            DumpCostumeData(typeNow, searchNow);
    });

    // The first instance stays; a later one, for example from a scene that is loaded again,
    // removes its whole object and never becomes main.
    if (CostumeCore* registered = main.Get(); registered && registered != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    main = self;
    GameObject::DontDestroyOnLoad(&gameObject());
}

void CostumeCore::ChangeCostume(CostumeType _type, const std::string& _uuid) {
    SVC::PlayerData().CostumeSetting.ChangeCostume(_type, _uuid);
}

void CostumeCore::ChangeChara(BodyType _type) { SVC::PlayerData().CostumeSetting.ChangeBodyType(_type); }

std::vector<CostumeParts> CostumeCore::GetCostumeParts(CostumeDataType _type, SearchType _search) {
    return SVC::MasterData().GetCostumeParts(_type, _search);
}

std::vector<CostumeParts> CostumeCore::GetSelectCostumeParts(CostumeDataType _type, const std::string& _UUID) {
    return SVC::MasterData().GetSelectCostumeParts(_type, _UUID);
}

std::vector<Charabodyentitiy> CostumeCore::GetCharaBodyParts() {
    // The worn body type is kept as a name and has to be turned back into the enum. A name that
    // does not parse is logged and falls back to kitune, so the caller still gets a body to draw.
    const std::string& name = SVC::PlayerData().CostumeSetting.GetSetBodyType();
    BodyType body = BodyType::kitune;
    if (auto parsed = BodyTypeFromName(name))
        body = *parsed;
    else
        Log::Error("[GetCharaBodyParts] Error: \"" + name + "\" is not a body type; showing kitune");
    return SVC::MasterData().GetCharaBodyParts(body);
}

void CostumeCore::DebugCostumeData() { DumpCostumeData(selectType, searchType); }

// Works without an instance, since the load callback may call it after the object is gone.
void CostumeCore::DumpCostumeData(CostumeDataType type, SearchType search) {
    const std::vector<CostumeParts> items = SVC::MasterData().GetCostumeParts(type, search);
    Log::Info("要素数:" + std::to_string(items.size()));
    // Each text ends with a line break, so {"a", "b"} becomes "a\nb\n" and an empty list logs an
    // empty text.
    auto joined = [](const std::vector<std::string>& texts) {
        std::string out;
        for (const std::string& t : texts) out += t + "\n";
        return out;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const CostumeParts& item = items[i];
        Log::Info("要素" + std::to_string(i) + " 要素数:" + std::to_string(item.RowCount()));
        Log::Info("アイテムの所持数:" + std::to_string(item.Count));
        Log::Info(joined(item.PartsNames));
        Log::Info(joined(item.SpriteBase));
        Log::Info(joined(item.SpriteName));
    }
}
