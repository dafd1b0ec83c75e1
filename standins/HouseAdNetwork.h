#pragma once
// The advertising stand-in: our own full-screen house ad (HouseAdView) in
// place of a network's videos. Loads succeed at the fill rate ("ads.fill",
// 0..1, default 1) and shows fail to start at the failure rate ("ads.fail",
// 0..1, default 0), drawn from a random source of its own ("ads.seed") so ads
// never disturb the game's random sequence.
//
// A show puts the view up with a countdown of "ads.countdownSeconds" (default
// 5). A rewarded video earns its reward only when the countdown has ended;
// closing it earlier earns nothing. An interstitial closes by itself when its
// countdown ends. The close button closes either at any time.
//
// The script decides how the next show goes (`ad reward`, `ad close`, `ad
// fail`), standing in for the viewer: watched to the end and then closed,
// closed after a second, failed to show. `ad none` holds every ad back (none
// reports loaded and loads find no fill) until the next of the other three.
// Without a scripted answer the person in front of the screen decides.
//
// Every event goes through Platform::MainThread() and so arrives in a later
// frame. Main thread only. The network must outlive the frames that run its
// views; ads that outlive the network get no further events.
#include "platform/AdNetwork.h"
#include "platform/Ref.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

class Settings;

namespace standins {

class HouseAdView;

class HouseAdNetwork final : public IAdNetwork {
public:
    struct Options {
        double countdownSeconds = 5;
        double fill = 1;  // share of loads that succeed
        double fail = 0;  // share of shows that fail to start
        unsigned seed = 1;
    };
    // "ads.countdownSeconds", "ads.fill", "ads.fail", "ads.seed" (rates are held within 0..1).
    static Options OptionsFrom(const Settings& settings);

    // How the next show is answered.
    enum class Answer {
        Viewer,  // whoever is in front of the screen decides
        Reward,  // watched to the end of the countdown, then closed
        Close,   // closed after a second (before the end), no reward
        Fail,    // fails to show
    };

    HouseAdNetwork();
    explicit HouseAdNetwork(Options options);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    std::shared_ptr<IRewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    std::shared_ptr<IInterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;

    // The answer of the next show; also ends a `none` hold.
    void SetNextAnswer(Answer answer);
    Answer NextAnswer() const { return next_; }
    // `none`: hold every ad back (true) or let them through again (false).
    void SetNoFill(bool noFill) { noFill_ = noFill; }
    bool NoFill() const { return noFill_; }
    const Options& GetOptions() const { return options_; }

    // The house ad on screen, if any.
    HouseAdView* ShownView() const;
    // What the close button does, for tests.
    void CloseShownAd();

    struct Ad;  // the state both kinds of ad share

private:
    friend struct Ad;
    bool Roll(double rate);
    void Show(const std::shared_ptr<Ad>& ad);
    void Track(const std::shared_ptr<Ad>& ad);

    Options options_;
    Answer next_ = Answer::Viewer;
    bool noFill_ = false;
    std::mt19937 random_;
    Ref<HouseAdView> shown_;
    std::vector<std::weak_ptr<Ad>> ads_;
};

}  // namespace standins
