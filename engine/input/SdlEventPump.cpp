/*
 * Takes events off the SDL queue and turns them into pointer events in canvas pixels, text input,
 * and flags for quitting, redrawing, the back key and input seen. Poll and the two waits all end
 * up in Handle, so an event has the same effect whether it arrives during a frame or while waiting
 * for the next one. Pointer events are only queued here and show up in the game when PointerInput
 * begins its next frame. In the other direction, SetTextInput hooks the text queue up so that a
 * field gaining or losing focus starts or stops SDL's text input.
 */
#include "engine/input/SdlEventPump.h"

#include "engine/input/PointerInput.h"
#include "engine/input/TextInputQueue.h"
#include "engine/render/FramePacer.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
// Seconds on SDL's high-resolution counter; only differences between two readings mean anything.
double SdlEventPump::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlEventPump::Poll() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlEventPump::WaitForNextFrame(const FramePacer& pacer) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // The time left is worked out anew after each event, so a burst of mouse moves neither
    // shortens nor stretches the frame. Quitting ends the wait at once.
    while (!quit_) {
        double remaining = pacer.Remaining(Now());
        // Rounded down so as not to oversleep: 16.7 ms left waits 16, and less than 1 ms ends the
        // loop.
        int ms = static_cast<int>(std::floor(remaining * 1000));
        if (ms <= 0) break;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms)) Handle(e);
    }
    // Takes in whatever else has arrived, so the frame starts with the latest input.
    Poll();
}

void SdlEventPump::WaitForEvent(double seconds) {
    if (!SDL_WasInit(SDL_INIT_EVENTS) || quit_) return;
    const int ms = static_cast<int>(std::floor(seconds * 1000));
    SDL_Event e;
    // Returns on the first event of any kind, also one from Wake, rather than sitting out the
    // time. Under 1 ms there is no wait, only the poll.
    if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) Handle(e);
    Poll();
}

namespace {
// Tells the input method where on the window a canvas rect lies, so its
// candidate list opens beside it.
void SetInputRect(SdlRenderer* renderer, const Rect& area) {
    if (!renderer) return;
    // Both corners are converted, not just the position, so the size follows the canvas scale too.
    // It is kept at 1 pixel or more, even for a caret with no width.
    const Vector2 a = renderer->CurrentLetterbox().CanvasToWindow({area.x, area.y});
    const Vector2 b = renderer->CurrentLetterbox().CanvasToWindow({area.x + area.w, area.y + area.h});
    SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), std::max(1, static_cast<int>(b.x - a.x)),
               std::max(1, static_cast<int>(b.y - a.y))};
    SDL_SetTextInputRect(&r);
}
}  // namespace

void SdlEventPump::SetTextInput(TextInputQueue* text) {
    text_ = text;
    if (!text_) return;
    // A long composition comes whole rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // SDL starts with text input on; it follows the focused field instead.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    // The callbacks copy this pointer and do not hold the pump, so they keep using the renderer
    // set at this moment, which must live as long as they can be called.
    SdlRenderer* renderer = renderer_;
    text_->onActiveChanged = [renderer](bool active, const Rect& area) {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (!active) {
            SDL_StopTextInput();
            return;
        }
        // The place is set before text input starts, so the input method has it when it opens.
        SetInputRect(renderer, area);
        SDL_StartTextInput();
    };
    text_->onCaretMoved = [renderer](const Rect& caret) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SetInputRect(renderer, caret);
    };
}

void SdlEventPump::Wake() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e{};
    // The event carries nothing and has no case in Handle; its arrival alone ends WaitForEvent.
    // WaitForNextFrame handles it and goes on waiting. SDL lets other threads push events too.
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

void SdlEventPump::Handle(const SDL_Event& e) {
    // Without a renderer, window coordinates pass through unchanged.
    auto toCanvas = [&](float x, float y) { return renderer_ ? renderer_->WindowToCanvas({x, y}) : Vector2{x, y}; };
    // Notes that the user did something, apart from what the event goes on to do below: a right
    // click or a second finger counts here although the pointer ignores it.
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_TEXTEDITING_EXT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            inputSeen_ = true;
            break;
        default:
            break;
    }
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_) renderer_->UpdateOutputSize();
            // The button may be let go over another window, and that release would not arrive
            // here, leaving the pointer held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.Cancel();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                redraw_ = true;
            break;
        // The contents of render targets or textures may be gone after a reset, so the picture has
        // to be drawn again.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redraw_ = true;
            break;
        case SDL_KEYDOWN:
            // Escape on a desktop, the back key on a phone.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                backPressed_ = true;
            if (text_ && text_->Active()) {
                const SDL_Keycode key = e.key.keysym.sym;
                // Held editing keys repeat, as in any text field.
                if (key == SDLK_BACKSPACE) text_->PushKey(TextInputEvent::Kind::Backspace);
                if (key == SDLK_DELETE) text_->PushKey(TextInputEvent::Kind::Delete);
                if (key == SDLK_LEFT) text_->PushKey(TextInputEvent::Kind::Left);
                if (key == SDLK_RIGHT) text_->PushKey(TextInputEvent::Kind::Right);
                if (key == SDLK_HOME) text_->PushKey(TextInputEvent::Kind::Home);
                if (key == SDLK_END) text_->PushKey(TextInputEvent::Kind::End);
                // Submit, Next and paste ignore key repeat, so holding the key acts once.
                if (!e.key.repeat && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
                    text_->PushKey(TextInputEvent::Kind::Submit);
                if (!e.key.repeat && key == SDLK_TAB) text_->PushKey(TextInputEvent::Kind::Next);
                if (!e.key.repeat && key == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                    if (char* clip = SDL_GetClipboardText()) {
                        text_->PushText(clip);
                        // SDL hands over a copy of the clipboard that the caller must free.
                        SDL_free(clip);
                    }
                }
            }
            break;
        case SDL_TEXTINPUT:
            if (text_) text_->PushText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            if (text_) text_->PushComposition(e.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            if (text_ && e.editExt.text) text_->PushComposition(e.editExt.text);
            break;
        // A phone can send both events on the way out; the second Cancel does nothing, as the
        // pointer is no longer held.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            pointer_.Cancel();
            if (renderer_) renderer_->SetBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (renderer_) renderer_->SetBackground(false);
            redraw_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id. They are skipped because the
            // finger cases below handle the same touch, which would otherwise be fed in twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.Press(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.Release(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Moves count with no button held as well, so the pointer position follows a hovering
            // mouse.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointer_.Move(toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        // Finger positions come as 0..1 across the window, not in pixels, so they need their own
        // conversion instead of toCanvas.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger steers the pointer; others are ignored until it lifts.
            Vector2 at = renderer_ ? renderer_->CurrentLetterbox().NormalizedToCanvas({e.tfinger.x, e.tfinger.y})
                                   : Vector2{e.tfinger.x, e.tfinger.y};
            // With finger 7 down, a press of finger 9 fails both tests and is dropped. When 7
            // lifts, 9 does not take over: its moves are ignored until a new press.
            if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                pointer_.Press(at);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    pointer_.Move(at);
                } else if (e.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    pointer_.Release(at);
                }
            }
            break;
        }
        default:
            break;
    }
    // Called for every event, after the pump has acted on it and before the text below is freed,
    // so a listener must not keep the pointer to that text.
    if (listener_) listener_(e);
    // The long composition's text is the receiver's to free.
    if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
}
}  // namespace engine
