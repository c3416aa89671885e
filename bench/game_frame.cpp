// One full frame of the heaviest scene (the care scene with the most nodes)
// at 768 x 1366 on GL offscreen, with its erase canvas on screen and every
// emitter of the scene running: the frame's actions, the visit of the scene
// graph, drawing and the swap.
//
//   drawn   until the GPU has finished the frame
//   sent    until the frame loop returns (the GPU may still draw)
//
// `bench_game_frame --record FILE` writes that frame's draw calls instead
// (textures, blend factors, vertices in window points) for the peer
// benchmark, which draws the same frame with another library, and FILE.png,
// the frame as we draw it.
#include "game_bench.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "app/ActivityChain.h"
#include "app/SceneRegistry.h"
#include "engine/core/TextureCache.h"
#include "engine/io/Assets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

using namespace gamebench;

namespace {

// Care scenes (the chain's activities played in phases, not wardrobes), the
// candidates for the heaviest frame.
std::vector<int> careScenes() {
    std::vector<int> care;
    for (const activities::Activity& a : activities::chain())
        if (!a.making.play().phases.empty()) care.push_back(a.scene);
    return care;
}

int heaviestScene(Game& game) {
    int best = -1, most = -1;
    for (int n : careScenes()) {
        game.route(n);
        if (int count = countNodes(game.scene()); count > most) best = n, most = count;
    }
    return best;
}

// The heaviest scene with everything moving: its canvas shown and all of its
// emitters started and filled.
int showBusiestFrame(Game& game) {
    int n = heaviestScene(game);
    game.route(n);
    game.frames(60);
    forEachNode(game.scene(), [](pe::Node* node) {
        if (auto* p = dynamic_cast<pe::ParticleSystem*>(node)) p->resetSystem();
        if (auto* c = dynamic_cast<pe::RenderTexture*>(node)) c->setVisible(true);
    });
    game.frames(90);
    return n;
}

void BM_HeaviestFrame(benchmark::State& state, bool untilDrawn) {
    Game game(Drawing::Gl);
    if (!game.drawsPixels()) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    int n = showBusiestFrame(game);
    int nodes = countNodes(game.scene());
    Samples samples;
    for (auto _ : state) {
        game.waitForGpu();
        samples.time(state, [&] {
            game.frames(1);
            if (untilDrawn) game.waitForGpu();
        });
    }
    samples.report(state);
    state.SetLabel(game.glRenderer());
    state.counters["scene"] = n;
    state.counters["nodes"] = nodes;
}
BENCHMARK_CAPTURE(BM_HeaviestFrame, drawn, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeaviestFrame, sent, false)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- the frame as draw calls, for the peer -------------------------------------------

// Takes every draw call of one visit of the scene. Canvases count as render
// targets of their own, so that their quads are drawn.
class RecordingRenderer final : public pe::Renderer {
public:
    explicit RecordingRenderer(std::filesystem::path dir) : dir_(std::move(dir)) {}
    bool drawsPixels() const override { return true; }
    bool ownsRenderTarget(const pe::Texture&) const override { return true; }
    void drawTriangles(const pe::Texture* texture, const pe::Vertex* v, int vertexCount, const int* indices,
                       int indexCount, pe::BlendFunc blend) override {
        std::string key = textureKey(texture);
        if (key.empty() || vertexCount <= 0) return;
        out_ << "draw " << key << ' ' << blend.src << ' ' << blend.dst << ' ' << vertexCount;
        for (int i = 0; i < vertexCount; ++i)
            out_ << ' ' << v[i].pos.x << ' ' << v[i].pos.y << ' ' << v[i].uv.x << ' ' << v[i].uv.y << ' '
                 << int(v[i].color.r) << ' ' << int(v[i].color.g) << ' ' << int(v[i].color.b) << ' '
                 << int(v[i].color.a);
        out_ << ' ' << (indices ? indexCount : vertexCount);
        for (int k = 0; k < (indices ? indexCount : vertexCount); ++k) out_ << ' ' << (indices ? indices[k] : k);
        out_ << '\n';
    }
    std::string text() const { return head_.str() + out_.str(); }

private:
    // "canvas" for a render target; an asset's file, or a PNG written from an
    // embedded picture; empty when the texture has no picture.
    std::string textureKey(const pe::Texture* t) {
        if (!t) return {};
        if (auto it = keys_.find(t); it != keys_.end()) return it->second;
        std::string key = "t" + std::to_string(keys_.size());
        if (!t->getAssetName().empty()) {
            head_ << "texture " << key << ' ' << (pe::assetRoot() / t->getAssetName()).string() << '\n';
        } else if (!t->getPath().empty()) {
            head_ << "texture " << key << ' ' << t->getPath().string() << '\n';
        } else if (!t->getEncoded().empty()) {
            auto file = dir_ / (key + ".png");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(t->getEncoded().data()), t->getEncoded().size());
            head_ << "texture " << key << ' ' << file.string() << '\n';
        } else {
            key = "canvas";
        }
        keys_[t] = key;
        return key;
    }

    std::filesystem::path dir_;
    std::map<const pe::Texture*, std::string> keys_;
    std::ostringstream head_, out_;
};

int recordFrame(const std::filesystem::path& file) {
    Game game(Drawing::Gl);
    int n = showBusiestFrame(game);
    RecordingRenderer recorder(file.parent_path().empty() ? "." : file.parent_path());
    game.scene()->visit(recorder, pe::Affine::identity(), 1.0f);
    recorder.flushDeferred();
    pe::Size win = pe::Director::getInstance()->getWinSize();
    // Our picture of the frame, to hold against the peer's.
    if (auto* view = dynamic_cast<pe::SdlWindowView*>(pe::Director::getInstance()->getOpenGLView()))
        view->saveFrame(file.string() + ".png");
    std::ofstream out(file);
    out << "window " << win.width << ' ' << win.height << "\nscene " << n << '\n' << recorder.text();
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0) return recordFrame(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
