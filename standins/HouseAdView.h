#pragma once
// The screen of the house ad: a full-screen picture of the game itself, an
// "AD" badge, the countdown (a number and a bar) and a close button. It lies
// on a kept-alive canvas above everything else, so it stays through a scene
// change and shows in screenshots, and it takes every touch while it is up.
//
// The view only reports: the countdown has run out, or the ad is to close
// (the close button, or the scheduled close of a scripted viewer). What that
// means for the ad is the network's business.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace standins {

class HouseAdView : public Component {
public:
    // Draws above popups (500+) and the scene transition (1000).
    static constexpr int SortingOrder = 3000;
    // The name of the close button (scripts tap it).
    static constexpr const char* CloseButtonName = "HouseAdClose";

    // Builds the view as a kept-alive root with a countdown of `seconds`.
    static HouseAdView& Open(double seconds);

    Ref<Text> countdownLabel;
    Ref<Image> progressFill;
    Ref<GameObject> countdownBadge;
    Ref<GameObject> doneMark;

    std::function<void()> onCountdownEnded;  // once, when the countdown reaches 0
    std::function<void()> onCloseRequested;  // the close button, or the scheduled close

    // Closes by itself this many seconds after opening (< 0: never).
    double closeAtElapsed = -1;
    // Closes by itself this many seconds after the countdown has ended (< 0: never).
    double closeAfterEnd = -1;

    double Duration() const { return duration_; }
    double Elapsed() const { return elapsed_; }
    double Left() const { return duration_ > elapsed_ ? duration_ - elapsed_ : 0; }
    bool Ended() const { return ended_; }

    // Takes the view off the screen (at the end of the frame).
    void Close();

    void Update() override;

private:
    void Show();
    void RequestClose();

    double duration_ = 5;
    double elapsed_ = 0;
    double endedAt_ = 0;
    bool ended_ = false;
    bool closing_ = false;
};

}  // namespace standins
