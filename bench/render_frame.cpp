// One full frame of a busy spa scene on the GL path, at 768 x 1366 points:
// a background, 40 sprites, the full-window erase canvas and two running
// emitters; the frame is timed until the GPU has finished it.
#include "render_bench.h"

#include <fstream>

#include "engine/core/Sprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

using namespace pe;

namespace {

// The values are chosen to hold a steady load: 100 particles a second living about 1.5 s level off
// near the 150 maximum, and duration -1 keeps the emitter running through every timed frame. Blend
// 770, 1 (SRC_ALPHA, ONE) adds light instead of covering.
void writeEmitter(const std::filesystem::path& file) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the particle system reads it.
    std::ofstream(file) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>150</real><key>emissionRate</key><real>100</real>
<key>duration</key><real>-1</real><key>particleLifespan</key><real>1.5</real>
<key>particleLifespanVariance</key><real>0.3</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>40</real>
<key>speed</key><real>200</real><key>speedVariance</key><real>50</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-150</real>
<key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>8</real>
<key>finishParticleSize</key><real>8</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
<key>startColorBlue</key><real>0.6</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>180</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>spark.png</string>
</dict></plist>
)";
}

void BM_FullFrame(benchmark::State& state) {
    // Has to come before the images and nodes: its constructor sets the asset folder and gives the
    // director its view. Its destructor resets the director and deletes the folder.
    bench::Window window;
    if (!window.ok()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    const auto& dir = window.assets();
    // The divisors keep the gradient within a byte: 767 / 3 and 1023 / 4 both give 255.
    bench::writePng(dir / "background.png", 768, 1024, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x / 3), static_cast<uint8_t>(y / 4), 180, 255};
    });
    for (int i = 0; i < 4; ++i)
        bench::writePng(dir / ("item" + std::to_string(i) + ".png"), 128, 128, [i](int x, int y) {
            return Color4B{static_cast<uint8_t>(60 * i), static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2),
                           static_cast<uint8_t>(x < 8 || y < 8 ? 0 : 255)};
        });
    // The name must match textureFileName in the emitter's plist.
    bench::writePng(dir / "spark.png", 32, 32, [](int x, int y) { return bench::softDisc(x, y, 32); });
    bench::writePng(dir / "brush.png", 64, 64, [](int x, int y) { return bench::softDisc(x, y, 64); });
    writeEmitter(dir / "fountain.plist");

    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Size win = director->getWinSize();
    Sprite* background = Sprite::create("background.png");
    background->setPosition(win.width / 2, win.height / 2);
    scene->addChild(background);
    // Eight columns by five rows; the last sprite, i = 39, lands at (690, 1070), turned 351
    // degrees with opacity 228. Neighbours within one z order are i and i + 3, which never share a
    // picture.
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::create("item" + std::to_string(i % 4) + ".png");
        s->setPosition(60.0f + (i % 8) * 90, 150.0f + (i / 8) * 230);
        s->setRotation(static_cast<float>(i * 9));
        s->setOpacity(static_cast<uint8_t>(150 + i * 2));
        scene->addChild(s, i % 3);
    }
    RenderTexture* canvas = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    canvas->setPosition(win.width / 2, win.height / 2);
    scene->addChild(canvas, 9);
    // The canvas is filled once, between begin and end, so timed frames pay for showing it but not
    // for the stamps.
    canvas->begin();
    canvas->drawNode(background);
    for (int i = 0; i < 30; ++i) {
        Sprite* stamp = Sprite::create("brush.png");
        // Each stamp multiplies what is there by 1 - alpha: half alpha leaves a half, a second
        // such stamp a quarter. At 12 points apart, the 64-pixel stamps overlap into a stroke.
        stamp->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
        stamp->setPosition(200.0f + i * 12, 600);
        canvas->drawNode(stamp);
    }
    canvas->end();
    for (float x : {200.0f, 560.0f}) {
        ParticleSystemQuad* p = ParticleSystemQuad::create("fountain.plist");
        p->setPosition(x, 400);
        scene->addChild(p, 10000);
    }
    // 90 steps of 1/60 s are 1.5 s, one mean particle lifespan.
    for (int i = 0; i < 90; ++i) director->mainLoop(1.0f / 60);  // fill the emitters
    // Keeps leftover warm-up drawing out of the first timed frame.
    window.waitForGpu();

    bool waitForGpu = state.range(0) != 0;
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
        if (waitForGpu) window.waitForGpu();
    }
}
// Arg 1: until the GPU has drawn the frame; 0: the main thread's share only.
BENCHMARK(BM_FullFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
