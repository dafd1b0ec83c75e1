/*
 * Decides which master list a UUID belongs to, which items count as owned from the start, and
 * which worn slots give way to a new item. The functions keep no state of their own:
 * ApplySlotRule() edits only the pack it is given, and storing it is left to the caller.
 */
#include "core/CostumeRules.h"

#include "core/LanguageSetting.h"

#include <utility>

namespace {
// Pairs a piece of UUID text with the list it stands for.
struct Marker {
    const char* text;
    CostumeDataType type;
};
// In the order they are tested: "T1" before "T2" and "T3", "ACT" before "ACB".
constexpr Marker kMarkers[] = {
    {"T1", CostumeDataType::Tops1},           {"T2", CostumeDataType::Tops2},
    {"T3", CostumeDataType::Tops3},           {"BTM1", CostumeDataType::Bottoms1},
    {"BTM2", CostumeDataType::Bottoms2},      {"SS", CostumeDataType::SocksShoes},
    {"SP", CostumeDataType::Special},         {"ONE3", CostumeDataType::OnePiece3},
    {"ONE2", CostumeDataType::OnePiece2},     {"ONE1", CostumeDataType::OnePiece1},
    {"ACT", CostumeDataType::AccessoryTop},   {"ACB", CostumeDataType::AccessoryTop},
    {"BRB", CostumeDataType::BraceletDouble},
};
}  // namespace

bool CostumeRules::IsDefaultOwned(const std::string& uuid) {
    for (const char* item : DefaultOwnedItems)
        if (uuid == item) return true;
    return false;
}

CostumeDataType CostumeRules::TransUUIDToDataType(const std::string& _uuid) {
    // The marker may stand anywhere in the UUID. "BTM1_00002" passes "T1", "T2" and "T3", because
    // an "M" separates its "T" from the "1", and stops at "BTM1".
    for (const Marker& marker : kMarkers)
        if (_uuid.find(marker.text) != std::string::npos) return marker.type;
    return CostumeDataType::Tops1;
}

void CostumeRules::ApplySlotRule(CostumePack& pack, CostumeType type, const std::string& uuid) {
    switch (type) {
        case CostumeType::Tops:
            pack.Tops = uuid;
            // Special and Onepiece empty the pair when put on, so taking one off must refill the
            // other half. With "ONE3_00001" worn, a new top clears the one-piece and sets Bottoms
            // to "BTM1_00002"; with neither worn, Bottoms keeps its item.
            if (!pack.Special.empty()) {
                pack.Special.clear();
                pack.Bottoms = DefaultBottoms;
            }
            if (!pack.Onepiece.empty()) {
                pack.Onepiece.clear();
                pack.Bottoms = DefaultBottoms;
            }
            break;
        case CostumeType::Bottoms:
            pack.Bottoms = uuid;
            // The mirror case: the missing half is the top, which becomes "T1_00001".
            if (!pack.Special.empty()) {
                pack.Special.clear();
                pack.Tops = DefaultTops;
            }
            if (!pack.Onepiece.empty()) {
                pack.Onepiece.clear();
                pack.Tops = DefaultTops;
            }
            break;
        case CostumeType::SocksShoes:
            pack.SocksShoes = uuid;
            break;
        case CostumeType::Accessory:
            pack.Accessory = uuid;
            break;
        case CostumeType::Bracelet:
            pack.Bracelet = uuid;
            break;
        case CostumeType::Special:
            // An empty uuid here leaves all four body slots blank, as no default piece is filled
            // in.
            pack.Special = uuid;
            pack.Tops.clear();
            pack.Bottoms.clear();
            pack.Onepiece.clear();
            break;
        case CostumeType::Onepiece:
            pack.Onepiece = uuid;
            pack.Tops.clear();
            pack.Bottoms.clear();
            pack.Special.clear();
            break;
    }
}

TranslateType CostumeRules::CurrentLanguage() { return LanguageSetting::Current(); }
