#pragma once
// Push listening: while enabled, hears the data store's push registration and
// delivery events, logs them and shows a delivered notification's message in
// a popup. One per process: a later copy destroys its whole screen object;
// the first survives scene changes. Main thread only.
#include "platform/Component.h"

#include <string>

struct PushPayload;

class PushInit : public Component {
public:
    static inline bool IsInitialized = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnRegistration(const std::string& errorMessage);
    void OnNotificationReceived(const PushPayload& payload);

    // Forgets the process's instance (tests start each case afresh).
    static void ResetForTests() { IsInitialized = false; }

private:
    bool accepted_ = false;
    int registrationId_ = 0;
    int notificationId_ = 0;
};
