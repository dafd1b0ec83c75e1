// Opening popups by kind: the popup's screen object is built by the asset
// loader from the factory registered under the kind's name.
#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "presentation/Popups.h"

#include <string>

void TavloExtensions::OpenPopupObject(Popups popup, std::function<void(GameObject&)> onCreated,
                                      std::function<void(const std::string&)> onFailed) {
    const std::string address = PopupName(popup);
    if (address.empty()) {
        const std::string reason = "[Open] Error: no popup of kind " + std::to_string(static_cast<int>(popup));
        Log::Error(reason);
        // Answered in a later frame, like a popup the loader cannot build.
        if (onFailed) Platform::MainThread().Post([onFailed = std::move(onFailed), reason] { onFailed(reason); });
        return;
    }
    Log::Info("ポップアップを開きます: " + address);
    Platform::Assets().InstantiateAsync(
        address,
        [onCreated = std::move(onCreated)](GameObject& obj) {
            if (onCreated) onCreated(obj);
        },
        std::move(onFailed));
}
