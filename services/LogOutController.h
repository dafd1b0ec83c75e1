#pragma once
// The sample log-out screen ("LogOut"): ends the current user's session. On
// success the result label reads "logged out" and the sign-up and log-in
// screen follows; on failure it reads the failed request's words and the reason.
#include "platform/Component.h"
#include "platform/Ref.h"

class Button;
class Text;

class LogOutController : public Component {
public:
    Ref<Button> logOutButton;
    Ref<Text> resultLabel;

    void LogOut();
    bool Busy() const { return busy_; }

private:
    void Done(const std::string& outcome);
    bool busy_ = false;
};
