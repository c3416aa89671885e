// Building each of the 13 screens through the router, on GL offscreen at
// 768 x 1366: from the router call until the new scene runs (factory,
// set-up, scene change, the old scene released).
//
//   warm/N     the second and later visits: every picture, sheet and sound
//              is in the caches
//   revisit/N  the same, timed up to the scene's first frame drawn: the
//              pictures another screen's visit dropped from the GPU are
//              decoded and sent again
//   cold/N     a first visit: the caches emptied before the call; timed up
//              to the scene's first frame drawn, since pictures are decoded
//              and sent to the GPU when they are first drawn
//
// Between two timed builds the benchmark goes to another screen, as a player
// does; the splash screen (0) is built by the start-up too.
#include "game_bench.h"

#include "app/SceneRegistry.h"
#include "engine/core/TextureCache.h"

using namespace gamebench;

namespace {

// A screen to leave to between two visits of `n`. Not the main screen: it
// comes through a fade that keeps the screen left alive (and its pictures on
// the GPU) for half a second.
int elsewhere(int n) { return n == scenes::kLevel ? scenes::kBoyDressUp : scenes::kLevel; }

void emptyCaches() {
    pe::TextureCache::instance().removeAllTextures();
    pe::SpriteFrameCache::instance().removeAll();
}

enum class Visit { Warm, Revisit, Cold };

void BM_Build(benchmark::State& state, Visit visit) {
    bool cold = visit == Visit::Cold, toFirstFrame = visit != Visit::Warm;
    int n = static_cast<int>(state.range(0));
    Game game(Drawing::Gl);
    if (!game.drawsPixels()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    game.route(n);  // the first visit fills the caches
    game.frames(2);
    Samples samples;
    for (auto _ : state) {
        game.route(elsewhere(n));
        game.frames(2);
        if (cold) emptyCaches();
        game.waitForGpu();
        samples.time(state, [&] {
            game.route(n);
            if (toFirstFrame) {
                game.frames(1);
                game.waitForGpu();
            }
        });
        if (!toFirstFrame) game.frames(1);
    }
    samples.report(state);
}

void allScreens(benchmark::internal::Benchmark* b) {
    for (int n = scenes::kFirst; n <= scenes::lastScene(); ++n) b->Arg(n);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);
}
BENCHMARK_CAPTURE(BM_Build, warm, Visit::Warm)->Apply(allScreens);
BENCHMARK_CAPTURE(BM_Build, revisit, Visit::Revisit)->Apply(allScreens);
BENCHMARK_CAPTURE(BM_Build, cold, Visit::Cold)->Apply(allScreens);

}  // namespace

BENCHMARK_MAIN();
