#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The kinds of popup. A value's name is also the address of the popup's
// screen object, so Open(Popups::PopupOption, ...) builds "PopupOption".
enum class Popups : int32_t { PopupMessage = 0, PopupSikin = 1, PopupPolicy = 2, PopupKiyaku = 3, PopupOption = 4 };

inline const char* PopupName(Popups p) {
    switch (p) {
        case Popups::PopupMessage:
            return "PopupMessage";
        case Popups::PopupSikin:
            return "PopupSikin";
        case Popups::PopupPolicy:
            return "PopupPolicy";
        case Popups::PopupKiyaku:
            return "PopupKiyaku";
        case Popups::PopupOption:
            return "PopupOption";
    }
    return "";
}

inline constexpr int PopupCount = 5;

inline std::optional<Popups> PopupFromName(const std::string& name) {
    for (int i = 0; i < PopupCount; ++i)
        if (name == PopupName(static_cast<Popups>(i))) return static_cast<Popups>(i);
    return std::nullopt;
}
