#pragma once
// The text rules every save record shares. A record line is its fields joined
// by ","; numbers are written and read here and nowhere else, always with "."
// as the decimal point whatever the process locale is.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

class RecordCodec {
public:
    static constexpr char Separator = ',';

    // Splits at every separator and keeps empty pieces ("" gives one empty piece).
    static std::vector<std::string> Split(const std::string& text, char separator = Separator);
    static std::string Join(const std::vector<std::string>& pieces, char separator = Separator);

    // Int rule: optional sign and decimal digits, blanks allowed around. A piece
    // that is empty, malformed or outside 32 bits gives the fallback.
    static bool TryParseInt(const std::string& piece, int& value);
    static int ParseInt(const std::string& piece, int fallback = 0);

    // Float and double rule: general decimal form ("1", "0.5", "1e-07"), optional
    // sign, blanks allowed around. Malformed, empty and non-finite pieces give the fallback.
    static bool TryParseFloat(const std::string& piece, float& value);
    static float ParseFloat(const std::string& piece, float fallback = 0);
    static bool TryParseDouble(const std::string& piece, double& value);
    static double ParseDouble(const std::string& piece, double fallback = 0);

    // Count rule: the int rule, and a negative count is unusable as well.
    static int ParseCount(const std::string& piece);

    // What a record's number fields did not read cleanly: "" when every
    // non-empty number piece read, else each bad piece with its position.
    enum class NumberKind { Int, Count, Float, Double };
    struct NumberField {
        size_t index;
        NumberKind kind;
    };
    static std::string CheckPieces(const std::string& line, std::initializer_list<NumberField> fields);

    static std::string FormatInt(int value);
    // Up to 7 significant digits for a float and 15 for a double, trailing zeros
    // dropped, exponent form only for very small or very large values. A value
    // that those digits would not give back exactly is written with the few
    // extra digits it needs, so a saved number always reads back unchanged.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
};
