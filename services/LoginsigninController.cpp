/*
 * Sends sign-up and log-in requests from one form. SignUp and LogIn copy the fields, call Send to
 * lock the form, and pass the copies to the data store; the answer reaches Done, which unlocks it.
 * Both share busy_, so neither can start while the other waits.
 */
#include "services/LoginsigninController.h"

#include "core/GameManager.h"
#include "core/TranslationIds.h"
#include "platform/DataStore.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/SceneService.h"
#include "presentation/UiKit.h"
#include "services/AccountMessages.h"

namespace {
std::string FieldText(const Ref<InputField>& field) {
    InputField* f = field.Get();
    // A missing field reads as empty text; the request still goes out and the data store judges
    // it.
    return f ? f->text() : std::string();
}
}  // namespace

// Call this only after the fields have been copied, because it empties the password box. After a
// refusal the player has to type the password again.
void LoginsigninController::Send() {
    busy_ = true;
    // Both buttons are locked whichever was pressed, and a button that is not set is skipped.
    for (Button* b : {signUpButton.Get(), logInButton.Get()})
        if (b) b->interactable = false;
    if (Text* t = resultLabel.Get()) t->text = UiKit::Tr(TranslationIds::AccountSending);
    // The password has been handed over: it leaves the screen.
    if (InputField* p = password.Get()) p->SetText("");
}

void LoginsigninController::Done(const std::string& outcome) {
    busy_ = false;
    for (Button* b : {signUpButton.Get(), logInButton.Get()})
        if (b) b->interactable = true;
    if (Text* t = resultLabel.Get()) t->text = outcome;
}

void LoginsigninController::SignUp() {
    if (busy_) return;
    const std::string name = FieldText(userName);
    const std::string mail = FieldText(email);
    const std::string secret = FieldText(password);
    Log::Info("Sign-up: sending for user " + name);
    // The locals above hold the input by now; reading the password after this call would give an
    // empty string.
    Send();
    Ref<LoginsigninController> self = MakeRef(this);
    Platform::DataStore().SignUpUser(
        name, mail, secret,
        [self](const std::string& user) {
            Log::Info("新規登録に成功: " + user);
            // A successful sign-up stays on this screen, unlike a log-in, which moves on.
            if (auto* c = self.Get()) c->Done(UiKit::Tr(TranslationIds::SignUpSucceeded));
        },
        [self](const DataStoreError& e) {
            Log::Info("新規登録に失敗: " + e.Report());
            if (auto* c = self.Get()) c->Done(UiKit::Tr(TranslationIds::SignUpFailed) + AccountMessages::Reason(e));
        });
}

void LoginsigninController::LogIn() {
    if (busy_) return;
    const std::string name = FieldText(userName);
    const std::string secret = FieldText(password);
    Log::Info("Log-in: sending for user " + name);
    Send();
    Ref<LoginsigninController> self = MakeRef(this);
    Platform::DataStore().LogInUser(
        name, secret,
        [self](const std::string& user) {
            Log::Info("ログインに成功: " + user);
            auto* c = self.Get();
            // If the player has left the screen, the late answer must not pull them into another
            // scene, so the load is skipped along with the label.
            if (!c) return;
            c->Done(UiKit::Tr(TranslationIds::LogInSucceeded));
            SVC::Scene().LoadScene(Scenes::LogOut);
        },
        [self](const DataStoreError& e) {
            Log::Info("ログインに失敗: " + e.Report());
            // The text joins two translations, the failed request first and then the reason for
            // the error's code.
            if (auto* c = self.Get()) c->Done(UiKit::Tr(TranslationIds::LogInFailed) + AccountMessages::Reason(e));
        });
}
