// The whole autoplay on the null renderer, from a fresh store to the end of
// the boy dress-up. x_realtime is game seconds played per wall second.
#include <benchmark/benchmark.h>

#include "app/GameHooks.h"
#include "autoplay/Autoplay.h"
#include "engine/backends/sdl/SdlPlatform.h"

namespace {

void BM_AutoplayWholeGame(benchmark::State& state) {
    pe::installSdlPlatform();
    double gameSeconds = 0;
    for (auto _ : state) {
        pe::HeadlessOptions options;
        options.echoLogToStderr = false;
        options.seed = 7;
        pe::HeadlessSession session(options, gameHeadlessHooks());
        autoplay::AutoplayReport report = autoplay::playGame(session, {});
        if (!report.allFinished()) {
            state.SkipWithError("an activity did not reach its end");
            break;
        }
        gameSeconds += report.gameSeconds;
    }
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayWholeGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
