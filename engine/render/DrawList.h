#pragma once
#include "platform/Renderer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
// One frame's drawing calls, kept instead of drawn. The frame loop records
// each frame, compares it with the frame on screen and draws (and presents)
// only when they differ: a screen where nothing moves costs no drawing at all.
// Replaying also leaves out what a later opaque full-canvas picture covers.
// Measuring text goes to the real renderer at once. Main thread only.
class DrawList final : public IRenderer {
public:
    // target answers the measuring calls; it is drawn into only by Replay.
    explicit DrawList(IRenderer& target) : target_(target) {}

    // Starts a new recording (the clear colour is part of the frame).
    void Clear(Color clear);
    // Draws the recorded calls into renderer (inside its BeginFrame/EndFrame).
    void Replay(IRenderer& renderer) const;
    // The same calls with the same arguments, in the same order.
    bool SameAs(const DrawList& other) const;
    size_t Size() const { return ops_.size(); }
    Color ClearColor() const { return clear_; }
    // The part of the canvas where this frame differs from shown (a frame
    // recorded earlier): true with *region set (empty when nothing differs),
    // or false when the frames differ in a way only a whole redraw covers.
    bool ChangedRegion(const DrawList& shown, Rect* region) const;
    // Index of the first call Replay draws (everything before it is covered).
    size_t FirstVisible() const;
    // Decides whether a sprite's picture covers its rectangle completely
    // (no transparent pixel). Without it, no picture counts as opaque.
    void SetOpaqueTest(std::function<bool(const Sprite&)> test) { opaque_ = std::move(test); }

    // IRenderer: recording.
    Vector2 CanvasSize() const override { return target_.CanvasSize(); }
    bool BeginFrame(Color clear) override;
    void EndFrame() override {}
    void FillRect(const Rect& rect, Color color) override;
    void FillRoundedRect(const Rect& rect, float radius, Color color) override;
    void DrawSprite(const Sprite& sprite, const QuadDraw& q) override;
    void DrawText(const std::string& text, const Rect& box, const TextStyle& style) override;
    Vector2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) override {
        return target_.MeasureText(text, style, maxWidth);
    }
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    bool SaveScreenshot(const std::string& path) override { return target_.SaveScreenshot(path); }
    Vector2 WindowToCanvas(Vector2 p) const override { return target_.WindowToCanvas(p); }

private:
    enum class Kind { Fill, RoundedFill, Sprite, Text, PushClip, PopClip };
    struct Op {
        explicit Op(Kind k, Rect r = {}, Color c = {}) : kind(k), rect(r), color(c) {}
        Kind kind;
        Rect rect;
        Color color;
        float radius = 0;
        Sprite sprite;
        QuadDraw quad;
        std::string text;
        TextStyle style;
        bool covers = false;  // an opaque call over the whole canvas, outside any clip
        bool operator==(const Op& o) const;
    };
    bool CoversCanvas(const Rect& r) const;
    // The canvas pixels a call may touch (a little generous).
    Rect Bounds(const Op& op) const;

    IRenderer& target_;
    std::function<bool(const Sprite&)> opaque_;
    std::vector<Op> ops_;
    Color clear_ = Color::Black();
    int clipDepth_ = 0;
};
}  // namespace engine
