#pragma once
// The outfit slot a costume item is worn in. The names are data: costume rows
// carry them as text, so they compare exactly.
#include <optional>
#include <string>

enum class CostumeType : int {
    Tops = 0,
    Bottoms = 1,
    SocksShoes = 2,
    Accessory = 3,
    Bracelet = 4,
    Special = 5,
    Onepiece = 6
};

inline constexpr int CostumeTypeCount = 7;

// The value's name; "" for a value outside the seven slots.
inline const char* CostumeTypeName(CostumeType type) {
    switch (type) {
        case CostumeType::Tops:
            return "Tops";
        case CostumeType::Bottoms:
            return "Bottoms";
        case CostumeType::SocksShoes:
            return "SocksShoes";
        case CostumeType::Accessory:
            return "Accessory";
        case CostumeType::Bracelet:
            return "Bracelet";
        case CostumeType::Special:
            return "Special";
        case CostumeType::Onepiece:
            return "Onepiece";
    }
    return "";
}

// The slot with exactly this name (case-sensitive), or nothing.
inline std::optional<CostumeType> CostumeTypeFromName(const std::string& name) {
    for (int i = 0; i < CostumeTypeCount; ++i)
        if (name == CostumeTypeName(static_cast<CostumeType>(i))) return static_cast<CostumeType>(i);
    return std::nullopt;
}
