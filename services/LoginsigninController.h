#pragma once
// The sample sign-up and log-in screen ("Loginsignin"): a user name, an
// e-mail address and a password, sent to the data store's user accounts. The
// outcome goes into the result label: "signed up", "logged in", or the failed
// request's words followed by the reason. A log-in that succeeds goes on to
// the log-out screen. While a request is on its way both buttons wait, so
// one press sends one request. The password is sent and then emptied from
// its field; it is never logged.
#include "platform/Component.h"
#include "platform/Ref.h"

class Button;
class InputField;
class Text;
struct DataStoreError;

class LoginsigninController : public Component {
public:
    Ref<InputField> userName;
    Ref<InputField> email;
    Ref<InputField> password;
    Ref<Button> signUpButton;
    Ref<Button> logInButton;
    Ref<Text> resultLabel;

    void SignUp();
    void LogIn();
    bool Busy() const { return busy_; }

private:
    void Send();
    void Done(const std::string& outcome);
    bool busy_ = false;
};
