/*
 * Polls the currency header every frame and, when a payment begins or ends, disables and dims its
 * control or puts back the state it had before.
 */
#include "economy/BusyWhilePaying.h"

#include "economy/CommonCore.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace {
// The whole control dims while busy (the button tint alone shows only on its shadow).
constexpr float kBusyAlpha = 0.45f;
}  // namespace

void BusyWhilePaying::Update() {
    const CommonCore* header = CommonCore::Instance();
    const bool paying = header && header->IsPaying();
    // Acts on changes alone; a second pass while busy would save the disabled, dimmed state as the
    // one to restore.
    if (paying == busy_) return;
    Button* button = gameObject().GetComponent<Button>();
    if (!button) return;
    CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<CanvasGroup>();
    if (paying) {
        wasInteractable_ = button->interactable;
        button->interactable = false;
        alphaBefore_ = group->alpha;
        group->alpha = alphaBefore_ * kBusyAlpha;
    } else {
        button->interactable = wasInteractable_;
        group->alpha = alphaBefore_;
    }
    busy_ = paying;
}
