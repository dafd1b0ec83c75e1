/*
 * Turns the current scene into drawing calls. RenderFrame lays out the UI, records the calls into
 * a DrawList and replays that list between the renderer's begin and end. Draw walks the sequence
 * built by UiTree, whose steps are either a layer of UI items or a single world sprite or particle
 * system. When the target is a DrawList, each call is also tagged with the object it belongs to.
 */
#include "engine/ui/SceneRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/ui/UiTree.h"
#include "platform/Renderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SpriteRenderer.h"

#include <cmath>

namespace engine {

namespace {
void DrawSpriteRenderer(IRenderer& r, const SpriteRenderer& s) {
    if (!s.sprite || s.color.a <= 0) return;
    const Rect dest = s.ScreenRect();
    if (dest.w <= 0 || dest.h <= 0) return;
    const Vector3 scale = s.transform().lossyScale();
    QuadDraw q;
    q.dest = dest;
    // A negative scale and the flip flag cancel each other out, since ScreenRect gives a positive
    // size either way.
    q.flipX = (scale.x < 0) != s.flipX;
    q.flipY = (scale.y < 0) != s.flipY;
    // The pivot is mirrored with the picture: 0.2 becomes 0.8 when flipped.
    q.pivot = {q.flipX ? 1 - s.sprite.pivot.x : s.sprite.pivot.x, q.flipY ? 1 - s.sprite.pivot.y : s.sprite.pivot.y};
    q.rotation = s.transform().WorldRotationZ();
    q.color = s.color;
    r.DrawSprite(s.sprite, q);
}

void DrawParticles(IRenderer& r, const ParticleSystem& ps, float alpha) {
    // World particles have sizes in world units and need scaling to pixels; UI particles are
    // already in canvas pixels.
    const float unit = ps.IsUi() ? 1.0f : Camera::Main().PixelsPerUnit();
    for (const auto& p : ps.Particles()) {
        Color c = ps.ColorOf(p);
        c.a *= alpha;
        if (c.a <= 0) continue;
        const float size = ps.SizeOf(p) * unit;
        // Particles of half a pixel or less are skipped.
        if (size <= 0.5f) continue;
        const Vector2 at = ps.CanvasPositionOf(p);
        if (ps.sprite) {
            QuadDraw q;
            q.dest = {at.x - size / 2, at.y - size / 2, size, size};
            q.rotation = p.rotation;
            q.color = c;
            r.DrawSprite(ps.sprite, q);
        } else {
            // A soft dot: a faint halo around a brighter core.
            const float halo = size * 1.6f;
            // Drawn before the core so that the core lies on top. A particle of size 10 gets a
            // halo 16 across at 30% of its alpha.
            r.FillRoundedRect({at.x - halo / 2, at.y - halo / 2, halo, halo}, halo / 2, {c.r, c.g, c.b, c.a * 0.3f});
            r.FillRoundedRect({at.x - size / 2, at.y - size / 2, size, size}, size / 2, c);
        }
    }
}

// Notes what the next calls are drawn for, when recording.
void Source(DrawList* list, const Component* c) {
    if (list) list->SetSource(c ? &c->gameObject() : nullptr);
}

void DrawLayer(IRenderer& r, const UiLayer& layer, DrawList* list) {
    bool pushed = false;
    Rect current;
    for (const UiItem& item : layer.items) {
        // Consecutive items with the same clip share one push. At most one clip is pushed at a
        // time, so the old one is popped before the next goes on.
        if (item.clipped != pushed || (pushed && !(item.clip == current))) {
            if (pushed) r.PopClip();
            pushed = item.clipped;
            current = item.clip;
            if (pushed) r.PushClip(current);
        }
        // Nothing can show through an empty clip. The check follows the clip change so that the
        // push and pop state stays right.
        if (item.clipped && (item.clip.w <= 0 || item.clip.h <= 0)) continue;
        Source(list, item.graphic ? static_cast<const Component*>(item.graphic) : item.particles);
        if (item.graphic)
            item.graphic->Render(r, item.alpha);
        else if (item.particles)
            DrawParticles(r, *item.particles, item.alpha);
    }
    Source(list, nullptr);
    // Closes the last clip so that it does not cut off later layers.
    if (pushed) r.PopClip();
}
}  // namespace

void SceneRenderer::PrepareFrame() { LayoutGroup::LayoutAll(); }

void SceneRenderer::Draw(IRenderer& r) {
    const UiTree tree = UiTree::Build();
    // Null when drawing straight to a renderer, in which case Source does nothing.
    DrawList* list = dynamic_cast<DrawList*>(&r);
    for (const DrawStep& step : tree.Sequence()) {
        if (step.layer) {
            DrawLayer(r, *step.layer, list);
        } else if (step.world->sprite) {
            Source(list, step.world->sprite);
            DrawSpriteRenderer(r, *step.world->sprite);
        } else if (step.world->particles) {
            Source(list, step.world->particles);
            DrawParticles(r, *step.world->particles, 1);
        }
    }
    Source(list, nullptr);
}

void SceneRenderer::Record(DrawList& list) {
    // Must precede Draw, which reads the rects that layout and scroll clamping settle.
    PrepareFrame();
    list.Clear(Camera::Main().backgroundColor);
    Draw(list);
}

bool SceneRenderer::RenderFrame(IRenderer& r) {
    DrawList list(r);
    list.SetOpaqueTest([&r](const Sprite& s) { return r.IsOpaque(s); });
    Record(list);
    // Recording comes first, so layout has been done even when the renderer refuses the frame.
    // EndFrame is then not called.
    if (!r.BeginFrame(list.ClearColor())) return false;
    list.Replay(r);
    r.EndFrame();
    return true;
}

}  // namespace engine
