#pragma once
// The donation box screen's controller. The box fills with one piece of cloth
// per whole minute since it was last emptied (Main.BokinbakoTime), up to 100
// after 100 minutes; its content is recomputed from the clock every frame.
// The player empties it with the collect button: a question, then the offer
// to double the payout with a rewarded video ("BokinbakoBoost"). The video
// button goes straight to the video.
//
// A box never emptied starts full. A stored time that cannot be read is
// treated the same (full) and logged; the record is left as it is until the
// next payout writes a good time. A clock set back before the last emptying
// leaves the box empty (nothing to collect) until the clock has caught up.
//
// Each collection captures its amount when it starts, and pays at most once:
// only while the box is still in the state it was captured from, so a
// late or repeated reward never pays a second time. Main thread only.
#include "core/PlayerDataEntity.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

class BokinbakoManager : public Component {
public:
    static constexpr int CoinCap = 100;
    static constexpr double FillMinutes = 100;
    static constexpr const char* BoostPlacement = "BokinbakoBoost";
    static constexpr const char* RewardImage = "cloth";

    // The live controller; set on creation.
    static inline Ref<BokinbakoManager> main;

    // Set by the layout.
    Ref<Image> _bokinGauge;     // the gauge: its fill amount is the box's share of full
    Ref<Text> _coinCount;       // the cloth now in the box
    Ref<Text> _atTime;          // time left until full, or the full text
    Ref<Button> _getbutton;     // the collect button
    Ref<Button> _videoButton;   // collect with the video at once
    Ref<GameObject> _emptyBox;  // the box picture while it is not full
    Ref<GameObject> _fullBox;   // the box picture once it is full

    DateTime _startTime;  // when the box was last emptied
    int getCoin = 0;      // cloth in the box now (negative while the clock reads before _startTime)

    // The box content at `now` for a box emptied at `start`: whole minutes,
    // cut toward zero, at most 100 (negative when now is before start).
    static int CoinsAt(DateTime start, DateTime now);
    // The gauge's share of full for a content: content / 100 within 0..1.
    static float GaugeFactor(int coins);
    // When the box was last emptied according to the record: the stored time,
    // or 100 minutes before now when there is none or it cannot be read.
    static DateTime StartTimeOf(const std::string& bokinbakoTime, DateTime now);
    // The remaining-time text: the lead text, then the hours, minutes and
    // seconds that are not zero, each with its unit.
    static std::string RemainingText(double remainingSeconds);

    // Recomputes the content and updates the labels, the buttons and the gauge.
    void CheckGauge();
    void UpdateTimes(double remainingSeconds);
    // The collect button: asks, offers the video, pays.
    void GetCoin();
    // The video button: the doubled payout once the video has been watched.
    void GetCoinWithVideo();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One collection: what it pays, and the record state it was captured from.
    struct Collection {
        int targetCoin = 0;
        std::string capturedTime;
        bool paid = false;
    };
    std::shared_ptr<Collection> Capture() const;
    static void OfferVideo(std::shared_ptr<Collection> collection);
    static void WatchVideo(std::shared_ptr<Collection> collection);
    // Empties the box and pays the captured amount (doubled after a video),
    // unless this collection has paid already or the box was emptied meanwhile.
    static void Payout(const std::shared_ptr<Collection>& collection, bool doubled);
};
