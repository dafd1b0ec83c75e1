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

#include <cmath>

namespace {
Ref<InputField> g_focused;

// The caret is on for half of every second of real time.
constexpr double kBlinkSeconds = 0.5;
constexpr const char* kDot = "*";

bool Within(const GameObject* o, const GameObject& root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The text without its first code point.
std::string DropFirst(const std::string& s) {
    size_t pos = 0;
    if (!s.empty()) engine::Utf8::Next(s, &pos);
    return s.substr(pos);
}
}  // namespace

void InputField::SetText(const std::string& value) {
    const std::string before = text_;
    SetTextWithoutNotify(value);
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    std::u32string cps = engine::Utf8::Decode(value);
    if (characterLimit > 0 && cps.size() > static_cast<size_t>(characterLimit)) cps.resize(characterLimit);
    text_ = engine::Utf8::Encode(cps);
    shownStale_ = true;
}

bool InputField::isFocused() const { return focused_ && g_focused.Get() == this; }

InputField* InputField::Focused() { return g_focused.Get(); }

void InputField::ActivateInputField() {
    if (isFocused() || !IsInteractable()) return;
    if (InputField* other = g_focused.Get()) other->DeactivateInputField();
    g_focused = MakeRef(this);
    focused_ = true;
    focusFrame_ = Platform::Services().clock ? Platform::Clock().FrameCount() : -1;
    shownStale_ = true;
    if (ITextInput* keys = Platform::Services().textInput) keys->Start(transform().ScreenRect());
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    Release();
    Show();
}

void InputField::Release() {
    if (!focused_) return;
    focused_ = false;
    shownStale_ = true;
    if (g_focused.Get() == this || !g_focused.Get()) {
        g_focused.Reset();
        if (ITextInput* keys = Platform::Services().textInput) keys->Stop();
    }
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) return text_;
    std::string dots;
    for (size_t i = CodePoints(text_); i > 0; --i) dots += kDot;
    return dots;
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
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // A press anywhere but on this field ends the focus.
    if (IInput* input = Platform::Services().input; input && input->PointerDown()) {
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
        if (!isFocused()) break;
        switch (e.kind) {
            case TextInputEvent::Kind::Text:
                Type(e.text);
                break;
            case TextInputEvent::Kind::Backspace:
                Backspace();
                break;
            case TextInputEvent::Kind::Submit: {
                DeactivateInputField();
                const std::string value = text_;
                onSubmit.Invoke(value);
                return;
            }
            case TextInputEvent::Kind::Next:
                FocusNext();
                return;
        }
    }
}

void InputField::Type(const std::string& utf8) {
    std::string value = text_ + utf8;
    SetText(value);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    SetText(text_.substr(0, cut));
}

void InputField::FocusNext() {
    std::vector<InputField*> fields = GameObject::FindObjectsOfType<InputField>();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] != this) continue;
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
    if (shownStale_) Show();
    if (GameObject* c = caret.Get()) {
        const bool on =
            isFocused() && std::fmod(Platform::Services().clock ? Platform::Clock().RealtimeSinceStartup() : 0.0,
                                     2 * kBlinkSeconds) < kBlinkSeconds;
        if (c->activeSelf() != on) c->SetActive(on);
    }
}

void InputField::Show() {
    shownStale_ = false;
    if (GameObject* p = placeholder.Get()) {
        const bool want = text_.empty() && !isFocused();
        if (p->activeSelf() != want) p->SetActive(want);
    }
    Text* t = textComponent.Get();
    if (!t) return;
    std::string shown = DisplayText();
    const Rect box = t->transform().ScreenRect();
    float width = 0;
    if (IRenderer* renderer = Platform::Services().renderer; renderer && box.w > 0) {
        // Wider than the field: the end, where the caret is, stays in view.
        const float room = box.w - t->fontSize * 0.3f;
        TextStyle style = t->Style();
        width = renderer->MeasureText(shown, style, 0).x;
        while (!shown.empty() && width > room) {
            shown = DropFirst(shown);
            width = renderer->MeasureText(shown, style, 0).x;
        }
    } else {
        width = static_cast<float>(CodePoints(shown)) * t->fontSize * 0.55f;
    }
    t->text = shown;
    if (GameObject* c = caret.Get()) {
        // The caret's rect sits on the text's left edge, moved along by the text's width.
        Transform& ct = c->transform();
        const Rect parent = ct.parent() ? ct.parent()->ScreenRect() : box;
        float x = box.x - parent.x + width + 2;
        if (t->alignment == TextAlign::Center) x = box.x - parent.x + (box.w + width) / 2 + 2;
        ct.anchorMin = ct.anchorMax = {0, 0.5f};
        ct.pivot = {0, 0.5f};
        ct.anchoredPosition = {x, ct.anchoredPosition.y};
    }
}

void InputField::OnDisable() {
    Release();
    Selectable::OnDisable();
}

void InputField::OnDestroy() { Release(); }

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    Selectable::Describe(fields);
    fields.emplace_back("text", DisplayText());
    fields.emplace_back("focused", isFocused() ? "true" : "false");
}
