#include "engine/AssetLoader.h"
#include "engine/AssetPath.h"
#include "engine/render/Texture.h"
#include "platform/GameObject.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <thread>

namespace {
namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader = std::make_unique<engine::AssetLoader>(root.Path());
        platform.services.assets = loader.get();
        Platform::Install(platform.services);
    }
    // A 4x2 sheet: left half red, right half blue, two sprites.
    void WriteSheet(const std::string& name) {
        auto t = engine::Texture::Blank(4, 2, Color(1, 0, 0), name);
        for (int y = 0; y < 2; ++y)
            for (int x = 2; x < 4; ++x) t->SetPixel(x, y, Color(0, 0, 1));
        fs::create_directories(fs::path(root.File("art/" + name)).parent_path());
        ASSERT_TRUE(t->SavePng(root.File("art/" + name + ".png")));
        Write(root.File("art/" + name + ".json"),
              R"({"image": ")" + name + R"(.png", "width": 4, "height": 2, "pixelsPerUnit": 100, "sprites": {
                  "right": {"x": 2, "y": 0, "w": 2, "h": 2, "pivotX": 0.5, "pivotY": 0},
                  "left": {"x": 0, "y": 0, "w": 2, "h": 2, "pivotX": 0, "pivotY": 0}}})");
    }

    TestPlatform platform;
    TempDir root;
    std::unique_ptr<engine::AssetLoader> loader;
};

// Every kind of request for an address that does not exist: nothing is
// answered, now or later, and the log names the address.
struct MissingCase {
    const char* kind;
    std::function<void(engine::AssetLoader&, const std::string&, bool*)> request;
};

TEST_F(AssetLoaderTest, MissingAddressNeverCallsBackAndLogsTheAddress) {
    const MissingCase cases[] = {
        {"text", [](auto& l, auto& a, bool* called) { l.LoadTextAsync(a, [called](auto&) { *called = true; }); }},
        {"texture", [](auto& l, auto& a, bool* called) { l.LoadTextureAsync(a, [called](auto) { *called = true; }); }},
        {"sheet", [](auto& l, auto& a, bool* called) { l.LoadSpritesAsync(a, [called](auto&) { *called = true; }); }},
        {"resource",
         [](auto& l, auto& a, bool* called) { l.LoadResourceSpriteAsync(a, [called](auto&) { *called = true; }); }},
        {"object", [](auto& l, auto& a, bool* called) { l.InstantiateAsync(a, [called](auto&) { *called = true; }); }},
    };
    for (const auto& c : cases) {
        platform.log.Clear();
        bool called = false;
        std::string address = std::string("NoSuch_") + c.kind;
        c.request(*loader, address, &called);
        EXPECT_EQ(platform.mainThread.Pending(), 1u) << c.kind;
        for (int frame = 0; frame < 3; ++frame) platform.DrainMainThread();
        EXPECT_FALSE(called) << c.kind;
        EXPECT_TRUE(platform.log.Contains(address)) << c.kind;
        EXPECT_GE(platform.log.Count(LogLevel::Error), 1) << c.kind;
        EXPECT_FALSE(loader->Exists(address)) << c.kind;
    }
}

TEST_F(AssetLoaderTest, AddressesOutsideTheAssetFolderAreRefused) {
    Write(root.File("secret.json"), "{}");
    fs::create_directories(root.File("master"));
    for (const std::string address : {"../secret", "/etc/passwd", "master/../../secret", "a\\b", "", "./GameMaster"}) {
        platform.log.Clear();
        bool called = false;
        loader->LoadTextAsync(address, [&](const std::string&) { called = true; });
        loader->LoadTextureAsync(address, [&](std::shared_ptr<ITexture>) { called = true; });
        platform.DrainMainThread();
        EXPECT_FALSE(called) << address;
        EXPECT_GE(platform.log.Count(LogLevel::Error), 2) << address;
        EXPECT_FALSE(loader->Exists(address)) << address;
    }
}

TEST_F(AssetLoaderTest, GameMasterBundleArrivesInALaterFrame) {
    Write(root.File("master/GameMaster.json"), R"({"RankExpList": [{"Id": 0, "Rank": 1}]})");
    std::string got;
    int calls = 0;
    loader->LoadTextAsync("GameMaster", [&](const std::string& t) {
        got = t;
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "never inside the request";
    platform.DrainMainThread();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(nlohmann::json::parse(got)["RankExpList"][0]["Rank"], 1);
    EXPECT_TRUE(loader->Exists("GameMaster"));
}

TEST_F(AssetLoaderTest, GameMasterFromTableFilesWhenThereIsNoBundle) {
    Write(root.File("master/FarmList.json"), R"([{"Id": 1}])");
    Write(root.File("master/RankExpList.json"), R"([{"Id": 0}, {"Id": 1}])");
    auto text = loader->LoadText("GameMaster");
    ASSERT_TRUE(text);
    auto j = nlohmann::json::parse(*text);
    EXPECT_EQ(j.size(), 2u);
    EXPECT_EQ(j["FarmList"].size(), 1u);
    EXPECT_EQ(j["RankExpList"].size(), 2u);
}

TEST_F(AssetLoaderTest, ABrokenTableFailsTheWholeMasterAsset) {
    Write(root.File("master/FarmList.json"), R"([{"Id": 1}])");
    Write(root.File("master/GachaList.json"), R"([{"Id": )");
    bool called = false;
    std::string reason;
    loader->LoadTextAsync(
        "GameMaster", [&](const std::string&) { called = true; }, [&](const std::string& r) { reason = r; });
    platform.DrainMainThread();
    EXPECT_FALSE(called);
    EXPECT_TRUE(platform.log.Contains("GachaList.json"));
    EXPECT_NE(reason.find("GachaList.json is not valid JSON"), std::string::npos) << reason;
}

// A text that is missing, or cannot be read, answers its failure in a later
// frame with the logged reason.
TEST_F(AssetLoaderTest, AFailedTextLoadAnswersItsFailureLater) {
    fs::create_directories(root.File("master"));
    const std::vector<std::pair<std::string, std::string>> cases = {{"GameMaster", "no table files"},
                                                                    {"NoSuch", "Asset not found: \"NoSuch\""},
                                                                    {"../outside", "not a valid address"}};
    for (const auto& [address, expected] : cases) {
        bool loaded = false;
        std::vector<std::string> reasons;
        loader->LoadTextAsync(
            address, [&](const std::string&) { loaded = true; }, [&](const std::string& r) { reasons.push_back(r); });
        EXPECT_TRUE(reasons.empty()) << address;
        for (int frame = 0; frame < 3; ++frame) platform.DrainMainThread();
        EXPECT_FALSE(loaded) << address;
        ASSERT_EQ(reasons.size(), 1u) << address;
        EXPECT_NE(reasons[0].find(expected), std::string::npos) << address << ": " << reasons[0];
    }
}

TEST_F(AssetLoaderTest, SpriteSheetGivesEverySpriteInOrderOnOnePicture) {
    WriteSheet("thumb_Tops1");
    std::vector<Sprite> got;
    loader->LoadSpritesAsync("thumb_Tops1", [&](const std::vector<Sprite>& s) { got = s; });
    EXPECT_TRUE(got.empty());
    platform.DrainMainThread();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "right");
    EXPECT_EQ(got[1].name, "left");
    EXPECT_EQ(got[0].texture, got[1].texture);
    auto* tex = dynamic_cast<engine::Texture*>(got[0].texture.get());
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->Pixel(static_cast<int>(got[0].rect.x), 0), Color(0, 0, 1));
    EXPECT_EQ(tex->Pixel(static_cast<int>(got[1].rect.x), 1), Color(1, 0, 0));
    EXPECT_TRUE(loader->Exists("thumb_Tops1"));
}

TEST_F(AssetLoaderTest, SheetWithBadIndexIsAnErrorNamingTheSheet) {
    fs::create_directories(root.File("art"));
    Write(root.File("art/costume_Bad.json"), R"({"image": "costume_Bad.png", "sprites": )");
    bool called = false;
    loader->LoadSpritesAsync("costume_Bad", [&](const std::vector<Sprite>&) { called = true; });
    platform.DrainMainThread();
    EXPECT_FALSE(called);
    EXPECT_TRUE(platform.log.Contains("costume_Bad"));
}

TEST_F(AssetLoaderTest, SheetWhosePictureIsMissingIsAnError) {
    Write(root.File("art/costume_NoPng.json"), R"({"image": "costume_NoPng.png", "sprites": {}})");
    bool called = false;
    loader->LoadSpritesAsync("costume_NoPng", [&](const std::vector<Sprite>&) { called = true; });
    platform.DrainMainThread();
    EXPECT_FALSE(called);
    EXPECT_TRUE(platform.log.Contains("costume_NoPng"));
}

TEST_F(AssetLoaderTest, TexturesAreSharedAndReleasedWhenNothingHoldsThem) {
    WriteSheet("cloth");
    std::shared_ptr<ITexture> a, b;
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture> t) { a = t; });
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture> t) { b = t; });
    platform.DrainMainThread();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Width(), 4);
    EXPECT_EQ(loader->LoadedTextures(), 1u);
    Sprite held = Sprite::WholeTexture(a, {0, 0});
    a.reset();
    b.reset();
    EXPECT_EQ(loader->ReleaseUnused(), 0u) << "a sprite still shows it";
    held = Sprite{};
    EXPECT_EQ(loader->ReleaseUnused(), 1u);
    EXPECT_EQ(loader->LoadedTextures(), 0u);
}

// A scene change releases what nothing holds right after the next scene was
// built; the pictures that scene has asked for again stay and are not decoded anew.
TEST_F(AssetLoaderTest, APictureAskedForAgainSurvivesTheReleaseBeforeItsAnswer) {
    WriteSheet("cloth");
    WriteSheet("costume_A");
    std::shared_ptr<ITexture> first;
    std::vector<Sprite> sheet;
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture> t) { first = t; });
    loader->LoadSpritesAsync("costume_A", [&](const std::vector<Sprite>& s) { sheet = s; });
    platform.DrainMainThread();
    ASSERT_TRUE(first);
    ASSERT_FALSE(sheet.empty());
    const ITexture* before = first.get();
    const ITexture* sheetBefore = sheet[0].texture.get();
    first.reset();
    sheet.clear();  // the old scene is gone

    std::shared_ptr<ITexture> again;
    std::vector<Sprite> sheetAgain;
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture> t) { again = t; });
    loader->LoadSpritesAsync("costume_A", [&](const std::vector<Sprite>& s) { sheetAgain = s; });
    EXPECT_EQ(loader->ReleaseUnused(), 0u);
    platform.DrainMainThread();
    ASSERT_TRUE(again);
    ASSERT_FALSE(sheetAgain.empty());
    EXPECT_EQ(again.get(), before);
    EXPECT_EQ(sheetAgain[0].texture.get(), sheetBefore);
    // Once handed out and dropped, they go at the next release.
    again.reset();
    sheetAgain.clear();
    EXPECT_EQ(loader->ReleaseUnused(), 2u);
}

TEST_F(AssetLoaderTest, ResourceSpriteCoversThePictureWithItsPivotInTheMiddle) {
    WriteSheet("Images/UI_Farm/Sakumotu/New Folder/0");
    Sprite got;
    loader->LoadResourceSpriteAsync("Images/UI_Farm/Sakumotu/New Folder/0", [&](const Sprite& s) { got = s; });
    platform.DrainMainThread();
    ASSERT_TRUE(got);
    EXPECT_EQ(got.rect, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(got.pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(got.name, "0");
}

TEST_F(AssetLoaderTest, ObjectFactoriesBuildInALaterFrame) {
    int built = 0;
    loader->RegisterObjectFactory("PopupMessage", [&]() -> GameObject& {
        ++built;
        return GameObject::Create("PopupMessage", nullptr, true);
    });
    EXPECT_TRUE(loader->Exists("PopupMessage"));
    std::string name;
    loader->InstantiateAsync("PopupMessage", [&](GameObject& obj) { name = obj.name; });
    EXPECT_EQ(built, 0);
    platform.DrainMainThread();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(name, "PopupMessage");
    EXPECT_NE(GameObject::Find("PopupMessage"), nullptr);
}

TEST_F(AssetLoaderTest, AnswersForALoaderThatIsGoneAreDropped) {
    Write(root.File("master/GameMaster.json"), "{}");
    bool called = false;
    loader->LoadTextAsync("GameMaster", [&](const std::string&) { called = true; });
    loader.reset();
    platform.services.assets = nullptr;
    platform.DrainMainThread();
    EXPECT_FALSE(called);
}

TEST_F(AssetLoaderTest, ACorruptPictureIsAnErrorAndNeverAnswered) {
    Write(root.File("art/broken.png"), "not a png at all");
    for (bool background : {false, true}) {
        loader->DecodeInBackground(background);
        platform.log.Clear();
        bool called = false;
        loader->LoadTextureAsync("broken", [&](std::shared_ptr<ITexture>) { called = true; });
        platform.DrainMainThread();
        // The decoding thread answers through the queue; wait for it (not for a time).
        for (int i = 0; i < 500 && background && !platform.log.Contains("broken"); ++i) {
            if (!platform.DrainMainThread()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(called);
        EXPECT_TRUE(platform.log.Contains("broken")) << (background ? "background" : "at once");
    }
}

TEST_F(AssetLoaderTest, BackgroundDecodingAnswersOnTheMainThreadQueue) {
    WriteSheet("ui");
    loader->DecodeInBackground(true);
    std::vector<Sprite> sprites;
    std::shared_ptr<ITexture> texture;
    loader->LoadSpritesAsync("ui", [&](const std::vector<Sprite>& s) { sprites = s; });
    loader->LoadTextureAsync("ui", [&](std::shared_ptr<ITexture> t) { texture = t; });
    EXPECT_TRUE(sprites.empty());
    for (int i = 0; i < 500 && (sprites.empty() || !texture); ++i) {
        if (!platform.DrainMainThread()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(sprites.size(), 2u);
    ASSERT_TRUE(texture);
    EXPECT_EQ(sprites[0].texture, texture) << "the sheet and the texture are one picture";
    EXPECT_EQ(loader->LoadedTextures(), 1u);
}

TEST_F(AssetLoaderTest, ALoaderDestroyedWhileDecodingAnswersNothing) {
    WriteSheet("ui");
    loader->DecodeInBackground(true);
    bool called = false;
    loader->LoadSpritesAsync("ui", [&](const std::vector<Sprite>&) { called = true; });
    platform.DrainMainThread();  // hands the picture to the decoding thread
    loader.reset();
    platform.services.assets = nullptr;
    for (int i = 0; i < 5; ++i) platform.DrainMainThread();
    EXPECT_FALSE(called);
}

TEST(AssetPath, OnlyPlainRelativePaths) {
    for (const char* ok : {"GameMaster", "costume_Tops1", "Images/UI_Farm/Sakumotu/New Folder/0", "a.b/c..d"})
        EXPECT_TRUE(engine::AssetPath::IsSafeRelative(ok)) << ok;
    for (const char* bad : {"", "/abs", "..", "a/../b", "a/./b", "a//b", "a/", "a\\b", "a\nb", "x/.."})
        EXPECT_FALSE(engine::AssetPath::IsSafeRelative(bad)) << bad;
}
}  // namespace
