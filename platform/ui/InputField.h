#pragma once
// A one-line text field. A tap focuses it (one field at a time); while it has
// the focus, what the keyboard types (platform/TextInput.h) goes in at the
// end, Backspace takes the last character away, Enter submits and Tab moves
// to the next field of the screen. A press anywhere else ends the focus.
// textComponent shows the text, one dot per character for a password, the
// end kept in view when it is wider than the field; the caret blinks after
// it while focused; placeholder shows while the field is empty. A password
// is never shown, described in a dump or logged: only its dots are.
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>

class Text;

class InputField : public Selectable {
public:
    enum class ContentType { Standard, EmailAddress, Password };
    ContentType contentType = ContentType::Standard;
    // Most characters (code points) the field takes; 0: no limit.
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<GameObject> placeholder;
    Ref<GameObject> caret;
    // The text changed (typing, Backspace, SetText).
    UiEvent<const std::string&> onValueChanged;
    // Enter was pressed in the field; the focus ends.
    UiEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to characterLimit) and tells onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    // The field that has the focus now, or nullptr.
    static InputField* Focused();

    // What textComponent shows for the whole text (dots for a password).
    std::string DisplayText() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& e) override;
    // "text" as shown (a password's dots), "focused".
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

private:
    void Type(const std::string& utf8);
    void Backspace();
    void FocusNext();
    void Show();
    // Gives the focus up without touching other objects (also while being destroyed).
    void Release();
    std::string text_;
    bool focused_ = false;
    long long focusFrame_ = -1;
    bool shownStale_ = true;
};
