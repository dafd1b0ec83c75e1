#pragma once
// Text typed for the focused text field: a desktop's keys and input method, a
// phone's on-screen keyboard, or a script's `type`. An input method first
// composes (kana on their way to kanji) and then commits: the composition is
// only shown at the caret, the committed text is what goes in. Typing reaches the game
// only while a field has asked for it (Start), so keys pressed elsewhere type
// nothing. Like the pointer, what was typed is sampled once at the start of a
// frame and stays the same during the frame. Main thread only.
#include "platform/Math.h"

#include <string>
#include <vector>

struct TextInputEvent {
    enum class Kind {
        Text,       // text: one or more characters (UTF-8) to insert at the caret
        Backspace,  // remove the character before the caret
        Submit,     // Enter: the field is done
        Next,       // Tab: on to the next field
        Delete,     // remove the character after the caret
        Left,       // the caret one character back
        Right,      // the caret one character on
        Home,       // the caret before the first character
        End,        // the caret after the last character
        Compose,    // text: what the input method composes now, shown at the caret ("": nothing any more)
    };
    Kind kind = Kind::Text;
    std::string text;
};

class ITextInput {
public:
    virtual ~ITextInput() = default;
    // A field took the focus; area is where it lies on the canvas (a phone
    // keeps its keyboard clear of it, an input method shows its candidates there).
    virtual void Start(const Rect& area) = 0;
    // No field has the focus any more: typing stops.
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    // Where the caret is drawn now (canvas pixels): the input method keeps its
    // candidate list beside it.
    virtual void FollowCaret(const Rect& caret) = 0;
    // What was typed before this frame began, in order.
    virtual const std::vector<TextInputEvent>& Typed() const = 0;
};
