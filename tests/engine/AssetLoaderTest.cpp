/*
 * Runs the asset loader against small files written into a temporary folder, and the test double
 * against the same contract. A request puts its answer on the platform's main-thread queue, so a
 * test asks, checks that nothing has arrived, drains the queue and then looks at what the
 * callbacks recorded. With background decoding the answer takes a detour through a decoding
 * thread, and the tests drain repeatedly with short sleeps until it is back. The callbacks write
 * into locals of the test by reference, so those locals must outlive the pending load. The later
 * tests cover how pictures are shared, released, prefetched and counted.
 */
#include "engine/AssetLoader.h"
#include "engine/AssetPath.h"
#include "engine/World.h"
#include "engine/render/Texture.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace {
namespace fs = std::filesystem;

// The parent folders are created first because an output stream does not create them. Binary mode
// keeps the bytes exactly as given, and the temporary stream closes at the end of its statement,
// so the file is complete before a loader opens it.
void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The helpers and members are public because the load tables further down are built by free
// functions and lambdas, which get the fixture as a parameter and call into it from outside the
// class.
class AssetLoaderTest : public ::testing::Test {
public:
    // Runs before a test as usual, and is also called again inside the table-driven tests to swap
    // in a new loader with an empty cache. The folder in root stays the same across such calls, so
    // those tests number their addresses to avoid meeting files of an earlier round.
    void SetUp() override {
        loader = std::make_unique<engine::AssetLoader>(root.Path());
        platform.services.assets = loader.get();
        Platform::Install(platform.services);
    }
    // A 4x2 sheet: left half red, right half blue, two sprites.
    void WriteSheet(const std::string& name) {
        // Blank gives four red columns and the loop repaints columns 2 and 3 blue. A sprite cut at
        // x = 2 therefore shows blue and one cut at x = 0 shows red, which lets a test tell from
        // one pixel whether the rectangles were applied.
        auto t = engine::Texture::Blank(4, 2, Color(1, 0, 0), name);
        for (int y = 0; y < 2; ++y)
            for (int x = 2; x < 4; ++x) t->SetPixel(x, y, Color(0, 0, 1));
        fs::create_directories(fs::path(root.File("art/" + name)).parent_path());
        // A fatal assertion needs a function that returns void, and it leaves just this helper:
        // the calling test carries on after a failed save, with the failure recorded.
        ASSERT_TRUE(t->SavePng(root.File("art/" + name + ".png")));
        // The index lists "right" before "left", which is neither alphabetical order nor the order
        // on the picture. A loader that sorted the names or went by position would hand the
        // sprites out the wrong way round.
        Write(root.File("art/" + name + ".json"),
              R"({"image": ")" + name + R"(.png", "width": 4, "height": 2, "pixelsPerUnit": 100, "sprites": {
                  "right": {"x": 2, "y": 0, "w": 2, "h": 2, "pivotX": 0.5, "pivotY": 0},
                  "left": {"x": 0, "y": 0, "w": 2, "h": 2, "pivotX": 0, "pivotY": 0}}})");
    }

    // A 2x2 picture at art/<name>.png.
    void WritePicture(const std::string& name) {
        // Writes no index next to the picture, so the address works as a texture or a resource
        // sprite but not as a sheet. The cases with a damaged index use it to have a good picture
        // beside the bad JSON.
        auto t = engine::Texture::Blank(2, 2, Color(0, 1, 0), name);
        fs::create_directories(fs::path(root.File("art/" + name)).parent_path());
        ASSERT_TRUE(t->SavePng(root.File("art/" + name + ".png")));
    }
    void WriteFile(const std::string& relative, const std::string& text) { Write(root.File(relative), text); }
    // Drains the main-thread queue until the load has answered, waiting for the
    // decoding thread when there is one (for its answer, not for a time).
    template <class Got>
    void DrainUntilAnswered(const Got& got) {
        // Sleeps when a drain had nothing to do, so the wait is bounded at about 500 x 5 ms = 2.5
        // seconds. Running out of rounds is not reported here; the caller's check on the number of
        // answers has to catch it. The tally type is a template parameter because Answers is
        // declared after this class.
        for (int i = 0; i < 500 && got.Total() == 0; ++i)
            if (!platform.DrainMainThread()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Members are destroyed in reverse order: the loader first, then the folder, then the
    // platform. The loader can thus still reach the queue and the log while it shuts down. The
    // platform holds a plain pointer to the loader, so a test that destroys the loader early
    // clears that pointer too.
    TestPlatform platform;
    TempDir root;
    std::unique_ptr<engine::AssetLoader> loader;
};

// What one load answered: how often it succeeded, and every failure reason.
struct Answers {
    // Some callbacks add 100 instead of 1 when a success carries a null or empty result. An
    // expectation of exactly 1 then fails for a hollow success just as it does for a repeated one.
    int loaded = 0;
    std::vector<std::string> failed;
    // Zero means still waiting. A load that reported both a success and a failure gives 2, so
    // comparing with 1 catches double answers of either sort.
    int Total() const { return loaded + static_cast<int>(failed.size()); }
};

// One kind of load: how to make its asset good or damaged, and how to ask for it.
struct LoadKind {
    const char* name;
    // Must run after the loader under test is in place: for objects it registers a factory with
    // that loader instead of writing a file, and replacing the loader would lose the registration.
    std::function<void(AssetLoaderTest&, const std::string&)> makeGood;
    std::function<void(AssetLoaderTest&, const std::string&)> makeDamaged;  // empty: no file to damage
    // The tally is captured by reference in the callbacks, so it has to stay at the same place in
    // memory until the load has answered.
    std::function<void(IAssetLoader&, const std::string&, Answers&)> request;
};

// Loaded and FromCache expect a success, the other four a failure. LoaderClosed starts from a good
// asset, so its failure can come only from the loader going away.
enum class Outcome { Loaded, FromCache, Missing, Damaged, OutsideFolder, LoaderClosed };
const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Loaded:
            return "loaded";
        case Outcome::FromCache:
            return "from the cache";
        case Outcome::Missing:
            return "missing";
        case Outcome::Damaged:
            return "damaged";
        case Outcome::OutsideFolder:
            return "outside the asset folder";
        case Outcome::LoaderClosed:
            return "loader closed";
    }
    // Reached only for a value outside the enumeration. Having no default in the switch lets a
    // compiler warn when a new outcome is added without a name.
    return "?";
}

std::vector<LoadKind> LoadKinds() {
    auto picture = [](AssetLoaderTest& t, const std::string& a) { t.WritePicture(a); };
    // The file exists under the expected name but does not hold a picture, so the failure has to
    // come from decoding and not from the lookup.
    auto badPicture = [](AssetLoaderTest& t, const std::string& a) { t.WriteFile("art/" + a + ".png", "not a png"); };
    // The text row uses two layouts: the good asset is a single file master/<address>.json, while
    // the damaged one is a folder master/<address>/ with a table whose JSON breaks off after "Id".
    // The second form makes the loader parse the table as it joins the folder into one text.
    return {
        {"text", [](AssetLoaderTest& t, const std::string& a) { t.WriteFile("master/" + a + ".json", "{}"); },
         [](AssetLoaderTest& t, const std::string& a) { t.WriteFile("master/" + a + "/Table.json", "[{\"Id\": "); },
         [](IAssetLoader& l, const std::string& a, Answers& r) {
             l.LoadTextAsync(
                 a, [&r](const std::string&) { ++r.loaded; },
                 [&r](const std::string& why) { r.failed.push_back(why); });
         }},
        {"texture", picture, badPicture,
         [](IAssetLoader& l, const std::string& a, Answers& r) {
             l.LoadTextureAsync(
                 a, [&r](std::shared_ptr<ITexture> t) { r.loaded += t ? 1 : 100; },
                 [&r](const std::string& why) { r.failed.push_back(why); });
         }},
        {"sprite sheet", [](AssetLoaderTest& t, const std::string& a) { t.WriteSheet(a); },
         [](AssetLoaderTest& t, const std::string& a) {
             // The picture is written intact, so the cut-off index is the one thing wrong with
             // this sheet.
             t.WritePicture(a);
             t.WriteFile("art/" + a + ".json", R"({"image": ")" + a + R"(.png", "sprites": )");
         },
         [](IAssetLoader& l, const std::string& a, Answers& r) {
             l.LoadSpritesAsync(
                 a, [&r](const std::vector<Sprite>& s) { r.loaded += s.empty() ? 100 : 1; },
                 [&r](const std::string& why) { r.failed.push_back(why); });
         }},
        {"resource sprite", picture, badPicture,
         [](IAssetLoader& l, const std::string& a, Answers& r) {
             l.LoadResourceSpriteAsync(
                 a, [&r](const Sprite& s) { r.loaded += s ? 1 : 100; },
                 [&r](const std::string& why) { r.failed.push_back(why); });
         }},
        {"object",
         [](AssetLoaderTest& t, const std::string& a) {
             // The factory runs in a later frame, so it keeps its own copy of the address rather
             // than a reference to the caller's string. The row has no damaged form because there
             // is no file to spoil, and the empty function tells the test to skip that case.
             t.loader->RegisterObjectFactory(a, [a]() -> GameObject& { return GameObject::Create(a); });
         },
         nullptr,
         [](IAssetLoader& l, const std::string& a, Answers& r) {
             l.InstantiateAsync(
                 a, [&r](GameObject&) { ++r.loaded; }, [&r](const std::string& why) { r.failed.push_back(why); });
         }},
    };
}

// Every kind of load answers exactly once, never inside the request: with the
// asset, or with a failure whose reason is the logged one (a cancelled load's
// reason says so).
TEST_F(AssetLoaderTest, EveryLoadAnswersExactlyOnce) {
    // Four kinds with six outcomes and objects with five make 29 cases, run once with decoding at
    // once and once in the background: 58 in all, numbered asset_1 to asset_58.
    const Outcome outcomes[] = {Outcome::Loaded,  Outcome::FromCache,     Outcome::Missing,
                                Outcome::Damaged, Outcome::OutsideFolder, Outcome::LoaderClosed};
    int serial = 0;
    for (bool background : {false, true}) {
        for (const LoadKind& kind : LoadKinds()) {
            for (Outcome outcome : outcomes) {
                if (outcome == Outcome::Damaged && !kind.makeDamaged) continue;
                SCOPED_TRACE(std::string(kind.name) + ", " + Name(outcome) +
                             (background ? ", decoded in the background" : ""));
                SetUp();  // a fresh loader and asset folder
                // Set after SetUp because the mode belongs to the loader, and the new one starts
                // out decoding at once.
                loader->DecodeInBackground(background);
                std::string address = "asset_" + std::to_string(++serial);
                // The prefix goes on before anything is written, and no file is made for this
                // outcome or for Missing.
                if (outcome == Outcome::OutsideFolder) address = "../" + address;
                if (outcome == Outcome::Damaged) kind.makeDamaged(*this, address);
                if (outcome == Outcome::Loaded || outcome == Outcome::FromCache || outcome == Outcome::LoaderClosed)
                    kind.makeGood(*this, address);
                // The first request fills the cache and keeps its own tally, so the count checked
                // below belongs to the second request alone. It must have answered before this
                // block ends, because its callbacks refer to a local of the block.
                if (outcome == Outcome::FromCache) {
                    Answers first;
                    kind.request(*loader, address, first);
                    DrainUntilAnswered(first);
                    ASSERT_EQ(first.loaded, 1);
                }
                // Lines from the warm-up load must not satisfy the checks on the logged reason
                // below.
                platform.log.Clear();
                Answers got;
                kind.request(*loader, address, got);
                EXPECT_EQ(got.Total(), 0) << "never inside the request";
                // The loader is destroyed while the request is still pending, and its pending load
                // must still answer. The platform's pointer is cleared because it would otherwise
                // point to a destroyed object.
                if (outcome == Outcome::LoaderClosed) {
                    loader.reset();
                    platform.services.assets = nullptr;
                }
                DrainUntilAnswered(got);
                // The wait above stops at the first answer. These extra drains give a wrongly
                // queued second answer the chance to arrive and push the total past 1.
                for (int frame = 0; frame < 3; ++frame) platform.DrainMainThread();
                EXPECT_EQ(got.Total(), 1);
                const bool succeeds = outcome == Outcome::Loaded || outcome == Outcome::FromCache;
                EXPECT_EQ(got.loaded, succeeds ? 1 : 0);
                if (!got.failed.empty()) {
                    const std::string& why = got.failed[0];
                    EXPECT_TRUE(platform.log.Contains(why)) << "the reason is the logged one: " << why;
                    // Searching backwards from position 0 can match only at the start, so this
                    // asks whether the reason begins with the cancelled text. Comparing the two
                    // truth values checks both directions: a closed loader must say so, and an
                    // ordinary failure must not.
                    EXPECT_EQ(why.rfind(IAssetLoader::CancelledReason, 0) == 0, outcome == Outcome::LoaderClosed)
                        << why;
                    if (outcome == Outcome::Missing || outcome == Outcome::Damaged) {
                        EXPECT_NE(why.find(address), std::string::npos) << why;
                    }
                }
                // A cancelled load is left out because it is not an error; the next test expects
                // no error lines at all for it.
                if (!succeeds && outcome != Outcome::LoaderClosed) {
                    EXPECT_GE(platform.log.Count(LogLevel::Error), 1);
                }
            }
        }
    }
}

// A picture load cancelled while it waits for the decoding thread (decoding is
// turned off) still answers once: decoded, or cancelled.
TEST_F(AssetLoaderTest, PicturesWaitingForTheDecoderAnswerOnceWhenItStops) {
    constexpr int kPictures = 24;
    for (int i = 0; i < kPictures; ++i) WritePicture("p" + std::to_string(i));
    loader->DecodeInBackground(true);
    // Sized once and not changed afterwards, since the callbacks find their own entry through a
    // reference to the vector and a copied index.
    std::vector<Answers> got(kPictures);
    for (int i = 0; i < kPictures; ++i) {
        loader->LoadTextureAsync(
            "p" + std::to_string(i), [&got, i](std::shared_ptr<ITexture> t) { got[i].loaded += t ? 1 : 100; },
            [&got, i](const std::string& why) { got[i].failed.push_back(why); });
    }
    platform.DrainMainThread();  // every picture is handed to the decoding thread
    // How many pictures are finished by now depends on timing, so the checks accept a mix of
    // textures and cancellations and insist just on one answer for each picture.
    loader->DecodeInBackground(false);
    // No sleeping here: once background decoding is off, the outstanding answers must come out of
    // the queue by draining alone.
    for (int i = 0; i < 5; ++i) platform.DrainMainThread();
    for (int i = 0; i < kPictures; ++i) {
        EXPECT_EQ(got[i].Total(), 1) << "p" << i;
        for (const std::string& why : got[i].failed) EXPECT_EQ(why.rfind(IAssetLoader::CancelledReason, 0), 0u) << why;
    }
    EXPECT_EQ(platform.log.Count(LogLevel::Error), 0) << "a cancelled load is no error";
    // Whatever was not decoded yet can be asked for again and loads.
    Answers again;
    // Asks for the last picture in the row, the one least likely to have been decoded before the
    // stop. Decoding now happens at once, so a single drain has to bring the answer.
    loader->LoadTextureAsync(
        "p" + std::to_string(kPictures - 1), [&again](std::shared_ptr<ITexture>) { ++again.loaded; },
        [&again](const std::string& why) { again.failed.push_back(why); });
    platform.DrainMainThread();
    EXPECT_EQ(again.loaded, 1);
}

// The test double keeps the same contract for what it serves.
TEST(FakeAssetLoaderContract, EveryLoadAnswersExactlyOnce) {
    // Declared before the fake so that it is destroyed after it, and the queue and log outlive the
    // loader that was installed on them.
    TestPlatform platform;
    Platform::Install(platform.services);
    FakeAssetLoader fake;
    fake.Install();
    auto texture = engine::Texture::Blank(2, 2, Color(1, 0, 0), "t");
    Sprite sprite = Sprite::WholeTexture(texture, {0, 0});
    // The same address is set up separately for text, texture, sprites and object. "broken" is
    // marked once without a kind, and "missing" is not set up at all, so both must fail for the
    // five kinds below.
    fake.SetText("good", "{}");
    fake.SetTexture("good", texture);
    fake.SetSprites("good", {sprite});
    fake.RegisterObjectFactory("good", []() -> GameObject& { return GameObject::Create("good"); });
    fake.SetBroken("broken");
    const std::vector<std::pair<const char*, std::function<void(const std::string&, Answers&)>>> kinds = {
        {"text",
         [&](const std::string& a, Answers& r) {
             fake.LoadTextAsync(
                 a, [&r](const std::string&) { ++r.loaded; }, [&r](const std::string& w) { r.failed.push_back(w); });
         }},
        {"texture",
         [&](const std::string& a, Answers& r) {
             fake.LoadTextureAsync(
                 a, [&r](std::shared_ptr<ITexture>) { ++r.loaded; },
                 [&r](const std::string& w) { r.failed.push_back(w); });
         }},
        {"sprite sheet",
         [&](const std::string& a, Answers& r) {
             fake.LoadSpritesAsync(
                 a, [&r](const std::vector<Sprite>&) { ++r.loaded; },
                 [&r](const std::string& w) { r.failed.push_back(w); });
         }},
        {"resource sprite",
         [&](const std::string& a, Answers& r) {
             fake.LoadResourceSpriteAsync(
                 a, [&r](const Sprite&) { ++r.loaded; }, [&r](const std::string& w) { r.failed.push_back(w); });
         }},
        {"object",
         [&](const std::string& a, Answers& r) {
             fake.InstantiateAsync(
                 a, [&r](GameObject&) { ++r.loaded; }, [&r](const std::string& w) { r.failed.push_back(w); });
         }},
    };
    for (const auto& [kind, request] : kinds) {
        // The address is copied into a string so that the comparison with "good" further down
        // compares characters and not pointers.
        for (const std::string address : {"good", "missing", "broken"}) {
            SCOPED_TRACE(std::string(kind) + " " + address);
            platform.log.Clear();
            Answers got;
            request(address, got);
            EXPECT_EQ(got.Total(), 0) << "never inside the request";
            // Nothing decodes on another thread here, so plain drains without sleeping are enough;
            // the rounds after the answer would reveal a second one.
            for (int frame = 0; frame < 3; ++frame) platform.DrainMainThread();
            EXPECT_EQ(got.Total(), 1);
            EXPECT_EQ(got.loaded, address == "good" ? 1 : 0);
            if (!got.failed.empty()) {
                EXPECT_NE(got.failed[0].find(address), std::string::npos) << got.failed[0];
                EXPECT_TRUE(platform.log.Contains(got.failed[0]));
            }
        }
    }
}

TEST_F(AssetLoaderTest, AddressesOutsideTheAssetFolderAreRefused) {
    // This file really exists where "../secret" would lead from the master folder. The refusal
    // must therefore come from the check of the address, not from a file that happens to be
    // absent.
    Write(root.File("secret.json"), "{}");
    // The folder has to exist for a path such as master/../secret.json to resolve on systems that
    // walk each directory on the way.
    fs::create_directories(root.File("master"));
    for (const std::string address : {"../secret", "/etc/passwd", "master/../../secret", "a\\b", "", "./GameMaster"}) {
        platform.log.Clear();
        bool called = false;
        int failures = 0;
        loader->LoadTextAsync(
            address, [&](const std::string&) { called = true; }, [&](const std::string&) { ++failures; });
        loader->LoadTextureAsync(
            address, [&](std::shared_ptr<ITexture>) { called = true; }, [&](const std::string&) { ++failures; });
        platform.DrainMainThread();
        EXPECT_FALSE(called) << address;
        // One failure from the text load and one from the texture load. "./GameMaster" is refused
        // as well although it would stay inside the folder: the rule looks at the form of the
        // address, not at where it ends up.
        EXPECT_EQ(failures, 2) << address;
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
    // The other table is valid, so a loader that skipped the broken one would deliver a master
    // that looks usable but lacks a list. The whole load has to fail instead, naming the file at
    // fault.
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
    // The folder is created empty so that GameMaster fails for want of tables, which has its own
    // reason, different from that of an unknown address.
    fs::create_directories(root.File("master"));
    const std::vector<std::pair<std::string, std::string>> cases = {{"GameMaster", "no table files"},
                                                                    {"NoSuch", "Asset not found: \"NoSuch\""},
                                                                    {"../outside", "Not a valid text asset address"}};
    for (const auto& [address, expected] : cases) {
        bool loaded = false;
        std::vector<std::string> reasons;
        loader->LoadTextAsync(
            address, [&](const std::string&) { loaded = true; }, [&](const std::string& r) { reasons.push_back(r); });
        EXPECT_TRUE(reasons.empty()) << address;
        for (int frame = 0; frame < 3; ++frame) platform.DrainMainThread();
        EXPECT_FALSE(loaded) << address;
        // A fatal check, since the next line reads the first element and there may be none.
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
    // Compares pointers: both sprites must refer to one texture object, not to two copies of the
    // same picture.
    EXPECT_EQ(got[0].texture, got[1].texture);
    auto* tex = dynamic_cast<engine::Texture*>(got[0].texture.get());
    ASSERT_NE(tex, nullptr);
    // The first sprite starts at x = 2, in the blue half, and the second at x = 0, in the red
    // half. The pairing of name and rectangle is thus checked against the pixels themselves.
    EXPECT_EQ(tex->Pixel(static_cast<int>(got[0].rect.x), 0), Color(0, 0, 1));
    EXPECT_EQ(tex->Pixel(static_cast<int>(got[1].rect.x), 1), Color(1, 0, 0));
    EXPECT_TRUE(loader->Exists("thumb_Tops1"));
}

TEST_F(AssetLoaderTest, SheetWithBadIndexIsAnErrorNamingTheSheet) {
    fs::create_directories(root.File("art"));
    Write(root.File("art/costume_Bad.json"), R"({"image": "costume_Bad.png", "sprites": )");
    bool called = false;
    std::string reason;
    loader->LoadSpritesAsync(
        "costume_Bad", [&](const std::vector<Sprite>&) { called = true; }, [&](const std::string& r) { reason = r; });
    platform.DrainMainThread();
    EXPECT_FALSE(called);
    EXPECT_TRUE(platform.log.Contains("costume_Bad"));
    EXPECT_NE(reason.find("costume_Bad"), std::string::npos) << reason;
}

TEST_F(AssetLoaderTest, SheetWhosePictureIsMissingIsAnError) {
    // The index is valid JSON with no sprites in it, so the absent picture is the sole reason to
    // fail, and the message has to say that it is the picture of this sheet that is missing.
    Write(root.File("art/costume_NoPng.json"), R"({"image": "costume_NoPng.png", "sprites": {}})");
    bool called = false;
    std::string reason;
    loader->LoadSpritesAsync(
        "costume_NoPng", [&](const std::vector<Sprite>&) { called = true; }, [&](const std::string& r) { reason = r; });
    platform.DrainMainThread();
    EXPECT_FALSE(called);
    EXPECT_TRUE(platform.log.Contains("costume_NoPng"));
    EXPECT_NE(reason.find("picture of sprite sheet \"costume_NoPng\""), std::string::npos) << reason;
}

TEST_F(AssetLoaderTest, TexturesAreSharedAndReleasedWhenNothingHoldsThem) {
    WriteSheet("cloth");
    std::shared_ptr<ITexture> a, b;
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture> t) { a = t; });
    // Asked for before the first request was answered, and still both must end up with the same
    // object and one loaded texture.
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture> t) { b = t; });
    platform.DrainMainThread();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Width(), 4);
    EXPECT_EQ(loader->LoadedTextures(), 1u);
    // The sprite shares ownership of the texture, so dropping a and b leaves one holder. Only when
    // the sprite is replaced by an empty one does the release find the picture free and return 1.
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
    // Plain pointers remember the identity of the pictures without keeping them alive; a shared
    // pointer here would hold them and make the release below prove nothing.
    const ITexture* before = first.get();
    const ITexture* sheetBefore = sheet[0].texture.get();
    first.reset();
    sheet.clear();  // the old scene is gone

    std::shared_ptr<ITexture> again;
    std::vector<Sprite> sheetAgain;
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture> t) { again = t; });
    loader->LoadSpritesAsync("costume_A", [&](const std::vector<Sprite>& s) { sheetAgain = s; });
    // Nothing holds either picture at this moment except the two unanswered requests, which must
    // be enough to keep them. A loader that released them here would have to decode both again.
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
    // The address has subfolders and a space, and an index with two sprites lies beside the
    // picture. Loaded as a resource, the index is ignored: the sprite spans the full 4 x 2 pixels
    // and takes its name, "0", from the last part of the address.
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
    // A registered factory counts as an existing asset although no file stands behind it. Asking
    // whether it exists must not build anything, which the count of 0 below confirms.
    EXPECT_TRUE(loader->Exists("PopupMessage"));
    std::string name;
    loader->InstantiateAsync("PopupMessage", [&](GameObject& obj) { name = obj.name; });
    EXPECT_EQ(built, 0);
    platform.DrainMainThread();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(name, "PopupMessage");
    EXPECT_NE(GameObject::Find("PopupMessage"), nullptr);
}

TEST_F(AssetLoaderTest, ACorruptPictureIsAnErrorAnsweredToItsFailure) {
    // Written once and used in both rounds with the same loader, so the second round also shows
    // that an earlier failure does not block a new attempt, which must fail and be logged afresh.
    Write(root.File("art/broken.png"), "not a png at all");
    for (bool background : {false, true}) {
        loader->DecodeInBackground(background);
        platform.log.Clear();
        bool called = false;
        std::vector<std::string> reasons;
        loader->LoadTextureAsync(
            "broken", [&](std::shared_ptr<ITexture>) { called = true; },
            [&](const std::string& r) { reasons.push_back(r); });
        // When decoding at once, this drain brings the answer. In the background it hands the
        // picture to the decoding thread, and the loop below waits up to 500 x 10 ms = 5 seconds
        // for the result.
        platform.DrainMainThread();
        // The decoding thread answers through the queue; wait for it (not for a time).
        for (int i = 0; i < 500 && background && reasons.empty(); ++i) {
            if (!platform.DrainMainThread()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(called);
        ASSERT_EQ(reasons.size(), 1u) << (background ? "background" : "at once");
        EXPECT_NE(reasons[0].find("cannot be decoded (texture): \"broken\""), std::string::npos) << reasons[0];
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
    // Waits for both answers, as the sheet and the texture may arrive in different drains.
    for (int i = 0; i < 500 && (sprites.empty() || !texture); ++i) {
        if (!platform.DrainMainThread()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(sprites.size(), 2u);
    ASSERT_TRUE(texture);
    EXPECT_EQ(sprites[0].texture, texture) << "the sheet and the texture are one picture";
    EXPECT_EQ(loader->LoadedTextures(), 1u);
}

// The answer of a load whose loader is destroyed while the picture decodes is
// its cancellation, once.
TEST_F(AssetLoaderTest, ALoaderDestroyedWhileDecodingAnswersCancelled) {
    WriteSheet("ui");
    loader->DecodeInBackground(true);
    bool called = false;
    std::vector<std::string> reasons;
    loader->LoadSpritesAsync(
        "ui", [&](const std::vector<Sprite>&) { called = true; }, [&](const std::string& r) { reasons.push_back(r); });
    platform.DrainMainThread();  // hands the picture to the decoding thread
    loader.reset();
    platform.services.assets = nullptr;
    // No sleep is needed, because the cancellation has to be on the queue by the time the loader
    // is gone. The repeated drains would also bring out a late second answer from the interrupted
    // decode.
    for (int i = 0; i < 5; ++i) platform.DrainMainThread();
    EXPECT_FALSE(called);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0].rfind(IAssetLoader::CancelledReason, 0), 0u) << reasons[0];
}

// Runs main-thread answers until done() holds (the decoding threads answer
// through the queue: wait for them, not for a time).
void DrainUntil(TestPlatform& platform, const std::function<bool()>& done) {
    // Tests the condition before draining, so nothing runs when it already holds. It gives up
    // after about 5 seconds without a word, so callers must check the result themselves.
    for (int i = 0; i < 500 && !done(); ++i) {
        if (!platform.DrainMainThread()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A damaged or missing sheet that a whole screen asks for at once (41 icons)
// is one failed load: logged once, and every request that was waiting for it
// answered once with that failure. A request made after the answer tries again.
TEST_F(AssetLoaderTest, ASheetAskedForManyTimesIsLoggedOncePerFailedLoad) {
    using Request = std::function<void(IAssetLoader&, const std::string&, Answers&)>;
    const Request sheet = [](IAssetLoader& l, const std::string& a, Answers& r) {
        l.LoadSpritesAsync(
            a, [&r](const std::vector<Sprite>&) { ++r.loaded; },
            [&r](const std::string& why) { r.failed.push_back(why); });
    };
    const Request texture = [](IAssetLoader& l, const std::string& a, Answers& r) {
        l.LoadTextureAsync(
            a, [&r](std::shared_ptr<ITexture>) { ++r.loaded; },
            [&r](const std::string& why) { r.failed.push_back(why); });
    };
    const Request resource = [](IAssetLoader& l, const std::string& a, Answers& r) {
        l.LoadResourceSpriteAsync(
            a, [&r](const Sprite&) { ++r.loaded; }, [&r](const std::string& why) { r.failed.push_back(why); });
    };
    // The requests are handed out in rotation, which mixes kinds that depend on the same picture.
    // A damaged picture must then produce one log line even though sheets, textures and resource
    // sprites were all waiting for it.
    struct Case {
        const char* name;
        std::function<void(AssetLoaderTest&, const std::string&)> make;
        std::vector<Request> requests;  // taken in turn
        const char* logged;             // the one line per failed load
    } cases[] = {
        {"damaged picture",
         [](AssetLoaderTest& t, const std::string& a) {
             // The order matters: the sheet is written complete first and its picture then
             // overwritten, which leaves a valid index pointing at an undecodable file.
             t.WriteSheet(a);
             t.WriteFile("art/" + a + ".png", "not a png");
         },
         {sheet, texture, sheet, resource},
         "Asset cannot be decoded"},
        {"damaged index",
         [](AssetLoaderTest& t, const std::string& a) {
             t.WritePicture(a);
             t.WriteFile("art/" + a + ".json", R"({"image": ")" + a + R"(.png", "sprites": )");
         },
         {sheet},
         "the index is not valid JSON"},
        {"missing sheet", [](AssetLoaderTest&, const std::string&) {}, {sheet}, "Asset not found (sprite sheet)"},
        {"missing picture", [](AssetLoaderTest&, const std::string&) {}, {texture, resource}, "Asset not found"},
    };
    // Counts log lines that contain the text. The log is cleared once per case and not before the
    // second attempt, so the count climbs from 1 to 2.
    auto lines = [this](const std::string& text) {
        return std::count_if(platform.log.lines.begin(), platform.log.lines.end(),
                             [&](const auto& l) { return l.message.find(text) != std::string::npos; });
    };
    int serial = 0;
    for (bool background : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (background ? ", decoded in the background" : ", decoded at once"));
            SetUp();
            loader->DecodeInBackground(background);
            const std::string address = "icons_" + std::to_string(++serial);
            c.make(*this, address);
            platform.log.Clear();
            // Created at full size because the callbacks hold references to the elements; growing
            // the vector later would move them.
            std::vector<Answers> got(41);
            // With the four requests of the damaged picture, places 0 to 40 give 21 sheet loads,
            // 10 textures and 10 resource sprites, all for one address.
            for (size_t i = 0; i < got.size(); ++i) c.requests[i % c.requests.size()](*loader, address, got[i]);
            DrainUntil(platform, [&] {
                return std::all_of(got.begin(), got.end(), [](const Answers& a) { return a.Total() > 0; });
            });
            for (int frame = 0; frame < 3; ++frame) platform.DrainMainThread();
            for (const Answers& a : got) {
                EXPECT_EQ(a.loaded, 0);
                ASSERT_EQ(a.failed.size(), 1u) << "each request answers exactly once";
                EXPECT_EQ(a.failed[0], got[0].failed[0]) << "the one load's reason";
            }
            EXPECT_EQ(lines(c.logged), 1) << got[0].failed[0];
            // The loader's count of outstanding pictures must fall back to zero after failures
            // too; other tests wait on that number and would run into their time limit if it
            // stuck.
            EXPECT_EQ(loader->PicturesOnTheWay(), 0u);
            // Asked for again later: a new load, which fails (and is logged) once more.
            Answers again;
            c.requests[0](*loader, address, again);
            DrainUntil(platform, [&] { return again.Total() > 0; });
            ASSERT_EQ(again.failed.size(), 1u);
            EXPECT_EQ(lines(c.logged), 2);
        }
    }
}

TEST_F(AssetLoaderTest, APictureAskedForManyTimesWhileItDecodesIsDecodedOnce) {
    WriteSheet("ui");
    loader->DecodeInBackground(true, 2);
    std::vector<std::shared_ptr<ITexture>> answers;
    for (int i = 0; i < 5; ++i)
        loader->LoadSpritesAsync("ui", [&](const std::vector<Sprite>& s) { answers.push_back(s.at(0).texture); });
    loader->LoadTextureAsync("ui", [&](std::shared_ptr<ITexture> t) { answers.push_back(t); });
    // Counts waiting requests, not distinct pictures: five sheet loads and one texture load make
    // 6, although a single decode will serve them.
    EXPECT_EQ(loader->PicturesOnTheWay(), 6u);
    DrainUntil(platform, [&] { return answers.size() == 6; });
    ASSERT_EQ(answers.size(), 6u);
    for (const auto& t : answers) EXPECT_EQ(t, answers[0]);
    EXPECT_EQ(loader->PicturesDecoded(), 1u);
    EXPECT_EQ(loader->PicturesOnTheWay(), 0u);
}

TEST_F(AssetLoaderTest, EveryoneWaitingForOneDecodeIsAnsweredWhenTheLoaderGoes) {
    WriteSheet("ui");
    loader->DecodeInBackground(true);
    int loaded = 0;
    std::vector<std::string> reasons;
    for (int i = 0; i < 3; ++i)
        loader->LoadSpritesAsync(
            "ui", [&](const std::vector<Sprite>&) { ++loaded; }, [&](const std::string& r) { reasons.push_back(r); });
    platform.DrainMainThread();  // one decode on the worker, three waiting for it
    loader.reset();
    platform.services.assets = nullptr;
    // Counts successes as well as failures, so a wrong success ends the wait at once and is
    // reported by the checks below instead of by a timeout.
    DrainUntil(platform, [&] { return loaded + reasons.size() >= 3; });
    for (int i = 0; i < 3; ++i) platform.DrainMainThread();
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(reasons.size(), 3u) << "each load answers exactly once";
    for (const std::string& r : reasons) EXPECT_EQ(r.rfind(IAssetLoader::CancelledReason, 0), 0u) << r;
}

TEST_F(AssetLoaderTest, APrefetchedPictureWaitsThroughAReleaseForTheScreenThatAsksForIt) {
    WriteSheet("ui");
    loader->DecodeInBackground(true);
    loader->Prefetch({"ui", "NoSuchPicture"});
    EXPECT_EQ(loader->PicturesOnTheWay(), 1u) << "the missing one is logged, not awaited";
    EXPECT_TRUE(platform.log.Contains("NoSuchPicture"));
    DrainUntil(platform, [&] { return loader->PicturesOnTheWay() == 0; });
    EXPECT_EQ(loader->LoadedTextures(), 1u);
    // The scene change releases what nobody holds; the prefetched sheet stays for the next screen.
    EXPECT_EQ(loader->ReleaseUnused(), 0u);
    std::vector<Sprite> sprites;
    loader->LoadSpritesAsync("ui", [&](const std::vector<Sprite>& s) { sprites = s; });
    // One drain without waiting has to suffice, which shows that the picture comes from memory and
    // not from a new decode.
    platform.DrainMainThread();
    ASSERT_EQ(sprites.size(), 2u) << "answered from the prefetched picture at once";
    EXPECT_EQ(loader->PicturesDecoded(), 1u);
    // Asked for once, it is an ordinary picture again: released when nothing holds it.
    sprites.clear();
    EXPECT_EQ(loader->ReleaseUnused(), 1u);
}

TEST_F(AssetLoaderTest, ALaterPrefetchLetsGoOfPicturesNeverAskedFor) {
    WriteSheet("ui");
    WriteSheet("icons");
    loader->DecodeInBackground(true);
    loader->Prefetch({"ui"});
    DrainUntil(platform, [&] { return loader->PicturesOnTheWay() == 0; });
    // A new prefetch replaces the set kept from the previous one. With "ui" no longer protected
    // and held by nobody, the release returns 1 and just "icons" remains loaded.
    loader->Prefetch({"icons"});
    DrainUntil(platform, [&] { return loader->PicturesOnTheWay() == 0; });
    EXPECT_EQ(loader->ReleaseUnused(), 1u) << "ui was never asked for";
    EXPECT_EQ(loader->LoadedTextures(), 1u);
}

TEST_F(AssetLoaderTest, AReturnToASceneDecodesWhatItAskedForInItsFirstSecondAhead) {
    WriteSheet("ui");
    WriteSheet("icons");
    WriteSheet("effects");
    loader->DecodeInBackground(true);
    auto enter = [](const char* scene) {
        SceneManager::LoadScene(scene);
        // Loading a scene merely records the wish; the change takes effect when it is applied.
        // Doing both here puts the requests that follow on the account of the new scene.
        engine::World::Current().ApplyPendingSceneChange();
    };
    for (const char* scene : {"Home", "Farm"}) SceneManager::RegisterScene(scene, 0, [] {});
    enter("Home");
    // No callback is given because the test needs only the fact that this scene asked for the
    // picture. The loader must accept an empty one.
    loader->LoadSpritesAsync("ui", nullptr);
    loader->LoadTextureAsync("icons", nullptr);
    platform.clock.BeginFrame(1.5);
    loader->LoadSpritesAsync("effects", nullptr);  // later than its first second: a popup, not the screen
    enter("Farm");
    DrainUntil(platform, [&] { return loader->PicturesOnTheWay() == 0; });
    // Three pictures were decoded for Home and all must leave the cache here; otherwise the
    // prefetch below would find them loaded and the decode count would not grow.
    ASSERT_EQ(loader->ReleaseUnused(), 3u);  // nothing holds Home's pictures on the farm

    loader->PrefetchScene("Nowhere");  // never shown: nothing to fetch
    EXPECT_EQ(loader->PicturesOnTheWay(), 0u);
    loader->PrefetchScene("Home");
    DrainUntil(platform, [&] { return loader->PicturesOnTheWay() == 0; });
    // Collected in a set because the order in which the pictures finish decoding is not fixed.
    std::set<std::string> ahead;
    for (const auto& t : loader->PrefetchedPictures()) ahead.insert(t->Name());
    EXPECT_EQ(ahead, (std::set<std::string>{"ui", "icons"}));
    // Three decodes from the first visit plus "ui" and "icons" again make 5. "effects" was asked
    // for after 1.5 seconds, so it is not fetched ahead.
    EXPECT_EQ(loader->PicturesDecoded(), 5u);
}

TEST_F(AssetLoaderTest, PrefetchDoesNothingWhilePicturesDecodeAtOnce) {
    // Headless runs decode a picture when it is asked for, so every scripted frame stays the same.
    WriteSheet("ui");
    loader->Prefetch({"ui"});
    EXPECT_EQ(loader->PicturesOnTheWay(), 0u);
    // The queue must stay empty as well: a queued task that did nothing would still change what a
    // scripted frame runs.
    EXPECT_EQ(platform.mainThread.Pending(), 0u);
    EXPECT_EQ(loader->PicturesDecoded(), 0u);
    EXPECT_EQ(loader->LoadedTextures(), 0u);
}

// A picture decoded at once reaches the hook before anyone gets it, once per
// decode (not when it is served from the cache); one decoded in the
// background does not (the window uploads those behind the cover).
TEST_F(AssetLoaderTest, APictureDecodedAtOnceGoesToTheHookBeforeItsAnswer) {
    WriteSheet("ui");
    WritePicture("cloth");
    std::vector<std::string> order;
    loader->OnDecodedAtOnce([&](const std::shared_ptr<engine::Texture>& t) { order.push_back("hook " + t->Name()); });
    loader->LoadSpritesAsync("ui", [&](const std::vector<Sprite>&) { order.push_back("sheet"); });
    loader->LoadTextureAsync("cloth", [&](std::shared_ptr<ITexture>) { order.push_back("texture"); });
    loader->LoadSpritesAsync("ui", [&](const std::vector<Sprite>&) { order.push_back("sheet again"); });
    EXPECT_TRUE(order.empty());
    platform.DrainMainThread();
    // Answers come in the order of the requests. "ui" is decoded for the first one, so its hook
    // precedes "sheet"; "cloth" follows in the same way; the third request finds "ui" already
    // loaded and adds no hook entry.
    EXPECT_EQ(order, (std::vector<std::string>{"hook ui", "sheet", "hook cloth", "texture", "sheet again"}));

    order.clear();
    // A new name is needed here, since "ui" and "cloth" are in memory and would skip the hook
    // whichever way they were decoded.
    WritePicture("heart");
    loader->DecodeInBackground(true);
    bool answered = false;
    loader->LoadTextureAsync("heart", [&](std::shared_ptr<ITexture>) { answered = true; });
    for (int i = 0; i < 500 && !answered; ++i)
        if (!platform.DrainMainThread()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(order.empty());
}

TEST(AssetPath, OnlyPlainRelativePaths) {
    // Spaces, and dots inside a name, are allowed: in "a.b/c..d" the two dots are part of a longer
    // name. What is refused is a path part that consists of nothing but "." or "..".
    for (const char* ok : {"GameMaster", "costume_Tops1", "Images/UI_Farm/Sakumotu/New Folder/0", "a.b/c..d"})
        EXPECT_TRUE(engine::AssetPath::IsSafeRelative(ok)) << ok;
    // Besides the dot parts this covers an empty path, a leading or trailing slash, an empty part
    // as in "a//b", a backslash, which some systems read as a separator, and a line break.
    for (const char* bad : {"", "/abs", "..", "a/../b", "a/./b", "a//b", "a/", "a\\b", "a\nb", "x/.."})
        EXPECT_FALSE(engine::AssetPath::IsSafeRelative(bad)) << bad;
}
}  // namespace
