#pragma once
// The farm record, saved under "farm_key" as one line of five fields.
#include "core/Entity.h"

#include <string>

class FarmDataEntity : public Entity {
public:
    static inline const std::string Key = "farm_key";
    static inline const std::string DefaultQuestList = "0^1^2";

    std::string StartFarmTime;                 // stored date-time text of the active crop's planting, or ""
    std::string FarmType;                      // crop type per planted plot, joined by "-"
    std::string FarmState;                     // planted plot numbers, joined by "-", same order as FarmType
    std::string QuestType;                     // the active request, or ""
    std::string QuestList = DefaultQuestList;  // the offered requests, joined by "^"

    FarmDataEntity() = default;
    // Reads a line; an empty or missing request list becomes "0^1^2".
    explicit FarmDataEntity(const std::string& line);

    std::string ToString() const override;
};
