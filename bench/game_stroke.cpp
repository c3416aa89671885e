// One move event of a covering phase, as the girl's hand spa (620 visited
// points) gets it while the soap is dragged: the tool follows the finger,
// a 20-point stroke of brush stamps is queued for the canvas, every visited
// point is tested against the brush, and the stamps are drawn into the
// canvas as the next frame draws them.
//
//   null        the game's and the engine's own cost (null renderer)
//   gl_drawn    GL offscreen, until the GPU has finished the stroke
//   gl_sent     GL offscreen, until the stroke is sent (the GPU still draws)
#include "game_bench.h"

#include "app/SceneRegistry.h"
#include "spa/SpaScene.h"
#include "engine/render/RenderTexture.h"

using namespace gamebench;

namespace {

constexpr const char* kSoapTool = "backspa_spa_soap_move.png";
constexpr float kStroke = 20;

pe::Node* findByImage(pe::Node* root, const std::string& image) {
    pe::Node* found = nullptr;
    forEachNode(root, [&](pe::Node* n) {
        if (!found && n->describe().image == image) found = n;
    });
    return found;
}

pe::RenderTexture* canvasOf(pe::Node* root) {
    pe::RenderTexture* found = nullptr;
    forEachNode(root, [&](pe::Node* n) {
        if (!found) found = dynamic_cast<pe::RenderTexture*>(n);
    });
    return found;
}
spa::SpaScene* spaLayer(pe::Scene* scene) {
    for (pe::Node* c : scene->getChildren())
        if (auto* s = dynamic_cast<spa::SpaScene*>(c)) return s;
    return nullptr;
}

// Picks the soap and brings it over the soap layer; false when the scene
// does not erase there (the benchmark would time the wrong thing).
bool holdSoapOverTheHand(Game& game, pe::Vec2 left) {
    game.route(scenes::kGirlHandSpa);
    game.frames(90);  // the soap and its button have arrived
    spa::SpaScene* layer = spaLayer(game.scene());
    pe::Node* soap = findByImage(game.scene(), kSoapTool);
    if (!layer || !soap) return false;
    pe::Vec2 from = soap->getWorldPosition();
    game.touch(pe::TouchPhase::Began, from);
    for (int i = 1; i <= 10; ++i) game.touch(pe::TouchPhase::Moved, from + (left - from) * (i / 10.0f));
    return layer->activeTool() != spa::kNoTool && layer->visitedCount() > 0;
}

void BM_CoverMove(benchmark::State& state, Drawing drawing, bool untilDrawn) {
    Game game(drawing);
    if (drawing == Drawing::Gl && !game.drawsPixels()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    pe::Size win = pe::Director::getInstance()->getWinSize();
    // Back and forth over the middle of the hand: always erasing, and after
    // the first strokes counting nothing new, so the phase never completes.
    pe::Vec2 left{win.width / 2 - kStroke / 2, win.height / 2 + 60};
    pe::Vec2 right = left + pe::Vec2{kStroke, 0};
    if (!holdSoapOverTheHand(game, left)) {
        state.SkipWithError("the soap does not erase the hand");
        return;
    }
    pe::RenderTexture* canvas = canvasOf(game.scene());
    Samples samples;
    bool toRight = true;
    for (auto _ : state) {
        game.waitForGpu();  // the last stroke is drawn, as after a frame
        pe::Vec2 to = toRight ? right : left;
        samples.time(state, [&] {
            game.touch(pe::TouchPhase::Moved, to);
            if (canvas) canvas->drawQueued();  // as the frame does
            if (untilDrawn) game.waitForGpu();
        });
        toRight = !toRight;
    }
    samples.report(state);
    state.counters["visited"] = spaLayer(game.scene())->visitedCount();
}

BENCHMARK_CAPTURE(BM_CoverMove, null, Drawing::Null, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CoverMove, gl_drawn, Drawing::Gl, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CoverMove, gl_sent, Drawing::Gl, false)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
