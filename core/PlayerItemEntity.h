#pragma once
// One owned item; the "player_items" list holds one line per item.
#include "core/Entity.h"

#include <string>

class PlayerItemEntity : public PlayerBaseEntity {
public:
    static inline const std::string Key = "player_items";

    int Count = 0;  // owned count

    PlayerItemEntity() = default;
    // "Id,Count"; both read with the int rule.
    explicit PlayerItemEntity(const std::string& line);

    std::string ToString() const override;
    // What of a stored line did not read cleanly ("" when all did): a number
    // piece that is not a number, or a negative count (which reads as 0).
    static std::string Problems(const std::string& line);
};
