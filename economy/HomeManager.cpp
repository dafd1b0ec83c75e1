/*
 * Runs once a frame in two steps: the character is first placed clear of the menu, then the
 * pointer is read and may turn her. A drag is a small state machine held in isPush and _tapPos,
 * which survive between frames. Start puts her in the standing pose that every release returns to.
 */
#include "economy/HomeManager.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "costume/MyCharaManager.h"
#include "economy/CommonCore.h"
#include "presentation/TutorialController.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "presentation/PopupOption.h"
#include "presentation/Popups.h"

#include <algorithm>
#include <cmath>

void HomeManager::Awake() { main = MakeRef(this); }

void HomeManager::Start() {
    if (MyCharaManager* chara = MyCharaManager::main.Get()) chara->ChangeAnimation(CharaAnim::IsDressUp);
    auto& data = SVC::PlayerData();
    void (*advance)() = AdvanceTutorial ? AdvanceTutorial : &TutorialController::Advance;
    if (data.Main.TutorialFlag == TutorialBackHome) advance();
    // The flag is read afresh here, after the first advance may have changed it.
    if (data.Main.TutorialFlag == TutorialDressedUp) advance();
}

void HomeManager::Update() {
    KeepCharaAboveMenu();
    GestureAction();
}

void HomeManager::KeepCharaAboveMenu() {
    MyCharaManager* chara = MyCharaManager::main.Get();
    GameObject* bar = menuBar.Get();
    if (!chara || !bar) return;
    const float barTop = bar->transform().ScreenRect().y;
    // Screen y grows downwards, so subtracting the gap gives a point above the bar, and the larger
    // world y in the max below is the higher one.
    const float lowest = Camera::Main().ScreenToWorldPoint({0, barTop - FeetAboveMenu, 0}).y;
    Vector3& at = chara->transform().localPosition;
    at.y = std::max(standY, lowest);
}

float HomeManager::TransTargetFlame(Vector3 _pos) {
    const float x = _pos.x;
    if (x > 0) return 0.5f + 0.5f * std::min(x * 0.5f, 1.0f);
    if (x < 0) return 0.5f - 0.5f * std::min(-x * 0.5f, 1.0f);
    return 0.5f;
}

// Truncates: at rest 59 * 0.5 = 29.5 gives frame 29, and a drag of 1 unit to the left gives 0.75,
// so 44.25 becomes frame 44.
int HomeManager::FrameFor(Vector3 offset) { return static_cast<int>(59 * TransTargetFlame(offset)); }

void HomeManager::GestureAction() {
    IInput* input = Platform::Services().input;
    if (!input) return;
    const Vector2 screen = input->PointerPosition();
    const Vector3 world = Camera::Main().ScreenToWorldPoint({screen.x, screen.y, 0});
    MyCharaManager* chara = MyCharaManager::main.Get();
    // Noted only on the frame the press begins and kept until the next press.
    if (input->PointerDown()) pressBeganInBand_ = world.y < MenuBandY;

    // A running drag skips the band and control checks below, so it goes on, and its release still
    // counts, when the pointer wanders over them.
    if (isPush) {
        if (chara) chara->SetFlameAnimation(FrameFor(_tapPos - world));
    } else {
        // A press that began on the menu stays the menu's, wherever it moves.
        if (world.y < MenuBandY || pressBeganInBand_) return;
        if (input->PointerHeld()) {
            // A press on a button, the header or an open panel is not a drag.
            if (EventSystem::IsPointerOverUI()) return;
            if (chara) {
                chara->ChangeAnimation(CharaAnim::IsPlay);
                chara->SwitchHairSwitch(true);
            }
            _tapPos = world;
            isPush = true;
        }
        // The frame that starts a drag ends here; turning and the release check begin with the
        // next one.
        return;
    }
    if (input->PointerUp()) {
        isPush = false;
        if (chara) {
            chara->ChangeAnimation(CharaAnim::IsDressUp);
            chara->SwitchHairSwitch(false);
        }
    }
}

void HomeManager::OpenOption() {
    TavloExtensions::Open<PopupOption>(Popups::PopupOption, [](PopupOption& popup) { popup.Init(); });
}

void HomeManager::Share() {
    if (CommonCore* core = CommonCore::Instance())
        core->SNSShare();
    else
        Log::Error("[Share] Error: no currency header to share from");
}
