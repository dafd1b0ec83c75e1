#pragma once
// The gacha lottery and its costs.
class GachaService {
public:
    GachaService() = default;
    GachaService(const GachaService&) = delete;
    GachaService& operator=(const GachaService&) = delete;

    int CurrentGachaId = 1;
};
