/*
 * Keeps one push listener for the process and hooks it to the data store while enabled. Awake
 * decides which copy is accepted and OnEnable relies on that flag, so Awake must run first. The
 * two listener ids double as the registered state, and OnDisable zeroes them so that the next
 * OnEnable can register again.
 */
#include "services/PushInit.h"

#include "core/TavloExtensions.h"
#include "platform/DataStore.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Ref.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"

void PushInit::Awake() {
    if (IsInitialized) {
        GameObject::Destroy(&gameObject());
        return;
    }
    IsInitialized = true;
    accepted_ = true;
    GameObject::DontDestroyOnLoad(&gameObject());
}

void PushInit::OnEnable() {
    // A copy that Awake turned away must not register, even if OnEnable still runs on it; a
    // nonzero id means the listeners are already in place.
    if (!accepted_ || registrationId_ != 0) return;
    IDataStore* store = Platform::Services().dataStore;
    if (!store) return;
    Ref<PushInit> self = MakeRef(this);
    registrationId_ = store->AddRegistrationListener([self](const std::string& errorMessage) {
        if (PushInit* p = self.Get()) p->OnRegistration(errorMessage);
    });
    notificationId_ = store->AddNotificationListener([self](const PushPayload& payload) {
        if (PushInit* p = self.Get()) p->OnNotificationReceived(payload);
    });
}

void PushInit::OnDisable() {
    IDataStore* store = Platform::Services().dataStore;
    if (store) {
        if (registrationId_ != 0) store->RemoveListener(registrationId_);
        if (notificationId_ != 0) store->RemoveListener(notificationId_);
    }
    registrationId_ = 0;
    notificationId_ = 0;
}

void PushInit::OnRegistration(const std::string& errorMessage) {
    if (!errorMessage.empty())
        Log::Info("OnRegistrationFailed:" + errorMessage);
    else
        Log::Info("OnRegistrationSucceeded");
}

void PushInit::OnNotificationReceived(const PushPayload& payload) {
    Log::Info("OnNotificationReceived");
    // A payload without a message opens no popup, even if it has a title.
    if (payload.Message.empty()) return;
    const std::string text = payload.Title.empty() ? payload.Message : payload.Title + "\n" + payload.Message;
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [text](PopupMessage& popup) { popup.Init(text); });
}
