#pragma once
// The worn outfit, saved under "costume_data" as the body type name alone.
// Each body type keeps its own seven slots under keys of their own
// (body type name + "_Tops", "_Bottoms", ...), so that switching the body
// type switches to the outfit that body type wore last.
#include "core/CostumePack.h"
#include "core/Entity.h"
#include "core/BodyType.h"
#include "core/CostumeType.h"

#include <optional>
#include <string>

class CostumeSetDataEntity : public Entity {
public:
    static inline const std::string Key = "costume_data";
    static inline const std::string DefaultBodyType = "kitune";

    // The slots of the current body type; absent until GetCostumeData() has run.
    std::optional<CostumePack> costume;

    // Body type "kitune"; the outfit is not read.
    CostumeSetDataEntity() = default;
    // Reads the body type name and then the outfit stored for it.
    explicit CostumeSetDataEntity(const std::string& line);

    std::string ToString() const override { return setBodyType; }

    // The body type name ("kitune", "inu", "kuma", "neko", "usagi").
    const std::string& GetSetBodyType() const { return setBodyType; }
    // An empty name means "kitune". Any other name is kept as given (an unknown
    // name simply finds no stored outfit). Always reloads the outfit of the
    // resulting body type.
    void SetSetBodyType(const std::string& value);

    // Puts the item _uuid on in slot _type by the wardrobe's slot rules
    // (CostumeRules::ApplySlotRule: a special costume or a one-piece covers the
    // body alone; a top or a bottom put on over one of them is completed with
    // the default other half), then stores the whole outfit of the current body
    // type. An outfit not read yet is read first, so nothing stored is lost.
    void ChangeCostume(CostumeType _type, const std::string& _uuid);
    // Switches to body type _type (through SetSetBodyType): its own stored
    // outfit becomes the worn one.
    void ChangeBodyType(BodyType _type);

    // Replaces `costume` with the outfit stored for the current body type
    // (slot defaults for keys never written).
    void GetCostumeData();
    // Writes the seven slots of `costume` under the current body type's keys,
    // together in one store transaction.
    void SaveCostume();

    // The save key of one slot ("Tops", "Bottoms", "SocksShoes", "Accessory",
    // "Bracelet", "Special", "Onepiece") of a body type.
    static std::string SlotKey(const std::string& bodyType, const std::string& slot);

private:
    std::string setBodyType = DefaultBodyType;
};
