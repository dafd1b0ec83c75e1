// The collection screen: prices and tiles by rarity, the owned share and its
// text, which items get a cell and in what order, and buying and selling
// (cloth and owned counts stored at once, the windows closed, the list
// rebuilt from fresh counts, nothing changed when the cloth is short or the
// count to sell is out of range).
#include "collection/CollectionContent.h"
#include "core/TranslationIds.h"
#include "collection/CollectionController.h"
#include "collection/CollectionLayout.h"
#include "collection/CollectionManager.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataEntity.h"
#include "core/PlayerDataService.h"
#include "costume/CostumeCore.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "core/Scenes.h"
#include "presentation/UiKit.h"
#include "tests/engine/UiFixture.h"
#include "tests/support/FakeAssetLoader.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(CollectionPricesTest, BuyAndSellPricesAndTilesByRarity) {
    struct Case {
        std::string rare;
        int buy;
        int sell;
        std::string tile;
    };
    // The last four rows fix the fallback: an unknown code, an empty one, lower case and a
    // trailing blank all get price 100 and the N tile, so codes have to match exactly.
    const std::vector<Case> cases = {
        {"N", 2000, 200, "N_Back"},     {"R", 6000, 600, "R_Back"},     {"SR", 15000, 1500, "SR_Back"},
        {"PN", 20000, 2000, "PN_Back"}, {"PR", 60000, 6000, "PR_Back"}, {"PSR", 150000, 15000, "PSR_Back"},
        {"UR", 100, 10, "N_Back"},      {"", 100, 10, "N_Back"},        {"sr", 100, 10, "N_Back"},
        {"SR ", 100, 10, "N_Back"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectionManager::BuyPrice(c.rare), c.buy) << "'" << c.rare << "'";
        EXPECT_EQ(CollectionManager::SellPrice(CollectionManager::BuyPrice(c.rare)), c.sell) << "'" << c.rare << "'";
        // Manager and cell each offer a tile look-up, and the two have to agree for every code,
        // the fallback included.
        EXPECT_EQ(CollectionManager::RareTilePath(c.rare), c.tile) << "'" << c.rare << "'";
        EXPECT_EQ(CollectionContent::RareTilePath(c.rare), c.tile) << "'" << c.rare << "'";
    }
    // The sell price always rounds the tenth down.
    EXPECT_EQ(CollectionManager::SellPrice(105), 10);
    // A price below ten leaves nothing after the division by ten.
    EXPECT_EQ(CollectionManager::SellPrice(9), 0);
}

TEST(CollectionShareTest, GaugeAndTextOfTheOwnedShare) {
    struct Case {
        size_t owned;
        size_t total;
        float share;
        std::string text;
    };
    const std::vector<Case> cases = {
        {3, 12, 0.25f, "25%\u3000(3/12)"},  {0, 4, 0.0f, "0%\u3000(0/4)"},
        {4, 4, 1.0f, "100%\u3000(4/4)"},    {1, 3, 1.0f / 3, "33%\u3000(1/3)"},
        {2, 3, 2.0f / 3, "67%\u3000(2/3)"}, {1, 8, 0.125f, "13%\u3000(1/8)"},  // a half rounds up
        {0, 0, 0.0f, "0%\u3000(0/0)"},  // a list without items: empty, not a division by zero
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CollectionManager::Share(c.owned, c.total), c.share) << c.owned << "/" << c.total;
        EXPECT_EQ(CollectionManager::ProgressText(c.owned, c.total), c.text) << c.owned << "/" << c.total;
    }
}

// Fills in the fields these ordering cases vary and leaves the rest of CostumeParts at its
// defaults.
CostumeParts Item(const std::string& uuid, const std::string& rare, int count = 0) {
    CostumeParts p;
    p.UUID = uuid;
    p.Rare = rare;
    p.Count = count;
    return p;
}

Strings Uuids(const std::vector<CostumeParts>& items) {
    Strings out;
    for (const CostumeParts& i : items) out.push_back(i.UUID);
    return out;
}

TEST(CollectionOrderTest, EveryItemByRarityThenListOrderAndOtherCodesLeftOut) {
    struct Case {
        const char* what;
        std::vector<CostumeParts> items;
        Strings cells;
    };
    // The expected order of codes is N, R, SR, PN, PR, PSR. The unknown-code case also shows that
    // owning five copies does not bring such an item into the list, and that a lower-case "n" is
    // not taken for N.
    const std::vector<Case> cases = {
        {"owned or not, all listed", {Item("a", "N", 0), Item("b", "N", 3)}, {"a", "b"}},
        {"all six codes backwards",
         {Item("f", "PSR"), Item("e", "PR"), Item("d", "PN"), Item("c", "SR"), Item("b", "R"), Item("a", "N")},
         {"a", "b", "c", "d", "e", "f"}},
        {"list order within a rarity",
         {Item("r1", "R"), Item("n1", "N"), Item("r2", "R"), Item("n2", "N")},
         {"n1", "n2", "r1", "r2"}},
        {"codes not in the table", {Item("a", "UR", 5), Item("b", ""), Item("c", "n"), Item("d", "SR")}, {"d"}},
        {"empty list", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Uuids(CollectionManager::OrderedItems(c.items)), c.cells) << c.what;
}

// Carries a name so that a test can tell which sheet or tile ended up in an image. Its size
// matches the 256 by 256 sprite rectangles made in the fixture.
class FakeTexture final : public ITexture {
public:
    explicit FakeTexture(std::string name) : name_(std::move(name)) {}
    int Width() const override { return 256; }
    int Height() const override { return 256; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

// Runs the real collection screen on the shipped master data, with fake textures and a save the
// tests can write to directly. A test normally sets counts and cloth first, then calls Enter,
// because the screen reads the owned counts when it builds its list.
class CollectionTest : public UiFixture {
protected:
    CollectionTest() {
        // The loader and the GameMaster text have to be in place before master data is loaded.
        // Draining the main thread lets that load finish, and the loop below dereferences the
        // costume lists straight away.
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        tp.DrainMainThread();
        SVC::PlayerData().LoadPlayerDataOnAwake();
        std::map<std::string, std::vector<Sprite>> sheets;
        // Rows that share a ThumbBase are gathered first, so that each sheet is registered in one
        // call with all of its sprites.
        for (int i = 0; i < CostumeDataTypeCount; ++i)
            for (const auto& row : *SVC::MasterData().CostumeList(static_cast<CostumeDataType>(i))) {
                Sprite s;
                s.texture = std::make_shared<FakeTexture>(row.ThumbBase);
                s.rect = {0, 0, 256, 256};
                s.name = row.ThumbName;
                sheets[row.ThumbBase].push_back(s);
            }
        for (auto& [sheet, sprites] : sheets) assets.SetSprites(sheet, sprites);
        // The six names are those RareTilePath can answer, so every rarity finds a texture.
        for (const char* tile : {"N_Back", "R_Back", "SR_Back", "PN_Back", "PR_Back", "PSR_Back"})
            assets.SetTexture(tile, std::make_shared<FakeTexture>(tile));
        for (int i = 0; i <= 8; ++i) {
            const Scenes s = static_cast<Scenes>(i);
            // Scenes other than Collection get a single root object, enough to be loaded. The
            // lambda takes s by value because it runs long after this loop variable is gone.
            SceneManager::Layout layout = [s] { GameObject::Create(std::string(SceneName(s)) + "Root"); };
            if (s == Scenes::Collection) layout = CollectionLayout;
            SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s), layout);
        }
        // Starting in another scene makes the load in Enter a real scene change.
        SceneManager::LoadScene("Title");
        engine::World::Current().ApplyPendingSceneChange();
    }

    // Asking for the scene only queues the change, so it is applied by hand, and the frames that
    // follow let the new objects start and fill the list. Tests with several cases call this again
    // to get a freshly built screen.
    void Enter() {
        SceneManager::LoadScene("Collection");
        engine::World::Current().ApplyPendingSceneChange();
        engine.RunFrames(3);
    }
    // Valid once Enter has run, since main is dereferenced without a check.
    static CollectionManager& Screen() { return *CollectionManager::main.Get(); }
    static Strings CellUuids() {
        Strings out;
        for (GameObject* cell : Screen().Cells())
            out.push_back(cell->GetComponent<CollectionContent>()->_partsData.UUID);
        return out;
    }
    // Buying, selling and switching lists rebuild the cells, so look a cell up again afterwards
    // instead of keeping the reference. An unknown id records a failure and answers the first
    // cell, which lets the test run on to its other checks.
    static CollectionContent& Cell(const std::string& uuid) {
        for (GameObject* cell : Screen().Cells())
            if (auto* c = cell->GetComponent<CollectionContent>(); c->_partsData.UUID == uuid) return *c;
        ADD_FAILURE() << "no cell for " << uuid;
        return *Screen().Cells().front()->GetComponent<CollectionContent>();
    }
    // Opens the view window by the item's cell, as a touch would.
    static void View(const std::string& uuid) { Cell(uuid).SelectCostume(); }
    // Writes the count into the save under the item's id, past the game's own code, so a screen
    // that is already built does not show it until its list is rebuilt.
    void Own(const std::string& uuid, int count) { tp.save.SetInt(uuid, count); }
    // The cloth is the Coin field of the player data. This is a reference to the value in memory,
    // so tests can set it as well as read it; StoredCloth reads what was written to the save.
    static int& Cloth() { return SVC::PlayerData().Main.Coin; }
    int StoredCloth() {
        auto saved = tp.save.GetText("player_data");
        return saved ? PlayerDataEntity(*saved).Coin : -1;
    }
    // Here -1 means that nothing is stored for the item, which is different from a stored 0.
    int StoredCount(const std::string& uuid) { return tp.save.GetInt(uuid).value_or(-1); }
    // The owned count a fresh query reads (as after a restart).
    static int QueriedCount(CostumeDataType list, const std::string& uuid) {
        for (const CostumeParts& p : CostumeCore::Instance()->GetCostumeParts(list, SearchType::All))
            if (p.UUID == uuid) return p.Count;
        return -1;
    }
    static bool WindowOpen(const Ref<GameObject>& w) { return w.Get() && w->activeSelf(); }
    static PopupMessage* Popup() { return GameObject::FindObjectOfType<PopupMessage>(); }

    FakeAssetLoader assets;
};

TEST_F(CollectionTest, FirstFrameShowsEveryTops1ItemWithTheOwnedShare) {
    Enter();
    ASSERT_TRUE(CollectionManager::main);
    EXPECT_EQ(Screen().setTypeNumber, static_cast<int>(CostumeDataType::Tops1));
    // A new player owns only the default white T-shirt of the eight Tops1 items, shown by rarity.
    EXPECT_EQ(CellUuids(), (Strings{"T1_00001", "T1_00002", "T1_00005", "T1_00006", "T1_00003", "T1_00007", "T1_00004",
                                    "T1_00008"}));
    // One of eight is 12.5 percent: the text rounds it to 13 while the gauge keeps 0.125.
    EXPECT_EQ(Screen()._progressText->text, "13%\u3000(1/8)");
    EXPECT_FLOAT_EQ(Screen()._progressGauge->fillAmount, 0.125f);
    EXPECT_EQ(Cell("T1_00001")._countText->text, "x1");
    EXPECT_EQ(Cell("T1_00002")._countText->text, "x0");
    EXPECT_FALSE(Cell("T1_00002")._lockObj->activeSelf()) << "collection cells never show the lock";
    EXPECT_FALSE(WindowOpen(Screen()._viewWindow));
    EXPECT_FALSE(WindowOpen(Screen()._sellWindow));
    // The pictures are checked only after further frames because they arrive later than the cells.
    engine.RunFrames(3);
    EXPECT_TRUE(Cell("T1_00004")._targetCostume->sprite.texture) << "the thumbnail arrives";
    EXPECT_TRUE(Cell("T1_00004")._targetTile->sprite.texture) << "the rarity tile arrives";
    EXPECT_EQ(Cell("T1_00004")._targetTile->sprite.texture->Name(), "SR_Back");
}

TEST_F(CollectionTest, SwitchingListsRebuildsCellsAndShare) {
    // Two copies of one item and one of another count as two owned items out of eight, hence 25%
    // below: the share counts items, not copies.
    Own("T3_00002", 2);
    Own("T3_00004", 1);
    Enter();
    Screen().SwitchConstume(static_cast<int>(CostumeDataType::Tops3));
    engine.RunFrames(1);
    // Grouped by rarity R, SR, PN, PR, PSR, each group in master order.
    EXPECT_EQ(CellUuids(), (Strings{"T3_00005", "T3_00001", "T3_00006", "T3_00002", "T3_00007", "T3_00003", "T3_00008",
                                    "T3_00004"}));
    EXPECT_EQ(Screen()._progressText->text, "25%\u3000(2/8)");
    Screen().SwitchConstume(static_cast<int>(CostumeDataType::SocksShoes));
    engine.RunFrames(1);
    EXPECT_EQ(CellUuids(), (Strings{"SS_00001", "SS_00016", "SS_00005", "SS_00002", "SS_00006", "SS_00003", "SS_00007",
                                    "SS_00004"}));
    // Nothing was stored for this list, so the one owned item is one that a new player starts
    // with.
    EXPECT_EQ(Screen()._progressText->text, "13%\u3000(1/8)");
    // A number that names no list: no cells, an empty share.
    Screen().SwitchConstume(99);
    engine.RunFrames(1);
    EXPECT_TRUE(CellUuids().empty());
    EXPECT_EQ(Screen()._progressText->text, "0%\u3000(0/0)");
    EXPECT_FLOAT_EQ(Screen()._progressGauge->fillAmount, 0);
}

TEST_F(CollectionTest, SellingThreeCopiesOfAnSRItem) {
    Own("T1_00004", 5);
    Cloth() = 100;
    Enter();
    View("T1_00004");
    EXPECT_TRUE(WindowOpen(Screen()._viewWindow));
    EXPECT_EQ(Screen()._buyText->text, "-15000");
    EXPECT_EQ(Screen()._rareText->text, "SR");
    EXPECT_EQ(Screen()._haveItemCount->text, "5");
    EXPECT_TRUE(Screen()._openSellWindow->interactable);
    EXPECT_FALSE(Screen()._notOwnedNote->activeSelf());

    Screen().OpenSellWindow();
    EXPECT_TRUE(WindowOpen(Screen()._sellWindow));
    EXPECT_EQ(Screen()._sellCountText->text, "1");
    // One copy brings a tenth of the 15000 it costs to buy.
    EXPECT_EQ(Screen()._sellPriceText->text, "+1500");
    Screen().SellAddItem();
    Screen().SellAddItem();
    EXPECT_EQ(Screen()._sellCountText->text, "3");
    EXPECT_EQ(Screen()._sellPriceText->text, "+4500");
    Screen().SellItem();

    // 100 plus three times 1500 is 4600, and two of the five copies remain.
    EXPECT_EQ(Cloth(), 4600);
    EXPECT_EQ(StoredCloth(), 4600);
    EXPECT_EQ(StoredCount("T1_00004"), 2);
    EXPECT_FALSE(WindowOpen(Screen()._viewWindow));
    EXPECT_FALSE(WindowOpen(Screen()._sellWindow));
    engine.RunFrames(1);
    EXPECT_EQ(Cell("T1_00004")._countText->text, "x2");
    // The default T-shirt and the two copies still held make two owned items out of eight.
    EXPECT_EQ(Screen()._progressText->text, "25%\u3000(2/8)");
}

// A sale with the cloth near the int limit pays up to the limit and no
// further, in memory and in the save; the copies sold are gone either way.
TEST_F(CollectionTest, ASaleNearTheLimitStopsTheClothAtTheLimit) {
    struct Case {
        const char* what;
        int cloth, sold, after;
    };
    // One copy pays 1500 and three pay 4500. From INT_MAX - 1500 the first lands on the limit and
    // the second would pass it by 3000. From INT_MAX - 4501 the full 4500 fits and leaves the
    // cloth one below the limit, so the cap does not act too early.
    const Case cases[] = {
        {"one SR copy lands exactly on the limit", INT_MAX - 1500, 1, INT_MAX},
        {"three copies, over by far", INT_MAX - 1500, 3, INT_MAX},
        {"already at the limit", INT_MAX, 1, INT_MAX},
        {"one short stays one short", INT_MAX - 4501, 3, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the count back to five for each case, since the previous sale lowered it in the
        // save.
        Own("T1_00004", 5);
        Cloth() = c.cloth;
        Enter();
        View("T1_00004");
        Screen().OpenSellWindow();
        // Starts at 1 because the window opens with one copy already chosen.
        for (int k = 1; k < c.sold; ++k) Screen().SellAddItem();
        Screen().SellItem();
        EXPECT_EQ(Cloth(), c.after);
        EXPECT_EQ(StoredCloth(), c.after);
        EXPECT_EQ(StoredCount("T1_00004"), 5 - c.sold);
    }
}

TEST_F(CollectionTest, SellCountStaysWithinOneAndTheOwnedCount) {
    Own("T1_00003", 2);
    Enter();
    View("T1_00003");
    Screen().OpenSellWindow();
    struct Step {
        bool add;
        int count;
    };
    // From 1: below 1 and above the owned 2 nothing changes.
    const std::vector<Step> steps = {{false, 1}, {true, 2}, {true, 2}, {false, 1}, {false, 1}};
    for (const Step& s : steps) {
        s.add ? Screen().SellAddItem() : Screen().SellMinusItem();
        // The number and its label are checked separately, as a press has to update both.
        EXPECT_EQ(Screen().sellCount, s.count);
        EXPECT_EQ(Screen()._sellCountText->text, std::to_string(s.count));
    }
}

TEST_F(CollectionTest, TheSellWindowAlwaysOpensAtOneCopy) {
    Own("T1_00002", 9);
    Enter();
    View("T1_00002");
    Screen().OpenSellWindow();
    // Four presses from 1 give 5, well below the nine owned, so the upper bound plays no part
    // here.
    for (int i = 0; i < 4; ++i) Screen().SellAddItem();
    EXPECT_EQ(Screen().sellCount, 5);
    // Closing leaves the count at 5, so the 1 seen at the end comes from opening the sell window
    // again.
    Screen().CloseWindow();
    View("T1_00002");
    EXPECT_EQ(Screen().sellCount, 5) << "viewing keeps the count";
    Screen().OpenSellWindow();
    EXPECT_EQ(Screen().sellCount, 1);
    EXPECT_EQ(Screen()._sellPriceText->text, "+200");
}

TEST_F(CollectionTest, SellingTheLastDefaultCopyStoresZeroThatOutlivesARestart) {
    Enter();
    View("T1_00001");
    Screen().OpenSellWindow();
    Screen().SellItem();
    // The one default copy is of rarity N and pays a tenth of 2000, on top of a new player's cloth
    // of 0.
    EXPECT_EQ(Cloth(), 200);
    // A stored 0 is expected rather than a missing entry, because with no entry the item would
    // count as owned again.
    EXPECT_EQ(StoredCount("T1_00001"), 0);
    // The stored 0 wins over the ownership every player starts with.
    EXPECT_EQ(QueriedCount(CostumeDataType::Tops1, "T1_00001"), 0);
    engine.RunFrames(1);
    EXPECT_EQ(Cell("T1_00001")._countText->text, "x0");
    EXPECT_EQ(Screen()._progressText->text, "0%\u3000(0/8)");
}

TEST_F(CollectionTest, AnItemNotOwnedCannotBeSold) {
    Cloth() = 50;
    Enter();
    View("T1_00002");
    EXPECT_FALSE(Screen()._openSellWindow->interactable);
    EXPECT_TRUE(Screen()._notOwnedNote->activeSelf());
    EXPECT_EQ(Screen()._haveItemCount->text, "0");
    // Called directly, so the refusal has to come from the method itself and not just from the
    // disabled button.
    Screen().OpenSellWindow();
    EXPECT_FALSE(WindowOpen(Screen()._sellWindow));
    // Even when asked straight away, no copy is sold and no cloth is paid.
    Screen().SellItem();
    EXPECT_EQ(Cloth(), 50);
    EXPECT_EQ(StoredCount("T1_00002"), -1) << "nothing stored";
    // A refused sale leaves the windows as they were, while a completed one closes them.
    EXPECT_TRUE(WindowOpen(Screen()._viewWindow));
}

TEST_F(CollectionTest, ASaleLargerThanTheOwnedCountSellsNothing) {
    Own("T1_00003", 2);
    Cloth() = 0;
    Enter();
    View("T1_00003");
    Screen().OpenSellWindow();
    // The buttons cannot go past the two owned copies, so the count is set directly to reach the
    // check inside SellItem. The 0 further down tries the lower end in the same way.
    Screen().sellCount = 3;
    Screen().SellItem();
    Screen().sellCount = 0;
    Screen().SellItem();
    EXPECT_EQ(Cloth(), 0);
    EXPECT_EQ(StoredCount("T1_00003"), 2);
}

TEST_F(CollectionTest, BuyingAgainstTheCloth) {
    struct Case {
        const char* what;
        std::string uuid;
        int owned;  // -1: nothing stored
        int cloth;
        bool bought;
    };
    const std::vector<Case> cases = {
        {"exactly the price leaves 0", "T1_00004", -1, 15000, true},
        {"one short: a popup, nothing changes", "T1_00004", -1, 14999, false},
        {"an owned item gets one more copy", "T1_00003", 2, 10000, true},
        {"no cloth at all", "T1_00001", -1, 0, false},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left in the save. The cloth in memory is set and saved
        // afterwards, so that StoredCloth has an entry to read in each case.
        tp.save.DeleteAll();
        if (c.owned >= 0) Own(c.uuid, c.owned);
        Cloth() = c.cloth;
        SVC::PlayerData().SavePlayerData();
        Enter();
        // Queried rather than read from the save, because an item with nothing stored still has a
        // count: 0 for T1_00004, which is why a purchase has to store 1.
        const int before = QueriedCount(CostumeDataType::Tops1, c.uuid);
        View(c.uuid);
        // Read before BuyItem, while the view window still describes this item.
        const int price = Screen().buyValue;
        Screen().BuyItem();
        engine.RunFrames(3);
        if (c.bought) {
            EXPECT_EQ(Cloth(), c.cloth - price) << c.what;
            EXPECT_EQ(StoredCloth(), c.cloth - price) << c.what;
            EXPECT_EQ(StoredCount(c.uuid), before + 1) << c.what;
            EXPECT_FALSE(WindowOpen(Screen()._viewWindow)) << c.what;
            EXPECT_EQ(Cell(c.uuid)._countText->text, "x" + std::to_string(before + 1)) << c.what;
            EXPECT_EQ(Popup(), nullptr) << c.what;
        } else {
            // After a refusal the count is compared through a query, since these items have no
            // entry in the save.
            EXPECT_EQ(Cloth(), c.cloth) << c.what;
            EXPECT_EQ(QueriedCount(CostumeDataType::Tops1, c.uuid), before) << c.what;
            EXPECT_TRUE(WindowOpen(Screen()._viewWindow)) << c.what;
            PopupMessage* popup = Popup();
            ASSERT_NE(popup, nullptr) << c.what;
            EXPECT_EQ(popup->_text->text, UiKit::Tr(TranslationIds::NotEnoughCloth)) << c.what;
            // Removes the popup and lets a frame pass, so that a later case looking for one does
            // not find this.
            GameObject::Destroy(&popup->gameObject());
            engine.RunFrames(1);
        }
    }
}

TEST_F(CollectionTest, AnItemTheCharacterCannotWearIsKeptAndSoldButNeverBought) {
    // A bracelet of an older gacha, in a list no UUID leads to: its owner still sees and sells it.
    Own("BRB_L00001", 5);
    // Far above the highest price of 150000, so a refusal cannot be for lack of cloth.
    Cloth() = 1000000;
    SVC::PlayerData().SavePlayerData();
    Enter();
    Screen().SwitchConstume(static_cast<int>(CostumeDataType::BraceletLeft));
    engine.RunFrames(2);
    View("BRB_L00001");
    EXPECT_FALSE(Screen()._buyButton->interactable);
    EXPECT_TRUE(Screen()._openSellWindow->interactable);
    // Bypasses the disabled button to show that BuyItem refuses by itself; cloth and count have to
    // stay as they were.
    Screen().BuyItem();
    engine.RunFrames(2);
    EXPECT_EQ(Cloth(), 1000000);
    EXPECT_EQ(StoredCount("BRB_L00001"), 5);

    // A wearable item of the same tab is for sale.
    Screen().SwitchConstume(static_cast<int>(CostumeDataType::BraceletDouble));
    engine.RunFrames(2);
    View("BRB_D00001");
    EXPECT_TRUE(Screen()._buyButton->interactable);
}

TEST_F(CollectionTest, EveryListHasATabAndOneChip) {
    // Counts how often each list appears across all tabs. The size check proves that none is
    // missing, and the loop proves that none appears twice.
    std::map<int, int> seen;
    for (const CollectionScreen::ListTab& tab : CollectionScreen::Tabs())
        for (CostumeDataType list : tab.lists) ++seen[static_cast<int>(list)];
    ASSERT_EQ(seen.size(), static_cast<size_t>(CostumeDataTypeCount));
    for (const auto& [list, times] : seen)
        EXPECT_EQ(times, 1) << CostumeDataTypeName(static_cast<CostumeDataType>(list));
    // Lists that belong to one tab answer the same index, and a number that names no list answers
    // -1.
    EXPECT_EQ(CollectionScreen::TabOf(static_cast<int>(CostumeDataType::AccessoryLeft)),
              CollectionScreen::TabOf(static_cast<int>(CostumeDataType::AccessoryTop)));
    EXPECT_EQ(CollectionScreen::TabOf(99), -1);
}

TEST_F(CollectionTest, PlaceholderCellsAreNumberedUpToTheCount) {
    auto& parent = GameObject::Create("Grid", nullptr, true);
    auto& obj = GameObject::Create("Builder");
    auto& builder = obj.AddComponent<CollectionController>();
    EXPECT_TRUE(builder.clothescoreList.empty()) << "no template yet";
    builder.parent = parent.AsRef();
    // The template is a function that has to create its cell under the parent it is given, because
    // the checks below read the parent's children.
    builder.clothesCore = [](Transform* p) -> GameObject& { return GameObject::Create("Cell", p, true); };
    builder.count = 3;
    builder.Generate();
    ASSERT_EQ(builder.clothescoreList.size(), 3u);
    Strings names;
    for (Transform* t : parent.transform().Children()) names.push_back(t->gameObject().name);
    EXPECT_EQ(names, (Strings{"0", "1", "2"}));
    // A second run with 4 ends at four children, not seven, and the last one is named by its
    // index, "3".
    builder.count = 4;
    builder.Generate();
    EXPECT_EQ(parent.transform().childCount(), 4);
    EXPECT_EQ(parent.transform().GetChild(3)->gameObject().name, "3");
}

}  // namespace
