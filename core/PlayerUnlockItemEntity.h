#pragma once
// One unlocked item and when it was unlocked; the "player_unlockitem" list holds one line per item.
#include "core/Entity.h"

#include <string>

class PlayerUnlockItemEntity : public PlayerBaseEntity {
public:
    static inline const std::string Key = "player_unlockitem";

    double LastArrivedAt = 0;  // local seconds with fraction (TimeUtil) of the unlock

    PlayerUnlockItemEntity() = default;
    // "Id,LastArrivedAt"; read with the int and double rules.
    explicit PlayerUnlockItemEntity(const std::string& line);
    // The item unlocked now.
    explicit PlayerUnlockItemEntity(int itemId);

    std::string ToString() const override;
    // What of a stored line did not read cleanly ("" when all did): a number
    // piece that is not a number, or a negative count (which reads as 0).
    static std::string Problems(const std::string& line);
};
