// Which list a UUID names, and how the worn outfit changes when an item is put on.
#include "core/CostumeSetDataEntity.h"
#include "core/CostumeRules.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ---- UUID markers ----

TEST(TransUUIDToDataTypeTest, MarkersInTheirTestedOrder) {
    // The expected type depends on which marker is looked for first, not on which comes first in
    // the text. In "BTM2_T1" both BTM2 and T1 occur, and T1 is tried earlier, so the result is
    // Tops1. "ACT1_00001" gives Tops1 for the same reason, since "T1" occurs inside "ACT1".
    // Changing the order of the tests in the rule can therefore change the list of an existing
    // UUID.
    struct C {
        const char* uuid;
        CostumeDataType type;
    };
    const C cases[] = {
        // One marker each.
        {"T1_00001", CostumeDataType::Tops1},
        {"T2_00001", CostumeDataType::Tops2},
        {"T3_00004", CostumeDataType::Tops3},
        {"BTM1_00002", CostumeDataType::Bottoms1},
        {"BTM2_00001", CostumeDataType::Bottoms2},
        {"SS_00016", CostumeDataType::SocksShoes},
        {"SP_00001", CostumeDataType::Special},
        {"ONE3_00001", CostumeDataType::OnePiece3},
        {"ONE2_00004", CostumeDataType::OnePiece2},
        {"ONE1_00003", CostumeDataType::OnePiece1},
        {"ACT_00001", CostumeDataType::AccessoryTop},
        {"ACB", CostumeDataType::AccessoryTop},
        {"ACB_L00001", CostumeDataType::AccessoryTop},
        {"ACB_R00003", CostumeDataType::AccessoryTop},
        {"BRB_D00001", CostumeDataType::BraceletDouble},
        {"BRB_L00001", CostumeDataType::BraceletDouble},
        {"BRB_R00002", CostumeDataType::BraceletDouble},
        // Anywhere in the text, not only at the start.
        {"x_SP", CostumeDataType::Special},
        {"costume-ONE2", CostumeDataType::OnePiece2},
        // Several markers: the first in test order wins, wherever it stands.
        {"SP_T3", CostumeDataType::Tops3},
        {"BTM2_T1", CostumeDataType::Tops1},
        {"ACT1_00001", CostumeDataType::Tops1},
        {"BRB_T2", CostumeDataType::Tops2},
        {"ONE1_SS", CostumeDataType::SocksShoes},
        {"ONE3_BTM1", CostumeDataType::Bottoms1},
        {"BRB_SP", CostumeDataType::Special},
        {"ONE1_ONE3", CostumeDataType::OnePiece3},
        {"ACB_ACT", CostumeDataType::AccessoryTop},
        // No marker: Tops1, the empty text included; markers are case-sensitive.
        {"", CostumeDataType::Tops1},
        {"XYZ_00001", CostumeDataType::Tops1},
        {"sp_00001", CostumeDataType::Tops1},
        {"btm2_00001", CostumeDataType::Tops1},
        {"brb_d00001", CostumeDataType::Tops1},
        {"AC_B", CostumeDataType::Tops1},
    };
    for (const C& c : cases)
        EXPECT_EQ(CostumeRules::TransUUIDToDataType(c.uuid), c.type) << "uuid \"" << c.uuid << "\"";
}

// The match is on the whole text and is case-sensitive. "T1_000010" begins with an owned UUID and
// is still not owned, and a leading space is enough to make "SS_00016" fail.
TEST(CostumeRulesTest, FourItemsAreOwnedFromTheStart) {
    struct C {
        const char* uuid;
        bool owned;
    };
    const C cases[] = {{"T1_00001", true},  {"BTM1_00002", true},  {"ONE3_00001", true},  {"SS_00016", true},
                       {"T1_00002", false}, {"BTM1_00001", false}, {"ONE3_00002", false}, {"SS_00001", false},
                       {"t1_00001", false}, {"T1_000010", false},  {" SS_00016", false},  {"", false}};
    for (const C& c : cases) EXPECT_EQ(CostumeRules::IsDefaultOwned(c.uuid), c.owned) << c.uuid;
}

// ---- Slot rules ----

CostumePack Pack(std::string tops, std::string bottoms, std::string socks, std::string accessory, std::string bracelet,
                 std::string special, std::string onepiece) {
    // A default CostumePack already wears the starter one-piece and socks, so all seven fields are
    // assigned, empty ones included. A field skipped here would bring a starter piece into an
    // outfit meant to be without it.
    CostumePack p;
    p.Tops = std::move(tops);
    p.Bottoms = std::move(bottoms);
    p.SocksShoes = std::move(socks);
    p.Accessory = std::move(accessory);
    p.Bracelet = std::move(bracelet);
    p.Special = std::move(special);
    p.Onepiece = std::move(onepiece);
    return p;
}

// Writes the slots in the same order as Pack takes them and keeps a bar for each empty slot, so
// two outfits compare as one string and a failure shows which slot differs. The starter outfit
// reads "{||SS_00016||||ONE3_00001}".
std::string Show(const CostumePack& p) {
    return "{" + p.Tops + "|" + p.Bottoms + "|" + p.SocksShoes + "|" + p.Accessory + "|" + p.Bracelet + "|" +
           p.Special + "|" + p.Onepiece + "}";
}

// Writes the seven keys an outfit is read from, each made of the body type and the slot name.
// Empty slots are written too: a body type with no stored keys reads as the starter outfit, so
// leaving them out would not mean "nothing worn".
void Store(ISaveStore& save, const std::string& body, const CostumePack& p) {
    save.SetText(body + "_Tops", p.Tops);
    save.SetText(body + "_Bottoms", p.Bottoms);
    save.SetText(body + "_SocksShoes", p.SocksShoes);
    save.SetText(body + "_Accessory", p.Accessory);
    save.SetText(body + "_Bracelet", p.Bracelet);
    save.SetText(body + "_Special", p.Special);
    save.SetText(body + "_Onepiece", p.Onepiece);
}

// Outfits to start from.
const CostumePack kStarter;  // a new character: the one-piece and the socks
// These three outfits use different socks, and none of them the starter's SS_00016. A piece
// carried over from the start can then be told from one filled in by default.
const CostumePack kPair = Pack("T2_00001", "BTM2_00001", "SS_00001", "ACT_00001", "BRB_D00001", "", "");
const CostumePack kSpecial = Pack("", "", "SS_00002", "ACT_00002", "BRB_L00001", "SP_00001", "");
const CostumePack kOnepiece = Pack("", "", "SS_00003", "ACB_L00001", "", "", "ONE2_00003");
// A stored outfit that wears both (possible only through hand-edited data).
const CostumePack kBoth = Pack("", "", "SS_00016", "", "", "SP_00002", "ONE1_00001");

// Each row gives the whole outfit expected afterwards, not just the slot that changes, so a piece
// lost from or added to an unrelated slot fails the row as well.
TEST(ChangeCostumeTest, EveryRowOfTheSlotTable) {
    struct C {
        const char* what;
        CostumePack start;
        CostumeType type;
        const char* uuid;
        CostumePack expected;
    };
    // Take "top over a special": the start has SP_00001 and no bottoms. T1_00004 goes into the top
    // slot, the special slot is emptied, and BTM1_00002 fills the missing bottoms; socks,
    // accessory and bracelet stay. With a pair there is nothing to take off and nothing to fill
    // in, so just the top changes, and an empty UUID clears it without a default coming back.
    const C cases[] = {
        // Tops: a one-piece or special comes off, the default bottoms complete the pair.
        {"top over the starter one-piece", kStarter, CostumeType::Tops, "T3_00001",
         Pack("T3_00001", "BTM1_00002", "SS_00016", "", "", "", "")},
        {"top over a special", kSpecial, CostumeType::Tops, "T1_00004",
         Pack("T1_00004", "BTM1_00002", "SS_00002", "ACT_00002", "BRB_L00001", "", "")},
        {"top over both", kBoth, CostumeType::Tops, "T2_00002",
         Pack("T2_00002", "BTM1_00002", "SS_00016", "", "", "", "")},
        {"top over a pair keeps the bottoms", kPair, CostumeType::Tops, "T3_00002",
         Pack("T3_00002", "BTM2_00001", "SS_00001", "ACT_00001", "BRB_D00001", "", "")},
        {"clearing the top of a pair", kPair, CostumeType::Tops, "",
         Pack("", "BTM2_00001", "SS_00001", "ACT_00001", "BRB_D00001", "", "")},
        // Bottoms: the same with the default top.
        {"bottoms over a special", kSpecial, CostumeType::Bottoms, "BTM2_00003",
         Pack("T1_00001", "BTM2_00003", "SS_00002", "ACT_00002", "BRB_L00001", "", "")},
        {"bottoms over a one-piece", kOnepiece, CostumeType::Bottoms, "BTM1_00004",
         Pack("T1_00001", "BTM1_00004", "SS_00003", "ACB_L00001", "", "", "")},
        {"bottoms over both", kBoth, CostumeType::Bottoms, "BTM1_00001",
         Pack("T1_00001", "BTM1_00001", "SS_00016", "", "", "", "")},
        {"bottoms over a pair keeps the top", kPair, CostumeType::Bottoms, "BTM1_00003",
         Pack("T2_00001", "BTM1_00003", "SS_00001", "ACT_00001", "BRB_D00001", "", "")},
        // A one-piece covers the body alone.
        {"one-piece over a pair", kPair, CostumeType::Onepiece, "ONE1_00002",
         Pack("", "", "SS_00001", "ACT_00001", "BRB_D00001", "", "ONE1_00002")},
        {"one-piece over a special", kSpecial, CostumeType::Onepiece, "ONE3_00004",
         Pack("", "", "SS_00002", "ACT_00002", "BRB_L00001", "", "ONE3_00004")},
        {"one-piece over a one-piece", kStarter, CostumeType::Onepiece, "ONE2_00001",
         Pack("", "", "SS_00016", "", "", "", "ONE2_00001")},
        // So does a special costume.
        {"special over a pair", kPair, CostumeType::Special, "SP_00003",
         Pack("", "", "SS_00001", "ACT_00001", "BRB_D00001", "SP_00003", "")},
        {"special over a one-piece", kOnepiece, CostumeType::Special, "SP_00004",
         Pack("", "", "SS_00003", "ACB_L00001", "", "SP_00004", "")},
        // Socks, accessory and bracelet touch their own slot only.
        {"socks with a pair", kPair, CostumeType::SocksShoes, "SS_00004",
         Pack("T2_00001", "BTM2_00001", "SS_00004", "ACT_00001", "BRB_D00001", "", "")},
        {"socks with a special", kSpecial, CostumeType::SocksShoes, "SS_00016",
         Pack("", "", "SS_00016", "ACT_00002", "BRB_L00001", "SP_00001", "")},
        {"accessory with the starter", kStarter, CostumeType::Accessory, "ACT_00003",
         Pack("", "", "SS_00016", "ACT_00003", "", "", "ONE3_00001")},
        {"accessory with both", kBoth, CostumeType::Accessory, "ACB_R00001",
         Pack("", "", "SS_00016", "ACB_R00001", "", "SP_00002", "ONE1_00001")},
        {"bracelet with a one-piece", kOnepiece, CostumeType::Bracelet, "BRB_R00003",
         Pack("", "", "SS_00003", "ACB_L00001", "BRB_R00003", "", "ONE2_00003")},
        {"bracelet off a pair", kPair, CostumeType::Bracelet, "",
         Pack("T2_00001", "BTM2_00001", "SS_00001", "ACT_00001", "", "", "")},
        // Neither ownership nor the item's own slot is checked.
        {"a bottoms UUID put in the top slot", kPair, CostumeType::Tops, "BTM1_00001",
         Pack("BTM1_00001", "BTM2_00001", "SS_00001", "ACT_00001", "BRB_D00001", "", "")},
        // A value outside the seven slots changes nothing.
        {"no such slot", kSpecial, static_cast<CostumeType>(7), "T1_00002", kSpecial},
        {"negative slot", kPair, static_cast<CostumeType>(-1), "T1_00002", kPair},
    };
    // The platform is created afresh for each row, because the outfits are written to its save and
    // would otherwise carry over into the next row.
    for (const C& c : cases) {
        TestPlatform tp;
        Store(tp.save, "neko", c.start);
        // A second body type with a known outfit acts as the control: a change that wrote under
        // the wrong key prefix would alter it.
        Store(tp.save, "kitune", kPair);
        CostumeSetDataEntity outfit("neko");
        outfit.ChangeCostume(c.type, c.uuid);
        // The outfit is optional and is read through a dereference below, so a missing one must
        // end the test here.
        ASSERT_TRUE(outfit.costume.has_value());
        EXPECT_EQ(Show(*outfit.costume), Show(c.expected)) << c.what;
        // The whole outfit is stored under the worn body type at once...
        CostumeSetDataEntity reread("neko");
        // A new entity has nothing but the save to read from, so equality here proves that the
        // change was written and not merely held in memory by the first entity.
        EXPECT_EQ(Show(*reread.costume), Show(c.expected)) << c.what << " (stored)";
        // ...and no other body type's outfit is touched.
        CostumeSetDataEntity other("kitune");
        EXPECT_EQ(Show(*other.costume), Show(kPair)) << c.what << " (other body type)";
    }
}

// With no keys stored, the outfit begins as the starter one-piece and socks. Putting on bottoms
// takes the one-piece off and fills the top with T1_00001, so the bottoms rule for a worn
// one-piece applies here too. The one-piece key must then exist and be empty, which the "missing"
// fallback proves.
TEST(ChangeCostumeTest, OutfitNeverStoredStartsFromTheStarterPieces) {
    TestPlatform tp;
    CostumeSetDataEntity outfit("usagi");
    outfit.ChangeCostume(CostumeType::Bottoms, "BTM2_00002");
    EXPECT_EQ(tp.save.Text("usagi_Tops"), "T1_00001");
    EXPECT_EQ(tp.save.Text("usagi_Bottoms"), "BTM2_00002");
    EXPECT_EQ(tp.save.Text("usagi_SocksShoes"), "SS_00016");
    EXPECT_EQ(tp.save.Text("usagi_Onepiece", "missing"), "");
    EXPECT_EQ(tp.save.Commits(), 1);  // seven keys, one transaction
}

// A change writes all seven slots, so it has to begin from the stored outfit. If it began from the
// starter pieces instead, adding an accessory would overwrite the stored special costume and
// bracelet. The reread checks that SP_00001 and BRB_L00001 are still there and that only the
// accessory is new.
TEST(ChangeCostumeTest, AnOutfitNotYetReadIsReadBeforeTheChange) {
    TestPlatform tp;
    Store(tp.save, "kitune", kSpecial);
    CostumeSetDataEntity outfit;  // body type kitune, outfit not read
    outfit.ChangeCostume(CostumeType::Accessory, "ACT_00004");
    CostumeSetDataEntity reread("kitune");
    EXPECT_EQ(Show(*reread.costume), Show(Pack("", "", "SS_00002", "ACT_00004", "BRB_L00001", "SP_00001", "")));
}

// ---- Body type ----

TEST(ChangeBodyTypeTest, EachBodyTypeWearsItsOwnOutfit) {
    // Each body type gets a different top, so an outfit read under the wrong name cannot pass for
    // the right one.
    TestPlatform tp;
    struct C {
        BodyType body;
        const char* name;
        const char* tops;
    };
    const C cases[] = {{BodyType::kitune, "kitune", "T1_00002"},
                       {BodyType::inu, "inu", "T1_00003"},
                       {BodyType::kuma, "kuma", "T2_00001"},
                       {BodyType::neko, "neko", "T3_00001"},
                       {BodyType::usagi, "usagi", "T3_00002"}};
    CostumeSetDataEntity outfit;
    // All five outfits are changed before any is checked. If the body types shared storage, the
    // last top, T3_00002, would have replaced the earlier ones by the time the second loop reads
    // them.
    for (const C& c : cases) {
        outfit.ChangeBodyType(c.body);
        EXPECT_EQ(outfit.GetSetBodyType(), c.name);
        EXPECT_EQ(outfit.ToString(), c.name);
        outfit.ChangeCostume(CostumeType::Tops, c.tops);
    }
    for (const C& c : cases) {
        outfit.ChangeBodyType(c.body);
        ASSERT_TRUE(outfit.costume.has_value());
        EXPECT_EQ(outfit.costume->Tops, c.tops) << c.name;
        // No outfit was stored beforehand, so each began with the starter one-piece. The top took
        // it off and brought these default bottoms with it.
        EXPECT_EQ(outfit.costume->Bottoms, "BTM1_00002") << c.name;
        EXPECT_EQ(tp.save.Text(std::string(c.name) + "_Tops"), c.tops);
    }
}

// The entity starts as neko so that the move to kitune is a real change. The pair is stored under
// kitune alone, which shows that the empty name is replaced before the outfit is read: a read
// under any other name would give the starter pieces.
TEST(ChangeBodyTypeTest, EmptyNameBecomesKitune) {
    TestPlatform tp;
    Store(tp.save, "kitune", kPair);
    CostumeSetDataEntity outfit("neko");
    outfit.SetSetBodyType("");
    EXPECT_EQ(outfit.GetSetBodyType(), "kitune");
    EXPECT_EQ(Show(*outfit.costume), Show(kPair));
    EXPECT_TRUE(tp.log.Contains("衣装を変更します"));
}

}  // namespace
