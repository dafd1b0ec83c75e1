#pragma once
// Number texts of the currency labels.
#include <cstdint>
#include <string>

class NumberFormat {
public:
    NumberFormat() = delete;
    // The "N0" form: whole number with a "," between groups of three digits
    // ("1,234,567", "-1,000", "0"). Japanese and English write it alike.
    static std::string N0(int64_t value);
};
