#pragma once
// The automation runner's UI commands: tap, tap-at, drag, type, key, expect-text,
// expect-text-contains, expect-active, expect-inactive, screenshot and
// expect-pixel (the colour drawn at a canvas pixel).
// Pointer commands go through the real input path (the scripted pointer, the
// event system, the buttons), one press or move per frame.
#include <string>

class IRenderer;
class GameObject;

namespace engine {
class ScriptRunner;
class Engine;
class PointerInput;
class TextInputQueue;

// renderer may be null: screenshot then fails with a clear message. text may
// be null: `type` and the editing keys then fail with a clear message.
void AddUiCommands(ScriptRunner& runner, Engine& engine, PointerInput& pointer, IRenderer* renderer,
                   TextInputQueue* text = nullptr);

// Where `tap NAME` would press, or why it cannot ("" when it can): the object
// must exist active, be visible (no zero canvas-group alpha, a size on the
// canvas) and be the topmost raycast target at its centre (or lie under it).
struct TapTarget {
    float x = 0, y = 0;
    std::string error;
};
TapTarget FindTapTarget(const std::string& nameOrPath);
// The same for an object in hand; name is how errors call it.
TapTarget FindTapTarget(GameObject& object, const std::string& name);
}  // namespace engine
