// The peer: the stroke-and-frame workload of bench/game_stroke.cpp and
// bench/game_frame.cpp written the usual way with SFML 2.5 (sprites, a
// render texture, blend modes), so that our figures have a yardstick drawn
// by the same GL driver on the same machine.
//
//   BM_PeerCoverMove   one move event of a covering stroke: the tool follows
//                      the finger, 20 brush stamps (new sprites, opacity 20,
//                      random turn, erasing blend) into a 768 x 1366 render
//                      texture, display(), then 620 visited-point sprites
//                      tested against the brush's bounds
//   BM_PeerFrame       the heaviest scene's frame as our engine drew it
//                      (bench_game_frame --record FILE): every quad a sprite
//                      with its transform, colour and blend, the erase canvas
//                      a sprite of a render texture, every emitter a vertex
//                      array of the same particles moved each frame
//
// drawn: until the GPU has finished; sent: until the calls return.
//   bench_peer_sfml [--frame FILE] [benchmark options]
//   bench_peer_sfml --frame FILE --shot PNG    the peer's picture of the frame
// SFML's GL contexts need an X display (Xvfb on a machine without one).
#include <SFML/Graphics.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kWidth = 768, kHeight = 1366;
const std::string kAssets = PIMBRELLA_SOURCE_DIR "/assets/";
std::string gFrameFile;
std::string gShotFile;

void glFinishNow() {
    using Finish = void (*)();
    static auto finish = reinterpret_cast<Finish>(sf::Context::getFunction("glFinish"));
    if (finish) finish();
}

// Per-event samples, reported like the game benchmarks'.
class Samples {
public:
    template <class F>
    void time(benchmark::State& state, F&& f) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        us_.push_back(s * 1e6);
        state.SetIterationTime(s);
    }
    void report(benchmark::State& state) {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        auto at = [&](double q) { return us_[std::min(us_.size() - 1, size_t(q * (us_.size() - 1) + 0.5))]; };
        state.counters["median_us"] = at(0.5);
        state.counters["p90_us"] = at(0.9);
        state.counters["max_us"] = us_.back();
    }

private:
    std::vector<double> us_;
};

// Our engine's GL factor numbers to SFML's; the alpha source factor of a
// SRC_ALPHA blend is ONE, as in our renderer.
sf::BlendMode::Factor factor(int gl) {
    switch (gl) {
        case 0: return sf::BlendMode::Zero;
        case 1: return sf::BlendMode::One;
        case 0x300: return sf::BlendMode::SrcColor;
        case 0x301: return sf::BlendMode::OneMinusSrcColor;
        case 0x302: return sf::BlendMode::SrcAlpha;
        case 0x303: return sf::BlendMode::OneMinusSrcAlpha;
        case 0x304: return sf::BlendMode::DstAlpha;
        case 0x305: return sf::BlendMode::OneMinusDstAlpha;
        case 0x306: return sf::BlendMode::DstColor;
        case 0x307: return sf::BlendMode::OneMinusDstColor;
        default: return sf::BlendMode::One;
    }
}
sf::BlendMode blendOf(int src, int dst) {
    return sf::BlendMode(factor(src), factor(dst), sf::BlendMode::Add, src == 0x302 ? sf::BlendMode::One : factor(src),
                         factor(dst), sf::BlendMode::Add);
}

sf::Texture loadTexture(const std::string& file) {
    sf::Texture t;
    if (!t.loadFromFile(file)) std::fprintf(stderr, "peer: %s could not be loaded\n", file.c_str());
    t.setSmooth(true);
    return t;
}

// --- the stroke --------------------------------------------------------------------------

class StrokeScene {
public:
    StrokeScene() : brushTexture_(loadTexture(kAssets + "whiteBrush.png")), pointTexture_(loadTexture(kAssets + "ftheSpr.png")),
                    toolTexture_(loadTexture(kAssets + "backspa_spa_soap_move.png")),
                    bodyTexture_(loadTexture(kAssets + "-handspa_hand.png")) {
        canvas_.create(kWidth, kHeight);
        canvas_.clear(sf::Color::White);
        sf::Sprite body(bodyTexture_);
        body.setOrigin(sf::Vector2f(bodyTexture_.getSize()) / 2.0f);
        body.setPosition(kWidth / 2.0f, kHeight / 2.0f);
        canvas_.draw(body);
        canvas_.display();
        brush_.setTexture(brushTexture_);
        centre(brush_);
        brush_.setColor({224, 224, 4});
        tool_.setTexture(toolTexture_);
        centre(tool_);
        // 620 visited points over the hand, as many as the hand spa's table.
        for (int i = 0; i < 620; ++i) {
            sf::Sprite p(pointTexture_);
            centre(p);
            p.setPosition(230.0f + (i % 20) * 16.0f, 300.0f + (i / 20) * 24.0f);
            points_.push_back(p);
        }
    }

    // One move event from `from` to `to` (window pixels, y down).
    void move(sf::Vector2f from, sf::Vector2f to) {
        tool_.setPosition(to.x, to.y - 50);
        brush_.setPosition(to.x, to.y - 50);
        drawLine(to, from);
        countVisited();
    }
    void finish() {
        canvas_.setActive(true);
        glFinishNow();
    }
    int visited() const { return visited_; }

private:
    static void centre(sf::Sprite& s) { s.setOrigin(sf::Vector2f(s.getTexture()->getSize()) / 2.0f); }

    void drawLine(sf::Vector2f a, sf::Vector2f b) {
        sf::Vector2f delta = b - a;
        float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        if (d > 1) {
            sf::RenderStates erase(sf::BlendMode(sf::BlendMode::Zero, sf::BlendMode::OneMinusSrcAlpha));
            int n = static_cast<int>(d);
            for (int j = 0; j < n; ++j) {
                sf::Sprite stamp(brushTexture_);
                centre(stamp);
                stamp.setColor({255, 0, 0, 20});
                stamp.setPosition(a + delta * (static_cast<float>(j) / d));
                stamp.setRotation(static_cast<float>(std::rand() % 360));
                stamp.setScale(brush_.getScale());
                canvas_.draw(stamp, erase);
            }
        }
        canvas_.display();
    }

    void countVisited() {
        sf::FloatRect footprint = brush_.getGlobalBounds();
        for (sf::Sprite& p : points_) {
            sf::Color c = p.getColor();
            if (c.a == 255 && p.getGlobalBounds().intersects(footprint)) {
                c.a = 150;
                p.setColor(c);
                ++visited_;
            }
        }
    }

    sf::Texture brushTexture_, pointTexture_, toolTexture_, bodyTexture_;
    sf::RenderTexture canvas_;
    sf::Sprite brush_, tool_;
    std::vector<sf::Sprite> points_;
    int visited_ = 0;
};

void BM_PeerCoverMove(benchmark::State& state, bool untilDrawn) {
    StrokeScene scene;
    // Back and forth over the hand, 20 pixels a move, as in the game benchmark.
    sf::Vector2f left(kWidth / 2.0f - 10, kHeight / 2.0f - 60), right = left + sf::Vector2f(20, 0);
    scene.move(left, right);
    scene.finish();
    Samples samples;
    bool toRight = false;
    for (auto _ : state) {
        scene.finish();
        samples.time(state, [&] {
            toRight ? scene.move(left, right) : scene.move(right, left);
            if (untilDrawn) scene.finish();
        });
        toRight = !toRight;
    }
    samples.report(state);
    state.counters["visited"] = scene.visited();
}
BENCHMARK_CAPTURE(BM_PeerCoverMove, drawn, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PeerCoverMove, sent, false)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- the frame ---------------------------------------------------------------------------

struct RecordedVertex {
    float x, y, u, v;
    sf::Color color;
};

// The particles of one recorded emitter, moved every frame: a life, a
// velocity under gravity and a spin each, faded over their life, and born
// again at the emitter when they die.
class Emitter {
public:
    Emitter(const std::vector<RecordedVertex>& quads, float height, sf::Vector2u textureSize) {
        std::mt19937 gen(7);
        std::uniform_real_distribution<float> u(0, 1);
        for (size_t q = 0; q + 3 < quads.size(); q += 4) {
            Particle p;
            for (int k = 0; k < 4; ++k) p.pos += sf::Vector2f(quads[q + k].x, height - quads[q + k].y) / 4.0f;
            float dx = quads[q + 1].x - quads[q].x, dy = quads[q + 1].y - quads[q].y;
            p.size = std::sqrt(dx * dx + dy * dy);
            p.color = quads[q].color;
            p.velocity = {(u(gen) - 0.5f) * 200, -100 - u(gen) * 100};
            p.spin = (u(gen) - 0.5f) * 180;
            p.lifetime = 0.5f + u(gen);
            p.life = p.lifetime * u(gen);
            origin_ += p.pos;
            particles_.push_back(p);
        }
        if (!particles_.empty()) origin_ /= static_cast<float>(particles_.size());
        texSize_ = sf::Vector2f(textureSize);
        vertices_.setPrimitiveType(sf::Quads);
        vertices_.resize(particles_.size() * 4);
    }

    void update(float dt) {
        for (size_t i = 0; i < particles_.size(); ++i) {
            Particle& p = particles_[i];
            p.life -= dt;
            if (p.life <= 0) {
                p.life = p.lifetime;
                p.pos = origin_;
            }
            p.velocity.y += 150 * dt;
            p.pos += p.velocity * dt;
            p.rotation += p.spin * dt;
            float rad = p.rotation * 3.14159265f / 180, c = std::cos(rad) * p.size / 2, s = std::sin(rad) * p.size / 2;
            sf::Color colour = p.color;
            colour.a = static_cast<sf::Uint8>(p.color.a * std::clamp(p.life / p.lifetime, 0.0f, 1.0f));
            const sf::Vector2f corner[4] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
            const sf::Vector2f uv[4] = {{0, 0}, {texSize_.x, 0}, {texSize_.x, texSize_.y}, {0, texSize_.y}};
            for (int k = 0; k < 4; ++k) vertices_[i * 4 + k] = sf::Vertex(p.pos + corner[k], colour, uv[k]);
        }
    }
    const sf::VertexArray& vertices() const { return vertices_; }

private:
    struct Particle {
        sf::Vector2f pos, velocity;
        float size = 0, rotation = 0, spin = 0, life = 0, lifetime = 1;
        sf::Color color;
    };
    std::vector<Particle> particles_;
    sf::Vector2f origin_, texSize_;
    sf::VertexArray vertices_;
};

// One recorded draw: a sprite (a quad of a picture or of the canvas) or an emitter.
struct Item {
    sf::Sprite sprite;
    sf::RenderStates states;
    std::unique_ptr<Emitter> emitter;
};

// The transform that puts texture pixels (s, t) where three recorded
// corners say they go (window pixels, y down).
bool textureToWindow(const RecordedVertex* v, sf::Vector2f ts, float height, sf::Transform& out) {
    double s[3], t[3], x[3], y[3];
    for (int i = 0; i < 3; ++i) s[i] = v[i].u * ts.x, t[i] = v[i].v * ts.y, x[i] = v[i].x, y[i] = height - v[i].y;
    double det = (s[1] - s[0]) * (t[2] - t[0]) - (s[2] - s[0]) * (t[1] - t[0]);
    if (std::abs(det) < 1e-9) return false;
    auto solve = [&](const double* w, double& a, double& b, double& c) {
        a = ((w[1] - w[0]) * (t[2] - t[0]) - (w[2] - w[0]) * (t[1] - t[0])) / det;
        b = ((s[1] - s[0]) * (w[2] - w[0]) - (s[2] - s[0]) * (w[1] - w[0])) / det;
        c = w[0] - a * s[0] - b * t[0];
    };
    double a, b, c, d, e, f;
    solve(x, a, b, c);
    solve(y, d, e, f);
    out = sf::Transform(float(a), float(b), float(c), float(d), float(e), float(f), 0, 0, 1);
    return true;
}

class FrameScene {
public:
    explicit FrameScene(const std::string& file) {
        std::ifstream in(file);
        std::vector<std::string> draws;
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            std::string kind;
            f >> kind;
            if (kind == "window") f >> width_ >> height_;
            else if (kind == "texture") {
                std::string key, path;
                f >> key >> path;
                textures_[key] = loadTexture(path);
            } else if (kind == "draw") draws.push_back(line.substr(5));
        }
        canvas_.create(static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        canvas_.clear(sf::Color::Transparent);  // as our canvas before its first bake
        canvas_.display();
        target_.create(static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        for (const std::string& d : draws) addDraw(d);
    }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

    void frame() {
        for (Item& item : items_)
            if (item.emitter) item.emitter->update(1.0f / 60);
        target_.clear(sf::Color::Black);
        for (Item& item : items_) {
            if (item.emitter) target_.draw(item.emitter->vertices(), item.states);
            else target_.draw(item.sprite, item.states);
        }
        target_.display();
    }
    void finish() {
        target_.setActive(true);
        glFinishNow();
    }
    bool save(const std::string& png) const { return target_.getTexture().copyToImage().saveToFile(png); }

private:
    const sf::Texture* texture(const std::string& key) const {
        if (key == "canvas") return &canvas_.getTexture();
        auto it = textures_.find(key);
        return it == textures_.end() ? nullptr : &it->second;
    }

    // "KEY SRC DST N (x y u v r g b a)*N ..." (the indices are not needed:
    // quads come as corners bottom-left, bottom-right, top-left, top-right).
    void addDraw(const std::string& line) {
        std::istringstream f(line);
        std::string key;
        int src, dst, n;
        f >> key >> src >> dst >> n;
        std::vector<RecordedVertex> v(static_cast<size_t>(std::max(n, 0)));
        for (auto& r : v) {
            int cr, cg, cb, ca;
            f >> r.x >> r.y >> r.u >> r.v >> cr >> cg >> cb >> ca;
            r.color = sf::Color(sf::Uint8(cr), sf::Uint8(cg), sf::Uint8(cb), sf::Uint8(ca));
        }
        const sf::Texture* t = texture(key);
        if (!t || v.empty()) return;
        Item item;
        item.states.blendMode = blendOf(src, dst);
        sf::Vector2f ts(t->getSize());
        if (v.size() == 4) {
            // A hidden (scale 0) node's quad has no area: an SFML program skips it.
            float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
            sf::Transform place;
            if (std::abs(area) < 1e-6f || !textureToWindow(v.data(), ts, height_, place)) return;
            float s0 = 1e9f, t0 = 1e9f, s1 = -1e9f, t1 = -1e9f;
            for (const auto& r : v) {
                s0 = std::min(s0, r.u * ts.x), s1 = std::max(s1, r.u * ts.x);
                t0 = std::min(t0, r.v * ts.y), t1 = std::max(t1, r.v * ts.y);
            }
            item.sprite.setTexture(*t);
            item.sprite.setTextureRect(sf::IntRect(int(std::lround(s0)), int(std::lround(t0)),
                                                   int(std::lround(s1 - s0)), int(std::lround(t1 - t0))));
            item.sprite.setColor(v[0].color);
            item.states.transform = place * sf::Transform().translate(s0, t0);
        } else {
            item.emitter = std::make_unique<Emitter>(v, height_, t->getSize());
            item.states.texture = t;
        }
        items_.push_back(std::move(item));
    }

    float width_ = kWidth, height_ = kHeight;
    std::map<std::string, sf::Texture> textures_;
    std::vector<Item> items_;
    sf::RenderTexture canvas_, target_;
};

void BM_PeerFrame(benchmark::State& state, bool untilDrawn) {
    if (gFrameFile.empty()) {
        state.SkipWithError("no --frame FILE (bench_game_frame --record FILE writes one)");
        return;
    }
    FrameScene scene(gFrameFile);
    if (scene.empty()) {
        state.SkipWithError("the frame file holds no draws");
        return;
    }
    for (int i = 0; i < 30; ++i) scene.frame();
    Samples samples;
    for (auto _ : state) {
        scene.finish();
        samples.time(state, [&] {
            scene.frame();
            if (untilDrawn) scene.finish();
        });
    }
    samples.report(state);
    state.counters["draws"] = static_cast<double>(scene.size());
}
BENCHMARK_CAPTURE(BM_PeerFrame, drawn, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeerFrame, sent, false)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) gFrameFile = argv[++i];
        else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) gShotFile = argv[++i];
        else rest.push_back(argv[i]);
    }
    if (!gShotFile.empty()) {
        // The peer's picture of the recorded frame, to hold against ours.
        FrameScene scene(gFrameFile);
        for (int i = 0; i < 30; ++i) scene.frame();
        return scene.save(gShotFile) ? 0 : 1;
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
