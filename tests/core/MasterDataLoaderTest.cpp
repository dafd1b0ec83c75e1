/*
 * Feeds JSON text to MasterDataLoader and checks that it yields either a filled master or a null
 * one with precise error lines. Most tests copy the parsed shipped data, damage a few cells, dump
 * the copy to text and load that, so the expected row numbers and values depend on the shipped
 * rows. Single faults are listed in kFaults and run through one parameterised test. The remaining
 * tests cover several faults at once, text that cannot be parsed, tables joined from separate
 * files, and the lookup from a UUID to its costume list.
 */
#include "core/MasterDataLoader.h"

#include "core/TranslationIds.h"
#include "tests/support/FakeAssetLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Parsed once, on first use, and shared by the tests. It is const, so a test that wants to damage
// the data has to take its own copy, and no fault leaks into the next test.
const json& Shipped() {
    static const json asset = json::parse(ShippedMasterText());
    return asset;
}

bool HasError(const MasterLoadResult& r, const std::string& text) {
    return std::any_of(r.Errors.begin(), r.Errors.end(), [&](const std::string& e) { return e == text; });
}

// rfind with start position 0 can only match at the very beginning, which makes it a starts-with
// test that does not search the rest of the string.
bool HasErrorStarting(const MasterLoadResult& r, const std::string& prefix) {
    return std::any_of(r.Errors.begin(), r.Errors.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

std::string Dump(const MasterLoadResult& r) {
    std::string out;
    for (const auto& e : r.Errors) out += "  " + e + "\n";
    return out;
}

}  // namespace

TEST(MasterDataLoaderTest, ShippedDataPassesEveryCheck) {
    MasterLoadResult r = MasterDataLoader::Load(ShippedMasterText());
    ASSERT_TRUE(r.Ok()) << Dump(r);
    const GameMaster& m = *r.Master;
    // Lower bounds let the shipped tables grow. The translation count is exact instead, because a
    // text's Id is its row position and the game's Ids run up to Count - 1.
    EXPECT_GE(m.RankExpList.size(), 50u);
    EXPECT_GE(m.FarmList.size(), 15u);
    EXPECT_EQ(m.TranslationList.size(), static_cast<size_t>(TranslationIds::Count));
    EXPECT_EQ(m.BodyList.size(), 50u);
    // Every costume list has at least three items.
    const std::vector<const std::vector<CostumeEntity>*> lists = {
        &m.Tops3,        &m.Tops2,        &m.Tops1,         &m.Bottoms2,      &m.Bottoms1,      &m.OnePiece3,
        &m.OnePiece2,    &m.OnePiece1,    &m.Special,       &m.SocksShoes,    &m.AccessoryLeft, &m.AccessoryRight,
        &m.AccessoryTop, &m.BraceletLeft, &m.BraceletRight, &m.BraceletDouble};
    // The names in CostumeListNames are looked up by the same index, so the array above has to
    // keep that order or a failure would name the wrong list.
    for (size_t i = 0; i < lists.size(); ++i) {
        std::set<std::string> uuids;
        // An item takes one row per piece, all with the same UUID, so counting rows would
        // overstate the number of items; the set counts each UUID once.
        for (const CostumeEntity& row : *lists[i]) uuids.insert(row.UUID);
        EXPECT_GE(uuids.size(), 3u) << MasterDataLoader::CostumeListNames()[i];
    }
    // The texts the tutorial ends with, in both languages.
    EXPECT_EQ(m.TranslationList[TranslationIds::Ok].English, "OK");
    // Steps are numbered from TutorialFirst, so the last one stands at first + steps - 1.
    EXPECT_FALSE(m.TranslationList[TranslationIds::TutorialFirst + TranslationIds::TutorialSteps - 1].Japanese.empty());
}

TEST(MasterDataLoaderTest, ReadsEveryFieldOfARow) {
    json asset = Shipped();
    asset["Tops1"][0]["PosX"] = 1.25;
    // Written as a JSON integer on purpose of the check below: a float field has to accept -3 and
    // load it as -3.0.
    asset["Tops1"][0]["PosY"] = -3;
    // The inner braces become one object, because each of their elements is a pair that starts
    // with a string; array() wraps it as the only row. Type and IconName are left out so that the
    // defaults show.
    asset["ItemList"] = json::array({{{"Id", 9}, {"Name", "じょうろ"}}});
    MasterLoadResult r = MasterDataLoader::Load(asset.dump());
    ASSERT_TRUE(r.Ok()) << Dump(r);
    const CostumeEntity& c = r.Master->Tops1[0];
    EXPECT_EQ(c.UUID, "T1_00001");
    EXPECT_EQ(c.PartsName, "Main");
    EXPECT_EQ(c.SpriteBase, "costume_Tops1");
    EXPECT_EQ(c.SpriteName, "T1_00001_Main");
    EXPECT_FLOAT_EQ(c.PosX, 1.25f);
    EXPECT_FLOAT_EQ(c.PosY, -3.0f);
    EXPECT_EQ(c.CostumeType, "Tops");
    EXPECT_EQ(c.ThumbBase, "thumb_Tops1");
    EXPECT_EQ(c.ThumbName, "T1_00001");
    EXPECT_FALSE(c.CostumeName.empty());
    EXPECT_FALSE(c.CostumeName_EN.empty());
    // Fields an item row leaves out keep the item defaults.
    ASSERT_EQ(r.Master->ItemList.size(), 1u);
    EXPECT_EQ(r.Master->ItemList[0].Id, 9);
    EXPECT_EQ(r.Master->ItemList[0].Name, "じょうろ");
    EXPECT_EQ(r.Master->ItemList[0].Type, "Item");
    EXPECT_EQ(r.Master->ItemList[0].IconName, "item1");
}

// One fault in otherwise good data gives a message naming table, row and field.
struct FaultCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores only.
    const char* name;
    // Edits a fresh copy of the shipped data in place, before that copy is dumped and loaded.
    std::function<void(json&)> breakIt;
    std::string expected;  // an exact error line, or a prefix when it ends in "*"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class MasterDataFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MasterDataFaultTest, ReportsTheFault) {
    json asset = Shipped();
    GetParam().breakIt(asset);
    MasterLoadResult r;
    // Declared outside the macro, the result stays usable after it. A fault in the data must come
    // back as an error entry, never as an exception.
    ASSERT_NO_THROW(r = MasterDataLoader::Load(asset.dump()));
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Master, nullptr);
    std::string expected = GetParam().expected;
    // A trailing star is cut off and the rest is compared as a prefix, for messages whose ending
    // is not pinned down: "must be above the previous row's*" accepts whatever values follow.
    // Either way one matching line is enough, so further errors caused by the same edit do not
    // fail the case.
    if (!expected.empty() && expected.back() == '*') {
        expected.pop_back();
        EXPECT_TRUE(HasErrorStarting(r, expected)) << "expected an error starting with\n  " << expected << "\ngot\n"
                                                   << Dump(r);
    } else {
        EXPECT_TRUE(HasError(r, expected)) << "expected\n  " << expected << "\ngot\n" << Dump(r);
    }
}

// Rows in the messages count from 0, while Rank and the farm Id count from 1: row 4 must hold Rank
// 5, and row 2 must hold farm Id 3. Translation Ids equal the row position, so row 10 must hold
// 10. A change to the shipped rows used here can require new expected texts.
const std::vector<FaultCase> kFaults = {
    // Field types.
    {"LotNotANumber", [](json& a) { a["GachaDetailList"][3]["Lot"] = "abc"; },
     "table GachaDetailList, row 3, field Lot: expected an integer, found \"abc\""},
    {"IntegerWithFraction", [](json& a) { a["FarmList"][0]["Timer"] = 2.5; },
     "table FarmList, row 0, field Timer: expected an integer, found 2.5"},
    {"IntegerTooLarge", [](json& a) { a["FarmList"][1]["Cloth"] = 3000000000u; },
     "table FarmList, row 1, field Cloth: expected a 32-bit integer, found 3000000000"},
    {"FloatGivenAsText", [](json& a) { a["Tops1"][0]["PosX"] = "0"; },
     "table Tops1, row 0, field PosX: expected a number, found \"0\""},
    {"FloatOutOfRange", [](json& a) { a["Tops1"][1]["PosY"] = 1e300; },
     "table Tops1, row 1, field PosY: expected a number within float range*"},
    {"TextGivenAsNumber", [](json& a) { a["TranslationList"][5]["English"] = 5; },
     "table TranslationList, row 5, field English: expected a text, found 5"},
    {"MissingField", [](json& a) { a["RankExpList"][2].erase("Exp"); }, "table RankExpList, row 2, field Exp: missing"},
    {"UnknownField", [](json& a) { a["GachaDetailList"][0]["Lott"] = 3; },
     "table GachaDetailList, row 0, field Lott: not a field of this table"},
    {"RowNotAnObject",
     [](json& a) {
         a["FarmList"][4] = json::array({1, 2});
     },
     "table FarmList, row 4: expected an object of fields, found [1,2]"},
    {"TableNotAnArray", [](json& a) { a["ItemList"] = json::object(); },
     "table ItemList: expected an array of rows, found {}"},
    {"MissingTable", [](json& a) { a.erase("FarmList"); }, "table FarmList: missing"},
    {"UnknownTable", [](json& a) { a["Tops4"] = json::array(); }, "table Tops4: not a table of the game"},
    // Positional rules.
    {"RankOutOfPlace", [](json& a) { a["RankExpList"][4]["Rank"] = 6; },
     "table RankExpList, row 4, field Rank: expected 5 (the row's position + 1), found 6"},
    {"RankExpNotIncreasing", [](json& a) { a["RankExpList"][5]["Exp"] = a["RankExpList"][4]["Exp"]; },
     "table RankExpList, row 5, field Exp: must be above the previous row's*"},
    {"TooFewRanks",
     [](json& a) {
         json& rows = a["RankExpList"];
         // Rows 0 to 19 stay, still holding ranks 1 to 20 in order, so the length is what breaks
         // the rule.
         rows.erase(rows.begin() + 20, rows.end());
     },
     "table RankExpList: has 20 rows; at least 30 are needed so that ranks 10 and 30 are reachable"},
    {"FarmIdOutOfPlace", [](json& a) { a["FarmList"][2]["Id"] = 9; },
     "table FarmList, row 2, field Id: expected 3 (the row's position + 1), found 9"},
    {"FarmUnknownCrop", [](json& a) { a["FarmList"][3]["Type"] = 5; },
     "table FarmList, row 3, field Type: expected 0 (wheat), 1 (tomato), 2 (corn), 3 (strawberry) or 4 (pumpkin), "
     "found 5"},
    {"FarmTooManyPlots", [](json& a) { a["FarmList"][3]["TargetCount"] = 10; },
     "table FarmList, row 3, field TargetCount: expected 1 to 9 plots, found 10"},
    {"FarmNoTime", [](json& a) { a["FarmList"][0]["Timer"] = 0; },
     "table FarmList, row 0, field Timer: must be above 0 seconds, found 0"},
    {"TooFewRequests",
     [](json& a) {
         json& rows = a["FarmList"];
         // Leaves 14 rows, one short of the minimum of 15.
         rows.erase(rows.begin() + 14, rows.end());
     },
     "table FarmList: has 14 rows; at least 15 requests are needed (ranks below 10 draw from the first 6, below 30 "
     "from the first 12, from 30 on from all)"},
    {"TranslationIdOutOfPlace", [](json& a) { a["TranslationList"][10]["Id"] = 11; },
     "table TranslationList, row 10, field Id: expected 10 (the row's position), found 11"},
    {"EmptyEnglish", [](json& a) { a["TranslationList"][38]["English"] = ""; },
     "table TranslationList, row 38, field English: is empty"},
    {"BlankJapanese", [](json& a) { a["TranslationList"][99]["Japanese"] = "  "; },
     "table TranslationList, row 99, field Japanese: is empty"},
    {"UsedIdsMissing",
     [](json& a) {
         json& rows = a["TranslationList"];
         // Keeps Ids 0 to 99, so the gap starts at 100. Its end is computed from Count, which lets
         // the expected message follow when texts are added.
         rows.erase(rows.begin() + 100, rows.end());
     },
     "table TranslationList: Ids 100 to " + std::to_string(TranslationIds::Count - 1) +
         " are used by the game but missing"},
    // Costume rows.
    {"CostumeTypeNotAName", [](json& a) { a["Tops1"][0]["CostumeType"] = "Top"; },
     "table Tops1, row 0, field CostumeType: expected a CostumeType name (Tops, Bottoms, SocksShoes, Accessory, "
     "Bracelet, Special, Onepiece), found \"Top\""},
    {"CostumeTypeOfAnotherSlot",
     [](json& a) {
         // Changes every row of the item, so its pieces still agree with each other and the
         // complaint is about the list they are in. The first of these rows is row 3.
         for (auto& row : a["Tops1"])
             if (row["UUID"] == "T1_00002") row["CostumeType"] = "Bottoms";
     },
     "table Tops1, row 3, field CostumeType: items of Tops1 are worn as Tops, found \"Bottoms\""},
    {"PieceNotInVocabulary", [](json& a) { a["Special"][0]["PartsName"] = "Sleeve"; },
     "table Special, row 0, field PartsName: expected a piece name*"},
    {"PieceOfAnotherKind", [](json& a) { a["Bottoms1"][1]["PartsName"] = "Left2"; },
     "table Bottoms1, row 1, field PartsName: \"Left2\" is not a piece of Bottoms1 items (Main, Left1, Right1)"},
    {"PieceTwice", [](json& a) { a["Tops1"][2]["PartsName"] = "Left1"; },
     "table Tops1, row 2, field PartsName: item \"T1_00001\" already has a \"Left1\" piece"},
    {"MainPieceMissing", [](json& a) { a["Tops1"][0]["PartsName"] = "Left2"; },
     "table Tops1, row 0, field PartsName: item \"T1_00001\" has no \"Main\" piece"},
    {"UnknownRarity", [](json& a) { a["OnePiece2"][0]["Rare"] = "UR"; },
     "table OnePiece2, row 0, field Rare: expected one of N, R, SR, PN, PR, PSR, found \"UR\""},
    {"RarityDiffersWithinItem", [](json& a) { a["OnePiece2"][1]["Rare"] = "SR"; },
     "table OnePiece2, row 1, field Rare: \"SR\" differs from \"N\" in row 0 of the same item"},
    {"EnglishNameEmpty", [](json& a) { a["SocksShoes"][0]["CostumeName_EN"] = ""; },
     "table SocksShoes, row 0, field CostumeName_EN: is empty"},
    {"MarkerOfAnotherList", [](json& a) { a["Tops2"][0]["UUID"] = "T3_00001"; },
     "table Tops2, row 0, field UUID: \"T3_00001\" leads the game to list Tops3; items of Tops2 carry the marker "
     "\"T2\""},
    {"NoMarker", [](json& a) { a["Special"][0]["UUID"] = "XX_00001"; },
     "table Special, row 0, field UUID: \"XX_00001\" leads the game to list Tops1; items of Special carry the "
     "marker \"SP\""},
    {"ItemInTwoLists",
     [](json& a) {
         json row = a["Tops1"][0];
         // The UUID alone makes the copy the same item; a different Id does not hide it. The copy
         // also brings a T1 marker into Tops2, and the case looks just for its own line among the
         // errors.
         row["Id"] = 99;
         a["Tops2"].push_back(row);
     },
     "table Tops1, row 0, field UUID: \"T1_00001\" is also an item of Tops2; an item lives in one list"},
    {"SpriteNameOffConvention", [](json& a) { a["Tops1"][1]["SpriteName"] = "T1_00001_Left"; },
     "table Tops1, row 1, field SpriteName: expected \"T1_00001_Left1\", found \"T1_00001_Left\""},
    {"SheetOffConvention", [](json& a) { a["Tops1"][1]["SpriteBase"] = "costume_Tops2"; },
     "table Tops1, row 1, field SpriteBase: expected \"costume_Tops1\", found \"costume_Tops2\""},
    {"DefaultItemMissing",
     [](json& a) {
         // Builds a new array of the rows to keep, because erasing from the array inside the loop
         // would invalidate the loop's iterators. All rows of the item have to go for it to count
         // as missing.
         json kept = json::array();
         for (auto& row : a["SocksShoes"])
             if (row["UUID"] != "SS_00016") kept.push_back(row);
         a["SocksShoes"] = kept;
     },
     "table SocksShoes: the default item \"SS_00016\" is missing"},
    {"EmptyCostumeList", [](json& a) { a["BraceletLeft"] = json::array(); }, "table BraceletLeft: has no items"},
    // Body rows.
    {"BodyPartMissing",
     [](json& a) {
         // Drops one part of one body type; the other types still have their EarLeft, which shows
         // that parts are checked for each type separately.
         json kept = json::array();
         for (auto& row : a["BodyList"])
             if (!(row["Type"] == "neko" && row["PartsName"] == "EarLeft")) kept.push_back(row);
         a["BodyList"] = kept;
     },
     "table BodyList: body type neko has no row for EarLeft"},
    {"BodyTypeUnknown", [](json& a) { a["BodyList"][0]["Type"] = "tora"; },
     "table BodyList, row 0, field Type: expected a body type (kitune, inu, kuma, neko, usagi), found \"tora\""},
    {"BodySpriteOffConvention", [](json& a) { a["BodyList"][0]["SpriteBase"] = "kitune"; },
     "table BodyList, row 0, field SpriteBase: expected \"chara_kitune\", found \"kitune\""},
    // Gachas and prizes.
    {"CostTypeLowerCase", [](json& a) { a["GachaList"][0]["CostType"] = "coin"; },
     "table GachaList, row 0, field CostType: expected \"Coin\" or \"Diamond\", found \"coin\""},
    {"GachaMissing", [](json& a) { a["GachaList"].erase(1); }, "table GachaList: gacha 2 is missing"},
    {"PrizeOfUnknownGacha", [](json& a) { a["GachaDetailList"][0]["Id"] = 7; },
     "table GachaDetailList, row 0, field Id: 7 is no gacha of GachaList"},
    {"PrizeListUnknown", [](json& a) { a["GachaDetailList"][1]["Type"] = "Tops9"; },
     "table GachaDetailList, row 1, field Type: expected a costume list name, found \"Tops9\""},
    {"PrizeNotInItsList", [](json& a) { a["GachaDetailList"][1]["Name"] = "T1_09999"; },
     "table GachaDetailList, row 1, field Name: \"T1_09999\" is no item of Tops1"},
    {"PrizeItemIdWrong", [](json& a) { a["GachaDetailList"][1]["ItemId"] = 5; },
     "table GachaDetailList, row 1, field ItemId: expected 2 (the Id of \"T1_00002\"), found 5"},
    {"NegativeLot", [](json& a) { a["GachaDetailList"][2]["Lot"] = -1; },
     "table GachaDetailList, row 2, field Lot: must not be negative, found -1"},
    {"GachaWithoutWeight",
     [](json& a) {
         // A Lot of 0 is not negative, so each row passes by itself; the fault is that gacha 2 as
         // a whole is left with nothing to draw.
         for (auto& row : a["GachaDetailList"])
             if (row["Id"] == 2) row["Lot"] = 0;
     },
     "table GachaDetailList: gacha 2 has no prize with a positive Lot"},
    {"DuplicateItemId", [](json& a) { a["ItemList"][1]["Id"] = a["ItemList"][0]["Id"]; },
     "table ItemList, row 1, field Id: 1 is already the Id of row 0"},
};

// The last argument names each test after its case, as in
// Faults/MasterDataFaultTest.ReportsTheFault/LotNotANumber, instead of by a running number.
INSTANTIATE_TEST_SUITE_P(Faults, MasterDataFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(MasterDataLoaderTest, CollectsEveryErrorNotJustTheFirst) {
    json asset = Shipped();
    asset["GachaDetailList"][3]["Lot"] = "abc";
    asset["FarmList"][2]["Id"] = 9;
    asset["TranslationList"][40]["Japanese"] = "";
    asset["BodyList"][0]["SpriteName"] = "x";
    MasterLoadResult r = MasterDataLoader::Load(asset.dump());
    EXPECT_EQ(r.Master, nullptr);
    // The exact count matters: it shows that a type error, a position error, an empty text and a
    // wrong sprite name are all collected, and that none of them sets off a follow-up error.
    EXPECT_EQ(r.Errors.size(), 4u) << Dump(r);
    EXPECT_TRUE(HasError(r, "table GachaDetailList, row 3, field Lot: expected an integer, found \"abc\""));
    EXPECT_TRUE(HasError(r, "table FarmList, row 2, field Id: expected 3 (the row's position + 1), found 9"));
    EXPECT_TRUE(HasError(r, "table TranslationList, row 40, field Japanese: is empty"));
    EXPECT_TRUE(HasError(r, "table BodyList, row 0, field SpriteName: expected \"kitune_Body\", found \"x\""));
}

TEST(MasterDataLoaderTest, AFieldOfTheWrongTypeDoesNotCascade) {
    // The row with the bad Id is skipped by the positional check instead of
    // adding "expected 7, found 0" on top of the type error.
    json asset = Shipped();
    asset["TranslationList"][7]["Id"] = "7";
    MasterLoadResult r = MasterDataLoader::Load(asset.dump());
    // Exactly one error also means that the text "7" is not quietly converted to the number 7. The
    // ASSERT stops the test before Errors[0] is read from an empty list.
    ASSERT_EQ(r.Errors.size(), 1u) << Dump(r);
    EXPECT_EQ(r.Errors[0], "table TranslationList, row 7, field Id: expected an integer, found \"7\"");
}

TEST(MasterDataLoaderTest, UnreadableInputIsReportedNeverThrown) {
    // Covers different ways to fail: no JSON at all, JSON of the wrong shape, brackets nested far
    // beyond the 256 levels allowed, both at the top and inside a table, bytes that cannot occur
    // in UTF-8, and a number too large for a double.
    const std::vector<std::string> inputs = {
        "",
        "not json",
        "null",
        "[]",
        "{\"RankExpList\": 5}",
        std::string(20000, '[') + std::string(20000, ']'),
        std::string(100000, '[') + std::string(100000, ']'),
        "{\"RankExpList\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
        "{\"TranslationList\": [{\"Id\": 0, \"Japanese\": \"\xff\xfe\", \"English\": \"x\"}]}",
        "{\"FarmList\": [{\"Id\": 1e999}]}",
    };
    for (const std::string& input : inputs) {
        MasterLoadResult r;
        // Some inputs are 200000 characters long, so failure messages quote just the first 40.
        ASSERT_NO_THROW(r = MasterDataLoader::Load(input)) << input.substr(0, 40);
        EXPECT_FALSE(r.Ok()) << input.substr(0, 40);
        EXPECT_FALSE(r.Errors.empty()) << input.substr(0, 40);
    }
    // Matched as a prefix because the parser's own wording follows the colon.
    EXPECT_TRUE(HasErrorStarting(MasterDataLoader::Load("not json"), "master data: not valid JSON: "));
    EXPECT_TRUE(HasError(MasterDataLoader::Load("[]"), "master data: expected an object of tables, found []"));
    EXPECT_TRUE(HasErrorStarting(MasterDataLoader::Load(std::string(100000, '[') + std::string(100000, ']')),
                                 "master data: not usable: nested deeper than 256 levels"));
}

TEST(MasterDataLoaderTest, LongValuesAreShortenedInMessages) {
    json asset = Shipped();
    asset["FarmList"][0]["Exp"] = std::string(500, 'a');
    MasterLoadResult r = MasterDataLoader::Load(asset.dump());
    ASSERT_EQ(r.Errors.size(), 1u) << Dump(r);
    // The value alone is 500 characters, so a message below 150 bytes proves that it was cut, and
    // the ellipsis shows the reader that it was.
    EXPECT_LT(r.Errors[0].size(), 150u);
    EXPECT_NE(r.Errors[0].find("…"), std::string::npos);
}

TEST(MasterDataLoaderTest, TablesJoinIntoTheAsset) {
    auto tables = ReadJsonFolder(std::string(TAVLO_SOURCE_DIR) + "/assets/master");
    // Together with the load below, this ties the folder to the loader: one file for each table it
    // knows.
    EXPECT_EQ(tables.size(), MasterDataLoader::TableNames().size());
    EXPECT_TRUE(MasterDataLoader::LoadTables(tables).Ok());

    // A table file that is not JSON is reported once, as such (not also as missing).
    tables["FarmList"] = "[{\"Id\": 1,}";
    MasterLoadResult r = MasterDataLoader::LoadTables(tables);
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(r.Errors.size(), 1u) << Dump(r);
    // The reason after the colon comes from the parser and is left open; the table's name in front
    // tells which file to look at.
    EXPECT_EQ(r.Errors[0].rfind("table FarmList: not valid JSON: ", 0), 0u) << r.Errors[0];

    tables.erase("FarmList");
    // Valid JSON, so the unknown name is the fault here. With its entry erased rather than
    // unreadable, FarmList is now reported as missing.
    tables["Notes"] = "[]";
    r = MasterDataLoader::LoadTables(tables);
    EXPECT_TRUE(HasError(r, "table Notes: not a table of the game")) << Dump(r);
    EXPECT_TRUE(HasError(r, "table FarmList: missing")) << Dump(r);
}

TEST(MasterDataLoaderTest, UUIDMarkersLeadToTheirList) {
    // Markers are looked for anywhere in the UUID, in a fixed order, and a UUID without one falls
    // back to Tops1. "SS_T2" holds two markers and gives Tops2, so T2 is tried before SS;
    // "ONE1_SP" gives Special, so SP is tried before ONE1. Reordering the tests in the loader
    // would change these results.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"T1_00001", "Tops1"},
        {"T2_00004", "Tops2"},
        {"T3_00001", "Tops3"},
        {"BTM1_00002", "Bottoms1"},
        {"BTM2_00001", "Bottoms2"},
        {"SS_00016", "SocksShoes"},
        {"SP_00001", "Special"},
        {"ONE3_00001", "OnePiece3"},
        {"ONE2_00001", "OnePiece2"},
        {"ONE1_00001", "OnePiece1"},
        {"ACT_00001", "AccessoryTop"},
        {"ACB_L00001", "AccessoryTop"},
        {"BRB_D00001", "BraceletDouble"},
        {"", "Tops1"},
        {"XYZ", "Tops1"},
        // The first marker in test order wins, wherever it stands in the UUID.
        {"SS_T2", "Tops2"},
        {"ONE1_SP", "Special"},
    };
    for (const auto& [uuid, list] : cases) EXPECT_EQ(MasterDataLoader::ListOfUUID(uuid), list) << uuid;
}
