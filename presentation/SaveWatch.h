#pragma once
// Watches whether the game's progress reaches the disk. The first time in a
// session that saving fails (a full disk, a folder that cannot be written), it
// tells the player once, in their language, why; the game plays on from
// memory. The notice's OK tries to save again at once, and while saving fails
// the watch retries by itself every RetrySeconds, so what was played is stored
// as soon as there is room again.
#include "core/SceneSingleton.h"
#include "core/TranslateType.h"
#include "platform/SaveStore.h"

#include <string>

class SaveWatch : public SceneSingleton<SaveWatch, SingletonRule::KeepFirstComponent> {
public:
    static constexpr double RetrySeconds = 20;

    // The notice for a failing save, in the given language.
    static std::string FailureMessage(const SaveHealth& health, TranslateType language);
    static std::string SavedMessage(TranslateType language);
    static std::string RetryLabel(TranslateType language);
    static std::string KeepPlayingLabel(TranslateType language);

    bool NoticeShown() const { return _noticeShown; }

    void Update() override;

private:
    void ShowNotice(const SaveHealth& health);
    void RetryNow();

    bool _noticeShown = false;
    bool _failing = false;
    double _sinceRetry = 0;
};
