/*
 * Edits one line of UTF-8 text, with g_focused naming the field that has the focus. Update() turns
 * the frame's typed events into changes of text_, caret_ and composition_, which mark shownStale_;
 * LateUpdate() then calls Show(), which picks the visible part through LayOut() and places the
 * caret and the underline. Offsets into text_ are bytes and must lie on character boundaries,
 * while those in Layout count characters, so code that crosses over goes through CodePoints() or
 * ByteOf().
 */
#include "platform/ui/InputField.h"

#include "engine/render/Utf8.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/TextInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {
// Shared by all fields, so a field taking the focus must first make the holder let go.
Ref<InputField> g_focused;

// The caret is on for the first half of every second of real time since it last moved.
constexpr double kBlinkSeconds = 0.5;
// One byte long, so in a password field's dots byte offsets and character counts are the same;
// LayOut() relies on this.
constexpr const char* kDot = "*";

// A null object is outside, so a press that hit no handler counts as a press elsewhere.
bool Within(const GameObject* o, const GameObject& root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx: in the two bytes C3 A9, A9 &
// C0 is 80, so it continues.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (!Continues(c)) ++n;
    return n;
}

// The byte offset of the character boundary at or before pos.
size_t Boundary(const std::string& s, size_t pos) {
    // An offset past the end becomes the end; offset 1 inside a two-byte character goes back to 0.
    pos = std::min(pos, s.size());
    while (pos > 0 && pos < s.size() && Continues(s[pos])) --pos;
    return pos;
}

// The start of the character before pos; stays at 0 when there is none.
size_t Before(const std::string& s, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && Continues(s[pos])) --pos;
    return pos;
}

// The start of the character after the one at pos, or the end of the text.
size_t After(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (pos < s.size() && Continues(s[pos])) ++pos;
    return pos;
}

// The byte offset of the n-th character.
size_t ByteOf(const std::string& s, size_t n) {
    size_t pos = 0;
    // Stops at the end when the text has fewer than n characters.
    for (; n > 0 && pos < s.size(); --n) pos = After(s, pos);
    return pos;
}

// s cut to at most n characters.
std::string FirstCharacters(const std::string& s, size_t n) { return s.substr(0, ByteOf(s, n)); }

std::string Dots(size_t n) {
    std::string dots;
    for (; n > 0; --n) dots += kDot;
    return dots;
}

// Without a clock time stands at 0, which leaves the caret of a focused field lit.
double Now() { return Platform::Services().clock ? Platform::Clock().RealtimeSinceStartup() : 0.0; }
}  // namespace

// What the field shows: the text with the composition at the caret (as
// characters), the part in view [first, last), and where the caret and the
// composition lie in it.
struct InputField::Layout {
    std::u32string shown;
    size_t first = 0, last = 0;
    size_t caret = 0;
    size_t composeBegin = 0, composeEnd = 0;
    Text* text = nullptr;
    Rect box;
    // The width the visible text may take, a little less than the box.
    float room = 0;
    // Width of shown[a, b) drawn in textComponent's style.
    float Width(size_t a, size_t b) const {
        if (b <= a || !text) return 0;
        const std::string part = engine::Utf8::Encode(std::u32string_view(shown).substr(a, b - a));
        if (IRenderer* renderer = Platform::Services().renderer) return renderer->MeasureText(part, text->Style(), 0).x;
        // With no renderer to measure, each character counts as 0.55 of the font size: 4
        // characters at size 20 give 44.
        return static_cast<float>(b - a) * text->fontSize * 0.55f;
    }
    // Where the text in view starts, from the text rect's left edge.
    float Indent() const {
        if (!text || text->alignment == TextAlign::Left) return 0;
        const float spare = box.w - Width(first, last);
        return text->alignment == TextAlign::Center ? spare / 2 : spare;
    }
};

void InputField::SetText(const std::string& value) {
    const std::string before = text_;
    SetTextWithoutNotify(value);
    // Compared after the limit is applied, so a value that is cut back to the present text raises
    // no event, though the caret still moves to the end.
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    std::u32string cps = engine::Utf8::Decode(value);
    // The limit counts code points, not bytes; 0 or less means no limit.
    if (characterLimit > 0 && cps.size() > static_cast<size_t>(characterLimit)) cps.resize(characterLimit);
    text_ = engine::Utf8::Encode(cps);
    caret_ = text_.size();
    shownStale_ = true;
}

void InputField::SetCaretPosition(size_t byteOffset) { MoveCaret(Boundary(text_, byteOffset)); }

// The offset must already be a character boundary. Restarting the blink keeps the caret lit right
// after each move.
void InputField::MoveCaret(size_t byteOffset) {
    caret_ = byteOffset;
    blinkStart_ = Now();
    shownStale_ = true;
}

void InputField::Edit(std::string text, size_t caret) {
    text_ = std::move(text);
    // The caret is set before listeners run, so they find it matching the new text.
    MoveCaret(caret);
    onValueChanged.Invoke(text_);
}

bool InputField::isFocused() const { return focused_ && g_focused.Get() == this; }

InputField* InputField::Focused() { return g_focused.Get(); }

void InputField::ActivateInputField() {
    if (isFocused() || !IsInteractable()) return;
    // The other field must go first: its Release() stops the text input and clears g_focused,
    // which would undo the steps below.
    if (InputField* other = g_focused.Get()) other->DeactivateInputField();
    g_focused = MakeRef(this);
    focused_ = true;
    focusFrame_ = Platform::Services().clock ? Platform::Clock().FrameCount() : -1;
    blinkStart_ = Now();
    shownStale_ = true;
    if (ITextInput* keys = Platform::Services().textInput) keys->Start(transform().ScreenRect());
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Release() only changes state; Show() brings back the placeholder and hides the underline
    // right away.
    Release();
    Show();
}

void InputField::Release() {
    // Makes repeated calls harmless, as OnDisable() and OnDestroy() may both come here.
    if (!focused_) return;
    focused_ = false;
    // An unfinished composition goes with the focus.
    composition_.clear();
    shownStale_ = true;
    // The text input is left running only when another live field holds the focus. A reference
    // that has gone empty is treated as this field's own.
    if (g_focused.Get() == this || !g_focused.Get()) {
        g_focused.Reset();
        if (ITextInput* keys = Platform::Services().textInput) keys->Stop();
    }
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) return text_;
    // Describe() uses this too, so it reports a password as dots.
    return Dots(CodePoints(text_));
}

void InputField::Start() {
    if (Text* t = textComponent.Get()) {
        // Typed text is shown as typed: no tags, one line.
        t->richText = false;
        t->wrap = false;
        t->bestFit = false;
    }
    Show();
}

void InputField::Update() {
    if (!isFocused()) return;
    // A field that stops being interactable while focused gives the focus up here.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press anywhere but on this field ends the focus.
    if (IInput* input = Platform::Services().input; input && input->PointerDown()) {
        // A press on a child of this field keeps the focus as well.
        GameObject* pressed = EventSystem::PressedObject();
        if (!Within(pressed, gameObject())) {
            DeactivateInputField();
            return;
        }
    }
    ITextInput* keys = Platform::Services().textInput;
    if (!keys) return;
    // What was typed before this frame was meant for the field that had the focus then.
    if (Platform::Services().clock && Platform::Clock().FrameCount() == focusFrame_) return;
    for (const TextInputEvent& e : keys->Typed()) {
        // A listener called for an earlier event may have taken the focus away; the remaining
        // events are then not for this field.
        if (!isFocused()) break;
        using Kind = TextInputEvent::Kind;
        // While the input method composes, the editing keys are its own.
        const bool editingKey = e.kind == Kind::Backspace || e.kind == Kind::Delete || e.kind == Kind::Left ||
                                e.kind == Kind::Right || e.kind == Kind::Home || e.kind == Kind::End;
        if (editingKey && !composition_.empty()) continue;
        switch (e.kind) {
            case Kind::Text:
                // A commit replaces the composition it came from.
                composition_.clear();
                // Marked here because Type() may add nothing when the limit is reached, yet the
                // composition has still gone from view.
                shownStale_ = true;
                Type(e.text);
                break;
            case Kind::Compose:
                // An unchanged composition neither restarts the blink nor forces a new layout.
                if (composition_ != e.text) {
                    composition_ = e.text;
                    blinkStart_ = Now();
                    shownStale_ = true;
                }
                break;
            case Kind::Backspace:
                if (caret_ > 0) {
                    // Removes a whole character, however many bytes it has: with a one-byte and a
                    // two-byte character and the caret at 3, from is 1.
                    const size_t from = Before(text_, caret_);
                    Edit(text_.substr(0, from) + text_.substr(caret_), from);
                }
                break;
            case Kind::Delete:
                // The text after the caret moves up to it, so the offset stays the same.
                if (caret_ < text_.size()) Edit(text_.substr(0, caret_) + text_.substr(After(text_, caret_)), caret_);
                break;
            case Kind::Left:
                MoveCaret(Before(text_, caret_));
                break;
            case Kind::Right:
                MoveCaret(After(text_, caret_));
                break;
            case Kind::Home:
                MoveCaret(0);
                break;
            case Kind::End:
                MoveCaret(text_.size());
                break;
            case Kind::Submit: {
                // Letting go comes before the event, so a listener can focus this or another field
                // and have it last.
                DeactivateInputField();
                // A copy, so a listener that sets the text doesn't change the value being passed
                // on.
                const std::string value = text_;
                onSubmit.Invoke(value);
                // Events typed after the submit in the same frame are dropped.
                return;
            }
            case Kind::Next:
                composition_.clear();
                FocusNext();
                return;
        }
    }
}

void InputField::Type(const std::string& utf8) {
    std::string typed = utf8;
    if (characterLimit > 0) {
        // Only as much as the limit leaves room for goes in.
        const size_t have = CodePoints(text_);
        const size_t limit = static_cast<size_t>(characterLimit);
        // With a limit of 10 and 8 characters present, a commit of 5 puts in its first 2. The
        // comparison keeps the unsigned subtraction from wrapping when the text is already over
        // the limit.
        typed = FirstCharacters(typed, have < limit ? limit - have : 0);
    }
    if (typed.empty()) return;
    // The caret ends up behind the inserted text.
    Edit(text_.substr(0, caret_) + typed + text_.substr(caret_), caret_ + typed.size());
}

void InputField::FocusNext() {
    std::vector<InputField*> fields = GameObject::FindObjectsOfType<InputField>();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] != this) continue;
        // Tries the others in list order and wraps round: from index 2 of 3 it tries 0, then 1. If
        // none is interactable, the focus stays here.
        for (size_t k = 1; k < fields.size(); ++k) {
            InputField* next = fields[(i + k) % fields.size()];
            if (next->IsInteractable()) {
                next->ActivateInputField();
                return;
            }
        }
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // However many edits the frame brought, one layout here covers them.
    if (shownStale_) Show();
    if (GameObject* c = caret.Get()) {
        // At 1.3 seconds the remainder is 0.3 and the caret is on; at 1.7 it is 0.7 and off.
        const bool on = isFocused() && std::fmod(std::max(0.0, Now() - blinkStart_), 2 * kBlinkSeconds) < kBlinkSeconds;
        if (c->activeSelf() != on) c->SetActive(on);
    }
}

// Works from the present scroll_ without changing it; Show() stores the new start.
InputField::Layout InputField::LayOut() const {
    Layout l;
    const bool password = contentType == ContentType::Password;
    const size_t before = CodePoints(std::string_view(text_).substr(0, caret_));
    const std::string composed = password ? Dots(CodePoints(composition_)) : composition_;
    const std::string shown = DisplayText();
    // The byte offset of the caret in the displayed string. After one two-byte character caret_ is
    // 2, but a password shows one dot there, so the offset is 1.
    const size_t at = password ? before : caret_;
    l.shown = engine::Utf8::Decode(shown.substr(0, at) + composed + shown.substr(at));
    l.composeBegin = before;
    // The caret is drawn behind the composition, while caret_ stays at its start until the commit.
    l.composeEnd = l.caret = before + CodePoints(composed);
    l.text = textComponent.Get();
    l.last = l.shown.size();
    // With no text component there is nothing to measure, so the whole string counts as in view.
    if (!l.text) return l;
    l.box = l.text->transform().ScreenRect();
    // Room for the caret after the last character.
    l.room = l.box.w - l.text->fontSize * 0.3f;
    if (l.box.w <= 0) return l;
    // Wider than the field: scrolled just enough to keep the caret in view,
    // and no further than needed to fill the field up to its end.
    size_t first = std::min(scroll_, l.caret);
    while (first < l.caret && l.Width(first, l.caret) > l.room) ++first;
    while (first > 0 && l.Width(first - 1, l.shown.size()) <= l.room) --first;
    // Then characters are dropped from the right until the rest fits, stopping at the caret so
    // that it stays in view.
    size_t last = l.shown.size();
    while (last > l.caret && l.Width(first, last) > l.room) --last;
    l.first = first;
    l.last = last;
    return l;
}

void InputField::Show() {
    // Cleared first, so a change made while showing marks the field stale again.
    shownStale_ = false;
    if (GameObject* p = placeholder.Get()) {
        // A composition hides the placeholder even while text_ is still empty.
        const bool want = text_.empty() && composition_.empty() && !isFocused();
        if (p->activeSelf() != want) p->SetActive(want);
    }
    Text* t = textComponent.Get();
    if (!t) return;
    const Layout l = LayOut();
    // Remembering the start keeps the view still while the caret moves about inside it.
    scroll_ = l.first;
    t->text = engine::Utf8::Encode(std::u32string_view(l.shown).substr(l.first, l.last - l.first));
    const float indent = l.Indent();
    const float caretX = indent + l.Width(l.first, l.caret);
    // Both sit on the text's left edge, moved along to their place.
    auto place = [&](GameObject& o, float x) {
        Transform& ot = o.transform();
        const Rect parent = ot.parent() ? ot.parent()->ScreenRect() : l.box;
        ot.anchorMin = ot.anchorMax = {0, 0.5f};
        ot.pivot = {0, 0.5f};
        // The anchor is the parent's left edge, so x is measured from there: a text box at 110 in
        // a parent at 100 with x of 30 gives 40. The object's own height offset is kept.
        ot.anchoredPosition = {l.box.x - parent.x + x, ot.anchoredPosition.y};
    };
    // The caret straddles the place between two characters.
    if (GameObject* c = caret.Get()) place(*c, caretX - c->transform().sizeDelta.x / 2);
    if (GameObject* u = compositionUnderline.Get()) {
        // A composition that reaches out of view is underlined only along its visible part; when
        // none of it is visible, a equals b and the underline is hidden.
        const size_t a = std::clamp(l.composeBegin, l.first, l.last);
        const size_t b = std::clamp(l.composeEnd, l.first, l.last);
        const bool want = isFocused() && b > a;
        if (want) {
            place(*u, indent + l.Width(l.first, a));
            u->transform().sizeDelta = {l.Width(a, b), u->transform().sizeDelta.y};
        }
        if (u->activeSelf() != want) u->SetActive(want);
    }
    if (isFocused())
        if (ITextInput* keys = Platform::Services().textInput)
            keys->FollowCaret({l.box.x + caretX, l.box.y, 2, l.box.h});
}

void InputField::CaretToPoint(const Vector2& point) {
    // A tap while the input method composes leaves the caret to it.
    if (!composition_.empty()) return;
    // Brings scroll_ up to date, so the tap is measured against the current text.
    if (shownStale_) Show();
    const Layout l = LayOut();
    if (!l.text) return;
    const float x = point.x - l.box.x - l.Indent();
    size_t best = l.first;
    // Picks the nearest gap between characters: with gaps at 0, 10 and 20, a tap at 14 goes to 10.
    // On a tie the left one stays.
    float bestDistance = std::fabs(x);
    for (size_t i = l.first + 1; i <= l.last; ++i) {
        const float d = std::fabs(l.Width(l.first, i) - x);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // Without a composition the shown characters are the text's, one for one.
    MoveCaret(ByteOf(text_, best));
}

void InputField::OnDisable() {
    // The focus is released before the base class handles the disabling.
    Release();
    Selectable::OnDisable();
}

void InputField::OnDestroy() { Release(); }

void InputField::OnPointerClick(const PointerEventData& e) {
    if (!IsInteractable()) return;
    // Has no effect on a field that is already focused, so a further tap just moves the caret.
    ActivateInputField();
    if (isFocused()) CaretToPoint(e.position);
}

void InputField::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    Selectable::Describe(fields);
    fields.emplace_back("text", DisplayText());
    // Reported in characters, not in the bytes caret_ holds.
    fields.emplace_back("caret", std::to_string(CodePoints(std::string_view(text_).substr(0, caret_))));
    fields.emplace_back("focused", isFocused() ? "true" : "false");
}
