#pragma once
#include "platform/TextInput.h"

#include <functional>
#include <vector>

namespace engine {
// The keyboard's text for the focused field, fed by the SDL event pump and by
// scripts. While no field has asked for text (Start), whatever is typed is
// dropped. BeginFrame hands the events queued since the last frame to the
// game for the whole frame. Text and compositions are kept only as valid
// UTF-8 without control characters (a bad byte or a control character is
// dropped); of compositions in a row only the newest counts.
class TextInputQueue final : public ITextInput {
public:
    // ITextInput
    void Start(const Rect& area) override;
    void Stop() override;
    bool Active() const override { return active_; }
    const std::vector<TextInputEvent>& Typed() const override { return typed_; }
    void FollowCaret(const Rect& caret) override;

    // Samples the queued events for the new frame (first thing in a frame, beside the pointer).
    void BeginFrame();

    // Event sources.
    void PushText(const std::string& utf8);
    void PushKey(TextInputEvent::Kind kind);
    // The input method's composition now ("" when it has ended or was committed).
    void PushComposition(const std::string& utf8);

    // Called when typing starts (with the field's area) and stops: the window
    // turns the system's text input (input method, on-screen keyboard) on and off.
    std::function<void(bool active, const Rect& area)> onActiveChanged;
    // Called while typing when the caret has moved to another place.
    std::function<void(const Rect& caret)> onCaretMoved;

private:
    bool active_ = false;
    Rect caret_{};
    std::vector<TextInputEvent> queue_;
    std::vector<TextInputEvent> typed_;
};
}  // namespace engine
