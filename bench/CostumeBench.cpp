// Assembling one costume list of 1,000, 10,000 and 100,000 rows (three pieces
// per item). The cost per row stays flat as the list grows: the rows are
// walked once and each UUID finds its item through a hash index. "Adjacent"
// lists keep an item's rows together as the master data does; "Spread" lists
// interleave every item's rows across the whole list.
#include "core/MasterDataService.h"
#include "engine/MemorySaveStore.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kPiecesPerItem = 3;
const char* const kPieces[kPiecesPerItem] = {"Main", "Left1", "Right1"};

std::string ItemUuid(int item) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "T1_%06d", item);
    return buf;
}

CostumeEntity Row(int item, int piece) {
    CostumeEntity r;
    r.Id = item + 1;
    r.UUID = ItemUuid(item);
    r.Type = "Tops1";
    r.PartsName = kPieces[piece];
    r.SpriteBase = "costume_Tops1";
    r.SpriteName = r.UUID + "_" + kPieces[piece];
    r.PosX = 0.5f * static_cast<float>(piece);
    r.PosY = -0.25f;
    r.CostumeType = "Tops";
    r.CostumeName = "しろいシャツ";
    r.CostumeName_EN = "White shirt";
    r.ThumbBase = "thumb_Tops1";
    r.ThumbName = r.UUID;
    r.Rare = "N";
    return r;
}

std::vector<CostumeEntity> Rows(int rows, bool spread) {
    const int items = rows / kPiecesPerItem;
    std::vector<CostumeEntity> list;
    list.reserve(static_cast<size_t>(rows));
    if (spread) {
        for (int piece = 0; piece < kPiecesPerItem; ++piece)
            for (int item = 0; item < items; ++item) list.push_back(Row(item, piece));
    } else {
        for (int item = 0; item < items; ++item)
            for (int piece = 0; piece < kPiecesPerItem; ++piece) list.push_back(Row(item, piece));
    }
    return list;
}

void Assemble(benchmark::State& state, bool spread) {
    engine::MemorySaveStore save;
    // A fixed handful of owned items, so the store's own lookups cost the same at every size.
    for (int i = 0; i < 16; ++i) save.SetInt(ItemUuid(i * 7), 2);
    PlatformServices services;
    services.saveStore = &save;
    Platform::Install(services);

    const std::vector<CostumeEntity> list = Rows(static_cast<int>(state.range(0)), spread);
    size_t items = 0;
    for (auto _ : state) {
        auto parts = MasterDataService::FetchCostumeParts(list, SearchType::All);
        items = parts.size();
        benchmark::DoNotOptimize(parts.data());
    }
    const auto rows = static_cast<double>(list.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
    state.counters["items"] = static_cast<double>(items);
    state.counters["time_per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Platform::Reset();
}

// Reference: only copying the same rows, the least any assembly has to do. At
// 100,000 rows the list no longer fits the caches, and this copy slows per row
// by about as much as the assembly does.
void BM_CopyCostumeRows(benchmark::State& state) {
    const std::vector<CostumeEntity> list = Rows(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        std::vector<CostumeEntity> copy = list;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
    state.counters["time_per_row"] = benchmark::Counter(
        static_cast<double>(list.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AssembleCostumeList_Adjacent(benchmark::State& state) { Assemble(state, false); }
void BM_AssembleCostumeList_Spread(benchmark::State& state) { Assemble(state, true); }
}  // namespace

BENCHMARK(BM_AssembleCostumeList_Adjacent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssembleCostumeList_Spread)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyCostumeRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
