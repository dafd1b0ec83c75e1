/*
 * Fills in the message popup's text, labels and position through the handles its layout set,
 * skipping those that are absent.
 */
#include "presentation/PopupMessage.h"

void PopupMessage::Init(const std::string& _message, std::function<void()> _action) {
    // Listeners add up: calling this twice with an action makes OK run both.
    if (_action) AddOkListener(std::move(_action));
    if (Text* label = _text.Get()) label->text = _message;
}

void PopupMessage::SetButtonMessage(const std::string& _mes) {
    if (Text* label = _buttonmes.Get()) label->text = _mes;
}

void PopupMessage::SetButtonMessage2(const std::string& _mes) {
    if (Text* label = _buttonmes2.Get()) label->text = _mes;
    if (GameObject* button = _button2.Get()) button->SetActive(true);
}

void PopupMessage::SetMessagePosition(Vector3 _pos) {
    if (GameObject* block = _messageObj.Get()) block->transform().anchoredPosition = {_pos.x, _pos.y};
}
