// Memory growth over 200 scene changes on GL offscreen at 768 x 1366: every
// screen is visited once first (its pictures cached and on the GPU), then
// the router changes scene 200 times through the screens in turn, drawing
// half a second of frames on each. Reported in kB: the resident set and the
// heap in use over the first two tours and over the last two (medians of the
// samples taken after each change), their growth, and the resident set's
// swing over the whole run.
#include "game_bench.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "app/SceneRegistry.h"

using namespace gamebench;

namespace {

constexpr int kChanges = 200;
constexpr int kTourLength = 12;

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
    static const int kTour[kTourLength] = {scenes::kMain,        scenes::kLevel,       scenes::kGirlBackSpa, scenes::kGirlFaceSpa,
                                scenes::kGirlHandSpa, scenes::kGirlLegSpa,  scenes::kGirlMakeUp,  scenes::kGirlDressUp,
                                scenes::kBoyBackSpa,  scenes::kBoySaloon,   scenes::kBoyFaceSpa,  scenes::kBoyDressUp};
    return kTour[i % kTourLength];
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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
        // Sampled after every change; the figures compare the first and the
        // last tours of the screens, whose resident sets swing by a few MB
        // with where the allocator happened to put the pictures.
        std::vector<double> rss, heap;
        for (int i = 0; i < kChanges; ++i) {
            game.route(tourStop(i));
            game.frames(30);
            game.waitForGpu();
            rss.push_back(static_cast<double>(residentKb()));
            heap.push_back(heapKb());
        }
        size_t tour = kTourLength * 2;
        auto firstTours = [&](const std::vector<double>& v) { return median({v.begin(), v.begin() + tour}); };
        auto lastTours = [&](const std::vector<double>& v) { return median({v.end() - tour, v.end()}); };
        state.counters["rss_before_kb"] = firstTours(rss);
        state.counters["rss_after_kb"] = lastTours(rss);
        state.counters["rss_growth_kb"] = lastTours(rss) - firstTours(rss);
        state.counters["rss_swing_kb"] = *std::max_element(rss.begin(), rss.end()) - *std::min_element(rss.begin(), rss.end());
        state.counters["heap_growth_kb"] = lastTours(heap) - firstTours(heap);
    }
}
BENCHMARK(BM_MemoryOver200SceneChanges)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
