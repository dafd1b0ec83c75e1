/*
 * Polls the save store's health each frame and turns a failure into one popup followed by timed
 * retries. Update drives it: the first failing frame of a run is logged, the first failure of all
 * opens the notice, and later failing frames count towards the next retry. The notice's confirm
 * callback leads to RetryNow, which retries outside the timer and answers with a saved message or
 * the notice again.
 */
#include "presentation/SaveWatch.h"

#include "core/TavloExtensions.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/TranslateCore.h"

namespace {
// Uses the configured language while no TranslateCore exists, so a notice can still be worded.
TranslateType Language() {
    const TranslateCore* core = TranslateCore::Instance();
    return core ? core->setType : TranslateCore::ConfiguredLanguage();
}
}  // namespace

std::string SaveWatch::FailureMessage(const SaveHealth& health, TranslateType language) {
    const bool ja = language == TranslateType::Japanese;
    std::string why;
    switch (health.problem) {
        case SaveHealth::Problem::DiskFull:
            why = ja ? "端末の空き容量が足りないため、進行状況を保存できません。"
                     : "Your progress cannot be saved: the device's storage is full.";
            break;
        case SaveHealth::Problem::NotWritable:
            why = ja ? "保存先のフォルダに書き込めないため、進行状況を保存できません。"
                     : "Your progress cannot be saved: the save folder cannot be written.";
            break;
        // Catches each problem without wording of its own, so the message always opens with a
        // reason.
        default:
            why = ja ? "端末の不具合のため、進行状況を保存できません。"
                     : "Your progress cannot be saved: the device reported a fault.";
            break;
    }
    return why + (ja ? "\nこのまま遊び続けられます。保存できるようになりしだい自動で保存しますが、それまでにゲームを終"
                       "了すると"
                       "保存されていない進行は失われます。空き容量を作ってから「もう一度保存」を押してください。"
                     : "\nYou can keep playing: your progress is kept and saved as soon as it can be, but it is lost "
                       "if you quit before then. Free some space, then tap Try again.");
}

std::string SaveWatch::SavedMessage(TranslateType language) {
    return language == TranslateType::Japanese ? "進行状況を保存しました。" : "Your progress has been saved.";
}

std::string SaveWatch::RetryLabel(TranslateType language) {
    return language == TranslateType::Japanese ? "もう一度保存" : "Try again";
}

std::string SaveWatch::KeepPlayingLabel(TranslateType language) {
    return language == TranslateType::Japanese ? "このまま遊ぶ" : "Keep playing";
}

void SaveWatch::Update() {
    ISaveStore* store = Platform::Services().saveStore;
    if (!store) return;
    const SaveHealth health = store->Health();
    if (health.Ok()) {
        _failing = false;
        return;
    }
    if (!_failing) {
        // _failing stays set until a healthy frame clears it, so a run of failures is logged once
        // and starts its wait from zero.
        _failing = true;
        _sinceRetry = 0;
        Log::Error("[SaveWatch] saving fails: " + health.detail);
    }
    if (!_noticeShown) {
        // Stays set from here on, so a later run of failures goes straight to the timed retries
        // without a popup.
        _noticeShown = true;
        ShowNotice(health);
        return;
    }
    // The frame that opened the notice adds nothing. At 0.5 s a frame, the 40th frame after it
    // reaches 20 and retries.
    _sinceRetry += Platform::Clock().DeltaTime();
    if (_sinceRetry >= RetrySeconds) {
        _sinceRetry = 0;
        if (store->RetrySaving().Ok()) Log::Info("[SaveWatch] the progress that waited is saved");
    }
}

void SaveWatch::ShowNotice(const SaveHealth& health) {
    const TranslateType language = Language();
    const std::string message = FailureMessage(health, language);
    // The popup can outlive this component, so its callback holds a Ref and does nothing once the
    // watch is gone.
    Ref<SaveWatch> self = MakeRef(this);
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [self, message, language](PopupMessage& p) {
        p.Init(message, [self] {
            if (SaveWatch* watch = self.Get()) watch->RetryNow();
        });
        p.SetButtonMessage(RetryLabel(language));
        p.SetButtonMessage2(KeepPlayingLabel(language));
    });
}

void SaveWatch::RetryNow() {
    ISaveStore* store = Platform::Services().saveStore;
    if (!store) return;
    // Restarts the wait, so a timed retry does not follow right behind this one.
    _sinceRetry = 0;
    const SaveHealth health = store->RetrySaving();
    if (health.Ok()) {
        Log::Info("[SaveWatch] the progress that waited is saved");
        const std::string message = SavedMessage(Language());
        TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [message](PopupMessage& p) { p.Init(message); });
    } else {
        // The player asked: say again that it still fails.
        ShowNotice(health);
    }
}
