/*
 * Computes the canvas' centred viewport once in the constructor; the conversions then go through
 * output pixels, using that viewport and the ratio of output to window size.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {
Letterbox::Letterbox(Vector2 canvas, Vector2 output, Vector2 window)
    : canvas_(canvas), output_(output), window_(window) {
    if (canvas_.x <= 0 || canvas_.y <= 0) canvas_ = {1080, 1920};
    // The order matters: output falls back to the already corrected canvas, and window to the
    // corrected output.
    if (output_.x <= 0 || output_.y <= 0) output_ = canvas_;
    if (window_.x <= 0 || window_.y <= 0) window_ = output_;
    float s = std::min(output_.x / canvas_.x, output_.y / canvas_.y);
    // Whole pixels, so the blit and the pointer conversion agree exactly.
    float w = std::max(1.0f, std::round(canvas_.x * s));
    // A 1080x1920 canvas on 1920x1080 output gives s = 0.5625, a 608x1080 viewport and x = 656.
    float h = std::max(1.0f, std::round(canvas_.y * s));
    float x = std::floor((output_.x - w) / 2);
    float y = std::floor((output_.y - h) / 2);
    viewport_ = {x, y, w, h};
    scale_ = w / canvas_.x;
}

// Points on the bars are not clamped and land outside the canvas.
Vector2 Letterbox::WindowToCanvas(Vector2 p) const {
    Vector2 px{p.x * output_.x / window_.x, p.y * output_.y / window_.y};
    return {(px.x - viewport_.x) * canvas_.x / viewport_.w, (px.y - viewport_.y) * canvas_.y / viewport_.h};
}

Vector2 Letterbox::CanvasToWindow(Vector2 c) const {
    Vector2 px{viewport_.x + c.x * viewport_.w / canvas_.x, viewport_.y + c.y * viewport_.h / canvas_.y};
    return {px.x * window_.x / output_.x, px.y * window_.y / output_.y};
}

Vector2 Letterbox::NormalizedToCanvas(Vector2 f) const { return WindowToCanvas({f.x * window_.x, f.y * window_.y}); }
}  // namespace engine
