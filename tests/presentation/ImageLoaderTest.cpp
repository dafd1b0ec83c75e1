// The image loader's two pipelines (queue, one-sheet cache, dropped requests)
// and the texture and sheet loaders of TavloExtensions.
#include "presentation/ImageLoader.h"

#include "core/TavloExtensions.h"
#include "engine/Engine.h"
#include "platform/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PlainTexture final : public ITexture {
public:
    PlainTexture(int w, int h, std::string name) : w_(w), h_(h), name_(std::move(name)) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    const std::string& Name() const override { return name_; }

private:
    int w_, h_;
    std::string name_;
};

// A sheet of 64x64 cells, one sprite per name, all cut from one texture.
std::vector<Sprite> MakeSheet(const std::string& sheet, const std::vector<std::string>& names) {
    auto texture = std::make_shared<PlainTexture>(64 * static_cast<int>(names.size()), 64, sheet);
    std::vector<Sprite> sprites;
    for (size_t i = 0; i < names.size(); ++i) {
        Sprite s;
        s.texture = texture;
        s.rect = {64.0f * static_cast<float>(i), 0, 64, 64};
        s.name = names[i];
        sprites.push_back(s);
    }
    return sprites;
}

std::vector<std::string> Names(const std::string& prefix, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

int CountLines(const engine::CaptureLogSink& log, const std::string& text) {
    return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                          [&](const auto& l) { return l.message.find(text) != std::string::npos; }));
}

class ImageLoaderTest : public ::testing::Test {
protected:
    ImageLoaderTest() : engine(tp.clock, tp.mainThread) {
        assets.Install();
        assets.SetSprites("thumb_A", MakeSheet("thumb_A", Names("a", 10)));
        assets.SetSprites("thumb_B", MakeSheet("thumb_B", Names("b", 4)));
        loader = &GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
    }

    Image& NewImage(const std::string& name = "Cell") {
        return GameObject::Create(name, nullptr, true).AddComponent<Image>();
    }
    SpriteRenderer& NewSprite(const std::string& name = "Part") {
        return GameObject::Create(name).AddComponent<SpriteRenderer>();
    }

    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;
    ImageLoader* loader = nullptr;
};

TEST_F(ImageLoaderTest, TenRequestsForOneSheetLoadItOnceAndFillEveryTargetInOrder) {
    std::vector<Image*> cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back(&NewImage("Cell" + std::to_string(i)));
        // Reverse order of the sheet, so each target needs its own look-up.
        loader->LoadImageAsync(cells.back(), "thumb_A", "a" + std::to_string(9 - i));
    }
    EXPECT_TRUE(loader->isLoadingImage);
    EXPECT_FALSE(cells[0]->sprite.IsValid());  // the sheet arrives in a later frame
    EXPECT_EQ(loader->loadImageList.size(), 10u);

    engine.Frame();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cells[static_cast<size_t>(i)]->sprite.name, "a" + std::to_string(9 - i));
    EXPECT_EQ(assets.Requests("thumb_A"), 1);
    EXPECT_EQ(loader->ImageSheetLoads(), 1);
    EXPECT_EQ(loader->cacheImageSheetPath, "thumb_A");
    EXPECT_EQ(loader->cacheImages->size(), 10u);
    EXPECT_TRUE(loader->loadImageList.empty());
    EXPECT_FALSE(loader->isLoadingImage);
    EXPECT_EQ(CountLines(tp.log, "Imageの読み込みを終了します"), 1);
    EXPECT_EQ(CountLines(tp.log, "キャッシュから読み込み"), 10);
}

TEST_F(ImageLoaderTest, ARequestForTheCachedSheetIsServedAtOnceWithoutALoad) {
    Image& first = NewImage();
    loader->LoadImageAsync(&first, "thumb_A", "a1");
    engine.Frame();
    ASSERT_EQ(first.sprite.name, "a1");

    Image& second = NewImage();
    loader->LoadImageAsync(&second, "thumb_A", "a7");
    EXPECT_EQ(second.sprite.name, "a7");  // before the call returns
    EXPECT_FALSE(loader->isLoadingImage);
    engine.Frame();
    EXPECT_EQ(assets.Requests("thumb_A"), 1);
    EXPECT_EQ(loader->ImageSheetLoads(), 1);
}

TEST_F(ImageLoaderTest, AlternatingSheetsReloadAndTheCacheOnlyGrows) {
    Image& a1 = NewImage();
    Image& b1 = NewImage();
    Image& a2 = NewImage();
    loader->LoadImageAsync(&a1, "thumb_A", "a2");
    loader->LoadImageAsync(&b1, "thumb_B", "b3");
    loader->LoadImageAsync(&a2, "thumb_A", "a9");
    engine.RunFrames(4);

    EXPECT_EQ(a1.sprite.name, "a2");
    EXPECT_EQ(b1.sprite.name, "b3");
    EXPECT_EQ(a2.sprite.name, "a9");
    EXPECT_EQ(assets.Requests("thumb_A"), 2);
    EXPECT_EQ(assets.Requests("thumb_B"), 1);
    const auto& cache = *loader->cacheImages;
    ASSERT_EQ(cache.size(), 10u + 4u + 10u);  // A twice, B once
    EXPECT_EQ(cache[0].name, "a0");
    EXPECT_EQ(cache[10].name, "b0");
    EXPECT_EQ(cache[14].name, "a0");
    EXPECT_EQ(loader->cacheImageSheetPath, "thumb_A");
}

TEST_F(ImageLoaderTest, AForgottenImageCacheLoadsItsSheetAgainAndLeavesTheSpritePipelineAlone) {
    Image& before = NewImage();
    SpriteRenderer& part = NewSprite();
    loader->LoadImageAsync(&before, "thumb_A", "a1");
    loader->LoadSpriteAsync(&part, "thumb_B", "b2");
    engine.Frame();
    ASSERT_EQ(before.sprite.name, "a1");

    loader->ForgetImageCache();
    EXPECT_TRUE(loader->cacheImages->empty());
    EXPECT_EQ(loader->cacheImageSheetPath, "");
    EXPECT_EQ(loader->cacheSprites->size(), 4u);
    EXPECT_EQ(before.sprite.name, "a1");  // what is shown keeps its sprite (and its sheet)

    Image& after = NewImage();
    loader->LoadImageAsync(&after, "thumb_A", "a5");
    EXPECT_FALSE(after.sprite.IsValid());  // no longer served from the cache at once
    engine.Frame();
    EXPECT_EQ(after.sprite.name, "a5");
    EXPECT_EQ(assets.Requests("thumb_A"), 2);
    EXPECT_EQ(loader->cacheImages->size(), 10u);
    SpriteRenderer& again = NewSprite();
    loader->LoadSpriteAsync(&again, "thumb_B", "b0");
    EXPECT_EQ(again.sprite.name, "b0");  // the sprite pipeline still serves its sheet at once
    EXPECT_EQ(assets.Requests("thumb_B"), 1);
}

// Leaving for a screen without the character: once nothing shows her, the
// pipeline no longer holds her sheet either, and a later request loads it again.
TEST_F(ImageLoaderTest, AForgottenSpriteCacheLetsTheSheetGoAndLoadsItAgain) {
    std::vector<Sprite> chara = MakeSheet("chara_kitune", Names("c", 3));
    const std::weak_ptr<ITexture> sheet = chara[0].texture;
    assets.SetSprites("chara_kitune", chara);
    chara.clear();
    const long heldByTheAssets = sheet.use_count();
    SpriteRenderer& part = NewSprite();
    loader->LoadSpriteAsync(&part, "chara_kitune", "c1");
    engine.Frame();
    ASSERT_EQ(part.sprite.name, "c1");
    part.sprite = Sprite{};  // the screen that showed her is gone
    EXPECT_GT(sheet.use_count(), heldByTheAssets);

    loader->ForgetSpriteCache();
    EXPECT_EQ(sheet.use_count(), heldByTheAssets);
    EXPECT_TRUE(loader->cacheSprites->empty());
    EXPECT_EQ(loader->cacheSpriteSheetPath, "");

    SpriteRenderer& back = NewSprite();
    loader->LoadSpriteAsync(&back, "chara_kitune", "c2");
    EXPECT_FALSE(back.sprite.IsValid());  // no longer served at once
    engine.Frame();
    EXPECT_EQ(back.sprite.name, "c2");
    EXPECT_EQ(assets.Requests("chara_kitune"), 2);
}

TEST_F(ImageLoaderTest, AnUnknownSpriteNameLeavesTheTargetWithoutASprite) {
    Image& cell = NewImage();
    cell.sprite = MakeSheet("old", {"old"})[0];
    loader->LoadImageAsync(&cell, "thumb_A", "no_such_sprite");
    engine.Frame();
    EXPECT_FALSE(cell.sprite.IsValid());
    EXPECT_FALSE(loader->isLoadingImage);
}

TEST_F(ImageLoaderTest, ADestroyedTargetIsSkippedAndTheOthersAreServed) {
    Image& gone = NewImage("Gone");
    Image& kept = NewImage("Kept");
    loader->LoadImageAsync(&gone, "thumb_A", "a0");
    loader->LoadImageAsync(&kept, "thumb_A", "a1");
    GameObject::Destroy(&gone.gameObject());
    engine.Frame();  // the object goes at the end of this frame, before its turn ...
    engine.Frame();
    EXPECT_EQ(kept.sprite.name, "a1");
    EXPECT_TRUE(tp.log.Contains("対象のイメージが見つかりません"));
    EXPECT_FALSE(loader->isLoadingImage);
}

// A request that cannot be served is dropped with an error as soon as its
// sheet answers the failure (no time has to pass), and the queue goes on with
// the next request; a later request for the same sheet tries again.
struct BadSheet {
    const char* name;
    std::string sheet;
    bool broken;  // the address exists but its file is damaged
};
void PrintTo(const BadSheet& bad, std::ostream* os) { *os << bad.name; }

class DroppedRequestTest : public ImageLoaderTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(DroppedRequestTest, IsLoggedAndTheQueueGoesOn) {
    const BadSheet& bad = GetParam();
    if (bad.broken) assets.SetBroken(bad.sheet);
    for (bool image : {true, false}) {
        SCOPED_TRACE(image ? "image pipeline" : "sprite pipeline");
        tp.log.Clear();
        const int loadsBefore = assets.Requests(bad.sheet);
        if (image) {
            Image& lost = NewImage();
            Image& next = NewImage();
            loader->LoadImageAsync(&lost, bad.sheet, "a0");
            loader->LoadImageAsync(&next, "thumb_B", "b1");
            engine.RunFrames(2);
            EXPECT_FALSE(lost.sprite.IsValid());
            EXPECT_EQ(next.sprite.name, "b1");
            EXPECT_FALSE(loader->isLoadingImage);
            EXPECT_TRUE(loader->loadImageList.empty());
        } else {
            SpriteRenderer& lost = NewSprite();
            SpriteRenderer& next = NewSprite();
            loader->LoadSpriteAsync(&lost, bad.sheet, "a0");
            loader->LoadSpriteAsync(&next, "thumb_B", "b2");
            engine.RunFrames(2);
            EXPECT_FALSE(lost.sprite.IsValid());
            EXPECT_EQ(next.sprite.name, "b2");
            EXPECT_FALSE(loader->isLoadingSprite);
            EXPECT_TRUE(loader->loadSpriteList.empty());
        }
        EXPECT_GE(tp.log.Count(LogLevel::Error), 1);
        if (!bad.sheet.empty()) {
            EXPECT_TRUE(tp.log.Contains(bad.sheet));
            // Each pipeline asks for the sheet once and takes its failure.
            EXPECT_EQ(assets.Requests(bad.sheet) - loadsBefore, 1);
            EXPECT_EQ(CountLines(tp.log, "did not load; 1 request(s) dropped"), 1);
        } else {
            EXPECT_TRUE(tp.log.Contains("Path null Error"));
        }
    }
}

// A sheet that failed once (a read error, a sheet installed late) is tried
// again by a later request, and serves it once it loads.
TEST_F(ImageLoaderTest, ASheetThatFailedIsTriedAgainOnALaterRequest) {
    assets.SetBroken("thumb_A");
    Image& first = NewImage();
    SpriteRenderer& firstPart = NewSprite();
    loader->LoadImageAsync(&first, "thumb_A", "a1");
    loader->LoadSpriteAsync(&firstPart, "thumb_A", "a1");
    engine.Frame();
    EXPECT_FALSE(first.sprite.IsValid());
    EXPECT_FALSE(firstPart.sprite.IsValid());
    const int tries = assets.Requests("thumb_A");

    assets.SetBroken("thumb_A", false);
    Image& later = NewImage();
    SpriteRenderer& laterPart = NewSprite();
    loader->LoadImageAsync(&later, "thumb_A", "a2");
    loader->LoadSpriteAsync(&laterPart, "thumb_A", "a3");
    engine.RunFor(1);
    EXPECT_EQ(assets.Requests("thumb_A"), tries + 2);
    EXPECT_EQ(later.sprite.name, "a2");
    EXPECT_EQ(laterPart.sprite.name, "a3");
    EXPECT_FALSE(loader->isLoadingImage);
    EXPECT_FALSE(loader->isLoadingSprite);
}

INSTANTIATE_TEST_SUITE_P(Sheets, DroppedRequestTest,
                         ::testing::Values(BadSheet{"EmptyAddress", "", false}, BadSheet{"Missing", "thumb_X", false},
                                           BadSheet{"Broken", "thumb_Bad", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Asks for a thumbnail of a damaged sheet as its scene is being left (its
// destroy hook runs during the scene change).
class LeavingCell : public Component {
public:
    void OnDestroy() override {
        auto& cell = GameObject::Create("LateCell", nullptr, true).AddComponent<Image>();
        ImageLoader::Instance()->LoadImageAsync(&cell, "thumb_Bad", "a0");
    }
};

// Loads of the scene being left fail while the next scene is built: their
// failures reach no object of the old scene, the image queue drops them at
// once (no time passes) and serves the new scene's thumbnails in its first frames.
TEST_F(ImageLoaderTest, LoadsFailingAsTheirSceneIsLeftLeaveTheNextSceneServed) {
    assets.SetBroken("thumb_Bad");
    Image* fresh = nullptr;
    SpriteRenderer* freshPart = nullptr;
    SceneManager::RegisterScene("Old", 0, [] {
        auto& root = GameObject::Create("OldRoot");
        root.AddComponent<LeavingCell>();
        auto& cell = GameObject::Create("OldCell", &root.transform(), true).AddComponent<Image>();
        auto& part = GameObject::Create("OldPart", &root.transform()).AddComponent<SpriteRenderer>();
        ImageLoader::Instance()->LoadImageAsync(&cell, "thumb_Bad", "a1");
        ImageLoader::Instance()->LoadSpriteAsync(&part, "thumb_Bad", "a2");
    });
    SceneManager::RegisterScene("New", 1, [&] {
        fresh = &GameObject::Create("NewCell", nullptr, true).AddComponent<Image>();
        freshPart = &GameObject::Create("NewPart").AddComponent<SpriteRenderer>();
        ImageLoader::Instance()->LoadImageAsync(fresh, "thumb_B", "b1");
        ImageLoader::Instance()->LoadSpriteAsync(freshPart, "thumb_B", "b2");
    });
    ASSERT_TRUE(SceneManager::LoadScene("Old"));
    engine.Frame();  // "Old" is built; its sheet loads are under way
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Old");
    ASSERT_TRUE(SceneManager::LoadScene("New"));
    engine.Frame();  // the damaged sheet answers, and "Old" is left at the end of this frame
    ASSERT_EQ(SceneManager::ActiveSceneName(), "New");
    ASSERT_TRUE(fresh && freshPart);
    engine.RunFrames(3);
    EXPECT_EQ(fresh->sprite.name, "b1");
    EXPECT_EQ(freshPart->sprite.name, "b2");
    EXPECT_FALSE(loader->isLoadingImage);
    EXPECT_FALSE(loader->isLoadingSprite);
    EXPECT_TRUE(loader->loadImageList.empty());
    EXPECT_TRUE(loader->loadSpriteList.empty());
    EXPECT_EQ(GameObject::Find("OldCell"), nullptr);
}

TEST_F(ImageLoaderTest, TheTwoPipelinesKeepTheirOwnCaches) {
    Image& cell = NewImage();
    SpriteRenderer& part = NewSprite();
    loader->LoadImageAsync(&cell, "thumb_A", "a3");
    loader->LoadSpriteAsync(&part, "thumb_A", "a4");
    engine.Frame();
    EXPECT_EQ(cell.sprite.name, "a3");
    EXPECT_EQ(part.sprite.name, "a4");
    EXPECT_EQ(assets.Requests("thumb_A"), 2);  // once per pipeline
    EXPECT_EQ(loader->cacheImages->size(), 10u);
    EXPECT_EQ(loader->cacheSprites->size(), 10u);
    EXPECT_EQ(loader->cacheSpriteSheetPath, "thumb_A");
    EXPECT_TRUE(tp.log.Contains("Spriteの読み込みを終了します"));
}

TEST_F(ImageLoaderTest, RequestsArrivingWhileASheetLoadsWaitForIt) {
    Image& first = NewImage();
    loader->LoadImageAsync(&first, "thumb_A", "a0");
    Image& waiting = NewImage();
    loader->LoadImageAsync(&waiting, "thumb_B", "b0");
    Image& third = NewImage();
    loader->LoadImageAsync(&third, "thumb_B", "b3");
    EXPECT_EQ(loader->ImageSheetLoads(), 1);  // only A is asked for so far
    engine.RunFrames(3);
    EXPECT_EQ(waiting.sprite.name, "b0");
    EXPECT_EQ(third.sprite.name, "b3");
    EXPECT_EQ(loader->ImageSheetLoads(), 2);
}

TEST_F(ImageLoaderTest, ALaterLoaderRemovesOnlyItsComponent) {
    auto& copyObj = GameObject::Create("ImageLoader2");
    copyObj.AddComponent<ImageLoader>();
    engine.Frame();
    EXPECT_EQ(ImageLoader::Instance(), loader);
    EXPECT_EQ(copyObj.GetComponent<ImageLoader>(), nullptr);
    EXPECT_FALSE(copyObj.IsDestroyed());
    EXPECT_TRUE(loader->gameObject().IsKeptAlive());
}

// ---- TavloExtensions picture loaders ----

class PictureLoadTest : public ImageLoaderTest {
protected:
    PictureLoadTest() { assets.SetTexture("cloth", std::make_shared<PlainTexture>(120, 80, "cloth")); }
};

TEST_F(PictureLoadTest, SetTextureAsyncShowsTheWholePictureFromTheLowerLeft) {
    Image& img = NewImage();
    int done = 0;
    TavloExtensions::SetTextureAsync(&img, "cloth", [&] { ++done; });
    EXPECT_EQ(done, 0);
    engine.Frame();
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(img.sprite.IsValid());
    EXPECT_EQ(img.sprite.rect, (Rect{0, 0, 120, 80}));
    EXPECT_EQ(img.sprite.pivot, (Vector2{0, 0}));
    EXPECT_EQ(img.sprite.pixelsPerUnit, Sprite{}.pixelsPerUnit);
}

TEST_F(PictureLoadTest, SetTextureAsyncCompletesEvenWhenTheImageWentAway) {
    Image& img = NewImage();
    int done = 0;
    TavloExtensions::SetTextureAsync(&img, "cloth", [&] { ++done; });
    GameObject::Destroy(&img.gameObject());
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(done, 1);
}

// An empty or missing address never completes: it answers its failure once,
// in a later frame, and leaves the target as it was.
TEST_F(PictureLoadTest, EmptyOrMissingAddressesAnswerTheirFailureOnce) {
    Image& img = NewImage();
    int done = 0;
    std::vector<std::string> failures;
    auto failed = [&](const std::string& reason) { failures.push_back(reason); };
    TavloExtensions::SetTextureAsync(
        &img, "", [&] { ++done; }, failed);
    EXPECT_TRUE(tp.log.Contains("Path null Error"));
    TavloExtensions::SetTextureAsync(
        &img, "no_such_picture", [&] { ++done; }, failed);
    auto list = std::make_shared<std::vector<Sprite>>();
    TavloExtensions::LoadSplitSprites(
        list, "", [&] { ++done; }, failed);
    TavloExtensions::LoadSplitSprites(
        list, "no_such_sheet", [&] { ++done; }, failed);
    EXPECT_TRUE(failures.empty()) << "never inside the request";
    engine.RunFrames(3);
    EXPECT_EQ(done, 0);
    ASSERT_EQ(failures.size(), 4u);
    EXPECT_EQ(failures[0], "Path null Error");
    EXPECT_NE(failures[1].find("no_such_picture"), std::string::npos) << failures[1];
    EXPECT_EQ(failures[2], "Path null Error");
    EXPECT_NE(failures[3].find("no_such_sheet"), std::string::npos) << failures[3];
    EXPECT_TRUE(list->empty());
    EXPECT_FALSE(img.sprite.IsValid());
    EXPECT_EQ(CountLines(tp.log, "Path null Error"), 2);
}

TEST_F(PictureLoadTest, SceneSpritesGetTheCentreOrTheGivenPivot) {
    SpriteRenderer& centred = NewSprite();
    SpriteRenderer& footed = NewSprite();
    TavloExtensions::SetTextureAsync(&centred, "cloth");
    TavloExtensions::SetTextureAsync(&footed, "cloth", Vector2{0.5f, 0.1f});
    TavloExtensions::SetTextureAsync(&footed, "");  // ignored
    engine.Frame();
    EXPECT_EQ(centred.sprite.pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(footed.sprite.pivot, (Vector2{0.5f, 0.1f}));
    EXPECT_EQ(footed.sprite.rect, (Rect{0, 0, 120, 80}));
}

TEST_F(PictureLoadTest, LoadSplitSpritesAppendsTheSheetInOrder) {
    auto list = std::make_shared<std::vector<Sprite>>(MakeSheet("keep", {"kept"}));
    bool done = false;
    TavloExtensions::LoadSplitSprites(list, "thumb_B", [&] { done = true; });
    engine.Frame();
    ASSERT_TRUE(done);
    std::vector<std::string> names;
    for (const Sprite& s : *list) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "b0", "b1", "b2", "b3"}));
}

}  // namespace
