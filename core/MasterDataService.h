#pragma once
// Loads the master data once per process and answers the rank queries.
class MasterDataService {
public:
    MasterDataService() = default;
    MasterDataService(const MasterDataService&) = delete;
    MasterDataService& operator=(const MasterDataService&) = delete;
};
