// An eleven-draw on gachas whose weights sum to 10 and to 10,000,000: the cost
// of a draw does not grow with the weights.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "engine/SeededRandom.h"
#include "gacha/GachaService.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {
// Ten prize rows of equal weight each summing to total, installed as the master data.
void InstallGacha(int total, engine::SeededRandom& random) {
    PlatformServices services;
    services.random = &random;
    Platform::Install(services);
    GachaService::ProvideToRegistry();
    auto master = std::make_shared<GameMaster>();
    for (int i = 0; i < 10; ++i) {
        GachaDetailEntity d;
        d.Id = 1;
        d.Type = "Tops1";
        d.Name = "T1_0000" + std::to_string(i);
        d.Lot = total / 10;
        d.ItemId = i + 1;
        master->GachaDetailList.push_back(d);
    }
    SVC::MasterData().MasterData = master;
}

void BM_GachaElevenDraw(benchmark::State& state) {
    engine::SeededRandom random(1);
    InstallGacha(static_cast<int>(state.range(0)), random);
    for (auto _ : state) {
        auto results = SVC::Gacha().GetGachaResults(1, 11);
        benchmark::DoNotOptimize(results.data());
    }
    GameManager::ResetForTests();
    Platform::Reset();
}
}  // namespace

BENCHMARK(BM_GachaElevenDraw)->Arg(10)->Arg(10000000);
