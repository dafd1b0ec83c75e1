#pragma once
// The farm screen as the game runs it: the shipped master data, the screen's
// own layout, the pointer routed through the event system, an advertising
// network whose answers the test chooses, and the reveal panel. The save
// store starts empty (a new player) unless a test stores records first.
#include "collection/ItemEffect.h"
#include "collection/ItemEffectLayout.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/UiCommands.h"
#include "farm/CultivationLayout.h"
#include "farm/CutivationManager.h"
#include "farm/FarmObject.h"
#include "farm/QuestCanvas.h"
#include "farm/QuestContent.h"
#include "platform/AdNetwork.h"
#include "platform/MainThread.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "platform/ui/Camera.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "services/AdCore.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace farmtest {

class FakeTexture final : public ITexture {
public:
    explicit FakeTexture(std::string name) : name_(std::move(name)) {}
    int Width() const override { return 256; }
    int Height() const override { return 256; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
};

// The sprites of a sheet, each a named square of one texture.
inline std::vector<Sprite> Sheet(const std::string& sheet, const std::vector<std::string>& names) {
    auto texture = std::make_shared<FakeTexture>(sheet);
    std::vector<Sprite> sprites;
    for (const std::string& n : names) {
        Sprite s;
        s.texture = texture;
        s.rect = {0, 0, 100, 100};
        s.name = n;
        sprites.push_back(s);
    }
    return sprites;
}

// An advertising network that fills every request (fill = true), or none.
// A shown video is watched to the end; a shown interstitial is closed.
class FakeAdNetwork final : public IAdNetwork {
public:
    template <class Base>
    class Ad : public Base {
    public:
        Ad(FakeAdNetwork& net, std::string id) : net_(net), id_(std::move(id)) {}
        const std::string& AdUnitId() const override { return id_; }
        void LoadAd(const AdRequest&) override {
            if (!net_.fill) return;
            loaded_ = true;
            Post(this->OnAdLoaded);
        }
        bool IsLoaded() const override { return loaded_; }
        void Show() override {
            loaded_ = false;
            Post(this->OnAdOpening);
            if constexpr (std::is_same_v<Base, IRewardedAd>) {
                ++net_.videosShown;
                auto earned = this->OnUserEarnedReward;
                Platform::MainThread().Post([earned] {
                    if (earned) earned(AdReward{"Reward", 1});
                });
            } else {
                ++net_.interstitialsShown;
            }
            Post(this->OnAdClosed);
        }
        void Destroy() override {
            this->OnAdLoaded = nullptr;
            this->OnAdClosed = nullptr;
        }

    private:
        void Post(const std::function<void()>& f) {
            Platform::MainThread().Post([f] {
                if (f) f();
            });
        }
        FakeAdNetwork& net_;
        std::string id_;
        bool loaded_ = false;
    };

    std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& id) override {
        return std::make_shared<Ad<IRewardedAd>>(*this, id);
    }
    std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& id) override {
        return std::make_shared<Ad<IInterstitialAd>>(*this, id);
    }

    bool fill = true;
    int videosShown = 0;
    int interstitialsShown = 0;
};

class FarmFixture : public ::testing::Test {
protected:
    FarmFixture() : engine(tp.clock, tp.mainThread) {
        settings.Set("language", "en");
        tp.services.settings = &settings;
        tp.services.input = &pointer;
        tp.services.ads = &network;
        tp.services.analytics = &analytics;
        Platform::Install(tp.services);
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        assets.SetSprites("farm",
                          Sheet("farm", {"mugi_0",    "mugi_1",     "mugi_2",     "tomato_0",      "tomato_1",
                                         "tomato_2",  "cone_0",     "cone_1",     "cone_2",        "ichigo_0",
                                         "ichigo_1",  "ichigo_2",   "kabocha_0",  "kabocha_1",     "kabocha_2",
                                         "plot_soil", "plot_empty", "plot_ready", "request_board", "request_card"}));
        PopupLayouts::Register(assets);
        engine::EventRouter::Current().Reset();
        Camera::ResetMain();
        engine.onInput = [this] {
            pointer.BeginFrame();
            engine::EventRouter::Current().Process(pointer);
        };
        engine.onRender = [] { engine::SceneRenderer::PrepareFrame(); };
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        engine.Frame();
    }
    ~FarmFixture() override {
        engine::EventRouter::Current().Reset();
        engine::World::Reset();
    }

    // What a previous session left in the save store.
    void StoreFarm(const FarmDataEntity& farm) { tp.save.SetText(FarmDataEntity::Key, farm.ToString()); }
    void StorePlayer(const PlayerDataEntity& player) { tp.save.SetText(PlayerDataEntity::Key, player.ToString()); }
    FarmDataEntity StoredFarm() { return FarmDataEntity(tp.save.GetText(FarmDataEntity::Key).value_or("")); }
    PlayerDataEntity StoredPlayer() { return PlayerDataEntity(tp.save.GetText(PlayerDataEntity::Key).value_or("")); }

    // Opens the farm screen, with the advertisement manager and the reveal panel beside it.
    void EnterFarm() {
        SceneManager::RegisterScene("Cultivation", 3, [] {
            auto& ads = GameObject::Create("AdCore").AddComponent<AdCore>();
            ads.reward_EN = ads.reward_JP = {"reward"};
            ads.interstitial_EN = ads.interstitial_JP = {"interstitial"};
            ItemEffectLayout::Build();
            CultivationLayout();
        });
        SceneManager::LoadScene("Cultivation");
        engine::World::Current().ApplyPendingSceneChange();
        engine.RunFrames(2);
        ASSERT_NE(CutivationManager::main.Get(), nullptr);
    }

    CutivationManager& M() { return *CutivationManager::main.Get(); }
    FarmObject& Plot(int i) { return *M()._farmObjects.at(static_cast<size_t>(i)).Get(); }
    FarmDataEntity& Farm() { return SVC::PlayerData().FarmSetting; }
    PlayerDataEntity& Player() { return SVC::PlayerData().Main; }
    const FarmEntity& Request(int number) { return SVC::MasterData().MasterData->FarmList.at(number); }
    std::string Tr(int id) { return CutivationManager::Tr(id); }
    std::string Status() { return M()._questTimer->text; }
    DateTime Now() { return Platform::Clock().Now(); }

    // Moves the wall clock so that it reads exactly t now.
    void SetNow(DateTime t) {
        const double real = tp.clock.RealtimeSinceStartup();
        tp.clock.SetWallStart(
            DateTime{t.micros - static_cast<int64_t>(real * static_cast<double>(DateTime::kPerSecond))});
        ASSERT_EQ(Platform::Clock().Now(), t);
    }

    // Presses and releases the pointer where `tap NAME` would.
    void Tap(const std::string& name) {
        const engine::TapTarget t = engine::FindTapTarget(name);
        ASSERT_EQ(t.error, "") << name;
        TapAt(t.x, t.y);
    }
    void TapAt(float x, float y) {
        pointer.InjectDown(x, y);
        pointer.InjectUp(x, y);
        engine.RunFrames(2);
    }
    void TapPlot(int i) { Tap("Plot" + std::to_string(i)); }
    // A swipe across the field, well past the flick distance.
    void Flick(float seconds = 0.2f) {
        const Vector2 a{200, 1150}, b{880, 1150};
        const int steps = std::max(1, static_cast<int>(seconds * 60));
        pointer.InjectDown(a.x, a.y);
        engine.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            pointer.InjectMove(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
            engine.RunFrames(1);
        }
        pointer.InjectUp(b.x, b.y);
        engine.RunFrames(1);
    }

    // Opens the board and chooses card `card`; the screen is then waiting for plots.
    void ChooseCard(int card) {
        Tap("ComfirmButton");
        Tap("QuestCard" + std::to_string(card));
        engine.RunFor(0.2);
        ASSERT_EQ(M()._CutState, CutivationState::Select);
    }

    // The message popup on screen, if any.
    PopupMessage* OpenPopup() {
        for (PopupMessage* p : GameObject::FindObjectsOfType<PopupMessage>())
            if (!p->IsClosing()) return p;
        return nullptr;
    }
    void PressPopupOk() {
        engine.RunFor(1.2);  // a popup opens in a later frame (the no-video notice a second later)
        PopupMessage* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->_btnOk->Click());
        engine.RunFrames(3);
    }
    // Dismisses every reveal on screen, as the player would, and lets the after-actions run.
    void DismissReveals() {
        for (int i = 0; i < 10; ++i) {
            ItemEffect* reveal = ItemEffect::main.Get();
            if (!reveal || !reveal->IsPlaying) break;
            reveal->StopAnimation();
            engine.RunFor(1.0);
        }
    }

    TestPlatform tp;
    engine::Engine engine;
    engine::PointerInput pointer;
    Settings settings;
    FakeAssetLoader assets;
    FakeAdNetwork network;
    RecordingAnalytics analytics;
};

}  // namespace farmtest
