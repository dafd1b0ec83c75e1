#pragma once
// The advertising service: rewarded videos and interstitials. Each ad is
// created with an ad-unit id, loaded, asked whether it is loaded, and shown
// once; a new ad is created for the next show.
//
// Events: the game sets an ad's handlers before LoadAd (an unset handler is
// skipped). Every event arrives through Platform::MainThread() in a later
// frame: never inside the call that caused it, never on another thread. An ad
// that has been destroyed, or whose last owner has let it go, gets no further
// events.
//
// A load ends in loaded or failed-to-load. A show of a loaded ad ends in
// failed-to-show, or in opening and later closed; a rewarded video also
// reports earned-reward once the viewer has watched long enough. Networks
// differ on whether earned-reward comes before or after closed, so the game
// must not rely on that order. Showing an ad that is not loaded answers
// failed-to-show.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Targeting for a load; the game sends an empty one.
struct AdRequest {
    std::vector<std::string> Keywords;
    std::map<std::string, std::string> Extras;
};

// What a rewarded video pays, as the ad account configures it.
struct AdReward {
    std::string Type;
    double Amount = 0;
};

class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void(const AdReward& reward)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    virtual const std::string& AdUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // No further events; a shown ad is taken off the screen without a closed event.
    virtual void Destroy() = 0;
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;

    virtual const std::string& AdUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
};
