// The save store on a real file: the game's "save everything" moment (five
// records in one batch), a single write outside a batch, and opening a save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/SqliteSaveStore.h"

namespace {
// Owns a fresh directory for one benchmark and deletes it on destruction. Declare it before any
// store opened inside it: locals are destroyed in reverse order, so the store goes first and its
// files after.
class BenchDir {
public:
    BenchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tavlo-bench-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in tmpl, so tmpl is the real path once it
        // succeeds. On failure the working directory is used instead.
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string(".");
    }
    ~BenchDir() {
        std::error_code ec;
        // The "." fallback must never reach remove_all, which would empty the working directory.
        // Passing ec keeps a filesystem error from throwing out of the destructor.
        if (path_ != ".") std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// n varies the contents between calls: every item count is n % 9 + 1, so n = 1 stores 2 and n = 9
// stores 1.
void SaveAll(ISaveStore& store, int n) {
    std::vector<std::string> items, unlocks;
    for (int i = 1; i <= 150; ++i) items.push_back(std::to_string(i) + "," + std::to_string(n % 9 + 1));
    for (int i = 1; i <= 80; ++i) unlocks.push_back(std::to_string(i) + ",1775044800.25");
    SaveBatch batch(store);
    store.SetText("player_data", std::to_string(n) + ",10,1200,35,,,1,1,Home/Cultivation/Gacha,2026-4-1 12:00:00,21,");
    store.SetText("costume_data", "kitune");
    store.SetTextList("player_unlockitem", unlocks);
    store.SetTextList("player_items", items);
    store.SetText("farm_key", "2026-4-1 12:00:00,1-2-1,0-1-2,3,4^5^6");
}

void BM_SaveAllRecordsInOneBatch(benchmark::State& state) {
    BenchDir dir;
    auto opened = engine::SqliteSaveStore::Open(dir.File("save.db"));
    int n = 0;
    for (auto _ : state) SaveAll(*opened.store, ++n);
}
BENCHMARK(BM_SaveAllRecordsInOneBatch)->Unit(benchmark::kMicrosecond);

void BM_SetTextOutsideBatch(benchmark::State& state) {
    BenchDir dir;
    auto opened = engine::SqliteSaveStore::Open(dir.File("save.db"));
    int n = 0;
    for (auto _ : state) opened.store->SetText("kitune_Tops", "TOP_" + std::to_string(++n));
}
BENCHMARK(BM_SetTextOutsideBatch)->Unit(benchmark::kMicrosecond);

void BM_OpenAndLoadASave(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.File("save.db");
    // The temporary result of Open lasts until this statement ends, so it is gone before the timed
    // loop opens the same path.
    SaveAll(*engine::SqliteSaveStore::Open(path).store, 1);
    for (auto _ : state) {
        auto opened = engine::SqliteSaveStore::Open(path);
        benchmark::DoNotOptimize(opened.store->GetTextList("player_items"));
    }
}
BENCHMARK(BM_OpenAndLoadASave)->Unit(benchmark::kMicrosecond);
}  // namespace
