#pragma once
// One costume item, assembled from every master row that carries its UUID.
// Built fresh by each catalogue query and owned by whoever asked for it.
// The six lists always have one entry per row of the item, in master order;
// element 0 of ThumbBase/ThumbName is the item's thumbnail.
#include "core/MasterEntities.h"
#include "core/TranslateType.h"
#include "core/CostumeType.h"
#include "platform/Math.h"

#include <cstddef>
#include <string>
#include <vector>

class CostumeParts {
public:
    std::string UUID;
    std::vector<std::string> PartsNames;
    std::vector<std::string> SpriteBase;
    std::vector<std::string> SpriteName;
    std::vector<std::string> ThumbBase;
    std::vector<std::string> ThumbName;
    std::vector<Vector3> SetPoint;  // (PosX, PosY, 0) of each row
    int Count = 0;                  // owned count; 0 = not owned
    CostumeType CostumeTypes = CostumeType::Tops;
    std::string CostumeName;  // in the language current when the rows were added
    std::string Rare;

    // Appends one row. The slot, name and rarity are taken from the row, so the
    // last row added decides them (the master data keeps them equal on every
    // row of an item). A row whose CostumeType names no slot leaves the slot as
    // it was and logs an error.
    void AddElements(const CostumeEntity& _value);
    // The same with the language given (a query reads it once for all rows).
    void AddElements(const CostumeEntity& _value, TranslateType language);

    // Count from the save store: the stored int under the key UUID; else 1 for
    // the items every player starts with; else 0.
    void LoadCount();
    // Stores Count under the key UUID.
    void SaveCount() const;

    size_t RowCount() const { return PartsNames.size(); }
    // Makes room for `rows` rows in each list.
    void Reserve(size_t rows);
};
