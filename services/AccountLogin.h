#pragma once
// The installation's backend account. Every installation has a permanent id,
// a version-4 UUID kept under "ORIGINAL_UUID", which logs into the game
// backend as its custom id. The first login creates the account (and the
// installation remembers that under "BACKEND_ACCOUNT"); when the backend
// already knows an id this installation never registered, the installation
// takes a new UUID and logs in again. After a login the wallet fetches the
// paid-diamond balance.
//
// A plain screen component: on creation it becomes AccountLogin::main, on its
// first frame it logs in. A failed login is logged and not retried; the game
// runs on without paid diamonds for this launch.
#include "platform/Component.h"
#include "platform/GameBackend.h"
#include "platform/Ref.h"

#include <string>

class AccountLogin : public Component {
public:
    bool _shouldCreateAccount = false;
    std::string _customID;
    // The last created AccountLogin.
    static inline Ref<AccountLogin> main;

    // Save-store keys.
    static constexpr const char* kOriginalUuidKey = "ORIGINAL_UUID";
    static constexpr const char* kBackendAccountKey = "BACKEND_ACCOUNT";
    // How many times in a row one launch takes a new UUID because the backend
    // already knew the last one; past that the login gives up for the launch.
    static constexpr int kMaxUuidRetakes = 5;

    void Awake() override;
    void Start() override;

    // The installation's UUID, created and saved on the first call.
    static std::string GetOriginalUUID();
    // Replaces the stored UUID by a new one.
    static void ReCreateOriginalUUID();
    static bool IsCreateBackendAccount();
    static void CreatedBackendAccount();
    // A new version-4 UUID in the 36-character lowercase form, from Platform::SecureRandom().
    static std::string NewUUID();
    // The installation id signs in to the backend on its own, so logs show only
    // its first group: "1a2b3c4d-…".
    static std::string MaskedId(const std::string& id);

    void Login();
    void OnLoginSuccess(const LoginResult& result);
    void OnLoginFailure(const BackendError& error);

private:
    int retakes_ = 0;
};
