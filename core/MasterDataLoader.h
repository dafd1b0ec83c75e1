#pragma once
// Reads the master asset (JSON) into a GameMaster and checks every table: field
// types, the positional rules of ranks, farm requests and texts, the translation
// Ids the game uses, costume and body rows, and gacha prizes. It never throws and
// never stops at the first problem: every error is collected, each naming its
// table, row (position from 0) and field, e.g.
//   table GachaDetailList, row 3, field Lot: expected an integer, found "abc"
// The asset is one JSON object whose keys are the 23 table names and whose
// values are arrays of row objects keyed by field name (assets/master/README.md).
#include "core/GameMaster.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct MasterLoadResult {
    std::shared_ptr<GameMaster> Master;  // present only when there are no errors
    std::vector<std::string> Errors;
    bool Ok() const { return Master != nullptr && Errors.empty(); }
};

class MasterDataLoader {
public:
    MasterDataLoader() = delete;

    // Parses and checks the asset text.
    static MasterLoadResult Load(const std::string& assetText);

    // Joins per-table texts (table name -> JSON array text) into the asset text.
    // Texts that are not JSON and names that are no table are added to errors;
    // the tables that could be read are still joined.
    static std::string Bundle(const std::map<std::string, std::string>& tableTexts, std::vector<std::string>& errors);

    // Bundle, then Load; the errors of both steps are reported together.
    static MasterLoadResult LoadTables(const std::map<std::string, std::string>& tableTexts);

    // The 23 tables in asset order, and the sixteen costume lists in CostumeDataType order.
    static const std::vector<std::string>& TableNames();
    static const std::vector<std::string>& CostumeListNames();

    // The costume list the game looks in for an item with this UUID: the list of
    // the first marker found ("T1", "T2", "T3", "BTM1", "BTM2", "SS", "SP",
    // "ONE3", "ONE2", "ONE1", "ACT"/"ACB", "BRB"), or Tops1 when none occurs.
    static std::string ListOfUUID(const std::string& uuid);
};
