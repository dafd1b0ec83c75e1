/*
 * Runs the cooldown of an ad button. Awake loads the last use into startTime, and Update calls
 * IsWatch each frame until the hour has passed and the button is released. PushAdButton stores a
 * new time and clears IsButtonActive, which sets IsWatch going again.
 */
#include "services/AdButtonController.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/Utils.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <cmath>
#include <cstdio>

namespace {
DateTime Now() { return Platform::Clock().Now(); }

void ShowAll(const std::vector<Ref<GameObject>>& objs, bool show) {
    for (const Ref<GameObject>& o : objs)
        if (GameObject* obj = o.Get()) obj->SetActive(show);
}
}  // namespace

void AdButtonController::Awake() {
    _targetButton = MakeRef(GetComponent<Button>());
    // GetTime depends on IsADGacha, so a flag set after this point needs another GetTime call
    // before the stored time counts.
    GetTime();
}

void AdButtonController::Update() { IsWatch(); }

void AdButtonController::GetTime() {
    if (!IsADGacha) return;
    // A stored time ahead of the clock would stretch the wait beyond an hour, so it is checked
    // before it is parsed.
    if (Utils::Time::ClampFutureStoredText(SVC::PlayerData().Main.AdGachaTime, Platform::Clock().Now(), "AdGachaTime"))
        SVC::PlayerData().SavePlayerData();
    const std::string& stored = SVC::PlayerData().Main.AdGachaTime;
    if (!stored.empty() && Utils::Time::TryParseStoredText(stored, startTime)) return;
    if (!stored.empty()) Log::Error("[GetTime] Error: unreadable free-draw time \"" + stored + "\"");
    // Never used (or unreadable): ready at once.
    startTime = Now().AddSeconds(-CooldownSeconds);
}

void AdButtonController::IsWatch() {
    // Once released, the button is left alone until PushAdButton clears this flag.
    if (IsButtonActive) return;
    const DateTime now = Now();
    const DateTime readyAt = startTime.AddSeconds(CooldownSeconds);
    Button* button = _targetButton.Get();
    // The exact end still counts as cooling down: with a start at 11:00:00, the button is released
    // at the first reading later than 12:00:00.
    if (now <= readyAt) {
        IsButtonActive = false;
        if (button) button->interactable = false;
        if (Text* timer = _atTimer.Get()) timer->text = CooldownText(readyAt.SecondsSince(now));
        ShowAll(_lockObjs, true);
        ShowAll(_viewObjs, false);
        return;
    }
    IsButtonActive = true;
    if (button) button->interactable = true;
    ShowAll(_lockObjs, false);
    ShowAll(_viewObjs, true);
}

void AdButtonController::PushAdButton() {
    PlayerDataService& data = SVC::PlayerData();
    if (IsADGacha) data.Main.AdGachaTime = Utils::Time::ToStoredText(Now());
    data.SavePlayerData();
    IsButtonActive = false;
    // For other ad buttons this changes nothing: startTime stays at its earliest date, so the next
    // Update releases them again.
    GetTime();
}

std::string AdButtonController::CooldownText(double seconds) {
    // Fractions are dropped and negative spans become zero: 3599.9 gives "0:59:59", 90061 gives
    // "25:01:01".
    const long long total = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return buf;
}
