// The character renderer: where each costume piece goes, what a worn outfit
// draws, the blink, the body animation with its scrub, and the hair follow.
#include "core/CostumePack.h"
#include "core/CostumeSetDataEntity.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "costume/CharaLayout.h"
#include "costume/MyCharaManager.h"
#include "engine/Engine.h"
#include "engine/SeededRandom.h"
#include "engine/World.h"
#include "platform/SaveStore.h"
#include "presentation/ImageLoader.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for a decoded image. Its fixed 600 by 1000 size matches the rect that
// ServeSheetsOfTheMasterRows gives its sprites, so each of those covers the whole texture, and the
// name carries the sheet it came from.
class FakeTexture final : public ITexture {
public:
    explicit FakeTexture(std::string name) : name_(std::move(name)) {}
    int Width() const override { return 600; }
    int Height() const override { return 1000; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

// Seeds the platform's random numbers, and the blink test builds a second generator from the same
// value to predict them. Another seed must still give both waits and both blinks within that
// test's run, or its last check fails.
constexpr uint64_t kSeed = 7;

class MyCharaManagerTest : public ::testing::Test {
protected:
    // The order matters. The fake loader and the master text must be in place before the load is
    // requested, and the main thread is drained so that the tables exist when
    // ServeSheetsOfTheMasterRows dereferences them. The sheets are served before any test builds a
    // character.
    MyCharaManagerTest() : tp(kSeed), engine(tp.clock, tp.mainThread) {
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        tp.DrainMainThread();
        SVC::PlayerData().LoadPlayerDataOnAwake();
        ServeSheetsOfTheMasterRows();
        GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
    }

    // Every sheet a body or costume row names, holding a sprite for each of its rows.
    void ServeSheetsOfTheMasterRows() {
        // Rows are gathered by sheet first, because many rows can name the same sheet and
        // SetSprites is given a sheet's full list in one call.
        std::map<std::string, std::vector<Sprite>> sheets;
        auto add = [&](const std::string& sheet, const std::string& name) {
            Sprite s;
            s.texture = std::make_shared<FakeTexture>(sheet);
            s.rect = {0, 0, 600, 1000};
            s.pivot = {0.5f, 0.05f};
            s.name = name;
            sheets[sheet].push_back(s);
        };
        const GameMaster& master = *SVC::MasterData().MasterData;
        for (const auto& row : master.BodyList) add(row.SpriteBase, row.SpriteName);
        // The cast walks the enum from 0 to CostumeDataTypeCount - 1, so the values must stay
        // contiguous. A new costume list is then served without a change here.
        for (int i = 0; i < CostumeDataTypeCount; ++i)
            for (const auto& row : *SVC::MasterData().CostumeList(static_cast<CostumeDataType>(i)))
                add(row.SpriteBase, row.SpriteName);
        for (auto& [sheet, sprites] : sheets) assets.SetSprites(sheet, sprites);
    }

    // Builds a character and waits until its sprites are in. Whatever it should wear has to be set
    // with Wear beforehand. The reference points into the object tree, so it is good only until
    // that game object is destroyed. Tests that need the moment before the sprites arrive, or the
    // very first frame, call BuildMyChara themselves.
    MyCharaManager& Build() {
        MyCharaManager& chara = CharaLayout::BuildMyChara(nullptr, {0, -3, 0}, 0.6f);
        Settle();
        return chara;
    }
    // Each sheet answers in a later frame; a few frames deliver them all.
    void Settle() { engine.RunFrames(30); }

    // Changes both the outfit in memory and the saved one. A character that already exists is not
    // told: it needs a LoadCostume call to pick the new outfit up.
    static void Wear(const CostumePack& pack) {
        auto& setting = SVC::PlayerData().CostumeSetting;
        setting.costume = pack;
        setting.SaveCostume();
    }
    // A default pack already holds socks and a one-piece, so both are cleared to get a bare
    // character. Without this their pieces would turn up in every expected map.
    static CostumePack Nothing() {
        CostumePack pack;
        pack.SocksShoes.clear();
        pack.Onepiece.clear();
        return pack;
    }
    // Gives an empty string both for a missing slot and for a slot without a sprite, so a failed
    // expectation prints a readable difference instead of dereferencing null.
    static std::string SpriteOf(const SpriteRenderer* s) { return s && s->sprite ? s->sprite.name : ""; }
    // Costume slot name -> sprite shown, for the slots that show one.
    static std::map<std::string, std::string> Drawn(const MyCharaManager& chara) {
        std::map<std::string, std::string> out;
        for (auto& [name, slot] : chara.CostumeSlots())
            if (slot && slot->sprite) out[name] = slot->sprite.name;
        return out;
    }
    // Makes a filler sprite that has a texture, so a slot holding it counts as filled and a later
    // clearing can be seen.
    static Sprite Marked(const std::string& name) {
        Sprite s;
        s.texture = std::make_shared<FakeTexture>("marked");
        s.rect = {0, 0, 10, 10};
        s.name = name;
        return s;
    }

    // The engine is constructed from this platform's clock and main thread, so tp must stay
    // declared before it. Members are destroyed in reverse order, which also keeps the platform
    // alive until the engine is gone.
    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;
};

// ---- Slot mapping ----

struct SlotCase {
    CostumeType type;
    std::string part;
    // The expected slot, by the name CostumeSlots() lists it under.
    std::string slot;
};

// The same piece name can lead to different slots depending on the type: "Left1" is a sleeve for
// tops, a leg for bottoms, and unknown for shoes, where it falls back to _tops. The value 42 is no
// costume type at all and takes the same fallback.
TEST_F(MyCharaManagerTest, EveryPieceNameGoesToItsSlotAndAnyOtherNameToTheTopsSlot) {
    const std::vector<SlotCase> cases = {
        {CostumeType::Tops, "Main", "_tops"},
        {CostumeType::Tops, "Left1", "_tops_L1"},
        {CostumeType::Tops, "Left2", "_tops_L2"},
        {CostumeType::Tops, "Right1", "_tops_R1"},
        {CostumeType::Tops, "Right2", "_tops_R2"},
        {CostumeType::Tops, "Back", "_tops"},
        {CostumeType::Tops, "main", "_tops"},
        {CostumeType::Tops, "", "_tops"},
        {CostumeType::Bottoms, "Main", "_bottoms"},
        {CostumeType::Bottoms, "Left1", "_bottoms_L1"},
        {CostumeType::Bottoms, "Right1", "_bottoms_R1"},
        {CostumeType::Bottoms, "Left2", "_tops"},
        {CostumeType::Bottoms, "Right2", "_tops"},
        {CostumeType::SocksShoes, "Left", "_shoesL"},
        {CostumeType::SocksShoes, "Right", "_shoesR"},
        {CostumeType::SocksShoes, "Left1", "_tops"},
        {CostumeType::Accessory, "Top", "_accesoryT"},
        {CostumeType::Accessory, "Body", "_accesoryB"},
        {CostumeType::Accessory, "Left", "_tops"},
        {CostumeType::Bracelet, "Left", "_braceletLeft"},
        {CostumeType::Bracelet, "Right", "_braceletRight"},
        {CostumeType::Bracelet, "Main", "_tops"},
        {CostumeType::Special, "Main", "_tops"},
        {CostumeType::Special, "Left1", "_tops_L1"},
        {CostumeType::Special, "Left2", "_tops_L2"},
        {CostumeType::Special, "Right1", "_tops_R1"},
        {CostumeType::Special, "Right2", "_tops_R2"},
        {CostumeType::Special, "Back", "_topBack"},
        {CostumeType::Special, "B_Left", "_bottoms_L1_sp"},
        {CostumeType::Special, "B_Right", "_bottoms_R1_sp"},
        {CostumeType::Special, "Top", "_tops"},
        {CostumeType::Onepiece, "Main", "_tops"},
        {CostumeType::Onepiece, "Left1", "_tops_L1"},
        {CostumeType::Onepiece, "Left2", "_tops_L2"},
        {CostumeType::Onepiece, "Right1", "_tops_R1"},
        {CostumeType::Onepiece, "Right2", "_tops_R2"},
        {CostumeType::Onepiece, "Back", "_tops"},
        {CostumeType::Onepiece, "B_Left", "_tops"},
        {static_cast<CostumeType>(42), "Main", "_tops"},
    };
    Wear(Nothing());
    MyCharaManager& chara = Build();
    // GetSpriteRenderer returns a pointer, so the slot list is turned round to find the name for
    // it. A pointer that is not in the list looks up as an empty name and fails the comparison
    // below rather than crashing.
    std::map<SpriteRenderer*, std::string> names;
    for (auto& [name, slot] : chara.CostumeSlots()) names[slot] = name;
    for (const SlotCase& c : cases) {
        SpriteRenderer* slot = chara.GetSpriteRenderer(c.type, c.part);
        EXPECT_EQ(names[slot], c.slot) << CostumeTypeName(c.type) << " \"" << c.part << "\"";
    }
}

// GetSpriteRenderer is more than a lookup: for these two types an unrecognised piece name also
// empties the three ordinary bottoms slots. "Back" shows the difference, being known for Special,
// which clears nothing, and unknown for Onepiece, which clears them. Unknown names of other types
// share the _tops fallback but leave the bottoms alone.
TEST_F(MyCharaManagerTest, OnlyAnUnknownPieceOfAOnePieceOrSpecialEmptiesTheBottomsSlots) {
    struct Case {
        CostumeType type;
        std::string part;
        bool clears;
    };
    const std::vector<Case> cases = {
        {CostumeType::Onepiece, "Main", false},  {CostumeType::Onepiece, "Right2", false},
        {CostumeType::Onepiece, "Back", true},   {CostumeType::Onepiece, "", true},
        {CostumeType::Special, "B_Left", false}, {CostumeType::Special, "Back", false},
        {CostumeType::Special, "Left", true},    {CostumeType::Tops, "Unknown", false},
        {CostumeType::Bottoms, "Left2", false},  {CostumeType::SocksShoes, "Main", false},
        {CostumeType::Accessory, "Main", false}, {CostumeType::Bracelet, "Main", false},
    };
    Wear(Nothing());
    MyCharaManager& chara = Build();
    for (const Case& c : cases) {
        // All five slots are filled again for each case, since an earlier case may have emptied
        // some. The list holds addresses of the character's own references, so the loop writes to
        // the real slots.
        for (auto* slot :
             {&chara._bottoms, &chara._bottoms_L1, &chara._bottoms_R1, &chara._bottoms_R1_sp, &chara._bottoms_L1_sp})
            (*slot)->sprite = Marked((*slot)->gameObject().name);
        // The returned slot is ignored, as only the side effect on the bottoms is under test.
        chara.GetSpriteRenderer(c.type, c.part);
        const std::string what = std::string(CostumeTypeName(c.type)) + " \"" + c.part + "\"";
        EXPECT_EQ(!chara._bottoms->sprite, c.clears) << what;
        EXPECT_EQ(!chara._bottoms_L1->sprite, c.clears) << what;
        EXPECT_EQ(!chara._bottoms_R1->sprite, c.clears) << what;
        // The special costume's own leg pieces are never touched.
        EXPECT_TRUE(chara._bottoms_L1_sp->sprite) << what;
        EXPECT_TRUE(chara._bottoms_R1_sp->sprite) << what;
    }
}

// ---- Drawing the outfit ----

TEST_F(MyCharaManagerTest, ANewCharacterWearsTheDefaultOnePieceAndSocksOnTheKituneBody) {
    // Nothing is worn explicitly here, so the outfit comes from the defaults the player data
    // starts with.
    MyCharaManager& chara = Build();
    const std::map<std::string, std::string> expected = {
        {"_tops", "ONE3_00001_Main"}, {"_tops_L1", "ONE3_00001_Left1"}, {"_tops_R1", "ONE3_00001_Right1"},
        {"_shoesL", "SS_00016_Left"}, {"_shoesR", "SS_00016_Right"},
    };
    // Sprite names are the item's UUID, an underscore and the piece name, so ONE3_00001 with
    // "Left1" becomes "ONE3_00001_Left1". The exact match also shows that this one-piece leaves
    // the bottoms slots empty.
    EXPECT_EQ(Drawn(chara), expected);
    const std::map<std::string, std::string> body = {
        {"Body", "kitune_Body"},         {"Head", "kitune_Head"},       {"EarLeft", "kitune_EarLeft"},
        {"EarRight", "kitune_EarRight"}, {"Tail", "kitune_Tail"},       {"HairFront", "kitune_HairFront"},
        {"HairBack", "kitune_HairBack"}, {"EyeOpen", "kitune_EyeOpen"}, {"EyeHalf", "kitune_EyeHalf"},
        {"EyeClose", "kitune_EyeClose"},
    };
    for (auto& [part, sprite] : body) EXPECT_EQ(SpriteOf(chara.bodyParts[part].Get()), sprite) << part;
}

TEST_F(MyCharaManagerTest, EachWornItemDrawsEveryPieceOnItsSlot) {
    struct Case {
        std::string what;
        CostumePack pack;
        std::map<std::string, std::string> drawn;
    };
    // Each pack starts from Nothing(), otherwise the default one-piece would compete with the tops
    // for the _tops slots.
    CostumePack twoPiece = Nothing();
    twoPiece.Tops = "T3_00003";
    twoPiece.Bottoms = "BTM2_00001";
    twoPiece.SocksShoes = "SS_00001";
    twoPiece.Accessory = "ACT_00001";
    twoPiece.Bracelet = "BRB_D00001";
    CostumePack special = Nothing();
    special.Special = "SP_00001";
    special.SocksShoes = "SS_00016";
    CostumePack undrawable = Nothing();
    undrawable.Tops = "T1_00001";
    undrawable.Accessory = "ACB_L00001";
    undrawable.Bracelet = "BRB_R00001";
    const std::vector<Case> cases = {
        {"tops with cuffs, trousers, shoes, a hat and two bracelets",
         twoPiece,
         {{"_tops", "T3_00003_Main"},
          {"_tops_L1", "T3_00003_Left1"},
          {"_tops_R1", "T3_00003_Right1"},
          {"_tops_L2", "T3_00003_Left2"},
          {"_tops_R2", "T3_00003_Right2"},
          {"_bottoms", "BTM2_00001_Main"},
          {"_bottoms_L1", "BTM2_00001_Left1"},
          {"_bottoms_R1", "BTM2_00001_Right1"},
          {"_shoesL", "SS_00001_Left"},
          {"_shoesR", "SS_00001_Right"},
          {"_accesoryT", "ACT_00001_Top"},
          {"_braceletLeft", "BRB_D00001_Left"},
          {"_braceletRight", "BRB_D00001_Right"}}},
        {"a special costume with its back and leg pieces",
         special,
         {{"_tops", "SP_00001_Main"},
          {"_tops_L1", "SP_00001_Left1"},
          {"_tops_R1", "SP_00001_Right1"},
          {"_topBack", "SP_00001_Back"},
          {"_bottoms_L1_sp", "SP_00001_B_Left"},
          {"_bottoms_R1_sp", "SP_00001_B_Right"},
          {"_shoesL", "SS_00016_Left"},
          {"_shoesR", "SS_00016_Right"}}},
        // Items of the lists without a UUID marker are looked for in the wrong list.
        {"a body accessory and a one-sided bracelet",
         undrawable,
         {{"_tops", "T1_00001_Main"}, {"_tops_L1", "T1_00001_Left1"}, {"_tops_R1", "T1_00001_Right1"}}},
    };
    for (const Case& c : cases) {
        Wear(c.pack);
        MyCharaManager& chara = Build();
        EXPECT_EQ(Drawn(chara), c.drawn) << c.what;
        // The character is removed and one frame is run before the next case, so that each outfit
        // is checked with a single character in the world. The reference must not be used after
        // this.
        GameObject::Destroy(&chara.gameObject());
        engine.Frame();
    }
}

// Two sets of requests are in flight at once here. Answers for the first outfit arrive after the
// second has been chosen, and they must be dropped instead of being written into the slots.
TEST_F(MyCharaManagerTest, AChangedOutfitShowsNoPieceOfTheOldOneEvenWhenItsSpritesWereStillOnTheirWay) {
    CostumePack withCuffs = Nothing();
    withCuffs.Tops = "T3_00003";
    withCuffs.Bottoms = "BTM2_00001";
    Wear(withCuffs);
    // Build() is avoided because its settling frames would deliver the first outfit's sprites and
    // remove the overlap being tested.
    MyCharaManager& chara = CharaLayout::BuildMyChara(nullptr, {0, -3, 0}, 0.6f);
    engine.Frame();  // the character asks for its sprites; the sheets have not answered yet
    CostumePack dress = Nothing();
    dress.Onepiece = "ONE3_00001";
    Wear(dress);
    chara.LoadCostume();
    Settle();
    // The old outfit would give itself away in slots the dress does not use: T3_00003 has Left2
    // and Right2 pieces and BTM2_00001 fills the bottoms. A late answer would add _tops_L2,
    // _tops_R2 or _bottoms to the map.
    const std::map<std::string, std::string> expected = {
        {"_tops", "ONE3_00001_Main"}, {"_tops_L1", "ONE3_00001_Left1"}, {"_tops_R1", "ONE3_00001_Right1"}};
    EXPECT_EQ(Drawn(chara), expected);
}

// ResetCostume empties the tops but leaves the shoes as they are, so a shoe changes only when a
// piece for that very side arrives.
TEST_F(MyCharaManagerTest, ShoesKeepTheirSpritesUntilASocksItemsPiecesReplaceThem) {
    MyCharaManager& chara = Build();
    chara.ResetCostume();
    EXPECT_EQ(SpriteOf(chara._shoesL.Get()), "SS_00016_Left");
    EXPECT_EQ(SpriteOf(chara._shoesR.Get()), "SS_00016_Right");
    EXPECT_FALSE(chara._tops->sprite);

    // The vectors run in parallel: index i of each describes piece i, so they need equal lengths.
    // This made-up item has a left piece only and borrows a sprite that exists on the served
    // sheet; its UUID is in no list.
    CostumeParts leftOnly;
    leftOnly.UUID = "SS_09999";
    leftOnly.PartsNames = {"Left"};
    leftOnly.SpriteBase = {"costume_SocksShoes"};
    leftOnly.SpriteName = {"SS_00001_Left"};
    leftOnly.ThumbBase = {"thumb_SocksShoes"};
    leftOnly.ThumbName = {"SS_09999"};
    // The set point ends up as the slot's local position, checked below. It is off the origin so
    // that a slot left unmoved would be noticed.
    leftOnly.SetPoint = {{0.25f, -0.5f, 0}};
    leftOnly.CostumeTypes = CostumeType::SocksShoes;
    chara.SetSpriteRenderCostume({leftOnly});
    Settle();
    EXPECT_EQ(SpriteOf(chara._shoesL.Get()), "SS_00001_Left");
    EXPECT_EQ(chara._shoesL->transform().localPosition, (Vector3{0.25f, -0.5f, 0}));
    // No right piece was supplied, so the right foot still shows the default sock.
    EXPECT_EQ(SpriteOf(chara._shoesR.Get()), "SS_00016_Right");
}

// One SetCostume call has four results: the save, the redraw, the name hook and the effect hook.
// The hooks are set after Build(), so they record only what SetCostume causes.
TEST_F(MyCharaManagerTest, PuttingAnItemOnStoresTheOutfitRedrawsItNamesItAndSparklesOnItsSlots) {
    MyCharaManager& chara = Build();
    std::vector<std::string> names;
    std::vector<Vector3> sparkles;
    chara.onCostumeName = [&](const std::string& n) { names.push_back(n); };
    chara.onPlayEffect = [&](Vector3 at) { sparkles.push_back(at); };

    auto special = SVC::MasterData().GetSelectCostumeParts(CostumeDataType::Special, "SP_00001");
    ASSERT_EQ(special.size(), 1u);
    chara.SetCostume(special[0]);
    Settle();
    EXPECT_EQ(Platform::Save().Text(CostumeSetDataEntity::SlotKey("kitune", "Special")), "SP_00001");
    // The default one-piece was worn until now. Putting on a special costume must also take it out
    // of the save, or both would be worn after a reload.
    EXPECT_EQ(Platform::Save().Text(CostumeSetDataEntity::SlotKey("kitune", "Onepiece")), "");
    EXPECT_EQ(SpriteOf(chara._topBack.Get()), "SP_00001_Back");
    EXPECT_EQ(names, std::vector<std::string>{special[0].CostumeName});
    // The body, then the two leg pieces, lower down and either side.
    ASSERT_EQ(sparkles.size(), 3u);
    // The order of the points is part of the contract: index 0 is the body, 1 the leg with the
    // smaller x, 2 the leg with the larger x.
    EXPECT_GT(sparkles[0].y, sparkles[1].y);
    EXPECT_LT(sparkles[1].x, sparkles[0].x);
    EXPECT_GT(sparkles[2].x, sparkles[0].x);

    // One point per place an item covers: a pair of shoes has two, and a special costume has the
    // three seen above. A value outside the enum gives an empty list, so nothing sparkles.
    const std::vector<std::pair<CostumeType, size_t>> counts = {
        {CostumeType::Tops, 1},      {CostumeType::Bottoms, 1},        {CostumeType::SocksShoes, 2},
        {CostumeType::Accessory, 1}, {CostumeType::Bracelet, 2},       {CostumeType::Special, 3},
        {CostumeType::Onepiece, 2},  {static_cast<CostumeType>(42), 0}};
    for (auto& [type, n] : counts) EXPECT_EQ(chara.SparklePoints(type).size(), n) << static_cast<int>(type);

    // Without the dress-up screen's hook the character sparkles by itself.
    chara.onPlayEffect = nullptr;
    auto socks = SVC::MasterData().GetSelectCostumeParts(CostumeDataType::SocksShoes, "SS_00001");
    ASSERT_EQ(socks.size(), 1u);
    chara.SetCostume(socks[0]);
    // Counted straight after the call, with no frame in between, so no particle has had time to
    // expire.
    EXPECT_EQ(chara._sparkle->particleCount(), 24);
}

// ---- Blink ----

TEST_F(MyCharaManagerTest, BlinksComeEvery3Or4SecondsWithOneOfTheTwoBlinksChosenAtRandom) {
    // Built without settling, because the frame count and the random draws must both start at the
    // first frame. The 30 frames of Build() would shift every blink number.
    MyCharaManager& chara = CharaLayout::BuildMyChara(nullptr, {0, -3, 0}, 0.6f);
    chara._mepatiTime = 0;  // the first blink comes at once
    // The same draws the character makes: a wait, then a blink, per blink.
    engine::SeededRandom replica(kSeed);
    struct Blink {
        int wait;
        int kind;
    };
    std::vector<Blink> expected;
    for (int i = 0; i < 12; ++i) {
        // The upper bound of Range is exclusive, so this gives 3 or 4 and the next draw gives 1 or
        // 2. The wait must be drawn before the kind, and any other use of the same generator
        // during the run would put the prediction out of step.
        const int wait = replica.Range(3, 5);
        expected.push_back({wait, replica.Range(1, 3)});
    }

    std::vector<int> blinkFrames;
    std::vector<std::string> states;
    // Forty seconds at 60 frames each. The longest gap allowed is 241 frames, so the tenth blink
    // comes by frame 1 + 9 * 241 = 2170, well inside the 2400 run here.
    for (int frame = 1; frame <= 60 * 40; ++frame) {
        engine.Frame();
        // The timer goes back to zero when a blink starts and grows again from the next frame, so
        // zero after a frame marks the blink itself.
        if (chara._mepatiTimer == 0) blinkFrames.push_back(frame);
        // The animator needs time to act on the trigger, so the state is read two frames later: a
        // blink on frame 1 is read on frame 3.
        if (!blinkFrames.empty() && blinkFrames.back() == frame - 2)
            states.push_back(chara._mepatiAnim->GetCurrentStateName());
    }
    ASSERT_GE(blinkFrames.size(), 10u);
    EXPECT_EQ(blinkFrames[0], 1);
    bool sawThree = false, sawFour = false, sawOne = false, sawTwo = false;
    // The wait drawn at blink i is the gap that follows it. With a wait of 3 after the blink on
    // frame 1, the next comes on frame 181 or 182.
    for (size_t i = 0; i + 1 < blinkFrames.size(); ++i) {
        const int gap = blinkFrames[i + 1] - blinkFrames[i];
        // A wait of n seconds is n * 60 frames of 1/60 s (one more when the sum rounds down).
        EXPECT_GE(gap, expected[i].wait * 60) << "blink " << i;
        EXPECT_LE(gap, expected[i].wait * 60 + 1) << "blink " << i;
        sawThree |= expected[i].wait == 3;
        sawFour |= expected[i].wait == 4;
    }
    // A blink in the last two frames has no recorded state, so this loop goes by the states rather
    // than by the blinks.
    for (size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i], "Blink" + std::to_string(expected[i].kind)) << "blink " << i;
        sawOne |= expected[i].kind == 1;
        sawTwo |= expected[i].kind == 2;
    }
    // Guards the test itself: if the draws never showed one of the values, the checks above would
    // pass without having covered it.
    EXPECT_TRUE(sawThree && sawFour && sawOne && sawTwo) << "the seed should show every wait and both blinks";
    // Between blinks the eyes are open.
    engine.RunFrames(60);
    EXPECT_EQ(chara._mepatiAnim->GetCurrentStateName(), "Open");
}

TEST_F(MyCharaManagerTest, ABlinkShowsTheHalfAndClosedEyesAndOpensThemAgain) {
    MyCharaManager& chara = Build();
    // The eye pictures are switched by turning their game objects on and off; their sprites stay
    // assigned throughout.
    auto active = [&](const char* part) { return chara.bodyParts[part]->gameObject().activeSelf(); };
    EXPECT_TRUE(active("EyeOpen"));
    EXPECT_FALSE(active("EyeHalf"));
    EXPECT_FALSE(active("EyeClose"));
    // The trigger is set on the animator directly, so the blink starts without waiting for the
    // timer.
    chara._mepatiAnim->SetTrigger("IsPlay1");
    bool sawHalf = false, sawClosed = false;
    for (int i = 0; i < 20; ++i) {
        engine.Frame();
        // The flags add up as 0 or 1 each. A sum of 0 would be a face without eyes for a frame,
        // and 2 would be two pictures on top of each other.
        const int shown = active("EyeOpen") + active("EyeHalf") + active("EyeClose");
        EXPECT_EQ(shown, 1) << "one eye picture at a time, frame " << i;
        sawHalf |= active("EyeHalf");
        sawClosed |= active("EyeClose");
    }
    EXPECT_TRUE(sawHalf);
    EXPECT_TRUE(sawClosed);
    EXPECT_TRUE(active("EyeOpen"));
}

// ---- Body animation, scrub and hair ----

TEST_F(MyCharaManagerTest, TriggersSwitchTheBodyBetweenStandingAndTheHeldTurningPose) {
    MyCharaManager& chara = Build();
    // A reference, not a copy, so the states read below are those of the live animator.
    Animator& body = *chara._anim.Get();
    EXPECT_EQ(&body, chara.gameObject().GetComponent<Animator>());
    EXPECT_EQ(body.GetCurrentStateName(), "DressUp");
    chara.ChangeAnimation(CharaAnim::IsPlay);
    engine.Frame();
    EXPECT_EQ(body.GetCurrentStateName(), "Play");
    chara.SetFlameAnimation(44);
    engine.RunFrames(10);  // the pose holds where the scrub put it
    // The scrub counts in sixtieths of the clip, so frame 44 is about 0.733 of its length. Ten
    // frames later the value is unchanged, which shows that the Play pose does not advance by
    // itself.
    EXPECT_FLOAT_EQ(body.normalizedTime(), 44.0f / 60.0f);
    chara.ChangeAnimation(CharaAnim::IsDressUp);
    engine.Frame();
    EXPECT_EQ(body.GetCurrentStateName(), "DressUp");
    // A trigger for the pose already shown is used up, not left to fire later.
    chara.ChangeAnimation(CharaAnim::IsDressUp);
    engine.Frame();
    chara.ChangeAnimation(CharaAnim::IsPlay);
    // Several frames are run so that a leftover IsDressUp trigger would have the chance to pull
    // the body back out of Play.
    engine.RunFrames(3);
    EXPECT_EQ(body.GetCurrentStateName(), "Play");
}

// The range is linear over 60 frames: degrees = -5 + 10 * frame / 60. Frame 15 gives -2.5, frame
// 30 gives 0 and frame 59 gives 4.8333. Frames outside 0 to 60 are held at the ends, so 200 gives
// 5 and -10 gives -5. The tail gets the same target.
TEST_F(MyCharaManagerTest, TheScrubFrameSetsTheHairTargetFromMinus5To5Degrees) {
    MyCharaManager& chara = Build();
    const std::vector<std::pair<int, float>> cases = {{0, -5},       {15, -2.5f}, {29, -1.0f / 6}, {30, 0},
                                                      {59, 4.8333f}, {60, 5},     {200, 5},        {-10, -5}};
    for (auto& [frame, degrees] : cases) {
        chara.SetFlameAnimation(frame);
        EXPECT_NEAR(chara.targetRotHairZ, degrees, 1e-3f) << "frame " << frame;
        EXPECT_FLOAT_EQ(chara.targetRotTellZ, chara.targetRotHairZ) << "frame " << frame;
    }
}

TEST_F(MyCharaManagerTest, TheHairEasesTowardItsTargetWithTheTailAndSnapsStraightWhenLetGo) {
    MyCharaManager& chara = Build();
    Transform& hair = chara._hair->transform();
    Transform& tail = chara._tell->transform();
    EXPECT_EQ(hair.localPosition, CharaLayout::HairRoot);
    EXPECT_EQ(tail.localPosition, CharaLayout::TailRoot);

    // This sets the target to about 4.83 degrees, but with the follow switched off the hair must
    // not move.
    chara.SetFlameAnimation(59);
    engine.RunFrames(5);
    EXPECT_EQ(hair.localEulerAngles.z, 0) << "no follow while it is off";

    chara.SwitchHairSwitch(true);
    engine.Frame();
    // One frame covers 3% of the way, so from 0 toward 4.8333 the hair turns by about 0.145
    // degrees.
    EXPECT_NEAR(hair.localEulerAngles.z, 0.03f * chara.targetRotHairZ, 0.01f);
    float last = hair.localEulerAngles.z;
    for (int i = 0; i < 30; ++i) {
        engine.Frame();
        // Each step must come closer without reaching or passing the target, as easing by a share
        // of the remaining distance does. The tail is checked against the hair, since the two move
        // in step.
        EXPECT_GT(hair.localEulerAngles.z, last);
        EXPECT_LT(hair.localEulerAngles.z, chara.targetRotHairZ);
        EXPECT_FLOAT_EQ(tail.localEulerAngles.z, hair.localEulerAngles.z);
        last = hair.localEulerAngles.z;
    }
    engine.RunFrames(400);
    EXPECT_NEAR(hair.localEulerAngles.z, chara.targetRotHairZ, 0.01f);

    chara.SetFlameAnimation(0);
    engine.RunFrames(400);
    // The angle reads back signed, as -5 and not as 355. The easing depends on that to cross zero
    // the short way.
    EXPECT_NEAR(hair.localEulerAngles.z, -5, 0.01f);
    EXPECT_NEAR(tail.localEulerAngles.z, -5, 0.01f);

    chara.SwitchHairSwitch(false);
    // No frame is run before this check: switching off straightens both at once instead of easing
    // back. The frames after it show that the old target no longer pulls.
    EXPECT_EQ(hair.localEulerAngles, Vector3{});
    EXPECT_EQ(tail.localEulerAngles, Vector3{});
    engine.RunFrames(5);
    EXPECT_EQ(hair.localEulerAngles, Vector3{});
}

// ---- The object tree ----

TEST_F(MyCharaManagerTest, PiecesDrawBackToFrontInTheFramesOrder) {
    // Only the relative order counts, not the numbers. Each entry must be strictly above the one
    // before, because equal orders would leave overlapping pieces without a defined front.
    MyCharaManager& chara = Build();
    auto order = [&](const Ref<SpriteRenderer>& s) { return s->sortingOrder; };
    const std::vector<int> backToFront = {order(chara.bodyParts["HairBack"]),
                                          order(chara.bodyParts["Tail"]),
                                          order(chara._topBack),
                                          order(chara.bodyParts["Body"]),
                                          order(chara._shoesL),
                                          order(chara._bottoms_L1),
                                          order(chara._bottoms_L1_sp),
                                          order(chara._bottoms),
                                          order(chara._tops),
                                          order(chara._tops_L1),
                                          order(chara._tops_L2),
                                          order(chara._braceletLeft),
                                          order(chara._accesoryB),
                                          order(chara.bodyParts["Head"]),
                                          order(chara.bodyParts["EyeOpen"]),
                                          order(chara.bodyParts["HairFront"]),
                                          order(chara.bodyParts["EarLeft"]),
                                          order(chara._accesoryT)};
    for (size_t i = 0; i + 1 < backToFront.size(); ++i) EXPECT_LT(backToFront[i], backToFront[i + 1]) << i;
    // The eye pictures may share one order, since only one of them is active at a time.
    EXPECT_EQ(order(chara.bodyParts["EyeOpen"]), order(chara.bodyParts["EyeClose"]));
    // Every costume piece sits on the character's origin (its pieces share one frame).
    for (auto& [name, slot] : chara.CostumeSlots()) EXPECT_EQ(slot->transform().localPosition, Vector3{}) << name;
}

// The newest character takes over as main. When it is destroyed main becomes null and does not go
// back to the first one, which is still alive, so users of main must be ready for null.
TEST_F(MyCharaManagerTest, TheLatestCharacterIsMain) {
    MyCharaManager& first = Build();
    EXPECT_EQ(MyCharaManager::main.Get(), &first);
    MyCharaManager& second = Build();
    EXPECT_EQ(MyCharaManager::main.Get(), &second);
    GameObject::Destroy(&second.gameObject());
    engine.Frame();
    EXPECT_EQ(MyCharaManager::main.Get(), nullptr);
}

TEST_F(MyCharaManagerTest, ACharacterShownBeforeTheMasterDataArrivesDrawsWhenItDoes) {
    // This drops the tables the fixture loaded, while the fake loader still holds the master text
    // and the sheets, so a new load can succeed.
    GameManager::ResetForTests();  // a fresh process: no tables yet
    MyCharaManager& chara = CharaLayout::BuildMyChara(nullptr, {0, -3, 0}, 0.6f);
    // One frame without tables must pass without a crash and without a sprite.
    engine.Frame();
    EXPECT_FALSE(chara._tops->sprite);
    // Nothing is called on the character in between: it has to notice by itself that the data has
    // arrived, and then draw both the outfit and the body.
    Settle();
    EXPECT_EQ(SpriteOf(chara._tops.Get()), "ONE3_00001_Main");
    EXPECT_EQ(SpriteOf(chara.bodyParts["Head"].Get()), "kitune_Head");
}

}  // namespace
