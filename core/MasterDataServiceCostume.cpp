// The costume catalogue queries of the master-data service: master rows
// assembled into items on demand.
#include "core/MasterDataService.h"
#include "core/TavloExtensions.h"
#include "core/CostumeRules.h"
#include "platform/Log.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {
// Most items have one to four pieces; room for them is made at once.
constexpr size_t kUsualPieces = 4;
bool Passes(const CostumeParts& item, SearchType search) {
    switch (search) {
        case SearchType::Unlock:
            return item.Count > 0;
        case SearchType::Lock:
            return item.Count <= 0;
        default:
            return true;
    }
}
}  // namespace

const std::vector<CostumeEntity>* MasterDataService::CostumeList(CostumeDataType type) const {
    if (!MasterData) return nullptr;
    GameMaster& m = *MasterData;
    switch (type) {
        case CostumeDataType::Tops3:
            return &m.Tops3;
        case CostumeDataType::Tops2:
            return &m.Tops2;
        case CostumeDataType::Tops1:
            return &m.Tops1;
        case CostumeDataType::Bottoms2:
            return &m.Bottoms2;
        case CostumeDataType::Bottoms1:
            return &m.Bottoms1;
        case CostumeDataType::OnePiece3:
            return &m.OnePiece3;
        case CostumeDataType::OnePiece2:
            return &m.OnePiece2;
        case CostumeDataType::OnePiece1:
            return &m.OnePiece1;
        case CostumeDataType::Special:
            return &m.Special;
        case CostumeDataType::SocksShoes:
            return &m.SocksShoes;
        case CostumeDataType::AccessoryLeft:
            return &m.AccessoryLeft;
        case CostumeDataType::AccessoryRight:
            return &m.AccessoryRight;
        case CostumeDataType::AccessoryTop:
            return &m.AccessoryTop;
        case CostumeDataType::BraceletLeft:
            return &m.BraceletLeft;
        case CostumeDataType::BraceletRight:
            return &m.BraceletRight;
        case CostumeDataType::BraceletDouble:
            return &m.BraceletDouble;
    }
    return nullptr;
}

std::vector<CostumeParts> MasterDataService::GetCostumeParts(CostumeDataType _type, SearchType _search) const {
    if (!MasterData) Log::Error("[GetCostumeParts] Error: the master data is not loaded");
    const std::vector<CostumeEntity>* list = CostumeList(_type);
    return list ? FetchCostumeParts(*list, _search) : std::vector<CostumeParts>{};
}

std::vector<CostumeParts> MasterDataService::FetchCostumeParts(const std::vector<CostumeEntity>& _costumeList,
                                                               SearchType _search) {
    // One walk over the rows: the first row of a UUID opens its item, later rows
    // of the same UUID (adjacent or not) join it. The keys view the rows' own
    // UUID texts, which outlive this call. Rows of one item usually stand
    // together, so a row of the same UUID as the row before skips the index.
    const TranslateType language = CostumeRules::CurrentLanguage();
    std::vector<CostumeParts> items;
    std::unordered_map<std::string_view, size_t> itemOf;
    itemOf.reserve(_costumeList.size());
    const std::string* previousUuid = nullptr;
    size_t current = 0;
    for (const CostumeEntity& row : _costumeList) {
        if (!previousUuid || row.UUID != *previousUuid) {
            auto [it, fresh] = itemOf.try_emplace(row.UUID, items.size());
            if (fresh) items.emplace_back().Reserve(kUsualPieces);
            current = it->second;
            previousUuid = &row.UUID;
        }
        items[current].AddElements(row, language);
    }
    for (CostumeParts& item : items) item.LoadCount();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [_search](const CostumeParts& item) { return !Passes(item, _search); }),
                items.end());
    return items;
}

std::vector<CostumeParts> MasterDataService::GetSelectCostumeParts(CostumeDataType _type,
                                                                   const std::string& _UUID) const {
    if (!MasterData) Log::Error("[GetSelectCostumeParts] Error: the master data is not loaded");
    const std::vector<CostumeEntity>* list = CostumeList(_type);
    return list ? FetchSelectCostumeParts(*list, _UUID) : std::vector<CostumeParts>{};
}

std::vector<CostumeParts> MasterDataService::FetchSelectCostumeParts(const std::vector<CostumeEntity>& _costumeList,
                                                                     const std::string& _uuid) {
    // Only the asked item is assembled; the others would be thrown away.
    const TranslateType language = CostumeRules::CurrentLanguage();
    CostumeParts item;
    for (const CostumeEntity& row : _costumeList)
        if (row.UUID == _uuid) item.AddElements(row, language);
    if (item.RowCount() == 0) return {};
    item.LoadCount();
    std::vector<CostumeParts> found;
    found.push_back(std::move(item));
    return found;
}

std::vector<Charabodyentitiy> MasterDataService::GetCharaBodyParts(BodyType _type) const {
    if (!MasterData) {
        Log::Error("[GetCharaBodyParts] Error: the master data is not loaded");
        return {};
    }
    return TavloExtensions::GetTypeData(MasterData->BodyList, BodyTypeName(_type));
}
