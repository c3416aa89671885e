// What each screen costs a GPU's fill and memory, as a low-end phone pays
// for it: for one frame of every screen at rest, and for the busiest frame
// of each screen over the whole autoplay, the screen pixels drawn (in
// screens: pixels over the screen's pixels), blended and opaque, and the
// draw batches; and the bytes of pictures the GPU holds (the texture
// cache's usage) while each screen runs, with the peak over the autoplay.
//
//   bench_game_overdraw FILE.json                     with the engine's fill savings
//   bench_game_overdraw FILE.json --without-savings   every saving off: the frames as drawn before them
//   bench_game_overdraw FILE.json --without NAME      all but one (a pe::FillSavings field, e.g. stillPictures)
//
// Every frame is drawn with GL (so pictures are decoded and uploaded as on a
// device) at a quarter of the tall phone's pixels, to keep the software
// rasterizer's share small, and visited a second time with the counting
// renderer on the 768 x 1366 design window at one pixel a point.
#include <fstream>
#include <iostream>
#include <map>
#include <string_view>

#include "app/GameHooks.h"
#include "app/SceneRegistry.h"
#include "autoplay/Autoplay.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/host/Headless.h"
#include "engine/host/Trace.h"
#include "engine/render/CountingRenderer.h"
#include "engine/core/Renderer.h"

namespace {

using pe::CountingRenderer;
using Json = pe::trace::Object;

constexpr pe::Size kDesignWindow{768, 1366};
constexpr pe::Size kDrawnScreen{384, 683};  // half the tall phone's 768 x 1366 window each way

struct FrameCount {
    double blended = 0, opaque = 0;  // screens
    int batches = 0, draws = 0;
    double time = 0;
    int tool = -1;
    double total() const { return blended + opaque; }
    Json json() const {
        return {{"blended", blended}, {"opaque", opaque}, {"batches", batches}, {"draws", draws}, {"t", time},
                {"tool", tool}};
    }
};

double mb(size_t bytes) { return bytes / 1e6; }
size_t picturesBytes() {
    pe::TextureCache::Usage u = pe::TextureCache::instance().usage();
    return u.inUseBytes + u.unusedBytes;
}

// Counts every frame the director draws, after the GL renderer drew it.
class FrameCounter {
public:
    explicit FrameCounter(pe::HeadlessSession& session, pe::HeadlessHooks hooks)
        : session_(session), hooks_(std::move(hooks)), counting_(kDesignWindow, {1, 1}) {
        pe::Director::getInstance()->setFrameHook([this] { countFrame(); });
    }
    ~FrameCounter() { pe::Director::getInstance()->setFrameHook({}); }

    const FrameCount& last() const { return last_; }
    const std::map<int, FrameCount>& busiest() const { return busiest_; }
    const std::map<int, size_t>& picturePeaks() const { return picturePeaks_; }
    size_t picturePeak() const { return picturePeak_; }

private:
    void countFrame() {
        pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
        if (!scene) return;
        counting_.reset();
        scene->visit(counting_, pe::Affine::identity(), 1.0f);
        counting_.flushDeferred();
        const CountingRenderer::Counts& c = counting_.counts();
        double screen = counting_.screenPixels();
        last_ = {c.blendedPixels / screen, c.opaquePixels / screen, c.batches, c.draws, session_.time(), -1};
        int n = hooks_.currentScreen();
        FrameCount& most = busiest_[n];
        if (last_.total() > most.total()) {
            most = last_;
            most.tool = toolOf(session_.snapshot());
        }
        size_t bytes = picturesBytes();
        picturePeaks_[n] = std::max(picturePeaks_[n], bytes);
        picturePeak_ = std::max(picturePeak_, bytes);
    }
    static int toolOf(const Json& snapshot) {
        const Json& state = snapshot["state"];
        return state.contains("activeTool") ? state["activeTool"].get<int>() : -1;
    }

    pe::HeadlessSession& session_;
    pe::HeadlessHooks hooks_;
    CountingRenderer counting_;
    FrameCount last_;
    std::map<int, FrameCount> busiest_;
    std::map<int, size_t> picturePeaks_;
    size_t picturePeak_ = 0;
};

pe::HeadlessOptions drawnOptions() {
    pe::HeadlessOptions o;
    o.screen = kDrawnScreen;
    o.render = true;
    o.seed = 7;
    o.echoLogToStderr = false;
    return o;
}

// Each screen entered through the router, after its entrance has played.
std::map<int, FrameCount> screensAtRest(std::map<int, size_t>& pictures) {
    std::map<int, FrameCount> rest;
    pe::HeadlessSession session(drawnOptions(), gameHeadlessHooks());
    session.start();
    FrameCounter counter(session, gameHeadlessHooks());
    for (int n = scenes::kFirst; n <= scenes::lastScene(); ++n) {
        session.route(n);
        session.wait(n == scenes::kSplash ? 0.5 : 2.0);  // the splash moves on by itself
        // A frame like the one before is kept on the screen: nothing drawn.
        rest[n] = pe::Director::getInstance()->lastFrameKept() ? FrameCount{} : counter.last();
        pictures[n] = picturesBytes();
    }
    return rest;
}

}  // namespace

// The savings by their field names, for --without.
bool* savingNamed(std::string_view name) {
    pe::FillSavings& f = pe::fillSavings();
    const std::pair<std::string_view, bool*> all[] = {
        {"opaqueWithoutBlending", &f.opaqueWithoutBlending},   {"canvasOverDrawnPart", &f.canvasOverDrawnPart},
        {"trimmedPictures", &f.trimmedPictures},               {"hiddenUnderOpaqueCanvas", &f.hiddenUnderOpaqueCanvas},
        {"hiddenUnderOpaquePicture", &f.hiddenUnderOpaquePicture}, {"emptyDrawsDropped", &f.emptyDrawsDropped},
        {"faintPicturesDropped", &f.faintPicturesDropped},     {"stillPictures", &f.stillPictures},
        {"nearestAtOneToOne", &f.nearestAtOneToOne},             {"fadeByColour", &f.fadeByColour},
    };
    for (const auto& [n, flag] : all)
        if (n == name) return flag;
    return nullptr;
}

int main(int argc, char** argv) {
    bool without = argc == 3 && std::string_view(argv[2]) == "--without-savings";
    bool* allBut = argc == 4 && std::string_view(argv[2]) == "--without" ? savingNamed(argv[3]) : nullptr;
    if (argc != 2 && !without && !allBut) {
        std::cerr << "usage: bench_game_overdraw FILE.json [--without-savings | --without SAVING]\n";
        return 2;
    }
    if (without) pe::fillSavings() = pe::FillSavings::none();
    if (allBut) *allBut = false;
    pe::installSdlPlatform();
    std::map<int, size_t> restPictures;
    std::map<int, FrameCount> rest = screensAtRest(restPictures);

    pe::HeadlessSession session(drawnOptions(), gameHeadlessHooks());
    std::optional<FrameCounter> counter;
    session.setEventCallback([&](const Json& e) {
        if (!counter && e["ev"] == "scene") counter.emplace(session, gameHeadlessHooks());
    });
    autoplay::AutoplayReport report = autoplay::playGame(session, {});
    if (!counter || counter->busiest().empty()) {
        std::cerr << "nothing was drawn: no offscreen GL renderer?\n";
        return 1;
    }

    Json screens = Json::array();
    for (int n = scenes::kFirst; n <= scenes::lastScene(); ++n) {
        Json s = {{"n", n}, {"rest", rest[n].json()}, {"restPicturesMB", mb(restPictures[n])}};
        if (auto it = counter->busiest().find(n); it != counter->busiest().end()) s["busiest"] = it->second.json();
        if (auto it = counter->picturePeaks().find(n); it != counter->picturePeaks().end())
            s["picturesMB"] = mb(it->second);
        screens.push_back(s);
    }
    Json out = {{"screens", screens},
                {"peakPicturesMB", mb(counter->picturePeak())},
                {"autoplayFinished", report.allFinished()},
                {"canvasMB", mb(static_cast<size_t>(kDesignWindow.width * kDesignWindow.height) * 4)}};
    std::ofstream(argv[1]) << out.dump(1) << '\n';
    return report.allFinished() ? 0 : 1;
}
