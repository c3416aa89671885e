// Costs of the engine services that start-up and scene set-up lean on:
// durable store writes, opening the store, reading sheets and particle files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/ParticleDescription.h"
#include "engine/io/SpriteSheet.h"
#include "engine/io/Store.h"

using namespace pe;

namespace {

std::filesystem::path scratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pe-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

const char* const kKeys[] = {"isSFXEnable", "isBGMEnable", "isVibrateEnable", "gameCounter", "lastYear",
                             "lastMonth", "lastMDay", "mackup_psearing", "mackup_pseye", "mackup_pseyelashes",
                             "mackup_pslips", "mackup_pscheekglow", "cap", "hire", "shoes", "dress", "necklace",
                             "hair", "pent", "t_shirt"};

void fillStore(KeyValueStore& store) {
    for (const char* key : kKeys) store.setString(key, std::string(key) + "true");
}

// One preference write: the whole file rewritten, flushed to disk, renamed.
void BM_StoreWrite(benchmark::State& state) {
    auto dir = scratchDir();
    KeyValueStore store(dir / "UserDefault.xml");
    fillStore(store);
    int i = 0;
    for (auto _ : state) {
        store.setString("gameCounter", std::to_string(i++));
        store.flush();  // as at the end of a frame
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

// Opening a store with the game's twenty keys.
void BM_StoreOpen(benchmark::State& state) {
    auto dir = scratchDir();
    {
        KeyValueStore store(dir / "UserDefault.xml");
        fillStore(store);
    }
    for (auto _ : state) {
        KeyValueStore store(dir / "UserDefault.xml");
        benchmark::DoNotOptimize(store.get("hair"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

void BM_ReadSpriteSheet(benchmark::State& state) {
    auto file = std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "tests/fixtures/sheets/shower_format2.plist";
    for (auto _ : state) benchmark::DoNotOptimize(readSpriteSheet(file));
}
BENCHMARK(BM_ReadSpriteSheet)->Unit(benchmark::kMicrosecond);

// A particle description with an embedded gzip texture.
void BM_ReadParticleConfig(benchmark::State& state) {
    auto file = std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "tests/fixtures/particles/sparkle_embedded.plist";
    for (auto _ : state) benchmark::DoNotOptimize(readParticleConfig(file));
}
BENCHMARK(BM_ReadParticleConfig)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
