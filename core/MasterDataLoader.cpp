/*
 * Turns the JSON text of the master data into a GameMaster, or into a list of errors. Load parses
 * the text, ReadTable copies each table into typed rows, and the Check functions then test the
 * rows; they report through one shared error list, and the tables are handed over only if it stays
 * empty. The costume lists are checked before the gachas, because CheckCostumeList fills the item
 * index that CheckGachas looks prizes up in. LoadTables takes one text per table, joins them with
 * Bundle and passes the result to Load, so both ways in meet the same rules.
 */
#include "core/MasterDataLoader.h"

#include "platform/JsonDepth.h"

#include "core/FarmRequestTiers.h"
#include "core/TranslationIds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

using nlohmann::json;

namespace {

// ---------------------------------------------------------------------------------------------
// Vocabulary of the tables

const std::vector<std::string> kCostumeLists = {"Tops3",        "Tops2",        "Tops1",         "Bottoms2",
                                                "Bottoms1",     "OnePiece3",    "OnePiece2",     "OnePiece1",
                                                "Special",      "SocksShoes",   "AccessoryLeft", "AccessoryRight",
                                                "AccessoryTop", "BraceletLeft", "BraceletRight", "BraceletDouble"};

const std::vector<std::string> kCostumeTypes = {"Tops",     "Bottoms", "SocksShoes", "Accessory",
                                                "Bracelet", "Special", "Onepiece"};

// The union of the pieces RuleFor allows. A name outside it gets a different message from a known
// piece that the list does not take, so a piece added to a rule has to be added here as well.
const std::vector<std::string> kPieceNames = {"Main",  "Left1", "Left2", "Right1", "Right2", "Left",
                                              "Right", "Top",   "Body",  "Back",   "B_Left", "B_Right"};

const std::vector<std::string> kRarities = {"N", "R", "SR", "PN", "PR", "PSR"};

const std::vector<std::string> kBodyTypes = {"kitune", "inu", "kuma", "neko", "usagi"};

const std::vector<std::string> kBodyParts = {"Body",      "Head",     "EarLeft", "EarRight", "Tail",
                                             "HairFront", "HairBack", "EyeOpen", "EyeHalf",  "EyeClose"};

// Markers in the order the game tests them.
const std::vector<std::pair<std::string, std::string>> kMarkers = {
    {"T1", "Tops1"},          {"T2", "Tops2"},       {"T3", "Tops3"},         {"BTM1", "Bottoms1"},
    {"BTM2", "Bottoms2"},     {"SS", "SocksShoes"},  {"SP", "Special"},       {"ONE3", "OnePiece3"},
    {"ONE2", "OnePiece2"},    {"ONE1", "OnePiece1"}, {"ACT", "AccessoryTop"}, {"ACB", "AccessoryTop"},
    {"BRB", "BraceletDouble"}};

// Items that count as owned before anything is stored, and their lists.
const std::vector<std::pair<std::string, std::string>> kDefaultItems = {
    {"T1_00001", "Tops1"}, {"BTM1_00002", "Bottoms1"}, {"ONE3_00001", "OnePiece3"}, {"SS_00016", "SocksShoes"}};

// The farm has nine plots; a request cannot ask for more.
constexpr int kMaxFarmPlots = 9;
// Ranks 10 and 30 open new farm requests, so the table must reach rank 30.
constexpr int kMinRanks = 30;
// Ranks 30 and above draw from the whole list, which holds more than the lower tiers.
constexpr int kMinFarmRequests = FarmRequestTiers::MinRequests;
// Crop types: 0 wheat, 1 tomato, 2 corn, 3 strawberry, 4 pumpkin.
constexpr int kCropTypes = 5;

// What a costume list's items look like.
struct ListRule {
    std::string slot;                   // CostumeType name
    std::vector<std::string> allowed;   // piece names the character can place for this list
    std::vector<std::string> required;  // pieces every item has
};

// Lists are told apart by prefix where the numbered variants share a rule, so "Tops1" to "Tops3"
// get the same one. The last return also answers for a name no branch matched: a list added to
// kCostumeLists without a branch here would be checked as a pair of bracelets.
ListRule RuleFor(const std::string& list) {
    if (list.rfind("Tops", 0) == 0) return {"Tops", {"Main", "Left1", "Left2", "Right1", "Right2"}, {"Main"}};
    if (list.rfind("Bottoms", 0) == 0) return {"Bottoms", {"Main", "Left1", "Right1"}, {"Main"}};
    if (list.rfind("OnePiece", 0) == 0) return {"Onepiece", {"Main", "Left1", "Left2", "Right1", "Right2"}, {"Main"}};
    if (list == "Special")
        return {"Special", {"Main", "Left1", "Left2", "Right1", "Right2", "Back", "B_Left", "B_Right"}, {"Main"}};
    if (list == "SocksShoes") return {"SocksShoes", {"Left", "Right"}, {"Left", "Right"}};
    if (list == "AccessoryTop") return {"Accessory", {"Top"}, {"Top"}};
    if (list == "AccessoryLeft" || list == "AccessoryRight") return {"Accessory", {"Body"}, {"Body"}};
    if (list == "BraceletLeft") return {"Bracelet", {"Left"}, {"Left"}};
    if (list == "BraceletRight") return {"Bracelet", {"Right"}, {"Right"}};
    return {"Bracelet", {"Left", "Right"}, {"Left", "Right"}};  // BraceletDouble
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i];
    return out;
}

// Writing the text as JSON adds the quotes and escapes quotes and control characters inside it.
// The replace mode puts a substitute character for invalid UTF-8, where the default mode would
// throw.
std::string Quote(const std::string& s) { return json(s).dump(-1, ' ', false, json::error_handler_t::replace); }

// A value as the data writer wrote it, shortened for messages (cut at a character boundary).
std::string Found(const json& v) {
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    constexpr size_t kMax = 60;
    if (s.size() <= kMax) return s;
    // Byte 60 is the first one dropped. While it is a UTF-8 continuation byte (10xxxxxx) the cut
    // moves back: a three-byte character in bytes 59 to 61 moves the cut from 60 to 59, so 59
    // bytes are kept and no half character is left.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "…";
}

// all_of is true for an empty range, so "" is blank too. The four ASCII characters below are the
// ones that count; a full-width space makes the text non-blank.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// ---------------------------------------------------------------------------------------------
// Errors

class Report {
public:
    // Holds a reference to the caller's list, which must outlive the report. Each call appends one
    // line and returns, so a run gathers the errors of many rows instead of stopping at the first.
    // Row numbers in the messages count from 0.
    explicit Report(std::vector<std::string>& errors) : errors_(errors) {}
    void Field(const std::string& table, size_t row, const std::string& field, const std::string& what) {
        errors_.push_back(fmt::format("table {}, row {}, field {}: {}", table, row, field, what));
    }
    void Row(const std::string& table, size_t row, const std::string& what) {
        errors_.push_back(fmt::format("table {}, row {}: {}", table, row, what));
    }
    // LoadTables rebuilds texts such as "table FarmList: missing" to find duplicates, so a new
    // wording here, or of "missing" in ReadTable, must be carried over there.
    void Table(const std::string& table, const std::string& what) {
        errors_.push_back(fmt::format("table {}: {}", table, what));
    }
    void General(const std::string& what) { errors_.push_back("master data: " + what); }

private:
    std::vector<std::string>& errors_;
};

// ---------------------------------------------------------------------------------------------
// Typed row reading

enum class Kind { Int, Float, Text };

// Ties a JSON key to a member of Row. The type of the member pointer picks the constructor, which
// sets kind and the matching one of i, f and s; the other two stay null, and ReadField follows the
// pointer that kind names.
template <class Row>
struct FieldDef {
    FieldDef(const char* n, int Row::*m, bool req = true) : name(n), kind(Kind::Int), required(req), i(m) {}
    FieldDef(const char* n, float Row::*m, bool req = true) : name(n), kind(Kind::Float), required(req), f(m) {}
    FieldDef(const char* n, std::string Row::*m, bool req = true) : name(n), kind(Kind::Text), required(req), s(m) {}
    const char* name;
    Kind kind;
    bool required;
    int Row::*i = nullptr;
    float Row::*f = nullptr;
    std::string Row::*s = nullptr;
};

// Rows read from one table, with a flag per row: false when a field of the row
// could not be read (rule checks skip such rows instead of piling up errors).
template <class Row>
struct Rows {
    // rows and ok grow together, one entry for each element of the array, unreadable ones
    // included. That keeps the index equal to the row's position in the table, which the messages
    // and the position rules rely on.
    std::vector<Row> rows;
    std::vector<bool> ok;
    // Stays false when the table is missing or is no array. The checks then return at once, so the
    // table is reported once and not again for its contents.
    bool present = false;
};

// Checks v against the field's kind and stores it in row. On a mismatch it reports, clears ok and
// leaves the member as it was; it does not set ok to true, so one bad field marks the row whatever
// follows.
template <class Row>
void ReadField(Report& report, const std::string& table, size_t index, const FieldDef<Row>& field, const json& v,
               Row& row, bool& ok) {
    switch (field.kind) {
        case Kind::Int: {
            bool fits = false;
            // The parser stores non-negative integers as unsigned, and is_number_integer() is true
            // for those too, so the unsigned test comes first. Read as int64_t, a number above its
            // maximum would wrap and could slip into range. 3000000000 is above 2147483647 and is
            // refused; 5.0 is a floating-point number and takes the branch for non-integers.
            if (v.is_number_unsigned()) {
                fits = v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
            } else if (v.is_number_integer()) {
                const int64_t x = v.get<int64_t>();
                fits = x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max();
            } else {
                report.Field(table, index, field.name, "expected an integer, found " + Found(v));
                ok = false;
                return;
            }
            if (!fits) {
                report.Field(table, index, field.name, "expected a 32-bit integer, found " + Found(v));
                ok = false;
                return;
            }
            row.*(field.i) = static_cast<int>(v.get<int64_t>());
            return;
        }
        case Kind::Float: {
            if (!v.is_number()) {
                report.Field(table, index, field.name, "expected a number, found " + Found(v));
                ok = false;
                return;
            }
            const double d = v.get<double>();
            const float x = static_cast<float>(d);
            // A number can be finite as a double and still too large for a float: 1e39 is beyond
            // float's limit of about 3.4e38. Both forms are tested.
            if (!std::isfinite(d) || !std::isfinite(x)) {
                report.Field(table, index, field.name, "expected a number within float range, found " + Found(v));
                ok = false;
                return;
            }
            row.*(field.f) = x;
            return;
        }
        case Kind::Text:
            if (!v.is_string()) {
                report.Field(table, index, field.name, "expected a text, found " + Found(v));
                ok = false;
                return;
            }
            row.*(field.s) = v.get<std::string>();
            return;
    }
}

template <class Row>
Rows<Row> ReadTable(Report& report, const json& asset, const std::string& table,
                    const std::vector<FieldDef<Row>>& fields) {
    Rows<Row> out;
    auto it = asset.find(table);
    if (it == asset.end()) {
        report.Table(table, "missing");
        return out;
    }
    if (!it->is_array()) {
        report.Table(table, "expected an array of rows, found " + Found(*it));
        return out;
    }
    out.present = true;
    out.rows.reserve(it->size());
    size_t index = 0;
    for (const json& item : *it) {
        Row row{};
        bool ok = true;
        if (!item.is_object()) {
            report.Row(table, index, "expected an object of fields, found " + Found(item));
            ok = false;
        } else {
            // Keys are tested both ways: this loop finds keys the table does not know, the next
            // one finds fields the row lacks. A misspelled required field, such as "Expp" for
            // "Exp", therefore gives two messages.
            for (auto f = item.begin(); f != item.end(); ++f) {
                const bool known = std::any_of(fields.begin(), fields.end(),
                                               [&](const FieldDef<Row>& d) { return f.key() == d.name; });
                if (!known) {
                    report.Field(table, index, f.key(), "not a field of this table");
                    ok = false;
                }
            }
            for (const FieldDef<Row>& field : fields) {
                auto v = item.find(field.name);
                // Leaving an optional field out is fine, but a null or a value of the wrong type
                // is still an error, because it is found and handed to ReadField.
                if (v == item.end()) {
                    if (field.required) {
                        report.Field(table, index, field.name, "missing");
                        ok = false;
                    }
                    continue;
                }
                ReadField(report, table, index, field, *v, row, ok);
            }
        }
        out.rows.push_back(std::move(row));
        out.ok.push_back(ok);
        ++index;
    }
    return out;
}

// Field lists, in declaration order.

std::vector<FieldDef<RankExpEntity>> RankFields() {
    // Id is a member of the base class Entity; its pointer converts to a pointer to a member of
    // the row type, so the inherited field goes in the same list.
    return {{"Id", &Entity::Id},
            {"Rank", &RankExpEntity::Rank},
            {"Exp", &RankExpEntity::Exp},
            {"EVLimit", &RankExpEntity::EVLimit}};
}

std::vector<FieldDef<GachaEntity>> GachaFields() {
    return {{"Id", &Entity::Id},
            {"Name", &GachaEntity::Name},
            {"ImageName", &GachaEntity::ImageName},
            {"CostType", &GachaEntity::CostType},
            {"CostSingle", &GachaEntity::CostSingle},
            {"CostMulti", &GachaEntity::CostMulti}};
}

std::vector<FieldDef<GachaDetailEntity>> GachaDetailFields() {
    return {{"Id", &Entity::Id},
            {"Type", &RewardEntity::Type},
            {"Name", &RewardEntity::Name},
            {"ImageName", &RewardEntity::ImageName, false},
            {"Description", &RewardEntity::Description, false},
            {"SellPrice", &RewardEntity::SellPrice},
            {"Program", &RewardEntity::Program, false},
            {"Lot", &GachaDetailEntity::Lot},
            {"ItemId", &GachaDetailEntity::ItemId}};
}

std::vector<FieldDef<ItemEntitiy>> ItemFields() {
    return {{"Id", &Entity::Id},
            {"Type", &RewardEntity::Type, false},
            {"Name", &RewardEntity::Name, false},
            {"ImageName", &RewardEntity::ImageName, false},
            {"Description", &RewardEntity::Description, false},
            {"SellPrice", &RewardEntity::SellPrice, false},
            {"Program", &RewardEntity::Program, false},
            {"Performance", &ItemEntitiy::Performance, false},
            {"IconName", &ItemEntitiy::IconName, false}};
}

std::vector<FieldDef<Charabodyentitiy>> BodyFields() {
    return {{"Id", &Entity::Id},
            {"Type", &Charabodyentitiy::Type},
            {"PartsName", &Charabodyentitiy::PartsName},
            {"SpriteBase", &Charabodyentitiy::SpriteBase},
            {"SpriteName", &Charabodyentitiy::SpriteName}};
}

// A column that is not listed here makes each row that has it fail as unknown, so a new column
// needs its entry here before it appears in the data.
std::vector<FieldDef<CostumeEntity>> CostumeFields() {
    return {{"Id", &Entity::Id},
            {"UUID", &CostumeEntity::UUID},
            {"Type", &CostumeEntity::Type},
            {"PartsName", &CostumeEntity::PartsName},
            {"SpriteBase", &CostumeEntity::SpriteBase},
            {"SpriteName", &CostumeEntity::SpriteName},
            {"PosX", &CostumeEntity::PosX},
            {"PosY", &CostumeEntity::PosY},
            {"CostumeType", &CostumeEntity::CostumeType},
            {"CostumeName", &CostumeEntity::CostumeName},
            {"CostumeName_EN", &CostumeEntity::CostumeName_EN},
            {"ThumbBase", &CostumeEntity::ThumbBase},
            {"ThumbName", &CostumeEntity::ThumbName},
            {"Rare", &CostumeEntity::Rare}};
}

std::vector<FieldDef<FarmEntity>> FarmFields() {
    return {{"Id", &Entity::Id},       {"Type", &FarmEntity::Type},   {"TargetCount", &FarmEntity::TargetCount},
            {"Exp", &FarmEntity::Exp}, {"Cloth", &FarmEntity::Cloth}, {"Timer", &FarmEntity::Timer}};
}

std::vector<FieldDef<TranslateEntity>> TranslateFields() {
    return {{"Id", &Entity::Id}, {"Japanese", &TranslateEntity::Japanese}, {"English", &TranslateEntity::English}};
}

// ---------------------------------------------------------------------------------------------
// Rules per table

void CheckRanks(Report& report, const Rows<RankExpEntity>& t) {
    if (!t.present) return;
    const std::string table = "RankExpList";
    const RankExpEntity* prev = nullptr;
    for (size_t p = 0; p < t.rows.size(); ++p) {
        if (!t.ok[p]) {
            // An unreadable row has no Exp to compare with, so the next row is not measured
            // against it or against an older one.
            prev = nullptr;
            continue;
        }
        const RankExpEntity& r = t.rows[p];
        if (r.Rank != static_cast<int>(p) + 1)
            report.Field(table, p, "Rank",
                         fmt::format("expected {} (the row's position + 1), found {}", p + 1, r.Rank));
        if (prev && r.Exp <= prev->Exp)
            report.Field(table, p, "Exp",
                         fmt::format("must be above the previous row's {}, found {}", prev->Exp, r.Exp));
        if (p == 0 && r.Exp <= 0) report.Field(table, p, "Exp", fmt::format("must be above 0, found {}", r.Exp));
        prev = &r;
    }
    if (t.rows.size() < static_cast<size_t>(kMinRanks))
        report.Table(table, fmt::format("has {} rows; at least {} are needed so that ranks 10 and 30 are reachable",
                                        t.rows.size(), kMinRanks));
}

// Each rule is tested on its own, so one row can give several messages. Id is the position plus 1,
// TargetCount runs from 1 to 9 plots, and Exp and Cloth may be 0 while Timer may not.
void CheckFarm(Report& report, const Rows<FarmEntity>& t) {
    if (!t.present) return;
    const std::string table = "FarmList";
    for (size_t p = 0; p < t.rows.size(); ++p) {
        if (!t.ok[p]) continue;
        const FarmEntity& r = t.rows[p];
        if (r.Id != static_cast<int>(p) + 1)
            report.Field(table, p, "Id", fmt::format("expected {} (the row's position + 1), found {}", p + 1, r.Id));
        if (r.Type < 0 || r.Type >= kCropTypes)
            report.Field(
                table, p, "Type",
                fmt::format("expected 0 (wheat), 1 (tomato), 2 (corn), 3 (strawberry) or 4 (pumpkin), found {}",
                            r.Type));
        if (r.TargetCount < 1 || r.TargetCount > kMaxFarmPlots)
            report.Field(table, p, "TargetCount",
                         fmt::format("expected 1 to {} plots, found {}", kMaxFarmPlots, r.TargetCount));
        if (r.Timer <= 0) report.Field(table, p, "Timer", fmt::format("must be above 0 seconds, found {}", r.Timer));
        if (r.Exp < 0) report.Field(table, p, "Exp", fmt::format("must not be negative, found {}", r.Exp));
        if (r.Cloth < 0) report.Field(table, p, "Cloth", fmt::format("must not be negative, found {}", r.Cloth));
    }
    if (t.rows.size() < static_cast<size_t>(kMinFarmRequests))
        report.Table(table,
                     fmt::format("has {} rows; at least {} requests are needed (ranks below 10 draw from the first {}, "
                                 "below 30 from the first {}, from 30 on from all)",
                                 t.rows.size(), kMinFarmRequests, FarmRequestTiers::FirstTierRequests,
                                 FarmRequestTiers::SecondTierRequests));
}

// Id equals the position here, counted from 0, unlike the ranks and farm requests, which count
// from 1. A text of nothing but blanks is reported as empty.
void CheckTranslations(Report& report, const Rows<TranslateEntity>& t) {
    if (!t.present) return;
    const std::string table = "TranslationList";
    for (size_t n = 0; n < t.rows.size(); ++n) {
        if (!t.ok[n]) continue;
        const TranslateEntity& r = t.rows[n];
        if (r.Id != static_cast<int>(n))
            report.Field(table, n, "Id", fmt::format("expected {} (the row's position), found {}", n, r.Id));
        if (Blank(r.Japanese)) report.Field(table, n, "Japanese", "is empty");
        if (Blank(r.English)) report.Field(table, n, "English", "is empty");
    }
    if (t.rows.size() < static_cast<size_t>(TranslationIds::Count)) {
        // As Ids follow positions, too short a table lacks its tail: the first missing Id is the
        // row count. With a Count of 200, 198 rows lack Ids 198 to 199, and 199 rows lack just Id
        // 199, which gets the singular message.
        const size_t first = t.rows.size();
        const int last = TranslationIds::Count - 1;
        if (static_cast<int>(first) == last)
            report.Table(table, fmt::format("Id {} is used by the game but missing", last));
        else
            report.Table(table, fmt::format("Ids {} to {} are used by the game but missing", first, last));
    }
}

void CheckItems(Report& report, const Rows<ItemEntitiy>& t) {
    if (!t.present) return;
    // Maps an Id to the row it first appeared in. emplace leaves an existing entry alone, so a
    // second and a third duplicate both name that first row.
    std::map<int, size_t> seen;
    for (size_t p = 0; p < t.rows.size(); ++p) {
        if (!t.ok[p]) continue;
        auto [it, fresh] = seen.emplace(t.rows[p].Id, p);
        if (!fresh)
            report.Field("ItemList", p, "Id", fmt::format("{} is already the Id of row {}", t.rows[p].Id, it->second));
    }
}

void CheckBodies(Report& report, const Rows<Charabodyentitiy>& t) {
    if (!t.present) return;
    const std::string table = "BodyList";
    std::map<std::string, std::map<std::string, size_t>> parts;  // body type -> part -> row
    for (size_t p = 0; p < t.rows.size(); ++p) {
        if (!t.ok[p]) continue;
        const Charabodyentitiy& r = t.rows[p];
        const bool typeOk = Contains(kBodyTypes, r.Type);
        const bool partOk = Contains(kBodyParts, r.PartsName);
        if (!typeOk)
            report.Field(table, p, "Type",
                         fmt::format("expected a body type ({}), found {}", Join(kBodyTypes), Quote(r.Type)));
        if (!partOk)
            report.Field(table, p, "PartsName",
                         fmt::format("expected a body part ({}), found {}", Join(kBodyParts), Quote(r.PartsName)));
        // The rest builds names from Type and PartsName and files the row under them, so a row
        // with an unknown value stops here.
        if (!typeOk || !partOk) continue;
        auto [it, fresh] = parts[r.Type].emplace(r.PartsName, p);
        if (!fresh)
            report.Field(table, p, "PartsName",
                         fmt::format("{} already has a {} row (row {})", r.Type, Quote(r.PartsName), it->second));
        // For type "kitune" and part "Head" the row must have SpriteBase "chara_kitune" and
        // SpriteName "kitune_Head".
        const std::string base = "chara_" + r.Type;
        const std::string name = r.Type + "_" + r.PartsName;
        if (r.SpriteBase != base)
            report.Field(table, p, "SpriteBase",
                         fmt::format("expected {}, found {}", Quote(base), Quote(r.SpriteBase)));
        if (r.SpriteName != name)
            report.Field(table, p, "SpriteName",
                         fmt::format("expected {}, found {}", Quote(name), Quote(r.SpriteName)));
    }
    // parts[body] makes an empty entry for a type without rows, so such a type is reported once,
    // with its ten parts in one message.
    for (const std::string& body : kBodyTypes) {
        std::vector<std::string> missing;
        for (const std::string& part : kBodyParts)
            if (!parts[body].count(part)) missing.push_back(part);
        if (!missing.empty()) report.Table(table, fmt::format("body type {} has no row for {}", body, Join(missing)));
    }
}

// Items of one costume list: UUID -> item Id, for the prize checks.
using ItemIndex = std::map<std::string, std::map<std::string, int>>;

// An item has one row per piece, tied together by its UUID. The first row stands for the item and
// goes through the tests that concern the whole item; later rows are compared with it. listOfUuid
// and index carry over from list to list: the first finds a UUID used in two lists, the second
// serves the prize checks.
void CheckCostumeList(Report& report, const std::string& list, const Rows<CostumeEntity>& t,
                      std::map<std::string, std::string>& listOfUuid, ItemIndex& index) {
    if (!t.present) return;
    const ListRule rule = RuleFor(list);
    // AccessoryLeft, AccessoryRight, BraceletLeft and BraceletRight have no marker, so no UUID can
    // lead to them and the marker test is left out for those lists.
    const bool hasMarker =
        std::any_of(kMarkers.begin(), kMarkers.end(), [&](const auto& m) { return m.second == list; });
    std::vector<std::string> markers;
    for (const auto& m : kMarkers)
        if (m.second == list) markers.push_back(Quote(m.first));

    std::map<std::string, size_t> firstRow;                 // UUID -> its first row
    std::map<std::string, std::set<std::string>> piecesOf;  // UUID -> piece names
    std::map<int, std::string> uuidOfId;                    // item Id -> UUID
    // UUIDs in the order they first appear, so that errors about missing pieces follow the table
    // and not the sorting of the maps.
    std::vector<std::string> order;

    for (size_t p = 0; p < t.rows.size(); ++p) {
        if (!t.ok[p]) continue;
        const CostumeEntity& r = t.rows[p];
        if (r.UUID.empty()) {
            report.Field(list, p, "UUID", "is empty");
            continue;
        }
        const auto inserted = firstRow.emplace(r.UUID, p);
        const auto first = inserted.first;
        if (inserted.second) {
            order.push_back(r.UUID);
            // One item, one list.
            auto [other, unseen] = listOfUuid.emplace(r.UUID, list);
            if (!unseen && other->second != list)
                report.Field(
                    list, p, "UUID",
                    fmt::format("{} is also an item of {}; an item lives in one list", Quote(r.UUID), other->second));
            // The marker must lead the game to this list.
            if (hasMarker) {
                // A UUID "T2_00001" in list Tops1 fails, as its marker leads to Tops2. One without
                // a marker passes in Tops1, the fallback of ListOfUUID, and fails in the other
                // lists that have a marker.
                const std::string found = MasterDataLoader::ListOfUUID(r.UUID);
                if (found != list)
                    report.Field(list, p, "UUID",
                                 fmt::format("{} leads the game to list {}; items of {} carry the marker {}",
                                             Quote(r.UUID), found, list, Join(markers)));
            }
            // Only first rows get here, so a taken Id means two different items share it. Ids have
            // to be unique within one list, not across lists.
            auto [idIt, newId] = uuidOfId.emplace(r.Id, r.UUID);
            if (!newId && idIt->second != r.UUID)
                report.Field(list, p, "Id", fmt::format("{} is already the Id of item {}", r.Id, Quote(idIt->second)));
            // Entered even if the item failed a test above, so its prizes are not reported as
            // unknown on top of that.
            index[list][r.UUID] = r.Id;
        } else {
            // Every row of an item agrees with its first row.
            const CostumeEntity& f = t.rows[first->second];
            // Compares one field with the item's first row. PartsName, SpriteName and the position
            // are left out because they belong to the single piece.
            auto same = [&](const char* field, const std::string& a, const std::string& b) {
                if (a != b)
                    report.Field(list, p, field,
                                 fmt::format("{} differs from {} in row {} of the same item", Quote(a), Quote(b),
                                             first->second));
            };
            if (r.Id != f.Id)
                report.Field(list, p, "Id",
                             fmt::format("{} differs from {} in row {} of the same item", r.Id, f.Id, first->second));
            same("CostumeType", r.CostumeType, f.CostumeType);
            same("CostumeName", r.CostumeName, f.CostumeName);
            same("CostumeName_EN", r.CostumeName_EN, f.CostumeName_EN);
            same("Rare", r.Rare, f.Rare);
            same("ThumbBase", r.ThumbBase, f.ThumbBase);
            same("ThumbName", r.ThumbName, f.ThumbName);
        }

        if (!Contains(kCostumeTypes, r.CostumeType))
            report.Field(
                list, p, "CostumeType",
                fmt::format("expected a CostumeType name ({}), found {}", Join(kCostumeTypes), Quote(r.CostumeType)));
        else if (r.CostumeType != rule.slot)
            report.Field(list, p, "CostumeType",
                         fmt::format("items of {} are worn as {}, found {}", list, rule.slot, Quote(r.CostumeType)));

        // The order matters: a piece is entered in piecesOf only when it is known and allowed for
        // the list, and insert fails when the item already has it. So a Tops1 item with two "Main"
        // rows is reported at the second.
        if (!Contains(kPieceNames, r.PartsName)) {
            report.Field(list, p, "PartsName",
                         fmt::format("expected a piece name ({}), found {}", Join(kPieceNames), Quote(r.PartsName)));
        } else if (!Contains(rule.allowed, r.PartsName)) {
            report.Field(
                list, p, "PartsName",
                fmt::format("{} is not a piece of {} items ({})", Quote(r.PartsName), list, Join(rule.allowed)));
        } else if (!piecesOf[r.UUID].insert(r.PartsName).second) {
            report.Field(list, p, "PartsName",
                         fmt::format("item {} already has a {} piece", Quote(r.UUID), Quote(r.PartsName)));
        }

        if (!Contains(kRarities, r.Rare))
            report.Field(list, p, "Rare", fmt::format("expected one of {}, found {}", Join(kRarities), Quote(r.Rare)));
        if (Blank(r.CostumeName)) report.Field(list, p, "CostumeName", "is empty");
        if (Blank(r.CostumeName_EN)) report.Field(list, p, "CostumeName_EN", "is empty");

        // For the "Main" piece of T1_00001 in Tops1 the tests below ask for SpriteBase
        // "costume_Tops1", SpriteName "T1_00001_Main", ThumbBase "thumb_Tops1" and ThumbName
        // "T1_00001".
        const std::string base = "costume_" + list;
        const std::string sprite = r.UUID + "_" + r.PartsName;
        const std::string thumbBase = "thumb_" + list;
        if (r.SpriteBase != base)
            report.Field(list, p, "SpriteBase", fmt::format("expected {}, found {}", Quote(base), Quote(r.SpriteBase)));
        if (r.SpriteName != sprite)
            report.Field(list, p, "SpriteName",
                         fmt::format("expected {}, found {}", Quote(sprite), Quote(r.SpriteName)));
        if (r.ThumbBase != thumbBase)
            report.Field(list, p, "ThumbBase",
                         fmt::format("expected {}, found {}", Quote(thumbBase), Quote(r.ThumbBase)));
        if (r.ThumbName != r.UUID)
            report.Field(list, p, "ThumbName", fmt::format("expected {}, found {}", Quote(r.UUID), Quote(r.ThumbName)));
    }

    // This waits until the rows are through, since the pieces of an item can stand anywhere in the
    // table. A SocksShoes item with just a "Left" row is reported at its first row as having no
    // "Right" piece.
    for (const std::string& uuid : order) {
        for (const std::string& need : rule.required) {
            if (!piecesOf[uuid].count(need))
                report.Field(list, firstRow[uuid], "PartsName",
                             fmt::format("item {} has no {} piece", Quote(uuid), Quote(need)));
        }
    }
    if (t.rows.empty()) report.Table(list, "has no items");
}

// Checks the gachas first, then the prizes against them and against the item index. A prize row
// names its gacha by Id, its costume list by Type and its item's UUID by Name.
void CheckGachas(Report& report, const Rows<GachaEntity>& gachas, const Rows<GachaDetailEntity>& details,
                 const ItemIndex& items, const std::set<std::string>& presentLists) {
    std::set<int> ids;
    if (gachas.present) {
        for (size_t p = 0; p < gachas.rows.size(); ++p) {
            if (!gachas.ok[p]) continue;
            const GachaEntity& g = gachas.rows[p];
            if (!ids.insert(g.Id).second)
                report.Field("GachaList", p, "Id", fmt::format("{} is already the Id of another gacha", g.Id));
            if (g.CostType != "Coin" && g.CostType != "Diamond")
                report.Field("GachaList", p, "CostType",
                             fmt::format("expected \"Coin\" or \"Diamond\", found {}", Quote(g.CostType)));
            if (g.CostSingle < 0)
                report.Field("GachaList", p, "CostSingle", fmt::format("must not be negative, found {}", g.CostSingle));
            if (g.CostMulti < 0)
                report.Field("GachaList", p, "CostMulti", fmt::format("must not be negative, found {}", g.CostMulti));
        }
        for (int needed : {1, 2})
            if (!ids.count(needed)) report.Table("GachaList", fmt::format("gacha {} is missing", needed));
    }
    if (!details.present) return;
    const std::string table = "GachaDetailList";
    // 64 bits, because the sum of several int Lots can pass the range of int: two of 2000000000
    // already make 4000000000.
    std::map<int, uint64_t> weight;
    for (size_t p = 0; p < details.rows.size(); ++p) {
        if (!details.ok[p]) continue;
        const GachaDetailEntity& d = details.rows[p];
        // Without a usable GachaList there is nothing to look Ids up in, and each prize would be
        // reported.
        if (gachas.present && !ids.count(d.Id))
            report.Field(table, p, "Id", fmt::format("{} is no gacha of GachaList", d.Id));
        if (d.Lot < 0) report.Field(table, p, "Lot", fmt::format("must not be negative, found {}", d.Lot));
        // Counted before the checks below can skip the row, so a prize with a wrong Type still
        // keeps its gacha from being reported as having no prizes. A Lot of 0 is valid but adds
        // nothing.
        if (d.Lot > 0) weight[d.Id] += static_cast<uint64_t>(d.Lot);
        if (!Contains(kCostumeLists, d.Type)) {
            report.Field(table, p, "Type", fmt::format("expected a costume list name, found {}", Quote(d.Type)));
            continue;
        }
        // ListOfUUID cannot answer with a list that has no marker, so AccessoryLeft,
        // AccessoryRight, BraceletLeft and BraceletRight cannot supply prizes.
        if (const std::string wornFrom = MasterDataLoader::ListOfUUID(d.Name); wornFrom != d.Type) {
            // The character finds an item's pieces from its UUID: a prize of a list no UUID leads to
            // could be won but never worn.
            report.Field(table, p, "Type",
                         fmt::format("{} is a prize of {}, but its UUID leads the game to list {}: it could "
                                     "never be worn",
                                     Quote(d.Name), d.Type, wornFrom));
            continue;
        }
        if (!presentLists.count(d.Type)) continue;  // that list is reported on its own
        auto list = items.find(d.Type);
        // A list can be present yet have no entry in items, when none of its rows gave an item.
        // item is then a placeholder iterator, and the test below asks about list first so that it
        // is not compared.
        auto item = list == items.end() ? std::map<std::string, int>::const_iterator{} : list->second.find(d.Name);
        if (list == items.end() || item == list->second.end()) {
            report.Field(table, p, "Name", fmt::format("{} is no item of {}", Quote(d.Name), d.Type));
            continue;
        }
        if (d.ItemId != item->second)
            report.Field(table, p, "ItemId",
                         fmt::format("expected {} (the Id of {}), found {}", item->second, Quote(d.Name), d.ItemId));
    }
    for (int needed : {1, 2})
        if (!weight[needed]) report.Table(table, fmt::format("gacha {} has no prize with a positive Lot", needed));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

const std::vector<std::string>& MasterDataLoader::TableNames() {
    // Built on the first call and kept. Load and Bundle refuse names that are not in it, so a new
    // table must be added here as well as read in Load.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"RankExpList", "GachaList", "GachaDetailList", "ItemList", "BodyList"};
        n.insert(n.end(), kCostumeLists.begin(), kCostumeLists.end());
        n.push_back("FarmList");
        n.push_back("TranslationList");
        return n;
    }();
    return names;
}

const std::vector<std::string>& MasterDataLoader::CostumeListNames() { return kCostumeLists; }

// Looks for the markers anywhere in the text, in the order of kMarkers, and the first hit wins.
// "BTM1_00002" holds none of "T1", "T2" and "T3", as an M stands between, and matches "BTM1", so
// it belongs to Bottoms1. A text holding two markers goes to the one listed first, which makes the
// order of kMarkers part of the rule. Without a hit, or for an empty text, the answer is Tops1;
// there is no error result.
std::string MasterDataLoader::ListOfUUID(const std::string& uuid) {
    for (const auto& [marker, list] : kMarkers)
        if (uuid.find(marker) != std::string::npos) return list;
    return "Tops1";
}

// Runs the whole load and returns the errors it found. Master is set only when there are none, so
// a caller gets a complete set of tables or nothing.
MasterLoadResult MasterDataLoader::Load(const std::string& assetText) {
    MasterLoadResult result;
    Report report(result.Errors);
    try {
        bool tooDeep = false;
        json asset = ParseShallowJson(assetText, &tooDeep);
        if (asset.is_discarded()) {
            // Depth is asked about first, so a text nested too deep does not reach the second,
            // full parse below.
            if (tooDeep) {
                report.General("not usable: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                return result;
            }
            try {
                // json::parse throws with the position and the reason, which a discarded value
                // does not carry; the parsed value is thrown away. The line after it is for a text
                // this parse accepts after all.
                [[maybe_unused]] const json again = json::parse(assetText);  // for the parser's message
                report.General("not valid JSON");
            } catch (const json::parse_error& e) {
                report.General(std::string("not valid JSON: ") + e.what());
            }
            return result;
        }
        if (!asset.is_object()) {
            report.General("expected an object of tables, found " + Found(asset));
            return result;
        }
        for (auto it = asset.begin(); it != asset.end(); ++it)
            if (!Contains(TableNames(), it.key())) report.Table(it.key(), "not a table of the game");

        auto master = std::make_shared<GameMaster>();
        auto ranks = ReadTable(report, asset, "RankExpList", RankFields());
        auto gachas = ReadTable(report, asset, "GachaList", GachaFields());
        auto details = ReadTable(report, asset, "GachaDetailList", GachaDetailFields());
        auto itemRows = ReadTable(report, asset, "ItemList", ItemFields());
        auto bodies = ReadTable(report, asset, "BodyList", BodyFields());
        std::map<std::string, Rows<CostumeEntity>> costumes;
        for (const std::string& list : kCostumeLists) costumes[list] = ReadTable(report, asset, list, CostumeFields());
        auto farm = ReadTable(report, asset, "FarmList", FarmFields());
        auto texts = ReadTable(report, asset, "TranslationList", TranslateFields());

        CheckRanks(report, ranks);
        // Shared by the whole loop below: a UUID is compared with the lists already done, and
        // index is complete only when the loop ends, before CheckGachas uses it.
        std::map<std::string, std::string> listOfUuid;
        ItemIndex index;
        std::set<std::string> presentLists;
        for (const std::string& list : kCostumeLists) {
            if (costumes[list].present) presentLists.insert(list);
            CheckCostumeList(report, list, costumes[list], listOfUuid, index);
        }
        for (const auto& [uuid, list] : kDefaultItems) {
            if (presentLists.count(list) && !index[list].count(uuid))
                report.Table(list, fmt::format("the default item {} is missing", Quote(uuid)));
        }
        CheckGachas(report, gachas, details, index, presentLists);
        CheckItems(report, itemRows);
        CheckBodies(report, bodies);
        CheckFarm(report, farm);
        CheckTranslations(report, texts);

        if (!result.Errors.empty()) return result;

        // The rows are moved, not copied, so nothing below may read ranks, costumes or the other
        // locals again.
        master->RankExpList = std::move(ranks.rows);
        master->GachaList = std::move(gachas.rows);
        master->GachaDetailList = std::move(details.rows);
        master->ItemList = std::move(itemRows.rows);
        master->BodyList = std::move(bodies.rows);
        // operator[] makes an empty entry for an unknown key, so a misspelled name here would give
        // an empty list and no error. A new costume list needs its line here besides its entry in
        // kCostumeLists.
        master->Tops3 = std::move(costumes["Tops3"].rows);
        master->Tops2 = std::move(costumes["Tops2"].rows);
        master->Tops1 = std::move(costumes["Tops1"].rows);
        master->Bottoms2 = std::move(costumes["Bottoms2"].rows);
        master->Bottoms1 = std::move(costumes["Bottoms1"].rows);
        master->OnePiece3 = std::move(costumes["OnePiece3"].rows);
        master->OnePiece2 = std::move(costumes["OnePiece2"].rows);
        master->OnePiece1 = std::move(costumes["OnePiece1"].rows);
        master->Special = std::move(costumes["Special"].rows);
        master->SocksShoes = std::move(costumes["SocksShoes"].rows);
        master->AccessoryLeft = std::move(costumes["AccessoryLeft"].rows);
        master->AccessoryRight = std::move(costumes["AccessoryRight"].rows);
        master->AccessoryTop = std::move(costumes["AccessoryTop"].rows);
        master->BraceletLeft = std::move(costumes["BraceletLeft"].rows);
        master->BraceletRight = std::move(costumes["BraceletRight"].rows);
        master->BraceletDouble = std::move(costumes["BraceletDouble"].rows);
        master->FarmList = std::move(farm.rows);
        master->TranslationList = std::move(texts.rows);
        result.Master = std::move(master);
    } catch (const std::exception& e) {
        result.Master.reset();
        report.General(std::string("could not be read: ") + e.what());
    }
    return result;
}

// Joins the table texts into one asset object, each under its name. A text that fails is reported
// and left out, and the rest still go in, so Load can check what remains.
std::string MasterDataLoader::Bundle(const std::map<std::string, std::string>& tableTexts,
                                     std::vector<std::string>& errors) {
    Report report(errors);
    json asset = json::object();
    try {
        for (const auto& [name, text] : tableTexts) {
            if (!Contains(TableNames(), name)) {
                report.Table(name, "not a table of the game");
                continue;
            }
            bool tooDeep = false;
            json table = ParseShallowJson(text, &tooDeep);
            if (!table.is_discarded()) {
                asset[name] = std::move(table);
            } else if (tooDeep) {
                report.Table(name, "not usable: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            } else {
                try {
                    [[maybe_unused]] const json again = json::parse(text);
                    report.Table(name, "not valid JSON");
                } catch (const json::parse_error& e) {
                    report.Table(name, std::string("not valid JSON: ") + e.what());
                }
            }
        }
        return asset.dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        report.General(std::string("could not be joined: ") + e.what());
        return "{}";
    }
}

// Load runs even when Bundle reported errors, so faults in the other tables appear in the same
// result.
MasterLoadResult MasterDataLoader::LoadTables(const std::map<std::string, std::string>& tableTexts) {
    std::vector<std::string> bundleErrors;
    const std::string text = Bundle(tableTexts, bundleErrors);
    MasterLoadResult result = Load(text);
    if (!bundleErrors.empty()) {
        // A table that is not JSON shows up once, as such, not again as "missing".
        std::vector<std::string> errors = bundleErrors;
        for (const std::string& e : result.Errors) {
            // A bundle error that begins "table FarmList: not valid JSON" is cut at its first
            // colon to "table FarmList"; with ": missing" added it equals what Load says about the
            // table that was left out, and that line is dropped. Other errors from Load are kept.
            const bool duplicate = std::any_of(bundleErrors.begin(), bundleErrors.end(), [&](const std::string& b) {
                const size_t colon = b.find(':');
                return colon != std::string::npos && e == b.substr(0, colon) + ": missing";
            });
            if (!duplicate) errors.push_back(e);
        }
        result.Errors = std::move(errors);
        // Load can succeed although Bundle failed, for example when the only fault is an unknown
        // table name, which Bundle leaves out. The result must still be a failure, so Master is
        // dropped.
        result.Master.reset();
    }
    return result;
}
