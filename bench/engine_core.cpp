// Engine core costs a spa scene relies on: building its sprites, stepping its
// actions, testing its visited points against the brush.
#include <benchmark/benchmark.h>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

using namespace pe;

namespace {

void cacheImages(int n) {
    // Names run from bench_0.png to bench_(n-1).png; a caller that builds sprites by name must
    // stay within that range, as the i % 20 below does for n = 20.
    for (int i = 0; i < n; ++i) {
        std::string name = "bench_" + std::to_string(i) + ".png";
        TextureCache::instance().addTexture(name, Texture::createFromFile(name, name, {64, 64}));
    }
}

// About 700 sprites from cached images, added to a layer (a care scene's set-up).
void BM_CreateSpritesIntoLayer(benchmark::State& state) {
    Director::reset();
    cacheImages(20);
    for (auto _ : state) {
        Layer* layer = Layer::create();
        for (int i = 0; i < 700; ++i) {
            Sprite* s = Sprite::create("bench_" + std::to_string(i % 20) + ".png");
            s->setPosition(static_cast<float>(i % 768), static_cast<float>(i));
            layer->addChild(s, i % 3);
        }
        benchmark::DoNotOptimize(layer->getChildren().size());
        // Nothing retains the layer, so draining here frees it with its 700 sprites; otherwise
        // each iteration would add another layer to memory. The teardown is therefore part of the
        // measured time.
        AutoreleasePool::instance().drain();
    }
    Director::reset();
}
BENCHMARK(BM_CreateSpritesIntoLayer)->Unit(benchmark::kMillisecond);

// 1,000 running actions advanced by one frame.
void BM_StepThousandActions(benchmark::State& state) {
    Director::reset();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 1000; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        // The repeat count is the largest 32-bit unsigned value, so these 500 jumps keep running
        // however many frames are timed, like the 500 endless sequences.
        if (i % 2) n->runAction(Repeat::create(JumpTo::create(1, {10, 10}, 10, 1), 4294967295u));
        else n->runAction(RepeatForever::create(Sequence::create({MoveTo::create(1, {5, 5}), DelayTime::create(0.5f)})));
    }
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60);
    Director::reset();
}
BENCHMARK(BM_StepThousandActions)->Unit(benchmark::kMicrosecond);

// 620 box-intersection tests of visited points against one brush box.
void BM_VisitedPointIntersections(benchmark::State& state) {
    Director::reset();
    std::vector<Node*> points;
    Layer* layer = Layer::create();
    // The points vector holds plain pointers, so this reference keeps the layer, and through it
    // the nodes, alive until the release after the loop.
    layer->retain();
    for (int i = 0; i < 620; ++i) {
        Node* p = Node::create();
        p->setContentSize({10, 10});
        p->setAnchorPoint({0.5f, 0.5f});
        // A grid of 31 columns by 20 rows: i = 32 lands at (118, 225), the last point at (640,
        // 675).
        p->setPosition(static_cast<float>(100 + (i % 31) * 18), static_cast<float>(200 + (i / 31) * 25));
        layer->addChild(p);
        points.push_back(p);
    }
    // With boxes reaching 5 points around each centre, 6 columns (298 to 388) and 4 rows (400 to
    // 475) touch the brush, so hits is 24.
    Rect brush{300, 400, 90, 90};
    for (auto _ : state) {
        int hits = 0;
        for (Node* p : points) hits += p->getBoundingBox().intersectsRect(brush);
        benchmark::DoNotOptimize(hits);
    }
    layer->release();
    Director::reset();
}
BENCHMARK(BM_VisitedPointIntersections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
