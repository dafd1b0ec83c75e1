/*
 * Works in two steps: LoadThisAsync posts a check of the address to the main thread and hands out
 * a Template holding just that address, and the Template then asks the asset loader to build the
 * object. InstantiateThisAsync chains the two.
 */
#include "presentation/TemplateLoader.h"

#include "platform/AssetLoader.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"

namespace {
// "" when the template at key can be built, else the logged reason.
std::string Missing(const std::string& key) {
    if (!key.empty() && Platform::Assets().Exists(key)) return "";
    std::string reason = "[LoadThisAsync] " + key + " is not found.";
    Log::Error(reason);
    return reason;
}
}  // namespace

void TemplateLoader::Template::InstantiateAsync(std::function<void(GameObject&)> onCreated, Failed onFailed) const {
    Platform::Assets().InstantiateAsync(
        address_,
        [onCreated = std::move(onCreated)](GameObject& obj) {
            if (onCreated) onCreated(obj);
        },
        std::move(onFailed));
}

void TemplateLoader::LoadThisAsync(const std::string& key, std::function<void(const Template&)> onComplete,
                                   Failed onFailed) {
    // Answered in a later frame, like every asset load.
    Platform::MainThread().Post([key, onComplete = std::move(onComplete), onFailed = std::move(onFailed)] {
        // Checked when the posted task runs, so a factory registered after the call but before
        // that still counts.
        if (std::string reason = Missing(key); !reason.empty()) {
            if (onFailed) onFailed(reason);
            return;
        }
        if (onComplete) onComplete(Template(key));
    });
}

void TemplateLoader::InstantiateThisAsync(const std::string& key, std::function<void(GameObject&)> onComplete,
                                          Failed onFailed) {
    // onFailed is copied into both steps, not moved, because either can fail; the build starts
    // only after the check has passed, so they never both report.
    LoadThisAsync(
        key,
        [onComplete = std::move(onComplete), onFailed](const Template& t) { t.InstantiateAsync(onComplete, onFailed); },
        onFailed);
}
