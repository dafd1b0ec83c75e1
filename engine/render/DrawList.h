#pragma once
#include "platform/Renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
// One frame's drawing calls, kept instead of drawn. The frame loop records
// each frame, compares it with the frame on screen and draws (and presents)
// only when they differ: a screen where nothing moves costs no drawing at all.
// Replaying also leaves out what later opaque calls hide: everything before
// an opaque full-canvas picture, and calls (labels excepted) that lie wholly
// under a later opaque area (an open popup's panel); a solid fill is drawn
// only around such an area. What is left out never shows, so the pixels stay
// the same.
// Measuring text goes to the real renderer at once. Main thread only.
class DrawList final : public IRenderer {
public:
    // target answers the measuring calls; it is drawn into only by Replay.
    explicit DrawList(IRenderer& target) : target_(target) {}

    // Starts a new recording (the clear colour is part of the frame).
    void Clear(Color clear);
    // Draws the recorded calls into renderer (inside its BeginFrame/EndFrame).
    void Replay(IRenderer& renderer) const;
    // The same for a frame that redraws only within (the renderer clips to
    // it): calls that cannot touch it are left out.
    void Replay(IRenderer& renderer, const Rect& within) const;
    // The same calls with the same arguments, in the same order.
    bool SameAs(const DrawList& other) const;
    size_t Size() const { return ops_.size(); }
    Color ClearColor() const { return clear_; }
    // The part of the canvas where this frame differs from shown (a frame
    // recorded earlier): true with *region set (empty when nothing differs),
    // or false when the frames differ in a way only a whole redraw covers.
    bool ChangedRegion(const DrawList& shown, Rect* region) const;
    // The same as separate rectangles (none when nothing differs): changes far
    // apart (a wiggling icon, a breathing figure) stay apart; rectangles that
    // overlap, or whose union costs no more than both, are merged.
    bool ChangedRegions(const DrawList& shown, std::vector<Rect>* regions) const;
    // Whether every call that differs from shown was made for a source that
    // paced answers true for (the calls of the same frame as paced asks about;
    // a call without a source never counts). False when the frames differ in a
    // way only a whole redraw covers, or when nothing differs.
    bool ChangesOnlyFrom(const DrawList& shown, const std::function<bool(const void*)>& paced) const;
    // Keeps from shown (the frame on screen) the calls of every group whose
    // change since is a move of less than limit canvas pixels: upright
    // pictures, otherwise the same, none of whose edges moved that far. The
    // group of a call is groupOf its source (nullptr: in none). A group is
    // kept or taken whole, so its pieces never part. False when nothing is kept.
    bool HoldSmallMoves(const DrawList& shown, const std::function<const void*(const void*)>& groupOf, float limit);
    // The object the calls recorded from now on are drawn for (nullptr: none).
    void SetSource(const void* source) { source_ = source; }
    // The pictures the recorded calls draw (covered ones too), each once, in
    // the order they are first drawn.
    std::vector<std::shared_ptr<ITexture>> Pictures() const;
    // Index of the first call Replay draws (everything before it is covered).
    size_t FirstVisible() const;
    // The canvas pixels the recorded calls fill or copy: their rectangles
    // clipped to the canvas, added up (a text counts its box).
    double Pixels() const;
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
        bool covers = false;           // an opaque call over the whole canvas, outside any clip
        int depth = 0;                 // clips open around the call
        const void* source = nullptr;  // what it was drawn for (not compared)
        bool operator==(const Op& o) const;
    };
    // Whole canvas pixels, from x0, y0 up to (not including) x1, y1.
    struct Area {
        long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        bool Contains(const Area& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    };
    // Where a call draws surely opaque pixels over whatever lay beneath.
    struct Hole {
        size_t at;  // the call
        Area area;
    };
    bool CoversCanvas(const Rect& r) const;
    Area OpaqueArea(const Op& op) const;
    std::vector<Hole> Holes(size_t from) const;
    // What Replay draws for call i: false when it lies wholly under a later hole;
    // *around set to the largest later hole a fill overlaps (empty: none).
    bool Visible(size_t i, const std::vector<Hole>& holes, Area* around) const;
    // The canvas pixels a call may touch (a little generous).
    Rect Bounds(const Op& op) const;
    // Replay, leaving out the calls that cannot touch within (when given).
    void ReplayWithin(IRenderer& renderer, const Rect* within) const;

    IRenderer& target_;
    std::function<bool(const Sprite&)> opaque_;
    std::vector<Op> ops_;
    Color clear_ = Color::Black();
    int clipDepth_ = 0;
    const void* source_ = nullptr;
};
}  // namespace engine
