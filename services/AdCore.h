#pragma once
// The one owner of the advertising service. It keeps one rewarded video and
// one interstitial loaded, shows them on request, reports every show request
// to analytics, and hands the reward to the screen that asked for it.
//
// The reward contract of ShowVideo(placement, action): the action is the
// pending reward (a later ShowVideo replaces it) and runs at most once: when
// the network reports the reward earned, or, when no video was loaded, when
// the player presses OK on the notice that opens a second later. A video that
// fails to show or is closed early pays nothing and tells the caller nothing.
//
// A scene singleton: the first instance survives every scene change; a later
// copy removes only its component. Main thread only; the network's events
// arrive through the main-thread queue.
#include "core/SceneSingleton.h"
#include "platform/AdNetwork.h"
#include "platform/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AdCore : public SceneSingleton<AdCore, SingletonRule::KeepFirstComponent> {
public:
    using Action = std::function<void()>;

    // Ad-unit ids by language; only element 0 is used. Set by the layout.
    std::vector<std::string> interstitial_JP;
    std::vector<std::string> interstitial_EN;
    std::vector<std::string> reward_JP;
    std::vector<std::string> reward_EN;

    std::shared_ptr<IRewardedAd> rewardedAd;
    Action _afterRewardAction;
    std::shared_ptr<IInterstitialAd> interstitial;
    Action _afterInterstitialAction;
    // The running reconnect-and-reload routine.
    RoutineHandle _AdRewardRoutine;

    // Shows a rewarded video for the placement; _action is the reward.
    void ShowVideo(const std::string& _viewCode, Action _action);
    // Shows the interstitial if one is loaded; _endAction runs after it
    // closes, or at once when none is loaded.
    void ShowInterstitial(const std::string& _viewCode, Action _endAction = nullptr);
    bool IsVideoReady() const;
    // Restarts the reconnect-and-reload routine (one runs at a time).
    void ReloadVideo();
    void RequestRewardAds();
    void CreateAndLoadRewardedAd();
    void RequestInterstitial();
    const std::vector<std::string>& GetRewardCode() const;
    const std::vector<std::string>& GetInterstitialCode() const;

    void Start() override;
    void OnDestroy() override;

private:
    Routine ReloadRoutine();
    // The no-video notice (translation 88), a second after ShowVideo.
    void OpenNoVideoPopup();
    // Runs and clears the pending reward.
    void RunPendingReward();

    void HandleRewardedLoaded();
    void HandleRewardedFailedToLoad(const std::string& message);
    void HandleRewardedOpening();
    void HandleRewardedFailedToShow(const std::string& message);
    void HandleRewardedClosed();
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialFailedToShow(const std::string& message);
    void HandleInterstitialClosed();
    // Drops the shown interstitial, requests the next and runs the end action.
    void NextInterstitial();
    // The screen's music again once a video is over, unless something else
    // (a scene change the reward made) has started music meanwhile.
    void ResumeMusicAfterVideo();

    // The track that played when a video began ("" when none or none shown).
    std::string musicBeforeVideo_;
};
