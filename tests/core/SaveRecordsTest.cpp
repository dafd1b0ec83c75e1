/*
 * Checks the save records as text: an entity is built from a comma-separated line, its fields are
 * compared, and ToString has to give a line that reads back the same. Short, overlong or
 * unreadable lines must end in default values, not in a failure. The costume record keeps just the
 * body type in its line; the outfit lies in the save store under keys such as "kitune_Tops". Each
 * test creates its TestPlatform before the first entity, because the log, the save store and the
 * clock used in the checks come from it.
 */
#include "core/CostumeSetDataEntity.h"
#include "core/FarmDataEntity.h"
#include "core/PlayerDataEntity.h"
#include "core/PlayerItemEntity.h"
#include "core/PlayerUnlockItemEntity.h"
#include "core/RecordCodec.h"
#include "core/TimeUtil.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the order and drops the level, so one comparison of the whole list also catches a message
// too many.
std::vector<std::string> Messages(const TestPlatform& tp) {
    std::vector<std::string> out;
    for (const auto& l : tp.log.lines) out.push_back(l.message);
    return out;
}

// ---- PlayerDataEntity ----

struct PlayerLineCase {
    // The expected values follow the order of the pieces in the line, but the two dates at the
    // sixth and tenth place have no column here; WrittenLineReadsBackEveryField covers them.
    const char* name;
    std::string line;
    int exp;
    float stamina;
    int coin;
    int diamond;
    std::string userName;
    float bgm;
    float se;
    std::string viewScenes;
    int tutorial;
    std::string adGacha;
};

TEST(PlayerDataEntityTest, ReadsLinesWithItsDefaults) {
    // A missing or unreadable number becomes 0, except for the two volumes, which become 1. A
    // volume of 0 that can be read is kept, as the full line shows. Whole-number fields refuse
    // fractions: the coin "1.5" and the tutorial "7.2" both read as 0.
    const PlayerLineCase cases[] = {
        {"empty line", "", 0, 0, 0, 0, "", 1, 1, "", 0, ""},
        {"three pieces", "5,2.5,100", 5, 2.5f, 100, 0, "", 1, 1, "", 0, ""},
        {"full line", "120,7.5,30,4,momo,2026/04/01 09:00:00,0.3,0,Home/Gacha,2026/04/01 10:00:00,6,x", 120, 7.5f, 30,
         4, "momo", 0.3f, 0.0f, "Home/Gacha", 6, "x"},
        {"unreadable numbers", "abc,,1.5,x,n,,abc,--,,,7.2,", 0, 0, 0, 0, "n", 1, 1, "", 0, ""},
        {"extra pieces ignored", "1,2,3,4,u,l,0.5,0.25,Home,b,9,a,extra,more", 1, 2, 3, 4, "u", 0.5f, 0.25f, "Home", 9,
         "a"},
        {"blanks around numbers", " 5 , 2.5 ,\t100", 5, 2.5f, 100, 0, "", 1, 1, "", 0, ""},
    };
    TestPlatform tp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataEntity p(c.line);
        EXPECT_EQ(p.Exp, c.exp);
        EXPECT_EQ(p.Stamina, c.stamina);
        EXPECT_EQ(p.Coin, c.coin);
        EXPECT_EQ(p.Diamond, c.diamond);
        EXPECT_EQ(p.UserName, c.userName);
        EXPECT_EQ(p.BGMVolume, c.bgm);
        EXPECT_EQ(p.SEVolume, c.se);
        EXPECT_EQ(p.ViewScenes, c.viewScenes);
        EXPECT_EQ(p.TutorialFlag, c.tutorial);
        EXPECT_EQ(p.AdGachaTime, c.adGacha);
        // Parsing a line does not mark the record as ready; the flag has to be set elsewhere.
        EXPECT_FALSE(p.IsInited);
    }
}

TEST(PlayerDataEntityTest, NewRecordLine) {
    TestPlatform tp;
    PlayerDataEntity p;
    // A new record starts with 10 stamina, while an empty line reads as 0 stamina, so building
    // from "" is no substitute for the default constructor.
    EXPECT_EQ(p.ToString(), "0,10,0,0,,,1,1,,,0,");
    p.ViewScenes = "Home";
    EXPECT_EQ(p.ToString(), "0,10,0,0,,,1,1,Home,,0,");
    // Empty fields are written too. The reader goes by position, so leaving one out would move
    // everything behind it.
    EXPECT_EQ(RecordCodec::Split(p.ToString()).size(), 12u);
}

TEST(PlayerDataEntityTest, WrittenLineReadsBackEveryField) {
    TestPlatform tp;
    PlayerDataEntity p;
    p.Exp = 2345;
    p.Stamina = 3.75f;
    p.Coin = 12;  // (a negative count is unusable: it reads as 0)
    p.Diamond = 99;
    p.UserName = "もも";
    p.LastLoginDate = "2026/03/31 23:59:59";
    p.BGMVolume = 0.3f;
    // The float sum has no short decimal form, so a text rounded to a few digits would read back
    // as a different value.
    p.SEVolume = 0.1f + 0.2f;
    p.ViewScenes = "Home/Cultivation";
    p.BokinbakoTime = "2026/04/01 08:00:00";
    p.TutorialFlag = 11;
    p.AdGachaTime = "2026/04/01 11:59:00";
    const PlayerDataEntity back(p.ToString());
    // If ToString lost digits, both lines could still be equal, so some fields are compared
    // directly as well.
    EXPECT_EQ(back.ToString(), p.ToString());
    EXPECT_EQ(back.SEVolume, p.SEVolume);
    EXPECT_EQ(back.BGMVolume, 0.3f);
    EXPECT_EQ(back.UserName, "もも");
    EXPECT_EQ(back.AdGachaTime, p.AdGachaTime);
}

TEST(PlayerDataEntityTest, VolumeTexts) {
    TestPlatform tp;
    PlayerDataEntity p;
    p.BGMVolume = 0.3f;
    p.SEVolume = 0.5f;
    const auto pieces = RecordCodec::Split(p.ToString());
    EXPECT_EQ(pieces[6], "0.3");
    EXPECT_EQ(pieces[7], "0.5");
    // These lines stop after the eighth piece, and both volumes are present but unreadable.
    EXPECT_EQ(PlayerDataEntity("0,10,0,0,,,abc,abc").BGMVolume, 1.0f);
    EXPECT_EQ(PlayerDataEntity("0,10,0,0,,,abc,abc").SEVolume, 1.0f);
}

TEST(PlayerDataEntityTest, TodayViewScenes) {
    TestPlatform tp;
    PlayerDataEntity p;
    // Split turns an empty text into one empty piece, so an empty result needs a case of its own;
    // otherwise the list would hold a scene without a name.
    EXPECT_TRUE(p.GetTodayViewScene().empty());
    p.ViewScenes = "Home";
    EXPECT_EQ(p.GetTodayViewScene(), (std::vector<std::string>{"Home"}));
    p.ViewScenes = "Home/Gacha/DressUp";
    EXPECT_EQ(p.GetTodayViewScene(), (std::vector<std::string>{"Home", "Gacha", "DressUp"}));
}

// ---- FarmDataEntity ----

TEST(FarmDataEntityTest, LinesAndDefaults) {
    TestPlatform tp;
    struct C {
        std::string line;
        std::string start, type, state, quest, list;
    };
    // Only the quest list has a default that is not empty, and it applies both when the fifth
    // piece is missing and when it is empty. Its entries are joined with "^", which keeps the list
    // inside one comma-separated piece. A sixth piece is ignored.
    const C cases[] = {
        {",,,,", "", "", "", "", "0^1^2"},
        {"", "", "", "", "", "0^1^2"},
        {"2026/04/01 12:00:00,1-1-2,0-3-5,4", "2026/04/01 12:00:00", "1-1-2", "0-3-5", "4", "0^1^2"},
        {"2026/04/01 12:00:00,1,2,3,5^6^7,junk", "2026/04/01 12:00:00", "1", "2", "3", "5^6^7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FarmDataEntity f(c.line);
        EXPECT_EQ(f.StartFarmTime, c.start);
        EXPECT_EQ(f.FarmType, c.type);
        EXPECT_EQ(f.FarmState, c.state);
        EXPECT_EQ(f.QuestType, c.quest);
        EXPECT_EQ(f.QuestList, c.list);
    }
    EXPECT_EQ(FarmDataEntity().ToString(), ",,,,0^1^2");
}

TEST(FarmDataEntityTest, LogsTheReadFields) {
    TestPlatform tp;
    FarmDataEntity f("t,1-2,3-4,5,0^1^2");
    // The start time and the quest list are read but not logged.
    EXPECT_EQ(Messages(tp), (std::vector<std::string>{"FarmType1-2", "FarmState3-4", "QuestType5"}));
    // This builds another entity, which logs again, so the messages are compared before it.
    EXPECT_EQ(FarmDataEntity(f.ToString()).ToString(), "t,1-2,3-4,5,0^1^2");
}

// ---- Per-item records ----

TEST(PlayerItemEntityTest, Lines) {
    TestPlatform tp;
    struct C {
        std::string line;
        int id, count;
    };
    // Each piece is judged alone: "x,4" loses its Id but keeps the count of 4. A third piece is
    // ignored.
    const C cases[] = {{"12", 12, 0}, {"12,3", 12, 3}, {"", 0, 0}, {"x,4", 0, 4}, {"7,2,9", 7, 2}, {" 8 , 1 ", 8, 1}};
    for (const auto& c : cases) {
        PlayerItemEntity e(c.line);
        EXPECT_EQ(e.Id, c.id) << c.line;
        EXPECT_EQ(e.Count, c.count) << c.line;
    }
    PlayerItemEntity e;
    e.Id = 5;
    e.Count = 17;
    EXPECT_EQ(e.ToString(), "5,17");
    // Records already saved are found under this key, so changing the text would leave them
    // behind.
    EXPECT_EQ(PlayerItemEntity::Key, "player_items");
}

TEST(PlayerUnlockItemEntityTest, LinesAndNow) {
    TestPlatform tp;
    PlayerUnlockItemEntity e("3,1775044800.25");
    EXPECT_EQ(e.Id, 3);
    // Exact comparison works because a quarter second has an exact binary form; the same holds for
    // the 0.125 added below.
    EXPECT_EQ(e.LastArrivedAt, 1775044800.25);
    EXPECT_EQ(e.ToString(), "3,1775044800.25");
    EXPECT_EQ(PlayerUnlockItemEntity("3,bad").LastArrivedAt, 0.0);
    EXPECT_EQ(PlayerUnlockItemEntity("").Id, 0);

    tp.clock.BeginFrame(0.125);  // the wall clock moves on with the frames
    // The number constructor takes an Id and stamps the record with the current time, while the
    // text constructor reads both from a line.
    PlayerUnlockItemEntity now(42);
    EXPECT_EQ(now.Id, 42);
    // The test clock starts at noon on 1 April 2026, and the one frame above moved it on by an
    // eighth of a second.
    EXPECT_EQ(now.LastArrivedAt, TimeUtil::GetUnixTime(DateTime::FromCivil(2026, 4, 1, 12, 0, 0)) + 0.125);
    const PlayerUnlockItemEntity back(now.ToString());
    EXPECT_EQ(back.LastArrivedAt, now.LastArrivedAt);
    EXPECT_EQ(PlayerUnlockItemEntity::Key, "player_unlockitem");
}

// ---- CostumeSetDataEntity ----

TEST(CostumeSetDataEntityTest, NewRecordReadsNothing) {
    TestPlatform tp;
    CostumeSetDataEntity c;
    EXPECT_EQ(c.GetSetBodyType(), "kitune");
    // The outfit is optional: a record made without a line has a body type but no outfit until one
    // is read.
    EXPECT_FALSE(c.costume.has_value());
    EXPECT_EQ(c.ToString(), "kitune");
    // Reading an outfit logs messages, so an empty log shows that the save store was not asked for
    // one.
    EXPECT_TRUE(tp.log.lines.empty());
    EXPECT_EQ(CostumeSetDataEntity::Key, "costume_data");
}

TEST(CostumeSetDataEntityTest, EmptyLineIsKituneAndLoadsItsOutfit) {
    TestPlatform tp;
    // Must be saved before the record is built, since the constructor already reads the outfit.
    tp.save.SetText("kitune_Tops", "T2_00003");
    CostumeSetDataEntity c("");
    EXPECT_EQ(c.GetSetBodyType(), "kitune");
    ASSERT_TRUE(c.costume.has_value());
    EXPECT_EQ(c.costume->Tops, "T2_00003");
    // The empty name goes through the setter once more as "kitune", so the outfit is read twice.
    EXPECT_EQ(Messages(tp),
              (std::vector<std::string>{"Value:kitune", "BodyTypeを取得しました", "衣装データを取得します",
                                        "衣装データ取得完了", "衣装を変更します", "衣装データを取得します",
                                        "衣装データ取得完了"}));
}

TEST(CostumeSetDataEntityTest, NamedBodyTypeIsKeptAsGiven) {
    TestPlatform tp;
    struct C {
        std::string line;
        std::string body;
    };
    // The name is not checked against a list of known types and its case is left alone, so "Neko"
    // and "neko" are two body types with separate outfits. Anything after the first comma is
    // dropped.
    const C cases[] = {{"neko", "neko"}, {"usagi,ignored", "usagi"}, {"Neko", "Neko"}, {"dragon", "dragon"}};
    for (const auto& c : cases) {
        tp.log.Clear();
        CostumeSetDataEntity e(c.line);
        EXPECT_EQ(e.GetSetBodyType(), c.body);
        EXPECT_EQ(e.ToString(), c.body);
        // A given name needs one read of the outfit, hence four messages where the empty line
        // causes seven.
        EXPECT_EQ(Messages(tp), (std::vector<std::string>{"Value:" + c.body, "BodyTypeを取得しました",
                                                          "衣装データを取得します", "衣装データ取得完了"}));
    }
}

TEST(CostumeSetDataEntityTest, OutfitWithoutSavedKeysIsTheStarterOutfit) {
    TestPlatform tp;
    tp.save.SetText("kitune_Tops", "T1_00001");  // another body type's outfit is not used
    // One usual name and one made-up name: neither has saved keys, and both get the same result.
    for (const char* body : {"inu", "dragon"}) {
        CostumeSetDataEntity c(body);
        ASSERT_TRUE(c.costume.has_value());
        const CostumePack& p = *c.costume;
        EXPECT_EQ(p.Tops, "");
        EXPECT_EQ(p.Bottoms, "");
        // Of the seven slots only the socks and shoes and the one-piece start filled.
        EXPECT_EQ(p.SocksShoes, "SS_00016");
        EXPECT_EQ(p.Accessory, "");
        EXPECT_EQ(p.Bracelet, "");
        EXPECT_EQ(p.Special, "");
        EXPECT_EQ(p.Onepiece, "ONE3_00001");
    }
}

TEST(CostumeSetDataEntityTest, EveryBodyTypeKeepsItsOwnOutfit) {
    TestPlatform tp;
    CostumeSetDataEntity c("neko");
    c.costume->Tops = "T3_00002";
    c.costume->Onepiece = "";
    c.costume->SocksShoes = "";  // an emptied slot stays empty, not the default
    c.costume->Bracelet = "BRB_00001";
    // Building the record has logged its own messages, which must not mix with those of the save.
    tp.log.Clear();
    c.SaveCostume();
    EXPECT_EQ(Messages(tp), (std::vector<std::string>{"衣装データを保存します", "衣装データ保存完了"}));
    EXPECT_EQ(tp.save.Commits(), 1) << "the seven slots are written in one transaction";

    const char* slots[] = {"Tops", "Bottoms", "SocksShoes", "Accessory", "Bracelet", "Special", "Onepiece"};
    for (const char* s : slots) {
        EXPECT_TRUE(tp.save.HasKey(std::string("neko_") + s)) << s;
        // The prefix comes from the current body type, so saving one outfit must not create keys
        // for another.
        EXPECT_FALSE(tp.save.HasKey(std::string("kitune_") + s)) << s;
    }
    EXPECT_EQ(tp.save.Text("neko_Tops"), "T3_00002");
    // The "?" would come back if the key were missing, so getting "" shows that the emptied slot
    // was really stored.
    EXPECT_EQ(tp.save.Text("neko_SocksShoes", "?"), "");

    // Changing the body type replaces the outfit in memory with the saved one of the new name.
    // "kuma" has no keys and gets the starter outfit; going back to "neko" brings back what was
    // saved above.
    c.SetSetBodyType("kuma");
    EXPECT_EQ(c.costume->Tops, "");
    EXPECT_EQ(c.costume->Onepiece, "ONE3_00001");
    c.SetSetBodyType("neko");
    EXPECT_EQ(c.costume->Tops, "T3_00002");
    EXPECT_EQ(c.costume->SocksShoes, "");
    EXPECT_EQ(c.costume->Onepiece, "");
    EXPECT_EQ(c.costume->Bracelet, "BRB_00001");
}

TEST(CostumeSetDataEntityTest, SavingAnUnreadOutfitWritesNothing) {
    TestPlatform tp;
    tp.save.SetText("kitune_Tops", "T2_00009");
    CostumeSetDataEntity c;
    // The outfit was never read, so there is nothing to write. Saving starter values instead would
    // overwrite the "T2_00009" already stored; the record logs one error and leaves the keys
    // alone.
    c.SaveCostume();
    EXPECT_EQ(tp.save.Text("kitune_Tops"), "T2_00009");
    EXPECT_FALSE(tp.save.HasKey("kitune_Onepiece"));
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 1);
}

TEST(CostumePackTest, ViewCostumeIsOneMessage) {
    TestPlatform tp;
    CostumePack p;
    p.Tops = "T1_00001";
    p.ViewCostume();
    ASSERT_EQ(tp.log.lines.size(), 1u);
    // Each slot ends with a line break even when it is empty, so the position of a line tells its
    // slot: the three breaks after the "SS_00016" line are the empty accessory, bracelet and
    // special slots.
    EXPECT_EQ(tp.log.lines[0].message, "T1_00001\n\nSS_00016\n\n\n\nONE3_00001\n");
}

}  // namespace
