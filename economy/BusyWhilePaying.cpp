#include "economy/BusyWhilePaying.h"

#include "economy/CommonCore.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void BusyWhilePaying::Update() {
    const CommonCore* header = CommonCore::Instance();
    const bool paying = header && header->IsPaying();
    if (paying == busy_) return;
    Button* button = gameObject().GetComponent<Button>();
    if (!button) return;
    if (paying) {
        wasInteractable_ = button->interactable;
        button->interactable = false;
    } else {
        button->interactable = wasInteractable_;
    }
    busy_ = paying;
}
