#pragma once
// One pass over the live objects that puts everything drawable in draw order:
// world sprites and particles mixed with camera-mode canvases by sortingOrder,
// then the overlay canvases by sortingOrder. Inside a canvas, hierarchy order
// (parents before children, earlier siblings before later ones). Raycasts walk
// the same lists backwards, so what is drawn on top is hit first.
#include "platform/Math.h"

#include <vector>

class Canvas;
class Graphic;
class ParticleSystem;
class SpriteRenderer;

namespace engine {

struct UiItem {
    Graphic* graphic = nullptr;           // or
    ParticleSystem* particles = nullptr;  // a UI particle system
    float alpha = 1;                      // canvas groups above, combined
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // scroll views and masks above
};

struct UiLayer {
    Canvas* canvas = nullptr;  // nullptr: rect objects outside any canvas
    int sortingOrder = 0;
    bool cameraMode = false;
    int index = 0;  // hierarchy position, for ties
    std::vector<UiItem> items;
};

struct WorldItem {
    SpriteRenderer* sprite = nullptr;  // or
    ParticleSystem* particles = nullptr;
    int sortingOrder = 0;
    int index = 0;
};

// One entry of the draw sequence: a world item or a whole layer.
struct DrawStep {
    const WorldItem* world = nullptr;
    const UiLayer* layer = nullptr;
};

class UiTree {
public:
    // Snapshot of the world now (active objects, enabled components only).
    static UiTree Build();

    std::vector<UiLayer> layers;
    std::vector<WorldItem> world;
    // Bottom first.
    std::vector<DrawStep> Sequence() const;
    // The raycast targets under a canvas point, topmost first.
    std::vector<Graphic*> Raycast(Vector2 canvasPoint) const;
};

// The intersection of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
