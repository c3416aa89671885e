// One erase stroke as a spa scene draws it on a move event: 50 brush stamps
// (new sprites, erase blend, opacity 20, random turn) into the full-window
// canvas at 768 x 1366, then the immediate render; timed until the GPU has
// finished the stroke, and without waiting (what the touch handler itself
// spends: the GPU draws while the main thread goes on, and anything drawn
// later is ordered after the stroke).
#include "render_bench.h"

#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"

using namespace pe;

namespace {

void runStrokes(benchmark::State& state, bool waitForGpu) {
    bench::Window window;
    if (!window.ok()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    bench::writePng(window.assets() / "whiteBrush.png", 64, 64, [](int x, int y) { return bench::softDisc(x, y, 64); });
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Size win = director->getWinSize();
    RenderTexture* canvas = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    canvas->setPosition(win.width / 2, win.height / 2);
    scene->addChild(canvas, 9);
    canvas->clear(1, 1, 1, 1);
    director->mainLoop(1.0f / 60);
    window.waitForGpu();

    int turn = 0;
    float y = 300;
    for (auto _ : state) {
        canvas->setAutoDraw(false);
        canvas->begin();
        for (int j = 0; j < 50; ++j) {
            Sprite* stamp = Sprite::create("whiteBrush.png");
            stamp->setColor({255, 0, 0});
            stamp->setOpacity(20);
            stamp->setPosition(200.0f + j, y);
            stamp->setRotation(static_cast<float>(turn++ % 360));
            stamp->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
            canvas->drawNode(stamp);
        }
        canvas->end();
        canvas->render();
        if (waitForGpu) window.waitForGpu();
        AutoreleasePool::instance().drain();  // as after every input event
        y = y > 1000 ? 300 : y + 7;
    }
}
void BM_EraseStroke50StampsUntilDrawn(benchmark::State& state) { runStrokes(state, true); }
void BM_EraseStroke50StampsSubmitted(benchmark::State& state) { runStrokes(state, false); }
BENCHMARK(BM_EraseStroke50StampsUntilDrawn)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_EraseStroke50StampsSubmitted)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
