#pragma once
// Loads the master data once per process and answers the rank queries.
#include "core/GameMaster.h"
#include "core/MasterDataLoader.h"
#include "core/MasterEntities.h"
#include "core/BodyType.h"
#include "core/CostumeDataType.h"
#include "core/CostumeParts.h"
#include "core/SearchType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MasterDataService {
public:
    // The address of the master asset.
    static constexpr const char* Address = "GameMaster";

    MasterDataService();
    MasterDataService(const MasterDataService&) = delete;
    MasterDataService& operator=(const MasterDataService&) = delete;

    // The service's own copy of the asset; null until a load has completed. Once
    // present it stays for the rest of the process.
    std::shared_ptr<GameMaster> MasterData;

    bool IsInitedMasterData() const { return MasterData != nullptr; }

    // When the tables are present, calls onComplete (if given) at once. Otherwise
    // asks the asset loader for "GameMaster" and returns; the completion arrives on
    // the main thread in a later frame, reads and checks the asset, keeps the
    // tables and then calls onComplete. Every call made while the tables are
    // absent starts its own load, and each completion replaces MasterData.
    // A load that fails (address missing, or data with errors) logs each error,
    // leaves MasterData as it was and never calls onComplete; the errors stay
    // readable through LastLoadErrors() so a screen can show them.
    void LoadMasterDataAsyncIfNeeded(std::function<void()> onComplete = nullptr);

    // The master asset parsed ahead (while the game starts, beside the rest of
    // the start-up): given the text a load received, the result of parsing
    // exactly that text, or nothing, and the load parses the text itself.
    // Installed by the app for its run; nullptr for none.
    using ParsedAhead = std::function<std::optional<MasterLoadResult>(const std::string& text)>;
    static void UseParsedAhead(ParsedAhead ahead);

    // Errors of the latest completed load that failed its checks; empty after a good load.
    const std::vector<std::string>& LastLoadErrors() const { return lastLoadErrors_; }

    // Rank queries over RankExpList (first row in list order that meets the
    // condition, else the last row):
    // rank of the first row whose Exp >= exp (1 for an empty table).
    int GetRankByExp(int exp) const;
    // Exp of the first row whose Exp > exp.
    int NextNeedRankExp(int exp) const;
    // Exp of the first row whose Exp <= exp < Exp * 1.5 (single precision).
    int NowNeedRankExp(int exp) const;
    // EVLimit of the first row whose Exp >= exp (1 for an empty table).
    int GetEVLimitByExp(int exp) const;

    // A display copy of a reward: its Type and Id, with the name, picture and
    // description its kind shows (items from ItemList, or the item defaults).
    RewardEntity ConvertToRewardEntity(const RewardEntity& reward) const;

    // ---- Costume catalogue (costume/MasterDataServiceCostume.cpp) ----
    // Items are assembled afresh on every call (rows and stored owned counts
    // are read anew), in the order of each UUID's first row, each item's rows
    // in list order. Without tables, or for a type that names no list, the
    // answer is empty.

    // The items of the list named like _type that pass _search.
    std::vector<CostumeParts> GetCostumeParts(CostumeDataType _type, SearchType _search) const;
    // Every item of _costumeList that passes _search (one pass over the rows).
    static std::vector<CostumeParts> FetchCostumeParts(const std::vector<CostumeEntity>& _costumeList,
                                                       SearchType _search);
    // The item _UUID (exact match) of the list named like _type: zero or one item.
    std::vector<CostumeParts> GetSelectCostumeParts(CostumeDataType _type, const std::string& _UUID) const;
    static std::vector<CostumeParts> FetchSelectCostumeParts(const std::vector<CostumeEntity>& _costumeList,
                                                             const std::string& _uuid);
    // The body rows whose Type is the name of _type, in master order.
    std::vector<Charabodyentitiy> GetCharaBodyParts(BodyType _type) const;
    // The master list named like type; nullptr without tables or for a value that names no list.
    const std::vector<CostumeEntity>* CostumeList(CostumeDataType type) const;

private:
    const std::vector<RankExpEntity>* Ranks() const;
    void OnAssetLoaded(const std::string& text, const std::function<void()>& onComplete);

    std::vector<std::string> lastLoadErrors_;
    // Completions hold a weak reference, so a load that answers after the
    // service is gone (a test tearing down the registry) does nothing.
    std::shared_ptr<int> alive_;
};
