#pragma once
// The player record, saved under "player_data" as one line of twelve fields.
#include "core/Entity.h"

#include <string>
#include <vector>

class PlayerDataEntity : public Entity {
public:
    static inline const std::string Key = "player_data";

    int Exp = 0;         // total rank experience
    float Stamina = 10;  // no screen changes it
    int Coin = 0;        // cloth, the soft currency
    int Diamond = 0;     // free diamonds held locally
    std::string UserName;
    std::string LastLoginDate;
    float BGMVolume = 1;        // 0..1
    float SEVolume = 1;         // 0..1
    std::string ViewScenes;     // names of the scenes already viewed, joined by "/"
    std::string BokinbakoTime;  // stored date-time text of the last emptying of the donation box, or ""
    int TutorialFlag = 0;       // index of the next tutorial step
    std::string AdGachaTime;    // stored date-time text of the last ad-paid gacha draw, or ""

    // Never stored: set by the player-data service once the records have been read.
    bool IsInited = false;

    PlayerDataEntity() = default;
    // Reads a line; a missing or unreadable piece gives its reading default
    // (numbers 0, volumes 1, texts "" - note stamina reads as 0, not 10).
    explicit PlayerDataEntity(const std::string& line);

    std::string ToString() const override;
    // What of a stored line did not read cleanly ("" when all did): a number
    // piece that is not a number, or a negative count (which reads as 0).
    static std::string Problems(const std::string& line);

    // The scenes already viewed, in stored order; empty when none.
    std::vector<std::string> GetTodayViewScene() const;
};
