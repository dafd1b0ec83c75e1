/*
 * Records a frame's drawing calls as a list of ops, so that the frame can be compared with the one
 * shown and played into a renderer later. Recording keeps the clip depth and marks calls that hide
 * the whole canvas. Replay starts at the last such call, collects the opaque areas drawn
 * afterwards and leaves out or cuts down what they hide. The comparing methods pair ops by index,
 * so they give up when the two lists differ in length or clear colour. They share one notion of
 * equality, Op's operator==, which overlooks differences too small to show.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Upright copies land on whole pixels (the renderer rounds their edges), so
// a move by a fraction of a pixel that rounds to the same edges changes nothing.
bool SameEdges(const Rect& a, const Rect& b) {
    // Far edges are compared rather than sizes, since both edges are rounded on their own. Boxes
    // at 10.1 and 10.4, both 20 wide, cover 10 to 30 alike; at 10.4 a width of 20.2 ends at 30.6
    // and so at 31.
    return std::lround(a.x) == std::lround(b.x) && std::lround(a.y) == std::lround(b.y) &&
           std::lround(a.x + a.w) == std::lround(b.x + b.w) && std::lround(a.y + a.h) == std::lround(b.y + b.h);
}

// The renderer draws with colours in whole steps of 1/255: closer ones look the same.
bool SameBytes(const Color& a, const Color& b) {
    // Clamping first makes values beyond the range equal to its ends, such as 1.2 and 1. Within
    // it, 0.5 and 0.501 both give 128.
    auto byte = [](float v) { return std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b) && byte(a.a) == byte(b.a);
}

bool SameQuad(const QuadDraw& a, const QuadDraw& b) {
    // Gauges and nine-slices cut inner edges from the fractional box: those compare exactly.
    const bool upright = a.rotation == 0 && b.rotation == 0 && a.fillMethod == FillMethod::None &&
                         b.fillMethod == FillMethod::None && !a.sliced && !b.sliced;
    const bool sameDest = upright ? SameEdges(a.dest, b.dest) : a.dest == b.dest;
    // The pivot matters only for a turned quad, so it is not compared for upright ones.
    return sameDest && (upright || a.pivot == b.pivot) && a.rotation == b.rotation && SameBytes(a.color, b.color) &&
           a.flipX == b.flipX && a.flipY == b.flipY && a.fillMethod == b.fillMethod && a.fillAmount == b.fillAmount &&
           a.fillOrigin == b.fillOrigin && a.fillClockwise == b.fillClockwise && a.sliced == b.sliced &&
           a.borderScale == b.borderScale;
}

// The renderer's whole-pixel edges of a rectangle.
long Edge(float v) { return std::lround(v); }

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.color == b.color && a.bold == b.bold && a.align == b.align &&
           a.vAlign == b.vAlign && a.wrap == b.wrap && a.richText == b.richText && a.lineSpacing == b.lineSpacing &&
           a.bestFit == b.bestFit && a.minFontSize == b.minFontSize;
}
}  // namespace

bool DrawList::Op::operator==(const Op& o) const {
    // Compares only what the kind draws with. The source, the depth and the cover mark are left
    // out, so the same picture drawn by another object counts as unchanged.
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Fill:
            return SameEdges(rect, o.rect) && SameBytes(color, o.color);
        case Kind::PushClip:
            // Clips are compared exactly, without the rounding allowed for fills.
            return rect == o.rect;
        case Kind::RoundedFill:
            return SameEdges(rect, o.rect) && SameBytes(color, o.color) && radius == o.radius;
        case Kind::Sprite:
            return sprite.SameAs(o.sprite) && sprite.pixelsPerUnit == o.sprite.pixelsPerUnit && SameQuad(quad, o.quad);
        case Kind::Text:
            return text == o.text && rect == o.rect && SameStyle(style, o.style);
        case Kind::PopClip:
            return true;
    }
    return false;
}

void DrawList::Clear(Color clear) {
    ops_.clear();
    // The source belongs to the frame being recorded, so it is forgotten with the ops; otherwise
    // the next frame's first calls could be credited to it.
    source_ = nullptr;
    clear_ = clear;
    clipDepth_ = 0;
}

bool DrawList::BeginFrame(Color clear) {
    Clear(clear);
    return true;
}

bool DrawList::CoversCanvas(const Rect& r) const {
    const Vector2 c = CanvasSize();
    // Inside a clip even a huge rectangle may be cut, so only calls made outside of clips count.
    return clipDepth_ == 0 && r.x <= 0 && r.y <= 0 && r.x + r.w >= c.x && r.y + r.h >= c.y;
}

void DrawList::FillRect(const Rect& rect, Color color) {
    Op op(Kind::Fill, rect, color);
    op.depth = clipDepth_;
    op.covers = color.a >= 1 && CoversCanvas(rect);
    op.source = source_;
    ops_.push_back(std::move(op));
}

void DrawList::FillRoundedRect(const Rect& rect, float radius, Color color) {
    // No cover mark is set here, because the rounded corners let what lies beneath show through.
    Op op(Kind::RoundedFill, rect, color);
    op.radius = radius;
    op.depth = clipDepth_;
    op.source = source_;
    ops_.push_back(std::move(op));
}

void DrawList::DrawSprite(const Sprite& sprite, const QuadDraw& q) {
    Op op(Kind::Sprite);
    op.depth = clipDepth_;
    op.sprite = sprite;
    op.quad = q;
    // Only a plain upright copy of an opaque picture hides what lies beneath.
    op.covers = sprite && opaque_ && q.color.a >= 1 && q.rotation == 0 && q.fillMethod == FillMethod::None &&
                !(q.sliced && !sprite.border.IsZero()) && CoversCanvas(q.dest) && opaque_(sprite);
    op.source = source_;
    ops_.push_back(std::move(op));
}

void DrawList::DrawText(const std::string& text, const Rect& box, const TextStyle& style) {
    Op op(Kind::Text, box);
    op.depth = clipDepth_;
    op.text = text;
    op.style = style;
    op.source = source_;
    ops_.push_back(std::move(op));
}

void DrawList::PushClip(const Rect& rect) {
    // The clip's own op is recorded before the depth rises; calls recorded until the matching
    // PopClip carry the higher depth.
    ops_.push_back(Op(Kind::PushClip, rect));
    ++clipDepth_;
}

void DrawList::PopClip() {
    ops_.push_back(Op(Kind::PopClip));
    // An extra PopClip is still recorded, but the depth stays at 0 so that later calls are not
    // taken for clipped ones.
    if (clipDepth_ > 0) --clipDepth_;
}

size_t DrawList::FirstVisible() const {
    // Searched from the end, since the last covering call hides the most. It was recorded at clip
    // depth 0, so starting the replay there leaves out no clip that is still open. Without such a
    // call, or with an empty list, the replay starts at 0.
    for (size_t i = ops_.size(); i-- > 0;)
        if (ops_[i].covers) return i;
    return 0;
}

DrawList::Area DrawList::OpaqueArea(const Op& op) const {
    // A clipped call may paint less than its rectangle, so it is not counted on to hide anything.
    if (op.depth != 0) return {};
    const Rect& r = op.kind == Kind::Sprite ? op.quad.dest : op.rect;
    Area a{Edge(r.x), Edge(r.y), Edge(r.x + r.w), Edge(r.y + r.h)};
    switch (op.kind) {
        case Kind::Fill:
            if (op.color.a < 1) return {};
            break;
        case Kind::RoundedFill: {
            // Its corners are blended; the band between them is a solid fill
            // (the renderer's corner radius is at most this).
            if (op.color.a < 1) return {};
            // Rounded up so that no blended row is counted as solid: a box from y 0 to 100 with
            // radius 12.5 gives the band from 13 to 87. A radius of half the height or more leaves
            // no band.
            const long r = static_cast<long>(std::ceil(std::max(0.0f, op.radius)));
            a.y0 += r;
            a.y1 -= r;
            break;
        }
        case Kind::Sprite: {
            const QuadDraw& q = op.quad;
            if (!op.sprite || !opaque_ || q.color.a < 1 || q.rotation != 0 || q.fillMethod != FillMethod::None ||
                (q.sliced && !op.sprite.border.IsZero()) || !opaque_(op.sprite))
                return {};
            // A scaled picture may be filtered with its neighbours at the very edge.
            constexpr long kEdge = 2;
            a = {a.x0 + kEdge, a.y0 + kEdge, a.x1 - kEdge, a.y1 - kEdge};
            break;
        }
        default:
            return {};
    }
    const Vector2 c = CanvasSize();
    // Cut to the canvas, since only pixels that exist can be hidden.
    a = {std::max(a.x0, 0L), std::max(a.y0, 0L), std::min(a.x1, static_cast<long>(c.x)),
         std::min(a.y1, static_cast<long>(c.y))};
    return a.Empty() ? Area{} : a;
}

std::vector<DrawList::Hole> DrawList::Holes(size_t from) const {
    std::vector<Hole> holes;
    for (size_t i = from; i < ops_.size(); ++i) {
        // The index is kept with the area because a call can hide only what was drawn before it.
        const Area a = OpaqueArea(ops_[i]);
        if (!a.Empty()) holes.push_back({i, a});
    }
    return holes;
}

bool DrawList::Visible(size_t i, const std::vector<Hole>& holes, Area* around) const {
    *around = {};
    const Op& op = ops_[i];
    // A label's lines may run further from its box than any bounds say: always drawn.
    if (op.kind == Kind::PushClip || op.kind == Kind::PopClip || op.kind == Kind::Text) return true;
    // The bounds include a margin, so a call counts as hidden only when its blended or rounded
    // edges are hidden too.
    const Rect b = Bounds(op);
    const Area bounds{static_cast<long>(b.x), static_cast<long>(b.y), static_cast<long>(b.x + b.w),
                      static_cast<long>(b.y + b.h)};
    long best = 0;
    for (const Hole& h : holes) {
        if (h.at <= i) continue;
        // One area has to hide the call alone; several that cover it only together do not count.
        if (h.area.Contains(bounds)) return false;
        // Only a plain fill can be split into pieces without changing its look, so no area to cut
        // out is sought for the other kinds.
        if (op.kind != Kind::Fill) continue;
        const long w = std::min(h.area.x1, bounds.x1) - std::max(h.area.x0, bounds.x0);
        const long ht = std::min(h.area.y1, bounds.y1) - std::max(h.area.y0, bounds.y0);
        // Only the area with the largest overlap is cut out, which keeps a fill at four pieces or
        // fewer. For other holes the fill is simply painted and then drawn over.
        if (w > 0 && ht > 0 && w * ht > best) {
            best = w * ht;
            *around = h.area;
        }
    }
    return true;
}

namespace {
// A solid fill drawn only where around does not hide it: up to four pieces
// (above, below, left and right of it), each a fill of the same colour.
void FillAround(IRenderer& r, Color color, long x0, long y0, long x1, long y1, long hx0, long hy0, long hx1, long hy1) {
    auto piece = [&](long a0, long b0, long a1, long b1) {
        if (a1 > a0 && b1 > b0)
            r.FillRect({static_cast<float>(a0), static_cast<float>(b0), static_cast<float>(a1 - a0),
                        static_cast<float>(b1 - b0)},
                       color);
    };
    // The side pieces take only the rows shared with the hole, so no pieces overlap and a
    // translucent colour is not blended twice. For a fill from 0,0 to 100,100 and a hole from
    // 20,30 to 80,90, the rows 0 to 30 and 90 to 100 are filled across, and between them the
    // columns 0 to 20 and 80 to 100.
    const long my0 = std::max(y0, hy0), my1 = std::min(y1, hy1);
    piece(x0, y0, x1, std::min(y1, hy0));
    piece(x0, my0, std::min(x1, hx0), my1);
    piece(std::max(x0, hx1), my0, x1, my1);
    piece(x0, std::max(y0, hy1), x1, y1);
}
}  // namespace

void DrawList::Replay(IRenderer& r) const { ReplayWithin(r, nullptr); }

void DrawList::Replay(IRenderer& r, const Rect& within) const { ReplayWithin(r, &within); }

void DrawList::ReplayWithin(IRenderer& r, const Rect* within) const {
    const size_t first = FirstVisible();
    const std::vector<Hole> holes = Holes(first);
    auto outside = [&](const Op& op) {
        // Clip calls are kept wherever they lie, because leaving out one of a pair would change
        // the clip of the calls after it. For the other kinds, within only decides whether a call
        // is played; it does not cut the call down to that rectangle.
        if (!within || op.kind == Kind::PushClip || op.kind == Kind::PopClip) return false;
        const Rect b = Bounds(op);
        return b.x >= within->x + within->w || b.y >= within->y + within->h || b.x + b.w <= within->x ||
               b.y + b.h <= within->y;
    };
    for (size_t i = first; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (outside(op)) continue;
        Area around;
        if (!Visible(i, holes, &around)) continue;
        switch (op.kind) {
            case Kind::Fill:
                if (around.Empty()) {
                    r.FillRect(op.rect, op.color);
                } else {
                    // The pieces are built from the edges the renderer would round to, so together
                    // they end on the same pixels as the whole fill.
                    const Rect& f = op.rect;
                    FillAround(r, op.color, Edge(f.x), Edge(f.y), Edge(f.x + f.w), Edge(f.y + f.h), around.x0,
                               around.y0, around.x1, around.y1);
                }
                break;
            case Kind::RoundedFill:
                r.FillRoundedRect(op.rect, op.radius, op.color);
                break;
            case Kind::Sprite:
                r.DrawSprite(op.sprite, op.quad);
                break;
            case Kind::Text:
                r.DrawText(op.text, op.rect, op.style);
                break;
            case Kind::PushClip:
                r.PushClip(op.rect);
                break;
            case Kind::PopClip:
                r.PopClip();
                break;
        }
    }
}

namespace {
Rect Union(const Rect& a, const Rect& b) {
    // An empty rectangle adds nothing, so a union can be gathered starting from Rect{} without
    // pulling in the origin.
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect DrawList::Bounds(const Op& op) const {
    constexpr float kMargin = 2;  // rounding of edges and filtering at them
    const Vector2 canvas = CanvasSize();
    Rect r = op.rect;
    if (op.kind == Kind::Sprite) {
        const QuadDraw& q = op.quad;
        r = q.dest;
        if (q.rotation != 0) {
            // Everything turns about the pivot: the square around the circle its corners sweep.
            const Vector2 p{r.x + q.pivot.x * r.w, r.y + (1 - q.pivot.y) * r.h};
            // The distances to the farther sides lead to the farthest corner. A box of 30 by 40
            // turning about its middle gives 15 and 20, so a radius of 25 and a square of 50,
            // whatever the angle.
            const float dx = std::max(p.x - r.x, r.x + r.w - p.x), dy = std::max(p.y - r.y, r.y + r.h - p.y);
            const float radius = std::sqrt(dx * dx + dy * dy);
            r = {p.x - radius, p.y - radius, 2 * radius, 2 * radius};
        }
    } else if (op.kind == Kind::Text) {
        // A line may run past its box sideways and its glyphs above or below it.
        r = {0, r.y - op.style.fontSize, canvas.x, r.h + 2 * op.style.fontSize};
    }
    // The extra 1 makes up for rounding position and size apart: x 0.6 and width 1.5 end at 2.1,
    // but floor 0 plus ceil 2 reaches only 2.
    return {std::floor(r.x) - kMargin, std::floor(r.y) - kMargin, std::ceil(r.w) + 2 * kMargin + 1,
            std::ceil(r.h) + 2 * kMargin + 1};
}

bool DrawList::ChangedRegion(const DrawList& shown, Rect* region) const {
    std::vector<Rect> regions;
    *region = Rect{};
    if (!ChangedRegions(shown, &regions)) return false;
    // On failure the region stays empty, so callers must look at the result before using it.
    for (const Rect& r : regions) *region = Union(*region, r);
    return true;
}

bool DrawList::ChangedRegions(const DrawList& shown, std::vector<Rect>* regions) const {
    regions->clear();
    // False means that no regions can be given and everything has to be drawn; true with an empty
    // list means that nothing visible changed.
    if (!(clear_ == shown.clear_) || ops_.size() != shown.ops_.size()) return false;
    const Vector2 canvas = CanvasSize();
    auto area = [](const Rect& r) { return static_cast<double>(r.w) * r.h; };
    // Adds r, merging it with every rectangle that overlaps it or costs no less apart.
    auto add = [&](Rect r) {
        // Parts beyond the canvas are cut off first, so they neither add to the areas compared nor
        // cause merges.
        const float x0 = std::max(0.0f, r.x), y0 = std::max(0.0f, r.y);
        const float x1 = std::min(canvas.x, r.x + r.w), y1 = std::min(canvas.y, r.y + r.h);
        if (x1 <= x0 || y1 <= y0) return;
        r = {x0, y0, x1 - x0, y1 - y0};
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t k = 0; k < regions->size(); ++k) {
                const Rect& o = (*regions)[k];
                const Rect u = Union(r, o);
                const bool overlap = r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h;
                // Two 10 by 10 squares side by side have a union of 200, no more than they cover
                // apart, and become one. With the second moved to 20,20 the union would be 900
                // against 200, so they stay separate.
                if (overlap || area(u) <= area(r) + area(o)) {
                    r = u;
                    regions->erase(regions->begin() + static_cast<std::ptrdiff_t>(k));
                    merged = true;
                    // The erase leaves o dangling, so the scan stops here. It starts over because
                    // the grown r may now reach rectangles it passed before. Each round removes
                    // one rectangle, so the loop ends, and those left do not overlap.
                    break;
                }
            }
        }
        regions->push_back(r);
    };
    for (size_t i = 0; i < ops_.size(); ++i) {
        const Op& now = ops_[i];
        const Op& before = shown.ops_[i];
        if (now == before) continue;
        // A different kind of call or clip changes what everything after it means.
        if (now.kind != before.kind || now.kind == Kind::PushClip || now.kind == Kind::PopClip) {
            // Regions gathered from earlier calls are dropped, so a caller does not take them for
            // the whole change.
            regions->clear();
            return false;
        }
        // Both places have to be drawn again: the new one to show the call, the old one to remove
        // what it left there.
        add(Bounds(now));
        add(Bounds(before));
    }
    return true;
}

bool DrawList::ChangesOnlyFrom(const DrawList& shown, const std::function<bool(const void*)>& paced) const {
    if (!(clear_ == shown.clear_) || ops_.size() != shown.ops_.size()) return false;
    bool any = false;
    for (size_t i = 0; i < ops_.size(); ++i) {
        const Op& now = ops_[i];
        if (now == shown.ops_[i]) continue;
        // One changed call without a source, or with a source that paced turns down, settles the
        // answer.
        if (now.kind != shown.ops_[i].kind || !now.source || !paced(now.source)) return false;
        any = true;
    }
    // Identical lists give false, as there is no change to speak of.
    return any;
}

bool DrawList::HoldSmallMoves(const DrawList& shown, const std::function<const void*(const void*)>& groupOf,
                              float limit) {
    // Compares each call with the one shown at the same index and puts the shown calls back for
    // groups that hardly moved. A group is held or released as a whole, so that its pictures do
    // not shift against each other. The result tells whether ops_ was altered.
    if (!(clear_ == shown.clear_) || ops_.size() != shown.ops_.size()) return false;
    struct Group {
        const void* key;
        bool small = true;
        std::vector<size_t> calls;
    };
    std::vector<Group> groups;
    for (size_t i = 0; i < ops_.size(); ++i) {
        const Op& now = ops_[i];
        const Op& before = shown.ops_[i];
        if (now == before) continue;
        const void* key = now.source ? groupOf(now.source) : nullptr;
        // Calls that belong to no group keep their new state and do not stop any group from being
        // held.
        if (!key) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.key == key; });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{key, true, {}});
        g->calls.push_back(i);
        // Only an upright picture that moved, or grew, and nothing else.
        bool small = now.kind == Kind::Sprite && before.kind == Kind::Sprite && now.quad.rotation == 0 &&
                     now.quad.fillMethod == FillMethod::None && !now.quad.sliced;
        if (small) {
            // With the destination put back, the copy must equal the shown call, so a change of
            // picture, colour or flip rules out holding.
            Op moved = now;
            moved.quad.dest = before.quad.dest;
            const Rect& a = now.quad.dest;
            const Rect& b = before.quad.dest;
            // The largest shift of the four edges counts, so growth does too. From x 10, width 20
            // to x 10.6, width 20.6 the left edge moves 0.6 but the right one 1.2, too much for a
            // limit of 1.
            const float move = std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.x + a.w - b.x - b.w),
                                         std::fabs(a.y + a.h - b.y - b.h)});
            small = moved == before && move < limit;
        }
        g->small = g->small && small;
    }
    bool held = false;
    for (const Group& g : groups) {
        if (!g.small) continue;
        // The held call takes the shown position over. If this list is the next one shown, a slow
        // drift is still measured from there and is let through once it reaches the limit.
        for (size_t i : g.calls) ops_[i] = shown.ops_[i];
        held = true;
    }
    return held;
}

double DrawList::Pixels() const {
    const Vector2 c = CanvasSize();
    // Adds up each call's area on the canvas, a measure of the painting work. Overlapping calls
    // count in full each time, and clips and rotation are ignored. A picture at x -10, 30 wide and
    // 10 high, counts 20 * 10 = 200.
    double sum = 0;
    for (const Op& op : ops_) {
        if (op.kind == Kind::PushClip || op.kind == Kind::PopClip) continue;
        const Rect& r = op.kind == Kind::Sprite ? op.quad.dest : op.rect;
        const float w = std::min(c.x, r.x + r.w) - std::max(0.0f, r.x);
        const float h = std::min(c.y, r.y + r.h) - std::max(0.0f, r.y);
        if (w > 0 && h > 0) sum += static_cast<double>(w) * h;
    }
    return sum;
}

std::vector<std::shared_ptr<ITexture>> DrawList::Pictures() const {
    std::vector<std::shared_ptr<ITexture>> out;
    // Each texture is listed once, in the order of first use. The shared pointers keep the
    // textures alive as long as the caller holds the list.
    for (const Op& op : ops_)
        if (op.kind == Kind::Sprite && op.sprite.texture &&
            std::find(out.begin(), out.end(), op.sprite.texture) == out.end())
            out.push_back(op.sprite.texture);
    return out;
}

// The order of the calls matters as well: the same calls recorded in another order make a
// different list.
bool DrawList::SameAs(const DrawList& other) const { return clear_ == other.clear_ && ops_ == other.ops_; }
}  // namespace engine
