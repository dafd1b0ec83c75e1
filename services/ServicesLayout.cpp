/*
 * Creates two objects: "Services" with four components, and a separate one for the push listener,
 * because a rejected PushInit destroys its whole object and would take neighbours with it.
 */
#include "services/ServicesLayout.h"

#include "platform/GameObject.h"
#include "services/AccountLogin.h"
#include "services/PlayerDataBackup.h"
#include "services/PushInit.h"
#include "services/VersionCheckCore.h"
#include "services/WalletCore.h"

void ServicesLayout() {
    auto& services = GameObject::Create("Services");
    services.AddComponent<WalletCore>();
    services.AddComponent<AccountLogin>();
    services.AddComponent<VersionCheckCore>();
    services.AddComponent<PlayerDataBackup>();
    GameObject::Create("PushInit").AddComponent<PushInit>();
}
