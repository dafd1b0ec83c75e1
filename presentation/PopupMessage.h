#pragma once
// The popup of every question and notice: a message, an OK button and an
// optional second (cancel) button.
//
//   TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [](PopupMessage& p) {
//       p.Init(text, [] { ... });           // the action runs after OK's base handling
//       p.SetButtonMessage2(cancelLabel);   // shows the second button
//   });
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"
#include "presentation/PopupBase.h"

#include <functional>
#include <string>

class PopupMessage : public PopupBase {
public:
    // Set by the layout.
    Ref<Text> _text;              // the message
    Ref<Text> _buttonmes;         // the OK button's label
    Ref<Text> _buttonmes2;        // the second button's label
    Ref<GameObject> _messageObj;  // the message block
    Ref<GameObject> _button2;     // the second button's object, hidden until SetButtonMessage2

    using PopupBase::Init;
    // Shows _message; a given _action becomes a further listener of the OK
    // button (after the base handling). Without one, OK only closes.
    void Init(const std::string& _message, std::function<void()> _action = nullptr);
    void SetButtonMessage(const std::string& _mes);
    // Labels and shows the second button.
    void SetButtonMessage2(const std::string& _mes);
    // Moves the message block to the anchored position (_pos.x, _pos.y).
    void SetMessagePosition(Vector3 _pos);
};
