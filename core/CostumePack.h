#pragma once
// The seven worn slots of one body type. A slot holds a costume UUID, or ""
// when nothing is worn there. A new pack holds the outfit of a new character.
#include <string>

class CostumePack {
public:
    static inline const std::string DefaultSocksShoes = "SS_00016";
    static inline const std::string DefaultOnepiece = "ONE3_00001";

    std::string Tops;
    std::string Bottoms;
    std::string SocksShoes = DefaultSocksShoes;
    std::string Accessory;
    std::string Bracelet;
    std::string Special;
    std::string Onepiece = DefaultOnepiece;

    // Debug: logs the seven slots, each followed by "\n", as one message.
    void ViewCostume() const;
};
