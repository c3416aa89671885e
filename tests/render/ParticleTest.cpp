// Particle emitters: emitting while active, stopping, restarting, their own
// random numbers, and what they draw.
#include "RenderFixture.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/render/ParticleSystem.h"

namespace pe::test {
namespace {

// A particle description: a steady white fountain unless told otherwise.
std::string particlePlist(std::map<std::string, double> overrides, const std::string& texture = "spark.png",
                          const std::string& embedded = "") {
    // With 40 particles a second living 0.5 seconds each, about 20 are alive at a time, well under
    // the limit of 40.
    std::map<std::string, double> v = {
        {"maxParticles", 40}, {"emissionRate", 40}, {"duration", -1}, {"particleLifespan", 0.5},
        {"angle", 90}, {"angleVariance", 30}, {"speed", 20}, {"startParticleSize", 4}, {"finishParticleSize", -1},
        {"startColorRed", 1}, {"startColorGreen", 1}, {"startColorBlue", 1}, {"startColorAlpha", 1},
        {"finishColorRed", 1}, {"finishColorGreen", 1}, {"finishColorBlue", 1}, {"finishColorAlpha", 1},
        {"sourcePositionVariancex", 6}, {"sourcePositionVariancey", 6}, {"emitterType", 0},
        {"blendFuncSource", 770}, {"blendFuncDestination", 771},
    };
    // An override replaces a default or adds a key the defaults lack, such as maxRadius.
    for (auto& [k, x] : overrides) v[k] = x;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (auto& [k, x] : v) out << "<key>" << k << "</key><real>" << x << "</real>\n";
    out << "<key>textureFileName</key><string>" << texture << "</string>\n";
    // The key is left out when there is no embedded picture, so those descriptions name only a
    // file.
    if (!embedded.empty()) out << "<key>textureImageData</key><string>" << embedded << "</string>\n";
    out << "</dict></plist>\n";
    return out.str();
}

// Base64 of a gzip stream, as description files embed their pictures.
std::string gzipBase64(const std::vector<uint8_t>& bytes) {
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized for the worst case, so the single deflate call with Z_FINISH can take
    // all the input without a loop.
    std::vector<uint8_t> out(deflateBound(&z, bytes.size()) + 32);
    z.next_in = const_cast<uint8_t*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // Cuts off the unused tail, which would otherwise be encoded too.
    out.resize(z.total_out);
    deflateEnd(&z);
    return encodeBase64(std::span<const uint8_t>(out));
}

class ParticleTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here.
        if (IsSkipped()) return;
        // The descriptions under fx/ name plain spark.png, so the picture is put in their folder.
        image("fx/spark.png", 4, 4, {255, 255, 255, 255});
    }
    void describe(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((assets / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // an emitter reads it.
        std::ofstream(assets / name) << text;
    }
    ParticleSystemQuad* emitter(const std::string& name) {
        ParticleSystemQuad* p = ParticleSystemQuad::create(name);
        p->setPosition(32, 20);
        scene->addChild(p);
        return p;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.3 seconds gives int(18.5) = 18 frames.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
    int litPixels() {
        PixelImage img = frame();
        int n = 0;
        // Looks at the red byte of each four-byte pixel, which is enough for white particles;
        // values up to 40 count as dark.
        for (size_t i = 0; i < img.rgba.size(); i += 4) n += img.rgba[i] > 40;
        return n;
    }
};

TEST_F(ParticleTest, AnEmitterEmitsWhileActiveAndGoesDarkOnceStopped) {
    describe("fx/fountain.plist", particlePlist({}));
    ParticleSystemQuad* p = emitter("fx/fountain.plist");
    ASSERT_TRUE(p->isActive());
    Director* d = Director::getInstance();
    unsigned long drawn = d->getDrawnFrames();
    run(0.3f);
    EXPECT_EQ(d->getDrawnFrames() - drawn, 18u) << "a live emitter is drawn every frame";
    EXPECT_GT(p->getParticleCount(), 5u);
    EXPECT_GT(litPixels(), 20);
    saveForLooking("particles.png");

    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    size_t left = p->getParticleCount();
    // Stopping does not clear the living particles, so the count may only stay or fall here.
    run(0.1f);
    EXPECT_LE(p->getParticleCount(), left) << "no new particles once stopped";
    // With the 0.1 above this makes 0.6 seconds since the stop, longer than the 0.5 a particle
    // lives.
    run(0.5f);  // a life later
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(litPixels(), 0);
    // Counted afresh, since the frames above were drawn while particles were still fading out; of
    // the next six at most one may be drawn.
    drawn = d->getDrawnFrames();
    run(0.1f);
    EXPECT_LE(d->getDrawnFrames() - drawn, 1u) << "a done emitter leaves the frame as it was";

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    run(0.2f);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(ParticleTest, AFiniteDurationStopsByItselfAndAutoRemoveTakesTheEmitterAway) {
    describe("fx/burst.plist", particlePlist({{"duration", 0.2}}));
    ParticleSystemQuad* p = emitter("fx/burst.plist");
    p->setAutoRemoveOnFinish(true);
    // Holds a reference, so the emitter can still be asked for its parent after the scene has let
    // go of it.
    RefPtr<ParticleSystemQuad> keep(p);
    run(0.15f);
    EXPECT_TRUE(p->isActive());
    // Now 0.25 seconds in: past the duration of 0.2, but particles born last live until about 0.7.
    run(0.1f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene) << "stays while its particles live";
    run(0.6f);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleTest, ParticlesLeaveTheCLibraryRandomSequenceAlone) {
    describe("fx/fountain.plist", particlePlist({}));
    std::srand(1234);
    int first = std::rand(), second = std::rand();
    // The same seed replays the sequence, so a single std::rand call by the emitter would shift
    // the values compared at the end. Creating, running and restarting are all covered.
    std::srand(1234);
    ParticleSystemQuad* p = emitter("fx/fountain.plist");
    run(0.5f);
    p->resetSystem();
    run(0.2f);
    EXPECT_EQ(std::rand(), first);
    EXPECT_EQ(std::rand(), second);
}

TEST_F(ParticleTest, RadiusModeParticlesCircleTheEmitter) {
    // Equal radii and no spread of the source keep each particle 20 from the centre, and a life of
    // 2 seconds outlasts the run.
    describe("fx/ring.plist", particlePlist({{"emitterType", 1}, {"maxRadius", 20}, {"minRadius", 20},
                                             {"rotatePerSecond", 90}, {"sourcePositionVariancex", 0},
                                             {"sourcePositionVariancey", 0}, {"particleLifespan", 2}}));
    ParticleSystemQuad* p = emitter("fx/ring.plist");
    p->setPosition(32, 32);
    run(0.5f);
    PixelImage img = frame();
    saveForLooking("ring.png");
    // Lit pixels lie on the ring of radius 20, none near the middle.
    int onRing = 0, inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (at(img, x, y).r <= 40) continue;
            // Measured from the pixel's centre. The band of 15 to 25 leaves room for the
            // particles' size of 4; a lit pixel on either side of it counts as inside.
            float d = Vec2(x + 0.5f - 32, y + 0.5f - 32).length();
            (d > 15 && d < 25 ? onRing : inside)++;
        }
    EXPECT_GT(onRing, 10);
    EXPECT_EQ(inside, 0);
}

TEST_F(ParticleTest, AnEmbeddedTextureDrawsWhenItsFileIsAbsent) {
    image("red.png", 4, 4, {255, 0, 0, 255});
    std::ifstream png(assets / "red.png", std::ios::binary);
    // Stream buffer iterators copy raw bytes without skipping whitespace, which would spoil the
    // PNG.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), {});
    // From here the picture exists only in the bytes, so red on screen can come only from the
    // embedded copy.
    std::filesystem::remove(assets / "red.png");
    describe("embedded.plist", particlePlist({}, "absent.png", gzipBase64(bytes)));
    std::vector<std::string> lines;
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    ParticleSystemQuad* p = emitter("embedded.plist");
    removeLogSink(sink);
    // The message is evaluated only when the check fails, so lines[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(lines.empty()) << lines[0];
    ASSERT_NE(p->getTexture(), nullptr);
    run(0.3f);
    PixelImage img = frame();
    int red = 0, other = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        if (img.rgba[i] > 40) ++red;
        // The description tints with white, which leaves the picture's red as it is; green or blue
        // would mean some other texture was drawn.
        if (img.rgba[i + 1] > 40 || img.rgba[i + 2] > 40) ++other;
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

TEST_F(ParticleTest, AMissingDescriptionLogsOnceAndGivesAnEmptyStoppedEmitter) {
    std::vector<std::string> lines;
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    ParticleSystemQuad* p = emitter("fx/none.plist");
    removeLogSink(sink);
    // An ASSERT, because the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fx/none.plist"), std::string::npos);
    EXPECT_FALSE(p->isActive());
    // A restart must not bring an emitter without a description to life.
    p->resetSystem();
    run(0.2f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getContentSize(), Size{});
    EXPECT_STREQ(p->describe().kind, "particles");
}

}  // namespace
}  // namespace pe::test
