#include "presentation/TemplateLoader.h"

#include "platform/AssetLoader.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"

namespace {
bool Found(const std::string& key) {
    if (!key.empty() && Platform::Assets().Exists(key)) return true;
    Log::Error("[LoadThisAsync] " + key + " is not found.");
    return false;
}
}  // namespace

void TemplateLoader::Template::InstantiateAsync(std::function<void(GameObject&)> onCreated) const {
    Platform::Assets().InstantiateAsync(address_, [onCreated = std::move(onCreated)](GameObject& obj) {
        if (onCreated) onCreated(obj);
    });
}

void TemplateLoader::LoadThisAsync(const std::string& key, std::function<void(const Template&)> onComplete) {
    // Answered in a later frame, like every asset load.
    Platform::MainThread().Post([key, onComplete = std::move(onComplete)] {
        if (!Found(key)) return;
        if (onComplete) onComplete(Template(key));
    });
}

void TemplateLoader::InstantiateThisAsync(const std::string& key, std::function<void(GameObject&)> onComplete) {
    LoadThisAsync(key, [onComplete = std::move(onComplete)](const Template& t) { t.InstantiateAsync(onComplete); });
}
