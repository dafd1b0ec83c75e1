/*
 * Turns the time since the last emptying into cloth, and pays that cloth out through a chain of
 * popups and an optional video. Start settles the stored time and caches it in _startTime; from
 * then on CheckGauge derives the amount, labels and buttons from that cache and the clock. A
 * collection is a small shared record passed from step to step by static methods, so it doesn't
 * depend on the controller still being alive. Payout is the one place that pays: it moves the
 * record and the cache to the same moment, saves, and then shows the reward.
 */
#include "economy/BokinbakoManager.h"

#include "core/Saturating.h"

#include "collection/ItemEffect.h"
#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "core/Utils.h"
#include "economy/CommonCore.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Platform.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/UiKit.h"
#include "services/AdCore.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

DateTime Now() { return Platform::Clock().Now(); }

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

void SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

void SetInteractable(const Ref<Button>& button, bool interactable) {
    if (Button* b = button.Get()) b->interactable = interactable;
}

}  // namespace

// ---- The box content ----

int BokinbakoManager::CoinsAt(DateTime start, DateTime now) {
    // A box emptied 90 seconds ago gives 1.5 minutes and holds 1 cloth; with the clock 90 seconds
    // before the start, -1.5 is cut to -1. The cap is tested on the double, so a very long wait
    // never reaches the conversion to int.
    const double minutes = now.SecondsSince(start) / 60.0;
    if (minutes >= CoinCap) return CoinCap;
    return static_cast<int>(std::trunc(minutes));
}

float BokinbakoManager::GaugeFactor(int coins) {
    // 37 pieces fill 0.37 of the gauge; the negative content of a clock set back is held at 0.
    return Mathf::Clamp01(static_cast<float>(coins) / static_cast<float>(CoinCap));
}

DateTime BokinbakoManager::StartTimeOf(const std::string& bokinbakoTime, DateTime now) {
    const DateTime full = now.AddSeconds(-FillMinutes * 60);
    if (bokinbakoTime.empty()) return full;
    DateTime stored;
    if (Utils::Time::TryParseStoredText(bokinbakoTime, stored)) return stored;
    Log::Error("[BokinbakoManager] Error: unreadable donation-box time \"" + bokinbakoTime +
               "\"; the box counts as full");
    return full;
}

std::string BokinbakoManager::RemainingText(double remainingSeconds) {
    // Whole seconds of the span; the hours are not wrapped at a day, so a
    // clock set back far still reads as the long wait it is.
    const auto whole = static_cast<int64_t>(remainingSeconds);
    // 3725 seconds give 1 hour, 2 minutes and 5 seconds, while 3600 gives the hour alone. Less
    // than one whole second leaves just the lead text.
    const int64_t hours = whole / 3600;
    const int64_t minutes = whole / 60 % 60;
    const int64_t seconds = whole % 60;
    std::string text = UiKit::Tr(TranslationIds::TimeLeft);
    if (hours >= 1) text += std::to_string(hours) + UiKit::Tr(TranslationIds::HourUnit);
    if (minutes >= 1) text += std::to_string(minutes) + UiKit::Tr(TranslationIds::MinuteUnit);
    if (seconds >= 1) text += std::to_string(seconds) + UiKit::Tr(TranslationIds::SecondUnit);
    return text;
}

// ---- Lifecycle ----

void BokinbakoManager::Awake() {
    main = MakeRef(this);
    SVC::PlayerData().LoadPlayerDataOnAwake();
}

void BokinbakoManager::OnDestroy() {
    // If a newer controller has already registered itself, destroying this one must not clear the
    // newer entry.
    if (main.Get() == this) main.Reset();
}

void BokinbakoManager::Start() {
    PlayerDataService& data = SVC::PlayerData();
    const DateTime now = Now();
    // Must run before StartTimeOf, which reads the same text: a change made here has to reach both
    // the save and the cached start.
    if (Utils::Time::ClampFutureStoredText(data.Main.BokinbakoTime, now, "BokinbakoTime")) data.SavePlayerData();
    _startTime = StartTimeOf(data.Main.BokinbakoTime, now);
    // An unreadable text isn't empty, so it skips this branch and stays in the record although
    // _startTime already counts the box as full.
    if (data.Main.BokinbakoTime.empty()) {
        // A box never started is full at once.
        data.Main.BokinbakoTime = Utils::Time::ToStoredText(_startTime);
        data.SavePlayerData();
    }
    CheckGauge();
}

void BokinbakoManager::Update() { CheckGauge(); }

// ---- Every frame ----

void BokinbakoManager::CheckGauge() {
    // Reads the cached _startTime and not the record, so code that changes Main.BokinbakoTime has
    // to change _startTime too, or the screen keeps showing the old content.
    const DateTime now = Now();
    getCoin = CoinsAt(_startTime, now);
    const bool full = getCoin >= CoinCap;
    if (full)
        SetText(_atTime, UiKit::Tr(TranslationIds::DonationFull));
    else
        UpdateTimes(_startTime.AddSeconds(FillMinutes * 60).SecondsSince(now));
    SetInteractable(_getbutton, getCoin > 0);
    SetInteractable(_videoButton, getCoin > 0);
    // Before the last emptying (a clock set back) the box holds nothing yet.
    SetText(_coinCount, std::to_string(std::max(getCoin, 0)));
    // Takes the raw count, which may be negative, because GaugeFactor does its own clamping.
    if (Image* gauge = _bokinGauge.Get()) gauge->fillAmount = GaugeFactor(getCoin);
    SetShown(_emptyBox, !full);
    SetShown(_fullBox, full);
}

void BokinbakoManager::UpdateTimes(double remainingSeconds) { SetText(_atTime, RemainingText(remainingSeconds)); }

// ---- Collecting ----

std::shared_ptr<BokinbakoManager::Collection> BokinbakoManager::Capture() const {
    auto collection = std::make_shared<Collection>();
    // Time that passes during the dialogue is not added.
    collection->targetCoin = getCoin;
    // The stored text serves as the identity of this filling: Payout compares it with the record
    // to see whether the box has been emptied since.
    collection->capturedTime = SVC::PlayerData().Main.BokinbakoTime;
    return collection;
}

void BokinbakoManager::GetCoin() {
    // Refreshes first, so that the check and the captured amount rest on the clock at the press
    // and not on the last frame.
    CheckGauge();
    if (getCoin <= 0) return;
    std::shared_ptr<Collection> collection = Capture();
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [collection](PopupMessage& popup) {
        // The second button only closes: the box keeps its content.
        popup.SetButtonMessage2(UiKit::Tr(TranslationIds::Cancel));
        popup.Init(UiKit::Tr(TranslationIds::CollectDonation), [collection] { OfferVideo(collection); });
    });
}

void BokinbakoManager::GetCoinWithVideo() {
    CheckGauge();
    if (getCoin <= 0) return;
    WatchVideo(Capture());
}

// Both answers hold the same Collection. Whichever reaches Payout first sets its paid flag, and a
// later one finds the flag and pays nothing.
void BokinbakoManager::OfferVideo(std::shared_ptr<Collection> collection) {
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [collection](PopupMessage& popup) {
        popup.Init(UiKit::Tr(TranslationIds::DoubleClothQuestion), [collection] { WatchVideo(collection); });
        popup.SetButtonMessage(UiKit::Tr(TranslationIds::WatchVideo));
        popup.SetButtonMessage2(UiKit::Tr(TranslationIds::SkipVideo));
        // Declining (the second button or the close button) pays the plain amount.
        popup.SetOnCancel([collection] { Payout(collection, false); });
    });
}

void BokinbakoManager::WatchVideo(std::shared_ptr<Collection> collection) {
    AdCore* ads = AdCore::Instance();
    if (!ads) {
        Log::Error("[BokinbakoManager] Error: no advertisement manager; the box keeps its cloth");
        return;
    }
    // Nothing is emptied before the reward callback runs, so a video that brings no reward leaves
    // the box and its start time as they were.
    ads->ShowVideo(BoostPlacement, [collection] { Payout(collection, true); });
}

void BokinbakoManager::Payout(const std::shared_ptr<Collection>& collection, bool doubled) {
    PlayerDataService& data = SVC::PlayerData();
    if (collection->paid) {
        Log::Warning("[BokinbakoManager] this collection has been paid already");
        return;
    }
    // Catches a second Collection captured from the same filling: its own paid flag is still
    // false, but the first payout has replaced the stored time.
    if (data.Main.BokinbakoTime != collection->capturedTime) {
        Log::Warning("[BokinbakoManager] the box was emptied meanwhile; nothing more is paid");
        return;
    }
    if (collection->targetCoin <= 0) return;
    // Set before the record changes, so that no later call with this Collection gets past the
    // first check.
    collection->paid = true;

    const DateTime now = Now();
    data.Main.BokinbakoTime = Utils::Time::ToStoredText(now);
    // The screen may be gone by the time a video ends. The record is updated regardless, and the
    // next controller reads it in Start.
    if (BokinbakoManager* manager = main.Get()) manager->_startTime = now;
    // Widened to 64 bits before doubling; 37 captured pieces pay 74 after a video.
    const int64_t amount = doubled ? int64_t{collection->targetCoin} * 2 : collection->targetCoin;
    data.Main.Coin = AddSaturated(data.Main.Coin, amount);
    data.SavePlayerData();
    if (CommonCore* header = CommonCore::Instance()) header->ReflashHeader();
    if (BokinbakoManager* manager = main.Get()) manager->CheckGauge();

    const std::string name = UiKit::Tr(TranslationIds::ClothUnit) + std::to_string(amount);
    const std::string title = UiKit::Tr(TranslationIds::DonationReward);
    auto done = [doubled] { Log::Info(doubled ? "CM報酬完了" : "報酬完了"); };
    // The cloth is already added and saved at this point, so a missing panel costs the player the
    // animation and not the reward.
    if (ItemEffect* reveal = ItemEffect::main.Get())
        reveal->PlayAnimation(RewardImage, name, title, done, "");
    else
        Log::Error("[BokinbakoManager] Error: no reveal panel; the cloth is paid without it");
}
