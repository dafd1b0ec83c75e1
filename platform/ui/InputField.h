#pragma once
// A one-line text field. A tap focuses it (one field at a time) and puts the
// caret at the nearest place between two characters; while it has the focus,
// what the keyboard types or pastes (platform/TextInput.h) goes in at the
// caret, Left/Right move it by a character, Home/End to either end, Backspace
// takes the character before it away and Delete the one after it, Enter
// submits and Tab moves to the next field of the screen. A press anywhere
// else ends the focus. textComponent shows the text, one dot per character
// for a password, scrolled so the caret stays in view when it is wider than
// the field; the caret blinks at its place while focused; placeholder shows
// while the field is empty. What an input method composes shows at the caret
// (underlined by compositionUnderline) without being part of the text until
// it is committed; the editing keys are the input method's meanwhile. A
// password is never shown, described in a dump or logged: only its dots are.
#include "platform/Math.h"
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
    // Optional: stretched under the input method's composition while there is one.
    Ref<GameObject> compositionUnderline;
    // The text changed (typing, Backspace, Delete, SetText); never for a composition.
    UiEvent<const std::string&> onValueChanged;
    // Enter was pressed in the field; the focus ends.
    UiEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to characterLimit), puts the caret at its end and
    // tells onValueChanged when the text changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // Where the caret is: a byte offset into text() at a character boundary.
    size_t caretPosition() const { return caret_; }
    // Moves the caret to the character boundary at or before byteOffset.
    void SetCaretPosition(size_t byteOffset);
    // What the input method composes now ("" when nothing); not part of text().
    const std::string& composition() const { return composition_; }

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
    // "text" as shown (a password's dots, never a composition), "caret" (in
    // characters from the start), "focused".
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

private:
    struct Layout;
    void Type(const std::string& utf8);
    void Edit(std::string text, size_t caret);
    void MoveCaret(size_t byteOffset);
    void FocusNext();
    void Show();
    Layout LayOut() const;
    void CaretToPoint(const Vector2& point);
    // Gives the focus up without touching other objects (also while being destroyed).
    void Release();
    std::string text_;
    size_t caret_ = 0;
    std::string composition_;
    // The first character of the shown text (with the composition) in view.
    size_t scroll_ = 0;
    double blinkStart_ = 0;
    bool focused_ = false;
    long long focusFrame_ = -1;
    bool shownStale_ = true;
};
