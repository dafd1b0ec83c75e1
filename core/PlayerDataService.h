#pragma once
// Owns the save records in memory and decides when they are read and written.
class PlayerDataService {
public:
    PlayerDataService() = default;
    PlayerDataService(const PlayerDataService&) = delete;
    PlayerDataService& operator=(const PlayerDataService&) = delete;
};
