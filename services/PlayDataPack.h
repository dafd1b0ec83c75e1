#pragma once
// One backup record of the player's progress, as it is sent to "PLAYERDATA".
#include <string>

class PlayDataPack {
public:
    PlayDataPack() = default;
    PlayDataPack(std::string uuid, int rank, int paper, int diamond, std::string device, std::string costume)
        : USERUUID(std::move(uuid)),
          USERRANK(rank),
          PAPER(paper),
          DIAMOND(diamond),
          DEVICETYPE(std::move(device)),
          COSTUME(std::move(costume)) {}

    std::string USERUUID;
    int USERRANK = 0;
    int PAPER = 0;
    int DIAMOND = 0;
    std::string DEVICETYPE;
    std::string COSTUME;

    // Six debug lines, each field's name followed by its value. The UUID is
    // shown by its first group only: it signs in to the game backend.
    void ViewMyData() const;
};
