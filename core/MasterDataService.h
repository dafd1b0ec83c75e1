#pragma once
// Loads the master data once per process and answers the rank queries.
#include "core/GameMaster.h"

#include <memory>

class MasterDataService {
public:
    MasterDataService() = default;
    MasterDataService(const MasterDataService&) = delete;
    MasterDataService& operator=(const MasterDataService&) = delete;

    std::shared_ptr<GameMaster> MasterData;
    bool IsInitedMasterData() const { return MasterData != nullptr; }
};
