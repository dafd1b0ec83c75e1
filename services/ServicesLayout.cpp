#include "services/ServicesLayout.h"

#include "platform/GameObject.h"
#include "services/AccountLogin.h"
#include "services/WalletCore.h"

void ServicesLayout() {
    auto& services = GameObject::Create("Services");
    services.AddComponent<WalletCore>();
    services.AddComponent<AccountLogin>();
}
