#pragma once
// The character's body type. The names are data: the worn-outfit record, the
// outfit save keys and the body rows of the master data carry them as text.
#include <optional>
#include <string>

enum class BodyType : int { kitune = 0, inu = 1, kuma = 2, neko = 3, usagi = 4 };

inline constexpr int BodyTypeCount = 5;

// The value's name; "" for a value outside the five body types.
inline const char* BodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::kitune:
            return "kitune";
        case BodyType::inu:
            return "inu";
        case BodyType::kuma:
            return "kuma";
        case BodyType::neko:
            return "neko";
        case BodyType::usagi:
            return "usagi";
    }
    return "";
}

// The body type with exactly this name (case-sensitive), or nothing.
inline std::optional<BodyType> BodyTypeFromName(const std::string& name) {
    for (int i = 0; i < BodyTypeCount; ++i)
        if (name == BodyTypeName(static_cast<BodyType>(i))) return static_cast<BodyType>(i);
    return std::nullopt;
}
