#include "engine/SceneCapture.h"

#include "engine/ui/SceneRenderer.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace engine {

bool SceneCapture::CaptureToFile(const std::string& path) {
    if (!renderer_) {
        Log::Error("Cannot capture the screen to " + path + ": there is no renderer");
        return false;
    }
    // A hidden window draws nothing: the last frame shown is what the player saw.
    SceneRenderer::RenderFrame(*renderer_);
    return renderer_->SaveScreenshot(path);
}

}  // namespace engine
