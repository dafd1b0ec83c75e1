/*
 * Converts between the costume lists' numbers and their names in both directions. The switch in
 * CostumeDataTypeName() is the only name table; the reverse lookup walks the values through it, so
 * the two directions cannot disagree. A new list needs an enum value, a case and a higher count.
 */
#pragma once
// One of the sixteen costume lists of the master data; each list has exactly
// the value's name.
#include <optional>
#include <string>

// The values must run from 0 without gaps, because the reverse lookup casts each index to this
// type. The digit in a name is not its order: Tops1 is 2 and Tops3 is 0.
enum class CostumeDataType : int {
    Tops3 = 0,
    Tops2 = 1,
    Tops1 = 2,
    Bottoms2 = 3,
    Bottoms1 = 4,
    OnePiece3 = 5,
    OnePiece2 = 6,
    OnePiece1 = 7,
    Special = 8,
    SocksShoes = 9,
    AccessoryLeft = 10,
    AccessoryRight = 11,
    AccessoryTop = 12,
    BraceletLeft = 13,
    BraceletRight = 14,
    BraceletDouble = 15,
};

// The last value plus one (15 + 1). Too small a count hides the last lists from the reverse
// lookup; too large a one lets "" match, since a value without a list has that name.
inline constexpr int CostumeDataTypeCount = 16;

// The list's name; "" for a value that names no list.
inline const char* CostumeDataTypeName(CostumeDataType type) {
    // There is no default case, so a compiler with switch warnings can report a list that lacks a
    // name.
    switch (type) {
        case CostumeDataType::Tops3:
            return "Tops3";
        case CostumeDataType::Tops2:
            return "Tops2";
        case CostumeDataType::Tops1:
            return "Tops1";
        case CostumeDataType::Bottoms2:
            return "Bottoms2";
        case CostumeDataType::Bottoms1:
            return "Bottoms1";
        case CostumeDataType::OnePiece3:
            return "OnePiece3";
        case CostumeDataType::OnePiece2:
            return "OnePiece2";
        case CostumeDataType::OnePiece1:
            return "OnePiece1";
        case CostumeDataType::Special:
            return "Special";
        case CostumeDataType::SocksShoes:
            return "SocksShoes";
        case CostumeDataType::AccessoryLeft:
            return "AccessoryLeft";
        case CostumeDataType::AccessoryRight:
            return "AccessoryRight";
        case CostumeDataType::AccessoryTop:
            return "AccessoryTop";
        case CostumeDataType::BraceletLeft:
            return "BraceletLeft";
        case CostumeDataType::BraceletRight:
            return "BraceletRight";
        case CostumeDataType::BraceletDouble:
            return "BraceletDouble";
    }
    return "";
}

// The list with exactly this name (case-sensitive), or nothing.
inline std::optional<CostumeDataType> CostumeDataTypeFromName(const std::string& name) {
    for (int i = 0; i < CostumeDataTypeCount; ++i)
        if (name == CostumeDataTypeName(static_cast<CostumeDataType>(i))) return static_cast<CostumeDataType>(i);
    // "OnePiece1" is found at index 7; "onepiece1" or "" fails all sixteen comparisons and ends
    // here.
    return std::nullopt;
}
