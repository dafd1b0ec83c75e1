/*
 * Turns the screen.safeArea setting into insets: a string picks a preset, an object gives the
 * edges one by one, and any other type is logged and gives no insets.
 */
#include "engine/DesktopScreen.h"

#include "platform/Log.h"
#include "platform/Settings.h"

namespace engine {

ScreenInsets DesktopScreen::InsetsFromSettings(const Settings& settings) {
    if (!settings.Has("screen.safeArea")) return {};
    const auto& data = settings.Data()["screen"]["safeArea"];
    if (data.is_string()) {
        if (data.get<std::string>() == "notch") return kNotch;
        Log::Error("screen.safeArea: unknown preset \"" + data.get<std::string>() + "\" (use \"notch\" or insets)");
        return {};
    }
    if (!data.is_object()) {
        Log::Error("screen.safeArea: expected \"notch\" or {\"left\", \"top\", \"right\", \"bottom\"} in pixels");
        return {};
    }
    // Each edge stands alone: a missing one is 0 without a log entry, and a bad one does not spoil
    // the rest. {"left": -5, "top": 104} logs left and gives 0, 104, 0, 0.
    auto edge = [&](const char* key) -> float {
        auto it = data.find(key);
        if (it == data.end()) return 0;
        if (!it->is_number() || it->get<double>() < 0) {
            Log::Error(std::string("screen.safeArea.") + key + ": expected a number of pixels >= 0");
            return 0;
        }
        return it->get<float>();
    };
    return ScreenInsets{edge("left"), edge("top"), edge("right"), edge("bottom")};
}

}  // namespace engine
