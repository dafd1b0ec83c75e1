#pragma once
#include "platform/ScreenCapture.h"

class IRenderer;

namespace engine {
// Captures by drawing the current scene once more into the renderer's canvas
// (headless runs draw only on request) and writing that canvas as a PNG.
class SceneCapture final : public IScreenCapture {
public:
    explicit SceneCapture(IRenderer* renderer) : renderer_(renderer) {}
    SceneCapture(const SceneCapture&) = delete;
    SceneCapture& operator=(const SceneCapture&) = delete;

    bool CaptureToFile(const std::string& path) override;

private:
    IRenderer* renderer_;
};
}  // namespace engine
