/*
 * Sends one log-out request at a time and shows its outcome. LogOut locks the button and sets
 * busy_, and both callbacks go through Done, which undoes this.
 */
#include "services/LogOutController.h"

#include "core/GameManager.h"
#include "core/TranslationIds.h"
#include "platform/DataStore.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/SceneService.h"
#include "presentation/UiKit.h"
#include "services/AccountMessages.h"

void LogOutController::Done(const std::string& outcome) {
    busy_ = false;
    if (Button* b = logOutButton.Get()) b->interactable = true;
    if (Text* t = resultLabel.Get()) t->text = outcome;
}

void LogOutController::LogOut() {
    // Guards calls that do not come through the disabled button.
    if (busy_) return;
    busy_ = true;
    if (Button* b = logOutButton.Get()) b->interactable = false;
    if (Text* t = resultLabel.Get()) t->text = UiKit::Tr(TranslationIds::AccountSending);
    Ref<LogOutController> self = MakeRef(this);
    Platform::DataStore().LogOutUser(
        [self](const std::string& user) {
            // Logged before the controller is checked, so the outcome is recorded even if the
            // screen has gone.
            Log::Info("ログアウトに成功: " + user);
            auto* c = self.Get();
            if (!c) return;
            // Done comes before the scene change, so the controller is already unlocked when
            // loading is requested.
            c->Done(UiKit::Tr(TranslationIds::LogOutSucceeded));
            SVC::Scene().LoadScene(Scenes::Loginsignin);
        },
        [self](const DataStoreError& e) {
            Log::Info("ログアウトに失敗: " + e.Report());
            if (auto* c = self.Get()) c->Done(UiKit::Tr(TranslationIds::LogOutFailed) + AccountMessages::Reason(e));
        });
}
