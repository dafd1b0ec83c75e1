#include "engine/input/SdlEventPump.h"

#include "engine/input/PointerInput.h"
#include "engine/render/FramePacer.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

namespace engine {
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
    while (!quit_) {
        double remaining = pacer.Remaining(Now());
        int ms = static_cast<int>(std::floor(remaining * 1000));
        if (ms <= 0) break;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms)) Handle(e);
    }
    Poll();
}

void SdlEventPump::WaitForEvent(double seconds) {
    if (!SDL_WasInit(SDL_INIT_EVENTS) || quit_) return;
    const int ms = static_cast<int>(std::floor(seconds * 1000));
    SDL_Event e;
    if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) Handle(e);
    Poll();
}

void SdlEventPump::Wake() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

void SdlEventPump::Handle(const SDL_Event& e) {
    auto toCanvas = [&](float x, float y) { return renderer_ ? renderer_->WindowToCanvas({x, y}) : Vector2{x, y}; };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_) renderer_->UpdateOutputSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.Cancel();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                redraw_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redraw_ = true;
            break;
        case SDL_KEYDOWN:
            // Escape on a desktop, the back key on a phone.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                backPressed_ = true;
            break;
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
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.Press(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer_.Release(toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointer_.Move(toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger steers the pointer; others are ignored until it lifts.
            Vector2 at = renderer_ ? renderer_->CurrentLetterbox().NormalizedToCanvas({e.tfinger.x, e.tfinger.y})
                                   : Vector2{e.tfinger.x, e.tfinger.y};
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
    if (listener_) listener_(e);
}
}  // namespace engine
