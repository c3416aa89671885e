// Memory growth over 200 scene changes on GL offscreen at 768 x 1366: every
// screen is visited once first (its pictures cached and on the GPU), then
// the router changes scene 200 times through the screens in turn, drawing
// half a second of frames on each; both figures are taken on the same screen. Reported in kB: the resident set and the
// heap in use, before and after, and their growth.
#include "game_bench.h"

#include <malloc.h>

#include <fstream>

#include "app/SceneRegistry.h"

using namespace gamebench;

namespace {

constexpr int kChanges = 200;

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double heapKb() { return static_cast<double>(mallinfo2().uordblks) / 1024; }

// The next screen of the tour: the activity strip's ten activities in
// chain order, the main screen and the activity strip itself.
int tourStop(int i) {
    static const int kTour[] = {scenes::kMain,        scenes::kLevel,       scenes::kGirlBackSpa, scenes::kGirlFaceSpa,
                                scenes::kGirlHandSpa, scenes::kGirlLegSpa,  scenes::kGirlMakeUp,  scenes::kGirlDressUp,
                                scenes::kBoyBackSpa,  scenes::kBoySaloon,   scenes::kBoyFaceSpa,  scenes::kBoyDressUp};
    return kTour[i % std::size(kTour)];
}

void BM_MemoryOver200SceneChanges(benchmark::State& state) {
    Game game(Drawing::Gl);
    if (!game.drawsPixels()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    for (auto _ : state) {
        for (int n = scenes::kFirst; n <= scenes::kLast; ++n) {
            game.route(n);
            game.frames(30);
        }
        // Measured on the screen the 200 changes end on, so that both figures
        // hold the same scene.
        game.route(tourStop(kChanges - 1));
        game.frames(30);
        game.waitForGpu();
        long rss0 = residentKb();
        double heap0 = heapKb();
        for (int i = 0; i < kChanges; ++i) {
            game.route(tourStop(i));
            game.frames(30);
        }
        game.waitForGpu();
        long rss1 = residentKb();
        double heap1 = heapKb();
        state.counters["rss_before_kb"] = static_cast<double>(rss0);
        state.counters["rss_after_kb"] = static_cast<double>(rss1);
        state.counters["rss_growth_kb"] = static_cast<double>(rss1 - rss0);
        state.counters["heap_growth_kb"] = heap1 - heap0;
    }
}
BENCHMARK(BM_MemoryOver200SceneChanges)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
