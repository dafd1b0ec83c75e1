// Costume items assembled from master rows: order, pieces, owned counts,
// search types, names per language, and the shipped catalogue.
#include "core/GameManager.h"
#include "core/MasterDataLoader.h"
#include "core/MasterDataService.h"
#include "core/CostumeParts.h"
#include "core/CostumeRules.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "presentation/TranslateCore.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds one master row whose sprite, thumbnail and name texts derive from the UUID and part, so
// tests can spell out the expected values: A with Left1 gives A_Left1 and A_thumb_Left1. Type
// stays Tops1 whatever the slot, since the slot parameter fills CostumeType.
CostumeEntity Row(const std::string& uuid, const std::string& part, float x = 0, float y = 0,
                  const std::string& slot = "Tops", const std::string& rare = "N") {
    CostumeEntity r;
    r.UUID = uuid;
    r.Type = "Tops1";
    r.PartsName = part;
    r.SpriteBase = "sheet_" + uuid;
    r.SpriteName = uuid + "_" + part;
    r.PosX = x;
    r.PosY = y;
    r.CostumeType = slot;
    r.CostumeName = uuid + "のふく";
    r.CostumeName_EN = uuid + " dress";
    r.ThumbBase = "thumb_" + uuid;
    r.ThumbName = uuid + "_thumb_" + part;
    r.Rare = rare;
    return r;
}

// Keeps the order of the items, so comparing the result checks both which items came back and
// their sequence.
std::vector<std::string> Uuids(const std::vector<CostumeParts>& items) {
    std::vector<std::string> out;
    for (const CostumeParts& i : items) out.push_back(i.UUID);
    return out;
}

using Strings = std::vector<std::string>;

// Installs settings with the given language on top of the test platform.
class Language {
public:
    // Needs a TestPlatform that outlives this object, because the destructor installs its services
    // again.
    Language(TestPlatform& tp, const char* language) : tp_(tp), settings_(nlohmann::json{{"language", language}}) {
        tp_.services.settings = &settings_;
        Platform::Install(tp_.services);
    }
    // The settings live inside this object, so the pointer is cleared and the services installed
    // again before the member goes away. It is set to null and not to an earlier value, so two of
    // these must not be nested on one platform.
    ~Language() {
        tp_.services.settings = nullptr;
        Platform::Install(tp_.services);
    }

private:
    TestPlatform& tp_;
    Settings settings_;
};

// A list whose items' rows are interleaved: A, B, A, C, B, A.
const std::vector<CostumeEntity> kMixed = {Row("A", "Main", 1, 2),    Row("B", "Main", 3, 4),
                                           Row("A", "Left1", 5, 6),   Row("C", "Main", 7, 8),
                                           Row("B", "Right1", 9, 10), Row("A", "Right1", -1.5f, 0.25f)};

TEST(FetchCostumePartsTest, ItemsInOrderOfFirstRowAndRowsInListOrder) {
    TestPlatform tp;
    // Rows are grouped by UUID although they are interleaved: A collects rows 1, 3 and 6 of the
    // list, B rows 2 and 5, C row 4.
    const auto items = MasterDataService::FetchCostumeParts(kMixed, SearchType::All);
    ASSERT_EQ(Uuids(items), (Strings{"A", "B", "C"}));

    const CostumeParts& a = items[0];
    // The lists of an item run in parallel: the same index in each of them belongs to the same
    // master row. Position (5, 6) at index 1 is therefore the place of Left1, and z is filled with
    // 0.
    EXPECT_EQ(a.PartsNames, (Strings{"Main", "Left1", "Right1"}));
    EXPECT_EQ(a.SpriteBase, (Strings{"sheet_A", "sheet_A", "sheet_A"}));
    EXPECT_EQ(a.SpriteName, (Strings{"A_Main", "A_Left1", "A_Right1"}));
    EXPECT_EQ(a.ThumbBase, (Strings{"thumb_A", "thumb_A", "thumb_A"}));
    EXPECT_EQ(a.ThumbName, (Strings{"A_thumb_Main", "A_thumb_Left1", "A_thumb_Right1"}));
    EXPECT_EQ(a.SetPoint, (std::vector<Vector3>{{1, 2, 0}, {5, 6, 0}, {-1.5f, 0.25f, 0}}));
    EXPECT_EQ(a.RowCount(), 3u);

    EXPECT_EQ(items[1].PartsNames, (Strings{"Main", "Right1"}));
    EXPECT_EQ(items[1].SetPoint, (std::vector<Vector3>{{3, 4, 0}, {9, 10, 0}}));
    EXPECT_EQ(items[2].PartsNames, (Strings{"Main"}));
    EXPECT_EQ(items[2].SetPoint, (std::vector<Vector3>{{7, 8, 0}}));

    EXPECT_TRUE(MasterDataService::FetchCostumeParts({}, SearchType::All).empty());
}

TEST(FetchCostumePartsTest, SearchTypesSelectByOwnedCount) {
    TestPlatform tp;
    // Owned counts are stored under the bare UUID. A gets none here, so it stands for an item that
    // was never stored.
    tp.save.SetInt("B", 3);
    tp.save.SetInt("C", -2);  // a negative count is kept and counts as not owned
    struct C {
        SearchType search;
        Strings uuids;
    };
    // Unlock takes counts above zero and Lock the rest, so an item falls into one of the two, and
    // the negative C lands with the locked ones.
    const C cases[] = {{SearchType::All, {"A", "B", "C"}},
                       {SearchType::Unlock, {"B"}},
                       {SearchType::Lock, {"A", "C"}},
                       {static_cast<SearchType>(9), {"A", "B", "C"}}};  // any other value keeps all
    for (const C& c : cases) {
        const auto items = MasterDataService::FetchCostumeParts(kMixed, c.search);
        EXPECT_EQ(Uuids(items), c.uuids) << static_cast<int>(c.search);
    }
    const auto all = MasterDataService::FetchCostumeParts(kMixed, SearchType::All);
    EXPECT_EQ(all[0].Count, 0);
    EXPECT_EQ(all[1].Count, 3);
    EXPECT_EQ(all[2].Count, -2);
}

TEST(FetchCostumePartsTest, TheLastRowDecidesSlotNameAndRarity) {
    TestPlatform tp;
    // Row fills a Japanese and an English name; the language has to be fixed so that the changed
    // Japanese one is the name picked.
    Language ja(tp, "ja");
    // The same UUID as the first row but another slot, rarity and name, so each of the three
    // checks below can tell which row won.
    CostumeEntity second = Row("X", "Left1", 0, 0, "Onepiece", "SR");
    second.CostumeName = "あとのなまえ";
    const auto items =
        MasterDataService::FetchCostumeParts({Row("X", "Main", 0, 0, "Tops", "N"), second}, SearchType::All);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].CostumeTypes, CostumeType::Onepiece);
    EXPECT_EQ(items[0].Rare, "SR");
    EXPECT_EQ(items[0].CostumeName, "あとのなまえ");
}

TEST(FetchCostumePartsTest, EverySlotNameParses) {
    TestPlatform tp;
    const std::pair<const char*, CostumeType> cases[] = {{"Tops", CostumeType::Tops},
                                                         {"Bottoms", CostumeType::Bottoms},
                                                         {"SocksShoes", CostumeType::SocksShoes},
                                                         {"Accessory", CostumeType::Accessory},
                                                         {"Bracelet", CostumeType::Bracelet},
                                                         {"Special", CostumeType::Special},
                                                         {"Onepiece", CostumeType::Onepiece}};
    for (const auto& [name, type] : cases) {
        // A new item for each name, because an unknown slot keeps the earlier value and a reused
        // item could hide a failed parse.
        CostumeParts item;
        item.AddElements(Row("U", "Main", 0, 0, name));
        EXPECT_EQ(item.CostumeTypes, type) << name;
    }
    // A name that is no slot (letter case counts) keeps the slot already set, with an error.
    CostumeParts item;
    item.AddElements(Row("U", "Main", 0, 0, "Bracelet"));
    item.AddElements(Row("U", "Left", 0, 0, "OnePiece"));
    EXPECT_EQ(item.CostumeTypes, CostumeType::Bracelet);
    // The row with the unknown slot still adds its piece; only the slot is left unchanged.
    EXPECT_EQ(item.RowCount(), 2u);
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 1);
}

TEST(FetchCostumePartsTest, NamesInTheLanguageCurrentWhenAssembled) {
    TestPlatform tp;
    // Declared outside the language blocks so that these items are still there after the switch to
    // English.
    std::vector<CostumeParts> japanese;
    {
        Language ja(tp, "ja");
        japanese = MasterDataService::FetchCostumeParts(kMixed, SearchType::All);
        EXPECT_EQ(japanese[0].CostumeName, "Aのふく");
        EXPECT_EQ(MasterDataService::FetchSelectCostumeParts(kMixed, "B")[0].CostumeName, "Bのふく");
    }
    {
        // Each language sits in its own block: the Japanese settings must be taken out before the
        // English ones go in, or the late destructor would clear the new pointer.
        Language en(tp, "en");
        const auto english = MasterDataService::FetchCostumeParts(kMixed, SearchType::All);
        EXPECT_EQ(english[0].CostumeName, "A dress");
        EXPECT_EQ(english[2].CostumeName, "C dress");
        EXPECT_EQ(MasterDataService::FetchSelectCostumeParts(kMixed, "B")[0].CostumeName, "B dress");
        // Items assembled before the switch keep their name.
        EXPECT_EQ(japanese[0].CostumeName, "Aのふく");
    }
    {
        // Once the language object exists, its language rules.
        Language ja(tp, "ja");
        TranslateCore& language = GameObject::Create("Language").AddComponent<TranslateCore>();
        // The settings still say ja, so the English name can only come from the component.
        // Changing setType below takes effect at the next query.
        language.setType = TranslateType::English;
        EXPECT_EQ(MasterDataService::FetchCostumeParts(kMixed, SearchType::All)[1].CostumeName, "B dress");
        language.setType = TranslateType::Japanese;
        EXPECT_EQ(MasterDataService::FetchSelectCostumeParts(kMixed, "C")[0].CostumeName, "Cのふく");
    }
}

TEST(FetchSelectCostumePartsTest, OneItemByExactUuid) {
    TestPlatform tp;
    struct C {
        const char* uuid;
        Strings parts;  // empty: no item
    };
    // The match is on the whole text: another letter case, a trailing blank, an empty text and an
    // unknown UUID find nothing, and that is an empty result, not an item without pieces.
    const C cases[] = {{"A", {"Main", "Left1", "Right1"}},
                       {"B", {"Main", "Right1"}},
                       {"C", {"Main"}},
                       {"a", {}},
                       {"A ", {}},
                       {"", {}},
                       {"D", {}}};
    for (const C& c : cases) {
        const auto found = MasterDataService::FetchSelectCostumeParts(kMixed, c.uuid);
        if (c.parts.empty()) {
            EXPECT_TRUE(found.empty()) << c.uuid;
            continue;
        }
        // The fatal check stops the test before found[0] is read from an empty list.
        ASSERT_EQ(found.size(), 1u) << c.uuid;
        EXPECT_EQ(found[0].UUID, c.uuid);
        EXPECT_EQ(found[0].PartsNames, c.parts);
    }
}

// ---- Owned counts ----

TEST(OwnedCountTest, DefaultItemsCountOnceUntilACountIsStored) {
    TestPlatform tp;
    // Four of these UUIDs are default items and read as 1 while nothing is stored. T1_00002 and
    // SS_00001 share a prefix with default items but read as 0, so the default belongs to the
    // exact UUID and not to its group.
    const std::vector<CostumeEntity> rows = {Row("T1_00001", "Main"),   Row("T1_00002", "Main"),
                                             Row("BTM1_00002", "Main"), Row("ONE3_00001", "Main"),
                                             Row("SS_00016", "Left"),   Row("SS_00001", "Left")};
    // Gathers the counts by UUID, so the comparison below does not depend on the order of the
    // items.
    auto counts = [&] {
        std::map<std::string, int> out;
        for (const CostumeParts& i : MasterDataService::FetchCostumeParts(rows, SearchType::All)) out[i.UUID] = i.Count;
        return out;
    };
    EXPECT_EQ(
        counts(),
        (std::map<std::string, int>{
            {"T1_00001", 1}, {"T1_00002", 0}, {"BTM1_00002", 1}, {"ONE3_00001", 1}, {"SS_00016", 1}, {"SS_00001", 0}}));
    EXPECT_EQ(Uuids(MasterDataService::FetchCostumeParts(rows, SearchType::Unlock)),
              (Strings{"T1_00001", "BTM1_00002", "ONE3_00001", "SS_00016"}));
    EXPECT_TRUE(tp.save.Keys().empty());  // reading writes nothing

    // Sold down to 0: the stored value rules from now on.
    CostumeParts shirt = MasterDataService::FetchSelectCostumeParts(rows, "T1_00001")[0];
    // The count is a plain field; changing it reaches the store only through SaveCount.
    shirt.Count = 0;
    shirt.SaveCount();
    EXPECT_EQ(tp.save.GetInt("T1_00001"), 0);
    EXPECT_EQ(MasterDataService::FetchSelectCostumeParts(rows, "T1_00001")[0].Count, 0);
    // With 0 stored, the shirt moves from the owned items to the locked ones. The default of 1
    // applies only while its key is absent.
    EXPECT_EQ(Uuids(MasterDataService::FetchCostumeParts(rows, SearchType::Lock)),
              (Strings{"T1_00001", "T1_00002", "SS_00001"}));
}

TEST(OwnedCountTest, CountsRoundTripUnderTheUuidKey) {
    TestPlatform tp;
    struct C {
        const char* uuid;
        int count;
    };
    // Covers a default item stored with something other than 1, a zero, a negative count and the
    // largest 32-bit value; none of them is adjusted on the way in or out.
    const C cases[] = {{"T2_00004", 1},  {"SP_00001", 12},   {"SS_00016", 5},
                       {"ACT_00002", 0}, {"BRB_D00003", -1}, {"ONE1_00001", 2147483647}};
    for (const C& c : cases) {
        CostumeParts item;
        // AddElements has to come before SaveCount and LoadCount, because the row brings the UUID
        // that serves as the key.
        item.AddElements(Row(c.uuid, "Main"));
        item.Count = c.count;
        item.SaveCount();
        EXPECT_EQ(tp.save.GetInt(c.uuid), c.count);
        CostumeParts again;
        again.AddElements(Row(c.uuid, "Main"));
        // A value that no case stores, so a LoadCount that left the field alone would be noticed,
        // also where the stored count is 0.
        again.Count = 77;
        again.LoadCount();
        EXPECT_EQ(again.Count, c.count) << c.uuid;
    }
    // A value of another kind under the key reads as 0, even for a default item.
    tp.save.SetText("BTM1_00002", "3");
    CostumeParts odd;
    odd.AddElements(Row("BTM1_00002", "Main"));
    odd.LoadCount();
    EXPECT_EQ(odd.Count, 0);
}

TEST(OwnedCountTest, EveryQueryReadsTheStoreAfresh) {
    TestPlatform tp;
    EXPECT_EQ(MasterDataService::FetchSelectCostumeParts(kMixed, "C")[0].Count, 0);
    // The store changes behind the service's back between two queries, so a remembered count of 0
    // would fail the next check.
    tp.save.SetInt("C", 4);
    EXPECT_EQ(MasterDataService::FetchSelectCostumeParts(kMixed, "C")[0].Count, 4);
    EXPECT_EQ(Uuids(MasterDataService::FetchCostumeParts(kMixed, SearchType::Unlock)), (Strings{"C"}));
}

// ---- The shipped catalogue through the service ----

class ShippedCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is text, then load result, then service: the loaded master is handed over only
        // after the result is known to be good. A fatal failure here also keeps the test body from
        // running on missing tables.
        MasterLoadResult loaded = MasterDataLoader::Load(ShippedMasterText());
        ASSERT_TRUE(loaded.Ok()) << (loaded.Errors.empty() ? "" : loaded.Errors.front());
        SVC::MasterData().MasterData = loaded.Master;
    }
    // As a member it exists before SetUp runs, and each test gets its own, so counts and log lines
    // do not carry over.
    TestPlatform tp;
};

TEST_F(ShippedCatalogueTest, EveryListAssemblesEachUuidOnce) {
    for (int t = 0; t < CostumeDataTypeCount; ++t) {
        const auto type = static_cast<CostumeDataType>(t);
        // The pointer may be dereferenced here because t stays within the known lists; a type that
        // names no list yields null.
        const std::vector<CostumeEntity>& rows = *SVC::MasterData().CostumeList(type);
        const auto items = SVC::MasterData().GetCostumeParts(type, SearchType::All);
        std::set<std::string> uuids;
        size_t pieces = 0;
        // The set drops repeated UUIDs, so its size is the number of items the list should give.
        for (const CostumeEntity& r : rows) uuids.insert(r.UUID);
        for (const CostumeParts& i : items) pieces += i.RowCount();
        EXPECT_GE(items.size(), 3u) << CostumeDataTypeName(type);
        EXPECT_EQ(items.size(), uuids.size()) << CostumeDataTypeName(type);
        // Together with the item count this shows that no row is lost or used twice: the pieces of
        // the items add up to the rows of the list.
        EXPECT_EQ(pieces, rows.size()) << CostumeDataTypeName(type);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().UUID, rows.front().UUID);
    }
}

TEST_F(ShippedCatalogueTest, AFreshSaveOwnsExactlyTheFourStarterItems) {
    std::vector<std::string> owned;
    size_t locked = 0;
    // Owned and locked items are asked for separately in each list, so the starter UUIDs are
    // gathered in list order, and that order is part of the expected result.
    for (int t = 0; t < CostumeDataTypeCount; ++t) {
        const auto type = static_cast<CostumeDataType>(t);
        for (const CostumeParts& i : SVC::MasterData().GetCostumeParts(type, SearchType::Unlock)) {
            EXPECT_EQ(i.Count, 1) << i.UUID;
            owned.push_back(i.UUID);
        }
        for (const CostumeParts& i : SVC::MasterData().GetCostumeParts(type, SearchType::Lock)) {
            EXPECT_EQ(i.Count, 0) << i.UUID;
            ++locked;
        }
    }
    // Lists in CostumeDataType order: Tops1, Bottoms1, OnePiece3, SocksShoes.
    EXPECT_EQ(owned, (Strings{"T1_00001", "BTM1_00002", "ONE3_00001", "SS_00016"}));
    // Only a lower bound, so more locked items can join the catalogue without touching this test.
    // A further starter item does need the list above extended.
    EXPECT_GT(locked, 40u);
}

TEST_F(ShippedCatalogueTest, SelectingFindsTheStarterOutfitPieces) {
    const auto onepiece = SVC::MasterData().GetSelectCostumeParts(CostumeDataType::OnePiece3, "ONE3_00001");
    ASSERT_EQ(onepiece.size(), 1u);
    EXPECT_EQ(onepiece[0].CostumeTypes, CostumeType::Onepiece);
    // The names come in master row order, so reordering the rows of this item changes the result.
    EXPECT_EQ(onepiece[0].PartsNames, (Strings{"Main", "Left1", "Right1"}));
    EXPECT_EQ(onepiece[0].Count, 1);
    // The list comes from the UUID's marker.
    const auto socks =
        SVC::MasterData().GetSelectCostumeParts(CostumeRules::TransUUIDToDataType("SS_00016"), "SS_00016");
    ASSERT_EQ(socks.size(), 1u);
    EXPECT_EQ(socks[0].PartsNames, (Strings{"Left", "Right"}));
    // Asked in the wrong list, or not there at all: nothing.
    EXPECT_TRUE(SVC::MasterData().GetSelectCostumeParts(CostumeDataType::Tops1, "SS_00016").empty());
    // An empty UUID is treated like an unknown one and does not match the whole list.
    EXPECT_TRUE(SVC::MasterData().GetSelectCostumeParts(CostumeDataType::Tops1, "").empty());
}

TEST_F(ShippedCatalogueTest, ATypeThatNamesNoListGivesNothing) {
    // Values below and above the known lists. Each lookup has to handle the null list itself and
    // answer with an empty result.
    for (int t : {-1, 16, 99}) {
        const auto type = static_cast<CostumeDataType>(t);
        EXPECT_EQ(SVC::MasterData().CostumeList(type), nullptr);
        EXPECT_TRUE(SVC::MasterData().GetCostumeParts(type, SearchType::All).empty());
        EXPECT_TRUE(SVC::MasterData().GetSelectCostumeParts(type, "T1_00001").empty());
    }
    // An unknown type is silent, in contrast to tables that were never loaded, where each query
    // logs an error.
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 0);  // no message for these
}

TEST_F(ShippedCatalogueTest, BodyPartsByBodyType) {
    const auto& all = SVC::MasterData().MasterData->BodyList;
    for (int b = 0; b < BodyTypeCount; ++b) {
        const auto body = static_cast<BodyType>(b);
        const auto rows = SVC::MasterData().GetCharaBodyParts(body);
        // The expected ids come from a separate pass over the full list that compares the type by
        // name, so both the selection and its order are checked against the master.
        std::vector<int> expected;
        for (const Charabodyentitiy& r : all)
            if (r.Type == BodyTypeName(body)) expected.push_back(r.Id);
        std::vector<int> got;
        for (const Charabodyentitiy& r : rows) {
            EXPECT_EQ(r.Type, BodyTypeName(body));
            got.push_back(r.Id);
        }
        // Without this check a body type with no rows would pass unnoticed, since two empty lists
        // are equal.
        EXPECT_FALSE(got.empty()) << BodyTypeName(body);
        EXPECT_EQ(got, expected) << BodyTypeName(body);  // same rows, master order
    }
    EXPECT_TRUE(SVC::MasterData().GetCharaBodyParts(static_cast<BodyType>(5)).empty());
}

TEST(CatalogueWithoutTablesTest, EmptyAnswersWithAnError) {
    // Uses the bare platform and not the fixture, so no master tables have been handed to the
    // service.
    TestPlatform tp;
    EXPECT_TRUE(SVC::MasterData().GetCostumeParts(CostumeDataType::Tops1, SearchType::All).empty());
    EXPECT_TRUE(SVC::MasterData().GetSelectCostumeParts(CostumeDataType::Tops1, "T1_00001").empty());
    EXPECT_TRUE(SVC::MasterData().GetCharaBodyParts(BodyType::kitune).empty());
    // One error for each of the three queries, which still return empty lists that a caller can
    // loop over.
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 3);
}

}  // namespace
