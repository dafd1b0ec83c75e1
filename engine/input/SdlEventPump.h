#pragma once
#include <functional>

union SDL_Event;

namespace engine {
class PointerInput;
class SdlRenderer;
class TextInputQueue;
class FramePacer;

// Reads SDL's events: the mouse and the first finger go to the pointer (window
// points converted to canvas pixels through the renderer's letterbox), window
// changes go to the renderer, a close request is remembered. Main thread only.
class SdlEventPump {
public:
    // renderer may be null (no conversion: positions are taken as canvas pixels).
    SdlEventPump(SdlRenderer* renderer, PointerInput& pointer) : renderer_(renderer), pointer_(pointer) {}

    // Handles every pending event.
    void Poll();
    // Handles events as they come until the pacer's next frame is due, sleeping
    // in between instead of spinning. Returns early when quitting was asked for.
    void WaitForNextFrame(const FramePacer& pacer);
    // Sleeps until an event comes (handling it and any others pending) or
    // seconds have passed. Returns early when quitting was asked for.
    void WaitForEvent(double seconds);
    // Wakes a WaitForEvent from any thread (a worker's answer was queued).
    static void Wake();
    bool QuitRequested() const { return quit_; }
    // True once after the window's picture was lost or resized (it must be drawn again).
    bool TakeRedrawRequest() {
        const bool r = redraw_;
        redraw_ = false;
        return r;
    }
    // True once after the player touched, clicked, moved the mouse, scrolled or typed.
    bool TakeInputSeen() {
        const bool seen = inputSeen_;
        inputSeen_ = false;
        return seen;
    }
    // Whether the back key (Escape) went down since the last call.
    bool TakeBackPressed() {
        const bool pressed = backPressed_;
        backPressed_ = false;
        return pressed;
    }
    // Typed text, the input method's compositions and the editing keys
    // (Backspace, Delete, Left, Right, Home, End, Enter, Tab, Ctrl+V) go to
    // text while a field asks for text; the system's text input (input
    // method, on-screen keyboard) is on only then, its candidate list beside
    // the field's caret.
    void SetTextInput(TextInputQueue* text);
    // Every event is also passed here after the pump handled it (keys, debug controls).
    void SetListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }
    // Seconds of SDL's monotonic clock (for the pacer).
    static double Now();

    void Handle(const SDL_Event& e);

private:
    SdlRenderer* renderer_;
    PointerInput& pointer_;
    TextInputQueue* text_ = nullptr;
    std::function<void(const SDL_Event&)> listener_;
    bool quit_ = false;
    bool redraw_ = false;
    bool backPressed_ = false;
    bool inputSeen_ = false;
    bool fingerDown_ = false;
    long long finger_ = 0;
};
}  // namespace engine
