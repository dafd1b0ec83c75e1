// The dress-up screen: which items the list shows and in what order, the
// list rebuilt on every switch, putting an item on (the outfit stored, the
// name shown, one sparkle a frame at each changed part), the tutorial's three
// steps on this screen, and the tutorial's spots landing on the screen's
// controls.
#include "core/CostumePack.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "costume/CostumeContent.h"
#include "costume/CostumeCore.h"
#include "core/CostumeParts.h"
#include "core/CostumeRules.h"
#include "costume/DressUpController.h"
#include "costume/DressUpLayout.h"
#include "costume/DressUpManaeger_Kesto.h"
#include "costume/MyCharaManager.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "presentation/ImageLoader.h"
#include "presentation/PopupLayouts.h"
#include "core/Scenes.h"
#include "presentation/TutorialController.h"
#include "presentation/TutorialLayout.h"
#include "tests/engine/UiFixture.h"
#include "tests/support/FakeAssetLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Sets just the three fields that matter to the list: the UUID to recognise an item by, the rarity
// it is ordered by and the count that decides whether it is shown.
CostumeParts Item(const std::string& uuid, const std::string& rare, int count) {
    CostumeParts p;
    p.UUID = uuid;
    p.Rare = rare;
    p.Count = count;
    return p;
}

// Keeps the order of the items, since the order of the list is what the tests compare.
Strings Uuids(const std::vector<CostumeParts>& items) {
    Strings out;
    for (const CostumeParts& i : items) out.push_back(i.UUID);
    return out;
}

// Rarity decides first and the position in the master breaks ties; the count has no say in the
// order. From r1, n1, r2, n2 the two N items come first as n1, n2, then r1, r2, although r2 has
// the highest count.
TEST(DressUpListTest, OwnedItemsInRarityOrderAndMasterOrderWithinARarity) {
    struct Case {
        const char* what;
        std::vector<CostumeParts> items;
        Strings listed;
    };
    const std::vector<Case> cases = {
        {"SR before N in the master: N first", {Item("a", "SR", 1), Item("b", "N", 1)}, {"b", "a"}},
        {"all six codes backwards",
         {Item("f", "PSR", 1), Item("e", "PR", 1), Item("d", "PN", 1), Item("c", "SR", 1), Item("b", "R", 1),
          Item("a", "N", 1)},
         {"a", "b", "c", "d", "e", "f"}},
        {"master order kept within a rarity",
         {Item("r1", "R", 1), Item("n1", "N", 2), Item("r2", "R", 3), Item("n2", "N", 1)},
         {"n1", "n2", "r1", "r2"}},
        {"not owned, or a negative count: no cell", {Item("a", "N", 0), Item("b", "N", -2), Item("c", "N", 1)}, {"c"}},
        {"a code the screen does not know is never listed, even owned",
         {Item("a", "UR", 5), Item("b", "", 1), Item("c", "n", 1), Item("d", "SR", 1)},
         {"d"}},
        {"nothing owned", {Item("a", "N", 0)}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Uuids(DressUpManaeger_Kesto::ListedItems(c.items)), c.listed) << c.what;
}

// A code without a tile of its own gets the N tile, so the function always has a name to return.
// This is looser than the list, which drops items with such codes altogether. The codes are
// case-sensitive: "pr" is not PR.
TEST(DressUpListTest, RarityTilesByCode) {
    const std::map<std::string, std::string> cases = {{"N", "N_Back"},  {"SR", "SR_Back"}, {"PSR", "PSR_Back"},
                                                      {"UR", "N_Back"}, {"", "N_Back"},    {"pr", "N_Back"}};
    for (const auto& [rare, tile] : cases) EXPECT_EQ(CostumeContent::RareBackOf(rare), tile) << rare;
}

// Stands in for a loaded texture with a name and a fixed size but no pixels. That is enough here,
// since the tests look at whether a sprite has a texture and what the sprite is called.
class FakeTexture final : public ITexture {
public:
    explicit FakeTexture(std::string name) : name_(std::move(name)) {}
    int Width() const override { return 256; }
    int Height() const override { return 256; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

class DressUpTest : public UiFixture {
protected:
    // The order matters. The master text has to be in place before the load is requested, draining
    // the main thread completes that load, and the player data and costume sheets follow because
    // the sheets are built from the master's rows.
    DressUpTest() {
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        tp.DrainMainThread();
        SVC::PlayerData().LoadPlayerDataOnAwake();
        ServeCostumeSheets();
        // Scenes 0 to 8 are all registered, but only the dress-up screen gets its real layout. The
        // rest hold a single root object, enough for a scene change to have somewhere to go.
        for (int i = 0; i <= 8; ++i) {
            const Scenes s = static_cast<Scenes>(i);
            // The scene is captured by value because the layout runs when the scene is loaded,
            // long after this loop variable is gone.
            SceneManager::Layout layout = [s] { GameObject::Create(std::string(SceneName(s)) + "Root"); };
            if (s == Scenes::DressUp) layout = DressUpLayout;
            SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s), layout);
        }
        SceneManager::LoadScene("Title");
        engine::World::Current().ApplyPendingSceneChange();
    }

    // Every piece and thumbnail sheet the costume rows name.
    void ServeCostumeSheets() {
        // Sprites are gathered by sheet first, because one sheet can be named by many rows and is
        // handed to the loader once, with its full list. Nothing removes repeats: if two rows name
        // the same thumbnail, the sheet holds it twice.
        std::map<std::string, std::vector<Sprite>> sheets;
        auto add = [&](const std::string& sheet, const std::string& name) {
            Sprite s;
            s.texture = std::make_shared<FakeTexture>(sheet);
            s.rect = {0, 0, 256, 256};
            s.name = name;
            sheets[sheet].push_back(s);
        };
        for (int i = 0; i < CostumeDataTypeCount; ++i)
            for (const auto& row : *SVC::MasterData().CostumeList(static_cast<CostumeDataType>(i))) {
                add(row.SpriteBase, row.SpriteName);
                add(row.ThumbBase, row.ThumbName);
            }
        for (auto& [sheet, sprites] : sheets) assets.SetSprites(sheet, sprites);
    }

    // Call this before Enter, so that the tutorial is already running when the screen reports its
    // steps. It outlives the scene changes, which is why one call serves a test that enters the
    // screen several times.
    void WithTutorial() {
        TutorialLayout::Build();
        engine.RunFrames(1);
    }
    // Running frames here covers the screen's own start, including the switch to its opening list
    // in the first frame. Tests that count tutorial steps have to allow for that switch.
    void Enter() {
        SceneManager::LoadScene("DressUp");
        engine::World::Current().ApplyPendingSceneChange();
        engine.RunFrames(3);
    }
    // Valid only after Enter, because the screen does not exist in the Title scene the fixture
    // starts in.
    static DressUpManaeger_Kesto& Screen() { return *DressUpManaeger_Kesto::main.Get(); }
    static Strings CellUuids() {
        Strings out;
        for (GameObject* cell : Screen().Cells()) out.push_back(cell->GetComponent<CostumeContent>()->_partsData.UUID);
        return out;
    }
    // A missing UUID is recorded as a failure but does not stop the test, so a reference must
    // still be returned and the first cell serves. The list therefore needs at least one cell when
    // this is called.
    static CostumeContent& Cell(const std::string& uuid) {
        for (GameObject* cell : Screen().Cells())
            if (auto* c = cell->GetComponent<CostumeContent>(); c->_partsData.UUID == uuid) return *c;
        ADD_FAILURE() << "no cell for " << uuid;
        return *Screen().Cells().front()->GetComponent<CostumeContent>();
    }
    // Writes the count directly to the save under the item's UUID. The cells on screen do not
    // follow; the next switch picks the new count up.
    void Own(const std::string& uuid, int count) { tp.save.SetInt(uuid, count); }
    // Changes the outfit through the player data and not through the screen, so it prepares what
    // is worn without going through a cell.
    static void Wear(CostumeType slot, const std::string& uuid) {
        SVC::PlayerData().CostumeSetting.ChangeCostume(slot, uuid);
    }
    static const CostumePack& Worn() { return *SVC::PlayerData().CostumeSetting.costume; }
    // Returns a reference so that a test can set the step as well as read it. Setting it changes
    // the value in memory; SavePlayerData has to follow where the stored value matters.
    static int& Flag() { return SVC::PlayerData().Main.TutorialFlag; }
    static void Switch(CostumeDataType t) { Screen().SwitchConstume(static_cast<int>(t)); }

    FakeAssetLoader assets;
};

TEST_F(DressUpTest, FirstVisitOpensTops3WithOnlyTheOwnedItems) {
    Enter();
    ASSERT_TRUE(DressUpManaeger_Kesto::main);
    EXPECT_EQ(Screen().currentType, static_cast<int>(CostumeDataType::Tops3));
    EXPECT_TRUE(CellUuids().empty()) << "a new player owns no Tops3 item";

    // T3_00001 is SR and T3_00003 PR; T3_00002 is not owned.
    Own("T3_00003", 2);
    // Stored in the opposite order to the one expected, and after entering, so the new cells can
    // come only from the switch that follows.
    Own("T3_00001", 1);
    Switch(CostumeDataType::Tops3);
    EXPECT_EQ(CellUuids(), (Strings{"T3_00001", "T3_00003"}));
    EXPECT_EQ(Cell("T3_00003")._countText->text, "x2");
    EXPECT_FALSE(Cell("T3_00003")._lockObj->activeSelf());
    // The cell exists at once but its picture is loaded separately, so a few frames pass before
    // the texture is checked.
    engine.RunFrames(3);
    EXPECT_TRUE(Cell("T3_00001")._targetCostume->sprite.texture) << "the thumbnail arrives";
}

TEST_F(DressUpTest, TheTabsOfferEveryWearableListWithAllItsItems) {
    // A player who owns everything: each list a UUID marker leads to has a tab and shows every
    // item; the four lists the character cannot wear are not offered at all.
    std::map<CostumeDataType, std::set<std::string>> items;
    // The master has a row for each piece, so an item made of several pieces appears several
    // times. The set reduces it to one UUID, and one cell is expected for it.
    for (int i = 0; i < CostumeDataTypeCount; ++i) {
        const CostumeDataType list = static_cast<CostumeDataType>(i);
        for (const auto& row : *SVC::MasterData().CostumeList(list)) {
            Own(row.UUID, 1);
            items[list].insert(row.UUID);
        }
    }
    Enter();
    std::set<CostumeDataType> offered;
    for (const ListTab& tab : DressUpScreen::Tabs())
        for (CostumeDataType list : tab.lists) offered.insert(list);
    for (int i = 0; i < CostumeDataTypeCount; ++i) {
        const CostumeDataType list = static_cast<CostumeDataType>(i);
        SCOPED_TRACE(CostumeDataTypeName(list));
        const std::string uuid = SVC::MasterData().CostumeList(list)->front().UUID;
        // A list counts as wearable when the UUID of its first item leads back to that same list.
        // Where the markers send the UUID to another list, putting the item on could not be traced
        // to this one, and no tab may offer it.
        const bool wearable = CostumeRules::TransUUIDToDataType(uuid) == list;
        EXPECT_EQ(offered.count(list), wearable ? 1u : 0u);
        if (!wearable) continue;
        Switch(list);
        engine.RunFrames(1);
        // Guards the comparison below against passing on a list that is empty or nearly so.
        EXPECT_GE(items[list].size(), 8u);
        const Strings cells = CellUuids();
        EXPECT_EQ(std::set<std::string>(cells.begin(), cells.end()), items[list]);
        // The sets above ignore repeats, so the sizes are compared too: an item shown in two cells
        // would be caught only here.
        EXPECT_EQ(cells.size(), items[list].size());
    }
    EXPECT_EQ(offered.size(), 12u);
}

// BTM1_00002 is listed first because it is owned from the start, with no entry in the save. A
// stored 0 overrides that ownership, so the item disappears on the next switch while BTM1_00001,
// now 3, takes its place.
TEST_F(DressUpTest, EverySwitchRebuildsTheListFromFreshCounts) {
    Enter();
    Switch(CostumeDataType::Bottoms1);
    engine.RunFrames(1);
    EXPECT_EQ(CellUuids(), Strings{"BTM1_00002"});
    // A count changed elsewhere (the gacha, the collection) shows on the next switch.
    Own("BTM1_00002", 0);
    Own("BTM1_00001", 3);
    Switch(CostumeDataType::Bottoms1);
    engine.RunFrames(1);
    EXPECT_EQ(CellUuids(), Strings{"BTM1_00001"});
    // A number that names no list: an empty list.
    Screen().SwitchConstume(99);
    engine.RunFrames(1);
    EXPECT_TRUE(CellUuids().empty());
}

// The pair is put on before entering, so that the one-piece has two other slots to empty.
TEST_F(DressUpTest, AOnePieceOverTopAndBottomsShowsAloneWithItsNameAndTwoSparkles) {
    Wear(CostumeType::Tops, "T1_00001");
    Wear(CostumeType::Bottoms, "BTM1_00002");
    Enter();
    Switch(CostumeDataType::OnePiece3);
    engine.RunFrames(1);
    CostumeContent& cell = Cell("ONE3_00001");
    const MyCharaManager& chara = *MyCharaManager::main.Get();
    // The points are taken before the item is chosen, so the expectation does not depend on
    // anything the choice changes. The first is the top's and the second the bottoms'.
    const std::vector<Vector3> expected = chara.SparklePoints(CostumeType::Onepiece);
    cell.SelectCostume();

    EXPECT_EQ(Worn().Onepiece, "ONE3_00001");
    EXPECT_EQ(Worn().Tops, "");
    EXPECT_EQ(Worn().Bottoms, "");
    EXPECT_EQ(Screen()._costumeName->text, cell._partsData.CostumeName);
    // Without this, a cell without a name and an empty label would be equal and the check above
    // would pass.
    EXPECT_FALSE(cell._partsData.CostumeName.empty());
    EXPECT_TRUE(Screen()._namePlate->activeSelf());
    // The playlist holds the bursts still to come. It has to be exactly two long before the loop
    // below indexes it.
    ASSERT_EQ(Screen().effectPlaylist.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(Screen().effectPlaylist[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(Screen().effectPlaylist[i].y, expected[i].y);
    }
    // One burst a frame: the top's position, then the bottoms'.
    engine.RunFrames(1);
    // Each frame takes one point from the front and moves the effect there. After the first frame
    // one point is left and the effect is at the top; after the second none is left and it is at
    // the bottoms.
    ASSERT_EQ(Screen().effectPlaylist.size(), 1u);
    EXPECT_FLOAT_EQ(Screen()._costumeEffect->transform().position().y, expected[0].y);
    engine.RunFrames(1);
    EXPECT_TRUE(Screen().effectPlaylist.empty());
    EXPECT_FLOAT_EQ(Screen()._costumeEffect->transform().position().y, expected[1].y);
    EXPECT_GT(Screen()._costumeEffect->particleCount(), 0);
}

// SS_00016 is owned from the start, so its cell is there without adding anything to the save.
// Choosing socks that are already worn still queues the sparkles.
TEST_F(DressUpTest, SocksSparkleAtBothShoes) {
    Enter();
    Switch(CostumeDataType::SocksShoes);
    engine.RunFrames(1);
    Cell("SS_00016").SelectCostume();
    const std::vector<Vector3> shoes = MyCharaManager::main->SparklePoints(CostumeType::SocksShoes);
    ASSERT_EQ(Screen().effectPlaylist.size(), 2u);
    EXPECT_FLOAT_EQ(Screen().effectPlaylist[0].x, shoes[0].x);
    EXPECT_FLOAT_EQ(Screen().effectPlaylist[1].x, shoes[1].x);
    EXPECT_LT(shoes[0].x, shoes[1].x) << "the left shoe, then the right";
    EXPECT_EQ(Worn().Onepiece, "ONE3_00001") << "socks touch no other slot";
}

// The cases run one after another on the same save and tutorial, each setting its own starting
// step. Every step must be moved on by its own action alone: entering at 14, switching at 15 and
// choosing at 16.
TEST_F(DressUpTest, TheTutorialMovesOnOnceAtEachOfItsThreeStepsHere) {
    enum class Act { Enter, EnterThenSwitch, EnterThenSelect };
    struct Case {
        int flag;
        Act act;
        int after;
    };
    // In the first row the opening switch comes while the step is still 14, so it does nothing,
    // and entering then gives 15. In the fourth row the step is 15 from the beginning, so that
    // same opening switch moves it to 16. One visit therefore never carries the tutorial from 14
    // straight to 16.
    const std::vector<Case> cases = {
        {14, Act::Enter, 15},            // entering, once (the first frame's switch comes before it)
        {13, Act::Enter, 13},            // not this screen's step
        {17, Act::EnterThenSelect, 17},  // the way back is the home screen's step
        {15, Act::Enter, 16},            // the first frame's switch is a switch
        {16, Act::EnterThenSwitch, 16},  // switching is not choosing
        {16, Act::EnterThenSelect, 17},
    };
    WithTutorial();
    for (const Case& c : cases) {
        Flag() = c.flag;
        // Puts the starting step into the save as well, so the stored value checked at the end is
        // not left over from the case before.
        SVC::PlayerData().SavePlayerData();
        Enter();
        if (c.act == Act::EnterThenSwitch) Switch(CostumeDataType::Bottoms1);
        if (c.act == Act::EnterThenSelect) {
            Switch(CostumeDataType::Bottoms1);
            engine.RunFrames(1);
            // BTM1_00002 is owned from the start, so this list has a cell to choose in every case.
            Cell("BTM1_00002").SelectCostume();
        }
        engine.RunFrames(2);
        EXPECT_EQ(Flag(), c.after) << "from step " << c.flag;
        auto saved = tp.save.GetText("player_data");
        ASSERT_TRUE(saved);
        // Parses the stored text into a separate entity, so a step that moved on in memory without
        // being saved fails here.
        EXPECT_EQ(PlayerDataEntity(*saved).TutorialFlag, c.after) << "saved, from step " << c.flag;
        // Close the step's message for the next case.
        for (GameObject* popup = GameObject::Find("PopupMessage"); popup; popup = GameObject::Find("PopupMessage")) {
            // An object is gone only after a frame has run, so the search is repeated after each
            // one. The loop ends when no message is left, however many were open.
            GameObject::Destroy(popup);
            engine.RunFrames(1);
        }
    }
}

TEST_F(DressUpTest, TheTutorialSpotsLieOnTheTabAndTheFirstCell) {
    WithTutorial();
    Enter();
    const DressUpScreen::ListTab& tab = DressUpScreen::Tabs()[DressUpScreen::TutorialTab];
    GameObject* tabObj = GameObject::Find(tab.name);
    ASSERT_NE(tabObj, nullptr);
    // The tab opens a list holding what a new player owns, so the next step has a cell to point at.
    Screen().SwitchConstume(static_cast<int>(tab.lists.front()));
    engine.RunFrames(2);
    ASSERT_FALSE(Screen().Cells().empty());
    // Places the cells now, so that the rectangles read below reflect the list just built.
    LayoutGroup::LayoutAll();

    const TutorialController& tutorial = *TutorialController::Instance();
    // The tutorial's targets are measured from the centre of the canvas with y upwards, while the
    // rectangles start at the top left with y downwards. Half of 1080 by 1920 is added to x and y
    // is subtracted from it: (0, 0) becomes (540, 960), and (-440, 860) becomes (100, 100).
    auto canvasPointOf = [&](int step) {
        const Vector3 at = tutorial.tutorialElements[static_cast<size_t>(step)]._targetTrans;
        return Vector2{at.x + 540, 960 - at.y};
    };
    const Rect tabRect = tabObj->transform().ScreenRect();
    const Rect cellRect = Screen().Cells().front()->transform().ScreenRect();
    EXPECT_TRUE(tabRect.Contains(canvasPointOf(DressUpManaeger_Kesto::TutorialSwitchStep)));
    EXPECT_TRUE(cellRect.Contains(canvasPointOf(DressUpManaeger_Kesto::TutorialSelectStep)));
    // The layout states the first cell's centre as a fixed calculation, while the cell itself is
    // placed by the layout group. The two must agree to within one unit, or a change to the grid
    // would leave the calculated centre pointing elsewhere.
    EXPECT_NEAR(cellRect.Center().x, DressUpScreen::FirstCellCentre().x, 1);
    EXPECT_NEAR(cellRect.Center().y, DressUpScreen::FirstCellCentre().y, 1);
}

// The placeholder list builder: numbered cells, labelled a second later, and
// a preview of the Tops3 item a cell names.
class DressUpControllerTest : public DressUpTest {
protected:
    // Stays in the Title scene and builds the controller by hand. The image loader and the
    // wardrobe are created first, because the controller's previews rely on the items and pictures
    // they provide. One frame at the end lets the controller make its cells.
    DressUpControllerTest() {
        GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
        GameObject::Create("CostumeCore").AddComponent<CostumeCore>();
        auto& content = GameObject::Create("Content");
        auto& obj = GameObject::Create("DressUpController");
        auto& c = obj.AddComponent<DressUpController>();
        c.generateContent = content.AsRef();
        c.testCount = 10;
        // The label has to be the cell's first child: Label looks for the text there, and the
        // number in that text is what chooses the item to preview.
        c.clothesItemCore = [](Transform* parent) -> GameObject& {
            auto& cell = GameObject::Create("Cell", parent, true);
            auto& label = GameObject::Create("Label", &cell.transform(), true);
            label.AddComponent<Text>();
            return cell;
        };
        // Four slots, one for each piece a preview can show; PiecesOf brings its expected names to
        // the same length.
        for (int i = 0; i < 4; ++i) {
            auto& slot = GameObject::Create("Slot" + std::to_string(i));
            c.TopsCoreList.push_back(MakeRef(&slot.AddComponent<SpriteRenderer>()));
        }
        controller = &c;
        engine.RunFrames(1);
    }
    std::string Label(size_t i) const {
        return controller->clothesItemCoreList[i]->transform().GetChild(0)->gameObject().GetComponent<Text>()->text;
    }
    // The sprite names the preview slots show.
    Strings Shown() {
        // The pictures arrive over the following frames, so the slots are read only after some
        // have run.
        engine.RunFrames(3);
        Strings out;
        for (const auto& slot : controller->TopsCoreList) out.push_back(slot->sprite.name);
        return out;
    }
    static Strings PiecesOf(size_t item) {
        const auto items = CostumeCore::Instance()->GetCostumeParts(CostumeDataType::Tops3, SearchType::All);
        Strings out = items[item].SpriteName;
        // Pads with empty names or cuts to four. An item with two pieces is thus expected to leave
        // the last two slots without a sprite name, not with one from an earlier preview.
        out.resize(4);
        return out;
    }
    // Points into an object that the world owns; the fixture never deletes it.
    DressUpController* controller = nullptr;
};

// The constructor's frame has already made all ten cells, so the extra call finds nothing to add.
// The labels are still empty at that point and are filled in once the delay has passed.
TEST_F(DressUpControllerTest, NumberedCellsUpToTheCountLabelledASecondLater) {
    ASSERT_EQ(controller->clothesItemCoreList.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(controller->clothesItemCoreList[i]->name, std::to_string(i));
    controller->GenerateClothesItem();
    EXPECT_EQ(controller->clothesItemCoreList.size(), 10u) << "the count is a target, not an amount to add";
    EXPECT_EQ(Label(0), "");
    engine.RunFrames(61);
    const size_t items = CostumeCore::Instance()->GetCostumeParts(CostumeDataType::Tops3, SearchType::All).size();
    // Makes sure the loop below meets both kinds of cell. With eight Tops3 items, cells 0 to 7 get
    // their number and cells 8 and 9 stay blank.
    ASSERT_LT(items, 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(Label(i), i < items ? std::to_string(i) : "") << i;
}

TEST_F(DressUpControllerTest, TheCellsNumberChoosesTheTops3ItemPreviewed) {
    // The labels must be written before a cell is chosen, because the item comes from the label's
    // text and not from the cell's place in the list.
    engine.RunFrames(61);
    controller->SetTop3(controller->clothesItemCoreList[1].Get());
    EXPECT_EQ(Shown(), PiecesOf(1));
    GameObject& other = GameObject::Create("NotACell");
    controller->SetTop3(&other);
    EXPECT_EQ(Shown(), PiecesOf(0)) << "an object that is not a cell previews item 0";
    // A cell numbered past the items previews nothing.
    controller->clothesItemCoreList[1]->transform().GetChild(0)->gameObject().GetComponent<Text>()->text = "40";
    // 40 lies past the last item, so the call leaves the slots alone. They still show item 0 from
    // the call before, which is why that is the expected result and not four empty slots.
    controller->SetTop3(controller->clothesItemCoreList[1].Get());
    EXPECT_EQ(Shown(), PiecesOf(0));
}

}  // namespace
