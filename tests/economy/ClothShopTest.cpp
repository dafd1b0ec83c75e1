// The cloth shop: the five packs, paying with paid diamonds before free ones,
// the not-enough-diamonds popup that leaves everything as it was, and the
// header's cloth "+" opening the shop.
#include "platform/MainThread.h"
#include "core/TranslationIds.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataEntity.h"
#include "core/PlayerDataService.h"
#include "economy/ClothShopCore.h"
#include "economy/ClothShopLayout.h"
#include "economy/CommonCore.h"
#include "economy/CommonLayout.h"
#include "core/NumberFormat.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/GameBackend.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "presentation/UiKit.h"
#include "services/WalletCore.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Keeps every subtraction; answers none.
class RecordingBackend final : public IGameBackend {
public:
    // The amounts in the order they were asked for. An empty list means the purchase was settled
    // without the backend.
    std::vector<int> subtracts;
    void LoginWithCustomID(const std::string&, bool, Success<LoginResult>, Failure) override {}
    void AddUserVirtualCurrency(const std::string&, int, const std::string&, Success<ModifyUserVirtualCurrencyResult>,
                                Failure) override {}
    // Accepted at once (in a later frame), from the balance the wallet holds.
    void SubtractUserVirtualCurrency(const std::string& code, int amount, const std::string&,
                                     Success<ModifyUserVirtualCurrencyResult> ok, Failure) override {
        EXPECT_EQ(code, "DI");
        subtracts.push_back(amount);
        // Worked out when the request arrives, before the wallet has been changed: with 200 paid
        // diamonds and a price of 120 the answer carries 80. Without a wallet it is 0.
        const int balance = WalletCore::Instance() ? WalletCore::Instance()->DiamondCount - amount : 0;
        // Answering through the main thread's queue makes the shop wait as it would for a server.
        // The values are captured by copy because this call has returned by the time the answer
        // runs.
        Platform::MainThread().Post([ok, balance, amount] { ok({"DI", balance, -amount, false}); });
    }
    void GetUserInventory(Success<GetUserInventoryResult>, Failure) override {}
};

TEST(ClothShopPacksTest, PricesAndClothOfEachPack) {
    struct Case {
        int index, price, cloth;
    };
    // An index outside 0 to 4 gives a price of 100 and no cloth. A caller therefore can't tell a
    // missing pack by its price; the zero cloth is what marks it.
    const std::vector<Case> cases = {{0, 10, 500},    {1, 50, 2500}, {2, 120, 7200}, {3, 250, 16250},
                                     {4, 450, 31500}, {5, 100, 0},   {-1, 100, 0},   {99, 100, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClothShopCore::PackOf(c.index).price, c.price) << c.index;
        EXPECT_EQ(ClothShopCore::PackOf(c.index).cloth, c.cloth) << c.index;
    }
}

class ClothShopTest : public ::testing::Test {
protected:
    ClothShopTest() : engine(tp.clock, tp.mainThread) {
        // The backend has to be in place before Platform::Install, and the scene with its wallet
        // comes only after that.
        tp.services.backend = &backend;
        Platform::Install(tp.services);
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        // The header, the shop and the wallet are made only by scene One. Scene Two is bare, so
        // whatever is found there has survived the change.
        SceneManager::RegisterScene("One", 0, [] {
            CommonLayout::BuildHeader();
            ClothShopLayout::Build();
            GameObject::Create("Services").AddComponent<WalletCore>();
        });
        SceneManager::RegisterScene("Two", 1, [] { GameObject::Create("TwoRoot"); });
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        Load("One");
        // The instances are read after the first frame, when the objects of the new scene have
        // started.
        engine.Frame();
        header = CommonCore::Instance();
        wallet = WalletCore::Instance();
        shop = ClothShopCore::Instance();
    }

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        engine::World::Current().ApplyPendingSceneChange();
    }
    PlayerDataEntity& Main() { return SVC::PlayerData().Main; }
    int StoredCloth() {
        auto saved = tp.save.GetText("player_data");
        // Reads the cloth from the saved text and not from memory. Without a save it returns -1,
        // which matches no expected count.
        return saved ? PlayerDataEntity(*saved).Coin : -1;
    }
    static PopupMessage* Popup() { return GameObject::FindObjectOfType<PopupMessage>(); }

    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;
    RecordingBackend backend;
    CommonCore* header = nullptr;
    WalletCore* wallet = nullptr;
    ClothShopCore* shop = nullptr;
};

TEST_F(ClothShopTest, TheHeadersClothPlusOpensTheShopWithThePackLabels) {
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->IsOpen());
    GameObject* plus = GameObject::Find("ClothPlus");
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(plus->GetComponent<Button>()->Click());
    EXPECT_TRUE(shop->IsOpen());
    const std::string unit = UiKit::Tr(TranslationIds::ClothUnit);
    // With an empty unit the labels below would match on the bare numbers, and the test would no
    // longer show that the unit is appended.
    ASSERT_FALSE(unit.empty());
    const std::vector<std::string> amounts = {"500", "2500", "7200", "16250", "31500"};
    // The labels carry no thousands separator, unlike the header, which writes its cloth through
    // NumberFormat::N0.
    for (size_t k = 0; k < amounts.size(); ++k) EXPECT_EQ(shop->_countText[k]->text, amounts[k] + unit) << k;
    shop->CloseShop();
    EXPECT_FALSE(shop->IsOpen());
}

TEST_F(ClothShopTest, BuyingPaysPaidDiamondsFirstAddsTheClothAndCloses) {
    struct Case {
        const char* what;
        int pack, paid, free;
        int paidAfter, freeAfter, cloth;
        std::vector<int> subtracted;
    };
    // The paid diamonds go first and the free ones cover the rest: pack 4 costs 450, so 400 paid
    // leave 50 to take from the 100 free. With no paid diamonds nothing is sent to the backend.
    const std::vector<Case> cases = {
        {"exactly 10 free", 0, 0, 10, 0, 0, 500, {}},
        {"exactly 10 paid", 0, 10, 0, 0, 0, 500, {10}},
        {"10 of both kinds", 0, 4, 6, 0, 0, 500, {4}},
        {"pack 4 with 400 paid and 100 free", 4, 400, 100, 0, 50, 31500, {400}},
        {"paid enough alone", 2, 200, 30, 80, 30, 7200, {120}},
    };
    for (const Case& c : cases) {
        backend.subtracts.clear();
        wallet->DiamondCount = c.paid;
        Main().Diamond = c.free;
        // Starts at 7 so that adding the cloth can be told from setting it.
        Main().Coin = 7;
        shop->OpenClothShop();
        shop->BuyCloth(c.pack);
        tp.DrainMainThread();  // the backend's answer
        EXPECT_EQ(wallet->DiamondCount, c.paidAfter) << c.what;
        EXPECT_EQ(Main().Diamond, c.freeAfter) << c.what;
        EXPECT_EQ(Main().Coin, 7 + c.cloth) << c.what;
        EXPECT_EQ(StoredCloth(), 7 + c.cloth) << c.what;
        EXPECT_EQ(backend.subtracts, c.subtracted) << c.what;
        EXPECT_FALSE(shop->IsOpen()) << c.what;
        // The expected text is grouped, so pack 4 must show 31,507 without any refresh from the
        // test.
        EXPECT_EQ(header->_paper->text, NumberFormat::N0(7 + c.cloth)) << c.what << ": the header shows it";
    }
}

// A pack bought with the cloth near the int limit fills up to the limit and
// no further, in memory and in the save; the diamonds are still paid.
TEST_F(ClothShopTest, APackNearTheLimitStopsTheClothAtTheLimit) {
    struct Case {
        const char* what;
        int pack, cloth, after;
    };
    // INT_MAX - 499 + 500 is one too many and is held at the limit. INT_MAX - 31501 + 31500 ends
    // one below it and must stay there.
    const std::vector<Case> cases = {
        {"lands exactly on the limit", 0, INT_MAX - 500, INT_MAX},
        {"one over", 0, INT_MAX - 499, INT_MAX},
        {"the biggest pack at the limit", 4, INT_MAX, INT_MAX},
        {"the biggest pack one short of fitting", 4, INT_MAX - 31501, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        wallet->DiamondCount = 0;
        // Exactly the price of the biggest pack, so one amount serves both packs. Being free
        // diamonds, they are paid without a request to the backend.
        Main().Diamond = 450;
        Main().Coin = c.cloth;
        shop->OpenClothShop();
        shop->BuyCloth(c.pack);
        tp.DrainMainThread();
        EXPECT_EQ(Main().Diamond, 450 - ClothShopCore::PackOf(c.pack).price) << c.what;
        EXPECT_EQ(Main().Coin, c.after) << c.what;
        EXPECT_EQ(StoredCloth(), c.after) << c.what;
    }
}

TEST_F(ClothShopTest, TooFewDiamondsShowsThePopupAndChangesNothing) {
    wallet->DiamondCount = 5;
    Main().Diamond = 4;
    Main().Coin = 100;
    // Puts the 100 into the save first; otherwise StoredCloth would return -1 and could not show
    // that the record stayed as it was.
    SVC::PlayerData().SavePlayerData();
    shop->OpenClothShop();
    // The pack costs 10 and 5 + 4 = 9 diamonds are there, so it is one short. Not even the 5 paid
    // ones may be sent to the backend.
    shop->BuyCloth(0);
    engine.RunFrames(3);
    EXPECT_EQ(wallet->DiamondCount, 5);
    EXPECT_EQ(Main().Diamond, 4);
    EXPECT_EQ(Main().Coin, 100);
    EXPECT_EQ(StoredCloth(), 100);
    EXPECT_TRUE(backend.subtracts.empty());
    EXPECT_TRUE(shop->IsOpen()) << "the shop stays open";
    PopupMessage* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_text->text,
              UiKit::Tr(TranslationIds::NotEnoughDiamonds) + "\n" + UiKit::Tr(TranslationIds::GetDiamondsInShop));
    ASSERT_TRUE(popup->_button2->activeSelf());
    EXPECT_EQ(popup->_buttonmes2->text, UiKit::Tr(TranslationIds::Cancel));
    ASSERT_TRUE(popup->_btnClose2->Click());
    engine.RunFrames(2);
    EXPECT_EQ(Popup(), nullptr) << "the second button closes it";
}

TEST_F(ClothShopTest, AnIndexThatNamesNoPackSpendsNothing) {
    for (int index : {5, -1, 100}) {
        wallet->DiamondCount = 0;
        // More than the price of 100 that PackOf gives for such an index, so a shortage of
        // diamonds can't be the reason that nothing is spent.
        Main().Diamond = 500;
        Main().Coin = 0;
        shop->OpenClothShop();
        shop->BuyCloth(index);
        EXPECT_EQ(Main().Diamond, 500) << index;
        EXPECT_EQ(Main().Coin, 0) << index;
        EXPECT_TRUE(shop->IsOpen()) << index;
    }
}

TEST_F(ClothShopTest, TheShopOutlivesSceneChangesAndACopyRemovesItself) {
    // Scene Two builds no shop, so the same pointer afterwards means that the first one was
    // carried over.
    Load("Two");
    engine.Frame();
    EXPECT_EQ(ClothShopCore::Instance(), shop);
    ClothShopLayout::Build();
    // The copy removes itself during this frame; the count is right only after it. The first shop
    // must still open, which shows that the copy and not the original went.
    engine.Frame();
    EXPECT_EQ(GameObject::FindObjectsOfType<ClothShopCore>().size(), 1u);
    shop->OpenClothShop();
    EXPECT_TRUE(shop->IsOpen());
}

}  // namespace
