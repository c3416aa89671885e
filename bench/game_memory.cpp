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

#include "app/ActivityChain.h"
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

// The tour of the screens: the main screen, the activity strip and the
// chain's activities in its order.
const std::vector<int>& tour() {
    static const std::vector<int> stops = [] {
        std::vector<int> t{scenes::kMain, scenes::kLevel};
        for (const activities::Activity& a : activities::chain()) t.push_back(a.scene);
        return t;
    }();
    return stops;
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
        for (int n = scenes::kFirst; n <= scenes::lastScene(); ++n) {
            game.route(n);
            game.frames(30);
        }
        // Sampled after every change; the figures compare the first and the
        // last tours of the screens, whose resident sets swing by a few MB
        // with where the allocator happened to put the pictures.
        std::vector<double> rss, heap;
        for (int i = 0; i < kChanges; ++i) {
            game.route(tour()[i % tour().size()]);
            game.frames(30);
            game.waitForGpu();
            rss.push_back(static_cast<double>(residentKb()));
            heap.push_back(heapKb());
        }
        const size_t tours = tour().size() * 2;
        auto firstTours = [&](const std::vector<double>& v) { return median({v.begin(), v.begin() + tours}); };
        auto lastTours = [&](const std::vector<double>& v) { return median({v.end() - tours, v.end()}); };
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
