/*
 * Ties a sound effect to the click of the button on the same object. Start subscribes and keeps
 * the listener id, and OnDestroy hands that id back to unsubscribe.
 */
#include "presentation/ButtonSound.h"

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "presentation/SoundManager.h"

const char* ButtonSound::ClipName(ButtonSoundType type) {
    return type == ButtonSoundType::buttonclose ? "buttonclose" : "buttontap";
}

void ButtonSound::Start() {
    Button* button = GetComponent<Button>();
    if (!button) {
        Log::Error("[ButtonSound] Error: " + gameObject().name + " has no button");
        return;
    }
    // The lambda reads _type at click time, so a later change of it still counts.
    listener_ = button->onClick.AddListener([this] {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySe(ClipName(_type));
    });
}

void ButtonSound::OnDestroy() {
    // The button may outlive this component (a component removed on its own).
    if (Button* button = GetComponent<Button>(); button && listener_) button->onClick.RemoveListener(listener_);
    // Listener ids start at 1, so 0 stands for "not subscribed".
    listener_ = 0;
}
