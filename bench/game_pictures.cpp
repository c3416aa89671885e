// How finely and at what cost the pack's pictures are shown: the whole
// autoplay on GL offscreen at a phone, two tablets (one turned) and the
// largest tablet, every 4th frame drawn. Reported per screen:
//
//   pack              the pack the screen chose (pixels a point)
//   magnification     the largest of any picture in any drawn frame:
//                     screen pixels per picture pixel
//   picture_mb        the most the pictures held on the GPU at once
//                     (those in use and those kept after use), MiB
//   picture_in_use_mb the most that nodes held at once, MiB
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/GameHooks.h"
#include "autoplay/Autoplay.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/TextureCache.h"

namespace {

constexpr int kDrawEvery = 4;
constexpr double kMiB = 1024.0 * 1024.0;

const pe::Size kScreens[] = {{1080, 2340}, {1536, 2048}, {2048, 1536}, {2048, 2732}, {768, 1024}};

void BM_PicturesOnScreen(benchmark::State& state) {
    const pe::Size screen = kScreens[state.range(0)];
    state.SetLabel(std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height)));
    pe::installSdlPlatform();
    for (auto _ : state) {
        float magnification = 0;
        size_t held = 0, inUse = 0;
        long frame = 0;
        pe::HeadlessOptions options;
        options.echoLogToStderr = false;
        options.seed = 7;
        options.screen = screen;
        options.render = true;
        options.drawEveryFrame = false;
        options.afterFrame = [&] {
            if (++frame % kDrawEvery) return;
            pe::Director* director = pe::Director::getInstance();
            director->drawScene();
            magnification = std::max(magnification, director->getRenderer()->largestMagnification());
            const pe::TextureCache::Usage u = pe::TextureCache::instance().usage();
            held = std::max(held, u.inUseBytes + u.unusedBytes);
            inUse = std::max(inUse, u.inUseBytes);
        };
        pe::HeadlessSession session(options, gameHeadlessHooks());
        autoplay::AutoplayReport report = autoplay::playGame(session, {});
        if (!report.allFinished() || frame == 0) {
            state.SkipWithError("the autoplay did not reach its end drawn");
            break;
        }
        state.counters["pack"] = pe::TextureCache::instance().packScale();
        state.counters["magnification"] = magnification;
        state.counters["picture_mb"] = static_cast<double>(held) / kMiB;
        state.counters["picture_in_use_mb"] = static_cast<double>(inUse) / kMiB;
    }
}
BENCHMARK(BM_PicturesOnScreen)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
