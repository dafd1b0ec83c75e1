// Opening popups by kind: the popup's screen object is built by the asset
// loader from the factory registered under the kind's name.
#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "presentation/Popups.h"

#include <string>

void TavloExtensions::OpenPopupObject(Popups popup, std::function<void(GameObject&)> onCreated) {
    const std::string address = PopupName(popup);
    if (address.empty()) {
        Log::Error("[Open] Error: no popup of kind " + std::to_string(static_cast<int>(popup)));
        return;
    }
    Log::Info("ポップアップを開きます: " + address);
    Platform::Assets().InstantiateAsync(address, [onCreated = std::move(onCreated)](GameObject& obj) {
        if (onCreated) onCreated(obj);
    });
}
