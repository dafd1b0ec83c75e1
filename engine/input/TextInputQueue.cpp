/*
 * Collects typed text, editing keys and compositions between frames and hands them to the game one
 * frame at a time. The push methods add to queue_ only while typing is active, and BeginFrame
 * moves that batch into typed_. Start and Stop switch the active state and report only real
 * changes through the callback.
 */
#include "engine/input/TextInputQueue.h"

#include "engine/render/Utf8.h"

namespace engine {
namespace {
// utf8 without bad bytes and control characters.
std::string Clean(const std::string& utf8) {
    std::string clean;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        const char32_t cp = Utf8::Next(utf8, &pos);
        // A replacement character that was not written as one stands for a bad byte.
        if (cp == U'\uFFFD' && utf8.compare(start, pos - start, "\xEF\xBF\xBD") != 0) continue;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
        clean.append(utf8, start, pos - start);
    }
    return clean;
}
}  // namespace

void TextInputQueue::Start(const Rect& area) {
    const bool was = active_;
    active_ = true;
    // A second Start while typing goes on reports nothing, so its area is not passed on.
    if (!was && onActiveChanged) onActiveChanged(true, area);
}

void TextInputQueue::Stop() {
    if (!active_) return;
    active_ = false;
    caret_ = Rect{};
    // Only the waiting events go; typed_ keeps the current frame's batch until BeginFrame.
    queue_.clear();
    if (onActiveChanged) onActiveChanged(false, Rect{});
}

void TextInputQueue::BeginFrame() {
    typed_.clear();
    // Clearing before the swap leaves queue_ empty and lets the two vectors reuse their storage.
    typed_.swap(queue_);
}

void TextInputQueue::PushText(const std::string& utf8) {
    if (!active_) return;
    std::string clean = Clean(utf8);
    if (clean.empty()) return;
    if (!queue_.empty() && queue_.back().kind == TextInputEvent::Kind::Text)
        queue_.back().text += clean;
    else
        queue_.push_back({TextInputEvent::Kind::Text, std::move(clean)});
}

void TextInputQueue::PushKey(TextInputEvent::Kind kind) {
    if (!active_ || kind == TextInputEvent::Kind::Text || kind == TextInputEvent::Kind::Compose) return;
    queue_.push_back({kind, ""});
}

void TextInputQueue::PushComposition(const std::string& utf8) {
    if (!active_) return;
    // An empty composition is queued too, since it tells the field that composing has ended.
    std::string clean = Clean(utf8);
    if (!queue_.empty() && queue_.back().kind == TextInputEvent::Kind::Compose)
        queue_.back().text = std::move(clean);
    else
        queue_.push_back({TextInputEvent::Kind::Compose, std::move(clean)});
}

void TextInputQueue::FollowCaret(const Rect& caret) {
    if (!active_) return;
    if (caret == caret_) return;
    caret_ = caret;
    if (onCaretMoved) onCaretMoved(caret);
}
}  // namespace engine
