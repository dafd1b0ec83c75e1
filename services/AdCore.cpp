/*
 * Loads, shows and replaces the game's two kinds of ad. Start requests one of each, and the
 * network's events come back through handlers bound with To. A rewarded video is replaced through
 * ReloadVideo, which waits for a connection first, while a finished interstitial is replaced
 * directly in NextInterstitial. The caller's callbacks wait in _afterRewardAction and
 * _afterInterstitialAction between the show call and the event that runs them.
 */
#include "services/AdCore.h"

#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "platform/Analytics.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/SoundManager.h"
#include "presentation/UiKit.h"

#include <fmt/format.h>

namespace {

using UiKit::Language;

void Report(const std::string& event, const std::string& placement) {
    // The placement is sent as the parameter's name, with true as its value.
    if (IAnalytics* analytics = Platform::Services().analytics)
        analytics->CustomEvent(event, {{placement, true}});
    else
        Log::Error("[" + event + "] Error: no analytics service is installed");
}

IAdNetwork* Network(const char* operation) {
    IAdNetwork* network = Platform::Services().ads;
    if (!network) Log::Error(std::string("[") + operation + "] Error: no advertising service is installed");
    return network;
}

// An ad event handler that calls the core's handler while the core exists.
template <class... Args>
std::function<void(Args...)> To(Ref<AdCore> self, void (AdCore::*handler)(Args...)) {
    // The handler captures a Ref instead of a plain pointer, so an event that arrives after the
    // core is gone does nothing.
    return [self, handler](Args... args) {
        if (AdCore* core = self.Get()) (core->*handler)(args...);
    };
}

}  // namespace

void AdCore::Start() {
    RequestRewardAds();
    RequestInterstitial();
}

void AdCore::OnDestroy() {
    if (interstitial) interstitial->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
}

// ---- Showing ----

void AdCore::ShowVideo(const std::string& _viewCode, Action _action) {
    // Reported before the readiness check, so requests that find no video are counted too.
    Report("AdVideo", _viewCode);
    // Stored before Show, because the reward event finds the action only through this member. An
    // unclaimed earlier action is dropped here.
    _afterRewardAction = std::move(_action);
    if (IsVideoReady()) {
        if (SoundManager* sound = SoundManager::Instance()) {
            // The track's name is taken before the music stops; ResumeMusicAfterVideo needs it to
            // start the same track again.
            musicBeforeVideo_ = sound->BgmName();
            sound->StopBgm();
        }
        rewardedAd->Show();
        return;
    }
    Ref<AdCore> self = MakeRef(this);
    // The action stays pending during this second; the popup's OK button then runs it through
    // RunPendingReward.
    Invoke("OpenNoVideoPopup", 1.0, [self] {
        if (AdCore* core = self.Get()) core->OpenNoVideoPopup();
    });
}

void AdCore::OpenNoVideoPopup() {
    Ref<AdCore> self = MakeRef(this);
    const std::string message = UiKit::Tr(TranslationIds::NoAdvertisement);
    TavloExtensions::Open<PopupMessage>(
        Popups::PopupMessage,
        [self, message](PopupMessage& popup) {
            popup.Init(message, [self] {
                if (AdCore* core = self.Get()) core->RunPendingReward();
            });
        },
        [self](const std::string&) {
            // Without the notice there is no OK to press: as with a notice that
            // goes away unanswered, nothing is granted and the screen goes on.
            if (AdCore* core = self.Get()) core->_afterRewardAction = nullptr;
        });
}

void AdCore::RunPendingReward() {
    // The action is moved out and the member cleared before the call. A reward that itself calls
    // ShowVideo can then store a new action without losing it, and a second event finds nothing to
    // run.
    Action reward = std::move(_afterRewardAction);
    _afterRewardAction = nullptr;
    if (reward) reward();
}

void AdCore::ShowInterstitial(const std::string& _viewCode, Action _endAction) {
    Report("Interstitial", _viewCode);
    if (interstitial && interstitial->IsLoaded()) {
        // A call without an end action leaves one that is already waiting in place.
        if (_endAction) _afterInterstitialAction = std::move(_endAction);
        interstitial->Show();
        return;
    }
    // With nothing loaded, the end action runs inside this call, before ShowInterstitial returns.
    if (_endAction) _endAction();
}

bool AdCore::IsVideoReady() const { return rewardedAd && rewardedAd->IsLoaded(); }

// ---- Loading ----

const std::vector<std::string>& AdCore::GetRewardCode() const {
    // Every language other than English uses the Japanese list.
    return Language() == TranslateType::English ? reward_EN : reward_JP;
}

const std::vector<std::string>& AdCore::GetInterstitialCode() const {
    return Language() == TranslateType::English ? interstitial_EN : interstitial_JP;
}

void AdCore::RequestRewardAds() { CreateAndLoadRewardedAd(); }

void AdCore::CreateAndLoadRewardedAd() {
    const std::vector<std::string>& ids = GetRewardCode();
    if (ids.empty()) {
        Log::Error("[CreateAndLoadRewardedAd] Error: no rewarded ad-unit id is configured");
        return;
    }
    IAdNetwork* network = Network("CreateAndLoadRewardedAd");
    if (!network) return;
    rewardedAd = network->CreateRewardedAd(ids[0]);
    Ref<AdCore> self = MakeRef(this);
    // The handlers are attached before LoadAd, so no event of this load can arrive without a
    // receiver.
    rewardedAd->OnAdLoaded = To(self, &AdCore::HandleRewardedLoaded);
    rewardedAd->OnAdFailedToLoad = To(self, &AdCore::HandleRewardedFailedToLoad);
    rewardedAd->OnAdOpening = To(self, &AdCore::HandleRewardedOpening);
    rewardedAd->OnAdFailedToShow = To(self, &AdCore::HandleRewardedFailedToShow);
    rewardedAd->OnUserEarnedReward = To(self, &AdCore::HandleUserEarnedReward);
    rewardedAd->OnAdClosed = To(self, &AdCore::HandleRewardedClosed);
    rewardedAd->LoadAd(AdRequest{});
}

void AdCore::RequestInterstitial() {
    const std::vector<std::string>& ids = GetInterstitialCode();
    if (ids.empty()) {
        Log::Error("[RequestInterstitial] Error: no interstitial ad-unit id is configured");
        return;
    }
    IAdNetwork* network = Network("RequestInterstitial");
    if (!network) return;
    interstitial = network->CreateInterstitialAd(ids[0]);
    Ref<AdCore> self = MakeRef(this);
    interstitial->OnAdLoaded = To(self, &AdCore::HandleInterstitialLoaded);
    interstitial->OnAdFailedToLoad = To(self, &AdCore::HandleInterstitialFailedToLoad);
    interstitial->OnAdOpening = To(self, &AdCore::HandleInterstitialOpened);
    interstitial->OnAdFailedToShow = To(self, &AdCore::HandleInterstitialFailedToShow);
    interstitial->OnAdClosed = To(self, &AdCore::HandleInterstitialClosed);
    interstitial->LoadAd(AdRequest{});
}

void AdCore::ReloadVideo() {
    // An earned reward and the close that follows both come here. When the second falls within the
    // first one's wait, it restarts the wait, and one load results instead of two.
    if (_AdRewardRoutine) StopCoroutine(_AdRewardRoutine);
    _AdRewardRoutine = {};
    _AdRewardRoutine = StartCoroutine(ReloadRoutine());
}

Routine AdCore::ReloadRoutine() {
    for (;;) {
        // Waiting before the first check spaces out retries: a load that keeps failing is repeated
        // about once a second at most, not in a tight loop.
        co_await WaitForSeconds(1);
        IAppInfo* app = Platform::Services().app;
        // Without an app-info service the connection is taken to be up, as otherwise the loop
        // would never end.
        if (!app || app->IsOnline()) break;
    }
    // The routine gives up its own handle before loading, so a later ReloadVideo does not try to
    // stop a routine that has done its work.
    _AdRewardRoutine = {};
    CreateAndLoadRewardedAd();
}

// ---- Rewarded video events ----

void AdCore::HandleRewardedLoaded() { Log::Info("HandleRewardedAdLoaded event received"); }

void AdCore::HandleRewardedFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    ReloadVideo();
}

void AdCore::HandleRewardedOpening() { Log::Info("HandleRewardedAdOpening event received"); }

void AdCore::HandleRewardedFailedToShow(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    // The music was stopped before Show, so a video that never appeared must bring it back as
    // well.
    ResumeMusicAfterVideo();
    ReloadVideo();
}

void AdCore::HandleRewardedClosed() {
    Log::Info("HandleRewardedAdClosed event received");
    // The pending reward is not touched on closing, so a reward event that arrives after the close
    // still finds it.
    ResumeMusicAfterVideo();
    ReloadVideo();
}

void AdCore::ResumeMusicAfterVideo() {
    // The remembered name is cleared even if nothing is started below, so a later event cannot
    // bring back an outdated track.
    const std::string music = std::move(musicBeforeVideo_);
    musicBeforeVideo_.clear();
    SoundManager* sound = SoundManager::Instance();
    if (music.empty() || !sound || sound->IsBgmPlaying()) return;
    sound->PlayBgm(music);
}

void AdCore::HandleUserEarnedReward(const AdReward& reward) {
    Log::Info(fmt::format("HandleRewardedAdRewarded event received for {} {}", reward.Amount, reward.Type));
    // Amount and type are only logged; what the player receives is decided by the action given to
    // ShowVideo.
    RunPendingReward();
    ReloadVideo();
}

// ---- Interstitial events ----

void AdCore::HandleInterstitialLoaded() { Log::Info("HandleAdLoaded event received"); }

void AdCore::HandleInterstitialFailedToLoad(const std::string& message) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdCore::HandleInterstitialOpened() { Log::Info("HandleAdOpened event received"); }

void AdCore::HandleInterstitialFailedToShow(const std::string& message) {
    // The interstitial is over without being seen: as after a close, the next
    // one is requested and the caller goes on.
    Log::Info("HandleAdFailedToShow event received with message: " + message);
    NextInterstitial();
}

void AdCore::HandleInterstitialClosed() {
    Log::Info("HandleAdClosed event received");
    NextInterstitial();
}

void AdCore::NextInterstitial() {
    if (interstitial) interstitial->Destroy();
    // The next ad is requested before the end action runs, so an action that takes long or changes
    // the scene does not hold up the load.
    RequestInterstitial();
    // Cleared before the call, so an end action that shows another interstitial can register its
    // own.
    Action end = std::move(_afterInterstitialAction);
    _afterInterstitialAction = nullptr;
    if (end) end();
}
