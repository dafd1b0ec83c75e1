#pragma once
// Draws the live world: the world's sprites and particles (and camera-mode
// canvases) by sortingOrder, then the overlay canvases by sortingOrder, each
// in hierarchy order, clipped by scroll views and masks, faded by canvas
// groups. Inactive objects and disabled components are not drawn. Main
// thread; it reads the objects and changes nothing.
class IRenderer;

namespace engine {
class DrawList;

class SceneRenderer {
public:
    // Lays out the UI and draws one whole frame (begin, draw, end). False when
    // the renderer draws nothing now (hidden window); the last frame stays.
    static bool RenderFrame(IRenderer& renderer);
    // Lays out the UI and records one whole frame's drawing calls (cleared first).
    static void Record(DrawList& list);
    // The drawing calls alone, between a frame's begin and end.
    static void Draw(IRenderer& renderer);
    // The work every frame needs whether or not it is drawn: layout groups
    // place their children and scroll views keep their content in range.
    static void PrepareFrame();
};

}  // namespace engine
