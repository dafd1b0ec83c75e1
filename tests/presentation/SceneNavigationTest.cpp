// Scene changes: the service's bookkeeping (views, analytics, music, asset
// release) and the transition's timeline (cover, loading screen, touches).
#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/AssetLoader.h"
#include "platform/MainThread.h"
#include "platform/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "presentation/SceneService.h"
#include "presentation/ImageLoader.h"
#include "presentation/SceneTransition.h"
#include "presentation/SceneTransitionLayout.h"
#include "presentation/SoundManager.h"
#include "tests/support/FakeAudio.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives scene changes through the scene service and the transition on a test clock, and checks
// what they leave behind. The fixture puts recording analytics, assets and audio into the platform
// services before any scene exists, then registers eight bare scenes; StartAtTitle adds the title
// scene with the transition and waits until touches are free. A service call does its bookkeeping
// at once, while the scene itself changes only when frames run, so tests check the records right
// after the call and the screen later. A test that skips StartAtTitle must set transition itself
// before it uses CoverState or LoadingState.
constexpr double kFrame = engine::Engine::kFixedStep;

// Counts the releases the scene service asks for; it serves no asset (every
// load answers its failure in a later frame, as any loader's would).
class CountingAssets final : public IAssetLoader {
public:
    // The success callback is ignored. The failure is posted with its own copy of the address,
    // because the caller's reference may be gone by the time the main thread runs it.
    void LoadTextAsync(const std::string& address, std::function<void(const std::string&)>,
                       LoadFailed onFailed) override {
        if (onFailed) Platform::MainThread().Post([onFailed, address] { onFailed("no text \"" + address + "\""); });
    }
    bool Exists(const std::string&) const override { return false; }
    // Notes which scene was active at the moment of the call, so a test can tell a release made
    // when a change is asked for from one made after the new scene has loaded.
    size_t ReleaseUnused() override {
        ++releases;
        releaseScenes.push_back(SceneManager::ActiveSceneName());
        return 0;
    }
    int releases = 0;
    std::vector<std::string> releaseScenes;
};

class SceneNavigationTest : public ::testing::Test {
protected:
    // The scenes hold nothing but a named root object, which is enough to see which one is active.
    // The builders capture s by value because they run long after the loop has ended.
    SceneNavigationTest() : engine(tp.clock, tp.mainThread) {
        Platform::Services().analytics = &analytics;
        Platform::Services().assets = &assets;
        audio.AddClips("Audio/SE", {"buttontap", "buttonclose"});
        audio.AddClips("Audio/BGM", {"DeforutoBGM", "CutivationBGM", "CollectionBGM"});
        audio.Install();
        for (int i = 1; i <= 8; ++i) {
            const Scenes s = static_cast<Scenes>(i);
            SceneManager::RegisterScene(SceneName(s), SceneBuildIndex(s),
                                        [s] { GameObject::Create(std::string(SceneName(s)) + "Root"); });
        }
    }

    // The first scene holds the long-lived managers, as the title screen does.
    void StartAtTitle(TransitionSettings settings = {}) {
        SceneManager::RegisterScene("Title", 0, [settings] {
            SceneTransitionLayout(settings);
            GameObject::Create("SoundManager").AddComponent<SoundManager>();
        });
        SceneManager::LoadScene("Title");
        engine::World::Current().ApplyPendingSceneChange();
        transition = SceneTransition::instance.Get();
        ASSERT_NE(transition, nullptr);
        engine.RunFor(1.0);  // the first screen has been revealed
        ASSERT_FALSE(transition->BlocksTouches());
        ASSERT_EQ(CoverState(), "Opened");
    }

    // Reads the test clock, which moves with the frames, so measured times do not depend on how
    // fast the machine is.
    double Now() const { return tp.clock.RealtimeSinceStartup(); }
    std::string CoverState() const { return transition->transitionAnim->GetCurrentStateName(); }
    std::string LoadingState() const { return transition->loadingScreenAnim->GetCurrentStateName(); }
    std::string Active() const { return SceneManager::ActiveSceneName(); }

    // Runs frames until cond holds (at most seconds); the time it took, or -1.
    double RunUntil(const std::function<bool()>& cond, double seconds = 5) {
        const double start = Now();
        while (Now() - start < seconds) {
            if (cond()) return Now() - start;
            engine.Frame();
        }
        return cond() ? Now() - start : -1;
    }

    TestPlatform tp;
    engine::Engine engine;
    RecordingAnalytics analytics;
    CountingAssets assets;
    FakeAudio audio;
    SceneTransition* transition = nullptr;
};

// ---- the service's bookkeeping ----

TEST_F(SceneNavigationTest, FirstVisitIsRecordedAndSavedOnceThenOnlyViewed) {
    StartAtTitle();
    SVC::Scene().LoadScene(Scenes::Home, true);
    // Both events are there before a frame has run, the unique one first: the record is made when
    // the change is asked for, not when the scene arrives.
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0].name, "UniqueViewScene");
    EXPECT_EQ(analytics.events[0].values, (std::map<std::string, bool>{{"Home", true}}));
    EXPECT_EQ(analytics.events[1].name, "ViewScene");
    EXPECT_EQ(analytics.events[1].values, (std::map<std::string, bool>{{"Home", true}}));
    EXPECT_EQ(SVC::PlayerData().Main.ViewScenes, "Home");
    EXPECT_EQ(tp.save.Text("player_data"), "0,10,0,0,,,1,1,Home,,0,");
    EXPECT_TRUE(tp.log.Contains("Set View:Home"));
    // Taken after the first visit has saved, so any further commit belongs to the second visit.
    const int commits = tp.save.Commits();

    engine.Frame();
    SVC::PlayerData().Main.Coin = 5;  // unsaved change: a save would write it
    SVC::Scene().LoadScene(Scenes::Home, true);
    EXPECT_EQ(analytics.Count("UniqueViewScene"), 1);
    EXPECT_EQ(analytics.Count("ViewScene"), 2);
    // The count shows that no save happened at all, and the unchanged text shows that the new coin
    // value did not slip into the store.
    EXPECT_EQ(tp.save.Commits(), commits);
    EXPECT_EQ(tp.save.Text("player_data"), "0,10,0,0,,,1,1,Home,,0,");
    EXPECT_TRUE(tp.log.Contains("View:Home"));
}

// A screen the game does not have: the caller is told, and nothing is run,
// recorded, saved, played or changed.
TEST_F(SceneNavigationTest, AChangeToASceneTheGameLacksFailsAndChangesNothing) {
    engine::World::Reset();  // a world that has only the title screen
    // This title has no transition, but it does have a sound manager, so a wrongly started piece
    // of music would raise the count checked below.
    SceneManager::RegisterScene("Title", 0, [] { GameObject::Create("SoundManager").AddComponent<SoundManager>(); });
    SceneManager::LoadScene("Title");
    engine::World::Current().ApplyPendingSceneChange();
    int ran = 0;
    SVC::Scene().OnLoadSceneList.push_back([&] { ++ran; });
    const int starts = audio.musicStarts;
    // Both kinds of change must refuse. The two seconds after each give a change that was wrongly
    // queued time to show itself.
    for (bool quick : {true, false}) {
        EXPECT_FALSE(SVC::Scene().LoadScene(Scenes::Gacha, quick));
        engine.RunFor(2.0);
        EXPECT_EQ(Active(), "Title");
    }
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_FALSE(tp.save.HasKey("player_data"));
    EXPECT_EQ(audio.musicStarts, starts);
    EXPECT_TRUE(tp.log.Contains("Gacha"));
    // Loading by index reports failure the same way: 42 is not registered, while 0 is the title
    // registered above.
    EXPECT_FALSE(SVC::Scene().LoadSceneByIndex(42));
    EXPECT_TRUE(SVC::Scene().LoadSceneByIndex(0));
}

TEST_F(SceneNavigationTest, ViewedScenesAreJoinedBySlashInVisitOrder) {
    StartAtTitle();
    SVC::Scene().LoadScene(Scenes::Home, true);
    // The frame lets the requested scene become active before the next change is asked for.
    engine.Frame();
    SVC::Scene().LoadScene(Scenes::Gacha, true);
    engine.Frame();
    SVC::Scene().LoadScene(Scenes::Home, true);
    EXPECT_EQ(SVC::PlayerData().Main.ViewScenes, "Home/Gacha");
    // The log line joins the names without the slash that the saved text uses.
    EXPECT_TRUE(tp.log.Contains("View:HomeGacha"));
    // Three changes but two different scenes: the return to Home counts as a view, not as a unique
    // one.
    EXPECT_EQ(analytics.Count("UniqueViewScene"), 2);
    EXPECT_EQ(analytics.Count("ViewScene"), 3);
}

TEST_F(SceneNavigationTest, MusicFollowsTheSceneFromTheStartOfTheChange) {
    StartAtTitle();
    struct Case {
        Scenes scene;
        bool quick;
        const char* music;
    };
    // The order matters, since each case starts from the scene the one before it left. Quick and
    // animated changes are mixed, and the cases after Cultivation share one clip.
    const Case cases[] = {
        {Scenes::Collection, true, "CollectionBGM"}, {Scenes::Cultivation, false, "CutivationBGM"},
        {Scenes::Home, false, "DeforutoBGM"},        {Scenes::Gacha, true, "DeforutoBGM"},
        {Scenes::DressUp, true, "DeforutoBGM"},      {Scenes::Bokinbako, false, "DeforutoBGM"},
    };
    for (const auto& c : cases) {
        const std::string before = Active();
        SVC::Scene().LoadScene(c.scene, c.quick);
        EXPECT_EQ(audio.MusicClip().name, c.music) << SceneName(c.scene);
        EXPECT_EQ(Active(), before) << "the music starts before the scene has loaded";
        // Waits for the cover to let go as well as for the scene, so the next change does not
        // start in the middle of this one.
        ASSERT_GE(RunUntil([&] { return Active() == SceneName(c.scene) && !transition->BlocksTouches(); }), 0)
            << SceneName(c.scene);
    }
    // Screens that share the music let it play on.
    const int starts = audio.musicStarts;
    // The last case ended in Bokinbako, which plays the same clip as Gacha, so the music must not
    // start afresh.
    SVC::Scene().LoadScene(Scenes::Gacha, true);
    EXPECT_EQ(audio.musicStarts, starts);
}

TEST_F(SceneNavigationTest, QuickChangeToCollectionSkipsTheCoverButStillOpensIt) {
    StartAtTitle();
    SVC::Scene().LoadScene(Scenes::Collection, true);
    EXPECT_EQ(audio.MusicClip().name, "CollectionBGM");
    // Despite its name, open is true while the cover is closing or closed. A quick change leaves
    // it false because nothing covers the old screen.
    EXPECT_FALSE(transition->open);
    engine.Frame();
    EXPECT_EQ(Active(), "Collection");  // switched at the end of that frame
    EXPECT_EQ(transition->loading, nullptr);
    // openOnWake: the load opens the cover (already open: it stays so) and blocks touches for d.
    EXPECT_TRUE(transition->BlocksTouches());
    // Here -1 is the wanted result: for a whole second the cover never left "Opened".
    EXPECT_EQ(RunUntil([&] { return CoverState() != "Opened"; }, 1.0), -1);
    EXPECT_GE(RunUntil([&] { return !transition->BlocksTouches(); }), 0);
}

TEST_F(SceneNavigationTest, WithoutOpenOnWakeAQuickChangeLeavesTheCoverAlone) {
    TransitionSettings settings;
    settings.openOnWake = false;
    // Without openOnWake the first screen is not revealed by its load; the game opens it itself.
    SceneManager::RegisterScene("Title", 0, [settings] { SceneTransitionLayout(settings); });
    SceneManager::LoadScene("Title");
    engine::World::Current().ApplyPendingSceneChange();
    transition = SceneTransition::instance.Get();
    // Stands for the game's own call. Without it the cover would still be over the first screen
    // and the check for free touches below would fail.
    transition->Open();
    engine.RunFor(1.0);
    ASSERT_FALSE(transition->BlocksTouches());
    SVC::Scene().LoadScene(Scenes::Collection, true);
    engine.Frame();
    EXPECT_EQ(Active(), "Collection");
    // The contrast to the test above: with openOnWake off, the load neither moves the cover nor
    // blocks touches.
    EXPECT_FALSE(transition->BlocksTouches());
}

TEST_F(SceneNavigationTest, PendingActionsRunOnceBeforeAnyBookkeeping) {
    StartAtTitle();
    int runs = 0;
    // Start values that cannot be the expected ones, so the checks for 0 and "" pass only if the
    // action really ran and stored what it saw.
    size_t eventsSeen = 99;
    std::string viewsSeen = "?";
    SVC::Scene().OnLoadSceneList.push_back([&] {
        ++runs;
        eventsSeen = analytics.events.size();
        viewsSeen = SVC::PlayerData().Main.ViewScenes;
    });
    SVC::Scene().OnLoadSceneList.push_back([&] { ++runs; });
    SVC::Scene().LoadScene(Scenes::Home, true);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(eventsSeen, 0u);
    EXPECT_EQ(viewsSeen, "");
    EXPECT_TRUE(SVC::Scene().OnLoadSceneList.empty());
    engine.Frame();
    SVC::Scene().LoadScene(Scenes::Gacha, true);
    // The second change finds an empty list, so the count stays at 2.
    EXPECT_EQ(runs, 2);
}

TEST_F(SceneNavigationTest, AnActionAddedByAnActionWaitsForTheNextChange) {
    StartAtTitle();
    int later = 0;
    // The inner push changes the list while its actions are being run. The service cannot simply
    // walk the list and clear it afterwards: the new action would then run in the same change or
    // be lost.
    SVC::Scene().OnLoadSceneList.push_back([&] { SVC::Scene().OnLoadSceneList.push_back([&] { ++later; }); });
    SVC::Scene().LoadScene(Scenes::Home, true);
    EXPECT_EQ(later, 0);
    engine.Frame();
    SVC::Scene().LoadScene(Scenes::Gacha, true);
    EXPECT_EQ(later, 1);
}

TEST_F(SceneNavigationTest, UnusedAssetsAreReleasedAtTheChangeAndAgainOnceTheNewSceneIsThere) {
    StartAtTitle();
    SVC::Scene().LoadScene(Scenes::Home);
    // No frame has run yet, so the first release comes from the call itself, with the title still
    // active.
    EXPECT_EQ(assets.releaseScenes, (std::vector<std::string>{"Title"}));
    ASSERT_GE(RunUntil([&] { return Active() == "Home"; }), 0);
    // The second release waits for the load, when what only the old scene used is no longer in
    // use.
    EXPECT_EQ(assets.releaseScenes, (std::vector<std::string>{"Title", "Home"}));
    engine.RunFor(1.0);
    EXPECT_EQ(assets.releases, 2);  // once per load, not on every later load
    SVC::Scene().LoadScene(Scenes::Gacha, true);
    SVC::Scene().LoadScene(Scenes::Gacha, true);  // two requests, one load: one release after it
    engine.Frame();
    // The 2 from before, one for each of the two requests, and one after the single load they
    // share: 2 + 2 + 1 = 5.
    EXPECT_EQ(assets.releases, 5);
}

// The thumbnail sheets the image loader kept for the screen being left are
// not held any more (a shown thumbnail still holds its own sheet); the
// character's sheets stay, home shows them again.
// The thumbnail sheets go at every change; the character's sheets only on a
// screen that does not show her (the way back decodes them ahead).
TEST_F(SceneNavigationTest, AChangeEmptiesTheThumbnailCacheAndTheCharactersOnAScreenWithoutHer) {
    struct Case {
        Scenes to;
        bool keepsTheCharacter;
    };
    const Case cases[] = {{Scenes::Home, true},         {Scenes::DressUp, true},     {Scenes::Gacha, false},
                          {Scenes::GachaSelect, false}, {Scenes::Collection, false}, {Scenes::Bokinbako, false},
                          {Scenes::Cultivation, false}};
    StartAtTitle();
    GameObject& holder = GameObject::Create("ImageLoader");
    ImageLoader& loader = holder.AddComponent<ImageLoader>();
    // The loader must outlive all the changes in the loop; otherwise the first one would destroy
    // it and leave the loader reference dangling.
    GameObject::DontDestroyOnLoad(&holder);
    for (const Case& c : cases) {
        SCOPED_TRACE(SceneName(c.to));
        Sprite thumb;
        thumb.name = "t0";
        Sprite part;
        part.name = "p0";
        // Both caches are filled again in every round, contents and path alike, since the change
        // before may have emptied them.
        loader.cacheImages->assign(1, thumb);
        loader.cacheImageSheetPath = "thumb_Tops1";
        loader.cacheSprites->assign(1, part);
        loader.cacheSpriteSheetPath = "chara_kitune";

        SVC::Scene().LoadScene(c.to);
        // Checked before any frame runs, so the caches are emptied by the call. Sprites and path
        // must go together: a path left behind would name a sheet whose sprites are gone.
        EXPECT_TRUE(loader.cacheImages->empty());
        EXPECT_EQ(loader.cacheImageSheetPath, "");
        EXPECT_EQ(loader.cacheSprites->size(), c.keepsTheCharacter ? 1u : 0u);
        EXPECT_EQ(loader.cacheSpriteSheetPath, c.keepsTheCharacter ? "chara_kitune" : "");
        ASSERT_GE(RunUntil([&] { return Active() == SceneName(c.to) && !transition->BlocksTouches(); }), 0);
    }
}

TEST_F(SceneNavigationTest, WithoutTheTransitionAnAnimatedChangeStillArrives) {
    // StartAtTitle is not called here, so no transition exists. The animated change then falls
    // back to a plain load, which one frame completes, and leaves a note in the log.
    SceneManager::LoadScene("Home");
    engine::World::Current().ApplyPendingSceneChange();
    SVC::Scene().LoadScene(Scenes::Gacha);
    engine.Frame();
    EXPECT_EQ(Active(), "Gacha");
    EXPECT_TRUE(tp.log.Contains("no scene transition"));
}

// ---- the transition's timeline ----

TEST_F(SceneNavigationTest, TimelineOfAFastChange) {
    StartAtTitle();
    // The expected times are worked out from these settings, so changing a default duration does
    // not break the sums below.
    const TransitionSettings& s = transition->settings;
    const double t0 = Now();
    SVC::Scene().LoadScene(Scenes::Home);
    EXPECT_TRUE(transition->open);
    EXPECT_TRUE(transition->BlocksTouches());

    // Each list gets a new entry only when the state differs from the last one, which turns the
    // samples taken every frame into the order of states passed through.
    std::vector<std::string> cover{CoverState()}, loadingStates{LoadingState()};
    double loadStart = -1, loaded = -1, released = -1;
    bool openAfterLoad = true;
    while (Now() - t0 < 3) {
        engine.Frame();
        if (cover.back() != CoverState()) cover.push_back(CoverState());
        if (loadingStates.back() != LoadingState()) loadingStates.push_back(LoadingState());
        // The loading handle is null until the load begins, so its first appearance marks the end
        // of the closing phase.
        if (loadStart < 0 && transition->loading) loadStart = Now() - t0;
        if (loaded < 0 && Active() == "Home") {
            loaded = Now() - t0;
            // Sampled in the very frame in which Home is first seen active: the cover has begun to
            // open, but touches are still held.
            openAfterLoad = transition->open;
            EXPECT_TRUE(transition->BlocksTouches());
            EXPECT_FALSE(transition->waitLoadingScreen);  // the delay was stopped
        }
        if (loaded >= 0 && released < 0 && !transition->BlocksTouches()) released = Now() - t0;
    }
    // States are read once per frame, so a moment can be seen up to one frame late; the tiny extra
    // absorbs rounding.
    EXPECT_NEAR(loadStart, s.transitionDuration + s.loadingTime, kFrame + 1e-6);
    ASSERT_GT(loaded, loadStart);
    EXPECT_LT(loaded, s.timeToShowLoadingScreen);                    // a fast load...
    EXPECT_EQ(loadingStates, (std::vector<std::string>{"Hidden"}));  // ...never shows the loading screen
    EXPECT_FALSE(openAfterLoad);
    // Touches come back one transition duration after the load, when the cover has had time to
    // open fully.
    EXPECT_NEAR(released - loaded, s.transitionDuration, kFrame + 1e-6);
    EXPECT_EQ(cover, (std::vector<std::string>{"Opened", "FillIn", "Closed", "FillOut", "Opened"}));
    EXPECT_EQ(transition->transitionAnim->speed, 1 / s.transitionDuration);

    // The "Out" sent to the loading screen at that load does not linger into the next change.
    SVC::Scene().LoadScene(Scenes::Gacha);
    // Drops the handle of the finished load. Otherwise the wait below would be met at once by the
    // old handle, and the wrong load would be held back.
    transition->loading.reset();
    ASSERT_GE(RunUntil([&] { return transition->loading != nullptr; }), 0);
    transition->loading->allowSceneActivation = false;
    ASSERT_GE(RunUntil([&] { return LoadingState() == "Shown"; }), 0);
    // An "Out" left over from the previous load would hide the loading screen again during this
    // half second.
    engine.RunFor(0.5);
    EXPECT_EQ(LoadingState(), "Shown");
    transition->loading->allowSceneActivation = true;
    ASSERT_GE(RunUntil([&] { return Active() == "Gacha"; }), 0);
}

TEST_F(SceneNavigationTest, ASlowLoadShowsTheLoadingScreenAfterItsDelay) {
    StartAtTitle();
    const TransitionSettings& s = transition->settings;
    const double t0 = Now();
    SVC::Scene().LoadScene(Scenes::Cultivation);
    ASSERT_GE(RunUntil([&] { return transition->loading != nullptr; }), 0);
    // Holds the finished load back from switching scenes, so the loading screen's delay can run
    // out while the title is still active.
    transition->loading->allowSceneActivation = false;  // the load takes its time
    const double shown = RunUntil([&] { return LoadingState() == "FadeIn"; });
    ASSERT_GE(shown, 0);
    // The delay starts on the first frame update after the change began.
    EXPECT_NEAR(Now() - t0, s.timeToShowLoadingScreen + kFrame, 2 * kFrame + 1e-6);
    EXPECT_GE(RunUntil([&] { return LoadingState() == "Shown"; }), 0);
    EXPECT_EQ(CoverState(), "Closed");
    EXPECT_TRUE(transition->BlocksTouches());
    EXPECT_EQ(Active(), "Title");

    transition->loading->allowSceneActivation = true;
    ASSERT_GE(RunUntil([&] { return Active() == "Cultivation"; }), 0);
    EXPECT_FALSE(transition->waitLoadingScreen);
    // One frame after the load both animations are on their way out, so the loading screen and the
    // cover leave together.
    engine.Frame();
    EXPECT_EQ(LoadingState(), "FadeOut");
    EXPECT_EQ(CoverState(), "FillOut");
    EXPECT_GE(RunUntil([&] { return LoadingState() == "Hidden" && !transition->BlocksTouches(); }), 0);
    // The loading screen fades with method 1 although the cover in this same test used the fill
    // animation: the two settings are separate.
    EXPECT_EQ(transition->loadingScreenAnim->GetInteger("Method"), 1);
}

TEST_F(SceneNavigationTest, TheCoverTakesTouchesMeantForTheScreensUntilItsReleased) {
    // Replaces the bare Home with one whose button fills the canvas, so any touch that gets past
    // the cover lands on "PlayButton".
    SceneManager::RegisterScene("Home", 2, [] {
        auto& root = GameObject::Create("HomeCanvas", nullptr, true);
        root.AddComponent<Canvas>();
        auto& play = GameObject::Create("PlayButton", &root.transform(), true);
        play.transform().Stretch();
        play.AddComponent<Image>();
    });
    StartAtTitle();
    // The middle of the screen and two opposite corners: a fill animation uncovers places at
    // different times, yet all of them must be freed together.
    const Vector2 points[] = {{540, 960}, {40, 40}, {1040, 1880}};
    SVC::Scene().LoadScene(Scenes::Home);
    const double t0 = Now();
    double reached = -1;
    while (reached < 0 && Now() - t0 < 3) {
        engine.Frame();
        for (Vector2 p : points) {
            GameObject* top = EventSystem::RaycastTop(p);
            // The cover must be hit even while the title, which has nothing else to touch, is
            // active. The assertion also protects the name lookups below from a null object.
            ASSERT_NE(top, nullptr);
            // Touches reach the screen exactly when the cover has let go, wherever the cover is drawn.
            EXPECT_EQ(top->name == "PlayButton", !transition->BlocksTouches()) << Now() - t0 << " " << top->name;
            if (top->name == "PlayButton") reached = Now() - t0;
        }
    }
    ASSERT_GT(reached, 0);
    EXPECT_EQ(Active(), "Home");
}

TEST_F(SceneNavigationTest, TheMethodChoosesTheCoverAnimation) {
    struct Case {
        TransitionMethod method;
        int parameter;
        const char* closing;
        const char* opening;
    };
    const Case cases[] = {{TransitionMethod::Fill, 0, "FillIn", "FillOut"},
                          {TransitionMethod::Opacity, 1, "FadeIn", "FadeOut"}};
    StartAtTitle();
    for (const auto& c : cases) {
        transition->ChangeTransitionMethod(c.method);
        EXPECT_EQ(transition->settings.transitionMethod, c.method);
        EXPECT_EQ(transition->transitionAnim->GetInteger("Method"), c.parameter);
        // Calls the transition directly, not the service, which is why no analytics event is
        // expected at the end.
        transition->LoadScene("Home");
        engine.Frame();
        EXPECT_EQ(CoverState(), c.closing);
        // The second round loads Home while Home is already active, so the wait has to go by the
        // cover's state and not by the active scene.
        ASSERT_GE(RunUntil([&] { return CoverState() == c.opening; }), 0);
        ASSERT_GE(RunUntil([&] { return !transition->BlocksTouches() && CoverState() == "Opened"; }), 0);
    }
    // The sample button's change does no bookkeeping.
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(SceneNavigationTest, SettingsSetTheColourAndTheSpeeds) {
    TransitionSettings settings;
    settings.transitionColor = Color::Hex(0x8FD3C1);
    // Durations whose speeds are easy to check: the speed is 1 / duration, so 0.5 s gives 2 and
    // 0.2 s gives 5.
    settings.transitionMethod = TransitionMethod::Opacity;
    settings.transitionDuration = 0.5f;
    settings.loadingScreenTransitionDuration = 0.2f;
    StartAtTitle(settings);
    EXPECT_EQ(transition->imageTransition->color.r, settings.transitionColor.r);
    EXPECT_EQ(transition->imageTransition->color.g, settings.transitionColor.g);
    EXPECT_FLOAT_EQ(transition->transitionAnim->speed, 2.0f);
    EXPECT_FLOAT_EQ(transition->loadingScreenAnim->speed, 5.0f);
    EXPECT_EQ(transition->transitionAnim->GetInteger("Method"), 1);
}

TEST_F(SceneNavigationTest, ASecondTransitionInALaterSceneRemovesItself) {
    StartAtTitle();
    // This Home builds a transition of its own, which meets the one carried over from the title.
    SceneManager::RegisterScene("Home", 2, [] { SceneTransitionLayout(); });
    SVC::Scene().LoadScene(Scenes::Home, true);
    engine.RunFor(1.0);
    EXPECT_EQ(SceneTransition::instance.Get(), transition);
    EXPECT_EQ(GameObject::FindObjectsOfType<SceneTransition>().size(), 1u);
    // The survivor still works.
    SVC::Scene().LoadScene(Scenes::Gacha);
    ASSERT_GE(RunUntil([&] { return Active() == "Gacha" && !transition->BlocksTouches(); }), 0);
}

TEST_F(SceneNavigationTest, AnUnknownSceneOpensTheCoverAgainOnTheCurrentScreen) {
    StartAtTitle();
    // The service would refuse such a scene, so the transition is called directly. It closes the
    // cover before it finds out that the load fails, and must then open it again or the player
    // would be stuck.
    transition->LoadScene("Nowhere");
    EXPECT_TRUE(transition->BlocksTouches());
    ASSERT_GE(RunUntil([&] { return !transition->BlocksTouches(); }), 0);
    EXPECT_FALSE(transition->open);
    EXPECT_EQ(Active(), "Title");
    EXPECT_EQ(CoverState(), "Opened");
    EXPECT_TRUE(tp.log.Contains("no scene named \"Nowhere\""));
}

TEST_F(SceneNavigationTest, TouchesStayBlockedWhenANewChangeStartsWhileTheCoverOpens) {
    StartAtTitle();
    SVC::Scene().LoadScene(Scenes::Home);
    ASSERT_GE(RunUntil([&] { return Active() == "Home"; }), 0);
    engine.RunFor(0.1);  // the cover is opening; its release is 0.25 s away
    SVC::Scene().LoadScene(Scenes::Gacha);
    // 0.3 s passes the moment, 0.25 s away, at which the first change would have freed the
    // touches. That release must not take effect once the second change has begun.
    engine.RunFor(0.3);
    EXPECT_TRUE(transition->BlocksTouches());
    EXPECT_EQ(Active(), "Home");
    ASSERT_GE(RunUntil([&] { return Active() == "Gacha" && !transition->BlocksTouches(); }), 0);
}

TEST_F(SceneNavigationTest, WherePicturesArriveLateTheCoverOpensOnceTheNewScreenHasThem) {
    bool ready = false;
    int asked = 0;
    // The hook is static and captures local variables by reference, so it must be gone before they
    // are; the guard below clears it even when an assertion ends the test early.
    SceneTransition::screenReady = [&] {
        ++asked;
        return ready;
    };
    struct Unset {
        ~Unset() { SceneTransition::screenReady = nullptr; }
    } unset;
    StartAtTitle();  // the launch's first screen is revealed at once, as before
    EXPECT_EQ(asked, 0);
    // The upper limit on how long the cover waits for pictures after the load, used as the
    // expected time of the case that is never ready.
    const double longest = transition->settings.longestPictureWait;
    struct Case {
        Scenes to;
        double readyAfter;  // seconds after the new scene has loaded
        double opensAfter;
    };
    // Ready after a moment: the cover opens then; never ready: it opens after the longest wait.
    for (const Case c : {Case{Scenes::Home, 0.2, 0.2}, Case{Scenes::Gacha, 60, longest}}) {
        ready = false;
        SVC::Scene().LoadScene(c.to);
        ASSERT_GE(RunUntil([&] { return Active() == SceneName(c.to); }), 0);
        const double loaded = Now();
        double opened = -1;
        while (opened < 0 && Now() - loaded < longest + 1) {
            // Set before the frame, so that frame can already see it. The small allowance keeps a
            // sum of frame times just under 0.2 from costing one frame more.
            if (Now() - loaded >= c.readyAfter - 1e-9) ready = true;
            engine.Frame();
            if (CoverState() != "Closed") {
                opened = Now() - loaded;
            } else {
                // As long as the pictures are awaited, the cover stays closed and holds the
                // touches, although the new scene is already active.
                EXPECT_TRUE(transition->open);
                EXPECT_TRUE(transition->BlocksTouches());
            }
        }
        EXPECT_NEAR(opened, c.opensAfter, 2 * kFrame + 1e-6) << SceneName(c.to);
        EXPECT_EQ(CoverState(), "FillOut");
        EXPECT_FALSE(transition->open);
        ASSERT_GE(RunUntil([&] { return !transition->BlocksTouches() && CoverState() == "Opened"; }), 0);
    }
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(tp.log.Contains("pictures are ready after 2"));  // 200 ms (frames of 1/60 s)
    EXPECT_TRUE(tp.log.Contains("pictures are not all ready after 10"));
}

}  // namespace
