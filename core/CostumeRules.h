#pragma once
// The fixed rules of the wardrobe: which master list a UUID belongs to, which
// items every player owns from the start, how the worn outfit changes when an
// item is put on, and the language item names are shown in.
#include "core/CostumePack.h"
#include "core/TranslateType.h"
#include "core/CostumeDataType.h"
#include "core/CostumeType.h"

#include <array>
#include <string>

class CostumeRules {
public:
    CostumeRules() = delete;

    // The items that count as owned once before anything is stored for them.
    static constexpr std::array<const char*, 4> DefaultOwnedItems = {"T1_00001", "BTM1_00002", "ONE3_00001",
                                                                     "SS_00016"};
    // The pieces that complete the top/bottom pair when a top or a bottom is put
    // on over a special costume or a one-piece.
    static inline const std::string DefaultTops = "T1_00001";
    static inline const std::string DefaultBottoms = "BTM1_00002";

    static bool IsDefaultOwned(const std::string& uuid);

    // The list a UUID names by the marker it contains. Markers are tested in the
    // order "T1", "T2", "T3", "BTM1", "BTM2", "SS", "SP", "ONE3", "ONE2", "ONE1",
    // "ACT", "ACB", "BRB" (exact, case-sensitive substring), the first found
    // wins; a UUID without a marker (the empty text too) is Tops1. No UUID leads
    // to AccessoryLeft, AccessoryRight, BraceletLeft or BraceletRight.
    static CostumeDataType TransUUIDToDataType(const std::string& _uuid);

    // Puts `uuid` on in slot `type` of `pack` (the pack is not stored):
    //   Tops / Bottoms: set the slot; a worn special costume or one-piece comes
    //     off and the other half of the pair becomes the default piece.
    //   Special / Onepiece: set the slot; tops, bottoms and the other of the two
    //     come off.
    //   SocksShoes / Accessory / Bracelet: set the slot only.
    //   any other value: nothing changes.
    // Neither ownership nor the item's own slot is checked.
    static void ApplySlotRule(CostumePack& pack, CostumeType type, const std::string& uuid);

    // The language item names are shown in: the language object's when there
    // is one, else the configured language.
    static TranslateType CurrentLanguage();
};
