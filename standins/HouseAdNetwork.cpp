/*
 * Plays house ads in place of a real ad network: each ad loads by a roll of chance, opens a
 * countdown view and reports back through the handlers of the game's ad object. Load and Show
 * change an ad's state at once or refuse, but the game hears of it only through Post, in a later
 * frame. The network holds its ads weakly and the ads point back to it, so either may go first.
 * One view at most is shown at a time, and a preset answer can replace the viewer for the next
 * show.
 */
#include "standins/HouseAdNetwork.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "standins/HouseAdView.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace standins {

// The life of one ad, whichever its kind: created, loading, loaded, shown
// (once). Its events are posted to the main thread and delivered to the
// handlers of the game's ad object, unless it has been destroyed meanwhile.
struct HouseAdNetwork::Ad : std::enable_shared_from_this<HouseAdNetwork::Ad> {
    enum class State { Idle, Loading, Loaded, Shown };
    enum class Event { Loaded, FailedToLoad, Opening, FailedToShow, Earned, Closed };

    Ad(HouseAdNetwork& owner, std::string id, bool isRewarded)
        : network(&owner), unitId(std::move(id)), rewarded(isRewarded) {}
    virtual ~Ad() = default;

    HouseAdNetwork* network;  // nullptr once the network has gone
    std::string unitId;
    bool rewarded;
    State state = State::Idle;
    bool destroyed = false;
    Ref<HouseAdView> view;

    // Calls the game's handler of the event.
    virtual void Deliver(Event event, const std::string& message) = 0;

    bool Alive() const { return !destroyed && network; }

    // Delivers event in a later frame; before, `first` may change the state.
    void Post(Event event, std::string message = "", std::function<bool(Ad&)> first = nullptr) {
        // A weak reference, so a waiting event does not keep an ad alive that the game has let go.
        // Alive is asked at delivery, because the ad may be destroyed or the network gone since
        // the post.
        std::weak_ptr<Ad> weak = weak_from_this();
        Platform::MainThread().Post([weak, event, message = std::move(message), first = std::move(first)] {
            std::shared_ptr<Ad> ad = weak.lock();
            if (!ad || !ad->Alive()) return;
            // A `first` that returns false drops the event, and the handler is not called.
            if (first && !first(*ad)) return;
            ad->Deliver(event, message);
        });
    }

    void Load() {
        if (!Alive()) return;
        if (state == State::Shown) {
            Post(Event::FailedToLoad, "This ad has been shown already; create a new one");
            return;
        }
        // A loaded ad that is loaded again counts as not loaded until the new answer arrives.
        state = State::Loading;
        const bool filled = !network->noFill_ && network->Roll(network->options_.fill);
        Post(filled ? Event::Loaded : Event::FailedToLoad, filled ? "" : "No fill", [filled](Ad& ad) {
            // Of two loads in a row the first answer to arrive settles the state, and the second
            // finds it no longer Loading and is dropped, so the game gets one answer.
            if (ad.state != State::Loading) return false;  // shown or reloaded meanwhile
            ad.state = filled ? State::Loaded : State::Idle;
            return true;
        });
    }

    // While noFill_ is set, even an ad that has finished loading reports that it is not loaded,
    // and Show refuses it.
    bool Loaded() const { return Alive() && state == State::Loaded && !network->noFill_; }

    void Show() {
        if (!Alive()) return;
        network->Show(std::static_pointer_cast<Ad>(shared_from_this()));
    }

    void Destroy() {
        // Set before the view closes, so events still waiting are dropped and the game gets no
        // Closed for an ad it destroyed itself.
        destroyed = true;
        if (HouseAdView* v = view.Get()) v->Close();
    }
};

namespace {

using Ad = HouseAdNetwork::Ad;

template <class H, class... Args>
void Call(const H& handler, Args&&... args) {
    const H copy = handler;  // the handler may replace itself
    if (copy) copy(std::forward<Args>(args)...);
}

// An ad of one kind: the game's interface on the shared life. Only a
// rewarded video reports the reward; interstitials pay nothing.
template <class Interface>
class HouseAd final : public Interface, public Ad {
public:
    static constexpr bool kRewarded = std::is_same_v<Interface, IRewardedAd>;

    HouseAd(HouseAdNetwork& network, const std::string& id) : Ad(network, id, kRewarded) {}
    const std::string& AdUnitId() const override { return unitId; }
    void LoadAd(const AdRequest&) override { Load(); }
    bool IsLoaded() const override { return Loaded(); }
    // The Ad:: is needed: a plain Show() here would call this same method without end.
    void Show() override { Ad::Show(); }
    void Destroy() override { Ad::Destroy(); }

    void Deliver(Event event, const std::string& message) override {
        switch (event) {
            case Event::Loaded:
                Call(this->OnAdLoaded);
                break;
            case Event::FailedToLoad:
                Call(this->OnAdFailedToLoad, message);
                break;
            case Event::Opening:
                Call(this->OnAdOpening);
                break;
            case Event::FailedToShow:
                Call(this->OnAdFailedToShow, message);
                break;
            case Event::Earned:
                // Compiled only for the rewarded kind, so the interstitial interface needs no
                // reward handler.
                if constexpr (kRewarded) Call(this->OnUserEarnedReward, AdReward{"Reward", 1});
                break;
            case Event::Closed:
                Call(this->OnAdClosed);
                break;
        }
    }
};

double Rate(double value) { return std::clamp(value, 0.0, 1.0); }

}  // namespace

HouseAdNetwork::Options HouseAdNetwork::OptionsFrom(const Settings& settings) {
    Options o;
    o.countdownSeconds = std::max(0.0, settings.Double("ads.countdownSeconds", o.countdownSeconds));
    o.fill = Rate(settings.Double("ads.fill", o.fill));
    o.fail = Rate(settings.Double("ads.fail", o.fail));
    o.seed = static_cast<unsigned>(settings.Int("ads.seed", static_cast<int>(o.seed)));
    return o;
}

HouseAdNetwork::HouseAdNetwork() : HouseAdNetwork(Options()) {}

HouseAdNetwork::HouseAdNetwork(Options options) : options_(options), random_(options.seed) {
    // Limited here as well as in OptionsFrom, since options can be passed in without going through
    // the settings.
    options_.countdownSeconds = std::max(0.0, options_.countdownSeconds);
    options_.fill = Rate(options_.fill);
    options_.fail = Rate(options_.fail);
}

// Ads held by the game may outlive the network. Clearing their pointer makes Alive false, so their
// later calls do nothing and their waiting events are dropped.
HouseAdNetwork::~HouseAdNetwork() {
    for (auto& weak : ads_) {
        if (auto ad = weak.lock()) ad->network = nullptr;
    }
    if (HouseAdView* v = shown_.Get()) v->Close();
}

void HouseAdNetwork::Track(const std::shared_ptr<Ad>& ad) {
    // Tracking a new ad also sweeps out the entries of ads that are gone, so the list does not
    // grow with every ad ever made.
    std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    ads_.push_back(ad);
}

std::shared_ptr<IRewardedAd> HouseAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<HouseAd<IRewardedAd>>(*this, adUnitId);
    Track(ad);
    return ad;
}

std::shared_ptr<IInterstitialAd> HouseAdNetwork::CreateInterstitialAd(const std::string& adUnitId) {
    auto ad = std::make_shared<HouseAd<IInterstitialAd>>(*this, adUnitId);
    Track(ad);
    return ad;
}

void HouseAdNetwork::SetNextAnswer(Answer answer) {
    next_ = answer;
    noFill_ = false;
}

HouseAdView* HouseAdNetwork::ShownView() const { return shown_.Get(); }

void HouseAdNetwork::CloseShownAd() {
    // Takes the same path as a close asked for in the view, so the game still gets its Closed
    // event.
    if (HouseAdView* v = shown_.Get(); v && v->onCloseRequested) v->onCloseRequested();
}

bool HouseAdNetwork::Roll(double rate) {
    // Rates of 0 and 1 are settled without drawing a number, so they do not advance the seeded
    // sequence.
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < rate;
}

void HouseAdNetwork::Show(const std::shared_ptr<Ad>& ad) {
    // This refusal and the next leave the ad's state and the preset answer alone: a loaded ad
    // turned away by another on the screen can be shown later.
    if (!ad->Loaded()) {
        ad->Post(Ad::Event::FailedToShow, "The ad is not loaded");
        return;
    }
    if (shown_.Get()) {
        ad->Post(Ad::Event::FailedToShow, "Another ad is on the screen");
        return;
    }
    // Set before the chance of failure below, so an ad that fails there is used up too and can be
    // neither shown nor loaded again.
    ad->state = Ad::State::Shown;
    // The preset answer serves one show and then falls back to Viewer. Only Viewer rolls for a
    // failure; Reward and Close skip the roll.
    const Answer answer = next_;
    next_ = Answer::Viewer;
    if (answer == Answer::Fail || (answer == Answer::Viewer && Roll(options_.fail))) {
        Log::Info("House ad " + ad->unitId + ": fails to show");
        ad->Post(Ad::Event::FailedToShow, "The house ad could not be shown");
        return;
    }

    HouseAdView& view = HouseAdView::Open(options_.countdownSeconds);
    Ref<HouseAdView> viewRef = MakeRef(&view);
    shown_ = viewRef;
    ad->view = viewRef;
    std::weak_ptr<Ad> weak = ad;
    // The view's callbacks hold the ad weakly, so an open view does not keep it alive. The reward
    // is tied to the end of the countdown, not to the closing.
    view.onCountdownEnded = [weak] {
        auto a = weak.lock();
        if (a && a->Alive() && a->rewarded) a->Post(Ad::Event::Earned);
    };
    view.onCloseRequested = [weak, viewRef] {
        if (HouseAdView* v = viewRef.Get()) v->Close();
        auto a = weak.lock();
        if (a && a->Alive()) a->Post(Ad::Event::Closed);
    };
    switch (answer) {
        case Answer::Reward:
            view.closeAfterEnd = 0.5;
            break;
        case Answer::Close:
            // Closes before the countdown ends, so no reward is earned: a countdown of 5 seconds
            // closes at 1, one of 1 second at 0.5.
            view.closeAtElapsed = std::min(1.0, options_.countdownSeconds / 2);
            break;
        case Answer::Viewer:
        // Fail has already returned above and stands here only to complete the switch.
        case Answer::Fail:
            if (!ad->rewarded) view.closeAfterEnd = 0;  // an interstitial goes when its countdown ends
            break;
    }
    Log::Info(std::string("House ad ") + ad->unitId + ": showing a " +
              (ad->rewarded ? "rewarded video" : "interstitial") + " for " + std::to_string(options_.countdownSeconds) +
              " seconds");
    ad->Post(Ad::Event::Opening);
}

}  // namespace standins
