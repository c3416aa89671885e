// What random play and the fuzzers found, one case each, run under the
// sanitizers so that the fault shows again at once if it comes back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TextureCache.h"
#include "engine/host/Headless.h"
#include "engine/host/ReplayScript.h"
#include "engine/base/Log.h"
#include "engine/io/Plist.h"
#include "engine/render/Label.h"
#include "engine/backends/sdl/SdlRenderer.h"

namespace {

std::vector<std::string> logDuring(const std::function<void()>& work) {
    std::vector<std::string> lines;
    pe::setLogToStderr(false);
    int sink = pe::addLogSink([&](std::string_view line) { lines.emplace_back(line); });
    work();
    pe::removeLogSink(sink);
    pe::setLogToStderr(true);
    return lines;
}

// Random play: the fonts a label opens stay open until the process ends;
// their cache went with the static destructors and left them unreachable,
// so every run that showed the main screen ended in a leak report.
TEST(Findings, FontsOpenedByALabelAreNoLeakAtExit) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pe::Label* label = pe::Label::createWithTTF("privacy", "fonts/Marker Felt.ttf", 30);
        bool measured = label && label->getContentSize().width > 0;
        pe::AutoreleasePool::instance().drain();
        std::exit(measured ? 0 : 3);  // the leak check runs at exit
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the label measured nothing; else the leak checker reported a leak";
}

// The plist fuzzer: an integer element or a number text beyond the 64-bit
// range was cast from a real, which is undefined; it now holds at the end.
TEST(Findings, NumbersBeyondTheIntegerRangeHoldAtItsEnds) {
    std::vector<std::string> lines;
    std::optional<pe::PlistValue> v;
    lines = logDuring([&] {
        v = pe::parsePlist(
            "<plist><dict><key>big</key><integer>88888888888888888888882</integer>"
            "<key>small</key><string>-1e300</string><key>real</key><real>1e30</real></dict></plist>");
    });
    ASSERT_TRUE(v) << (lines.empty() ? "" : lines.front());
    EXPECT_EQ((*v)["big"].asInteger(), 9200000000000000000);
    EXPECT_EQ((*v)["small"].asInteger(), -9200000000000000000);
    EXPECT_EQ((*v)["real"].asInteger(), 9200000000000000000);
    EXPECT_EQ((*v)["big"].asInt(), INT32_MAX);
}

// Draws one texture on a software renderer (no window, no GPU), twice.
class SoftwareCanvas {
public:
    SoftwareCanvas() {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = std::make_unique<pe::SdlRenderer>(
            SDL_CreateSoftwareRenderer(target),
            std::shared_ptr<void>(target, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); }));
        renderer_->setFrameMapping(8, {1, 1});
        // The software renderer says once that it blends without GL factors
        // (a translucent draw: an opaque one is drawn without blending).
        logDuring([&] { drawTwice(nullptr, 128); });
    }
    // The log lines of drawing `bytes` as an encoded texture.
    std::vector<std::string> draw(const std::string& name, const std::string& bytes) {
        pe::RefPtr<pe::Texture> texture = pe::Texture::createFromEncoded(name, {bytes.begin(), bytes.end()}, {8, 8});
        std::vector<std::string> lines = logDuring([&] { drawTwice(texture.get()); });
        pe::AutoreleasePool::instance().drain();
        return lines;
    }

private:
    void drawTwice(const pe::Texture* texture, uint8_t alpha = 255) {
        const pe::Vertex quad[4] = {{{0, 0}, {0, 1}, {255, 255, 255, alpha}},
                                    {{8, 0}, {1, 1}, {255, 255, 255, alpha}},
                                    {{0, 8}, {0, 0}, {255, 255, 255, alpha}},
                                    {{8, 8}, {1, 0}, {255, 255, 255, alpha}}};
        renderer_->beginFrame({0, 0, 0, 255});
        renderer_->drawQuad(texture, quad, pe::BlendFunc::ALPHA_PREMULTIPLIED);
        renderer_->drawQuad(texture, quad, pe::BlendFunc::ALPHA_PREMULTIPLIED);
        renderer_->flush();
    }

    std::unique_ptr<pe::SdlRenderer> renderer_;
};

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RefusedImage {
    const char* what;
    std::string bytes;
    const char* reason;  // in the one log line
};

// The image fuzzer and damaged-asset play: bytes that merely contain "<svg"
// went to SDL_image's SVG decoder, which leaks on damaged input; a BMP header
// asking for terabytes was handed to the decoder; a PNG header may ask as
// much. Only PNG and BMP are decoded now, and only what a texture can hold;
// the rest is refused with one log line, once.
TEST(Findings, ImagesThatCannotBeTexturesAreRefusedWithOneLine) {
    std::string hugePng = fileBytes(PIMBRELLA_SOURCE_DIR "/assets/ftheSpr.png");
    hugePng.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));  // 100000 x 100000
    const RefusedImage kCases[] = {
        {"svg", std::string("\xf3\xd1<svg\x03\x08N\x00\xb9\x00P LT", 16), "neither a PNG nor a BMP"},
        {"bmp", fileBytes(PIMBRELLA_SOURCE_DIR "/tests/fuzz/corpus/image/bmp_header_too_large.bin"), "BMP too large"},
        {"png", hugePng, "PNG too large"},
    };
    SoftwareCanvas canvas;
    for (const RefusedImage& c : kCases) {
        std::vector<std::string> lines = canvas.draw(c.what, c.bytes);
        ASSERT_EQ(lines.size(), 1u) << c.what << ": a second draw must not try (and log) again";
        EXPECT_NE(lines[0].find(c.what), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

// Damaged-asset play: a PNG cut inside a chunk after the header (its tRNS
// here) sent SDL_image's reader round for ever, since it ignores a short
// read. Cut at every length, a PNG is decoded or refused, promptly.
TEST(Findings, APngCutAnywhereNeverHangsTheDecoder) {
    const std::string png = fileBytes(PIMBRELLA_SOURCE_DIR "/assets/ftheSpr.png");
    ASSERT_GT(png.size(), 1000u);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);  // a hang ends the child by SIGALRM
        SoftwareCanvas canvas;
        for (size_t n = 1; n < png.size(); ++n)
            if (auto lines = canvas.draw("cut", png.substr(0, n)); lines.size() != 1) {
                std::fprintf(stderr, "cut at %zu: %zu log lines%s%s\n", n, lines.size(), lines.empty() ? "" : ", first: ",
                             lines.empty() ? "" : lines[0].c_str());
                std::_Exit(4);
            }
        std::vector<std::string> whole = canvas.draw("whole", png);
        if (!whole.empty()) std::fprintf(stderr, "the whole PNG: %s\n", whole[0].c_str());
        std::_Exit(whole.empty() ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the decoder hung on a cut PNG (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "4: a cut PNG did not give one log line; 5: the whole PNG did not decode";
}

// Found reading the script fuzzer's target: whole numbers of a script were
// cast to int unchecked ("route 1e300" is undefined), and coordinates to
// float. Such scripts are refused, naming the line; numbers that fit still
// parse, routes without a screen among them.
TEST(Findings, ScriptNumbersMustFitTheTypesTheyBecome) {
    const char* kRefused[] = {"route 1e300", "route -3000000000", "frames 3000000000", "drag 0 0 1 1 1e10",
                              "down 1e39 0", "move 0 -1e39"};
    for (const char* line : kRefused) {
        std::istringstream in(std::string("frames 1\n") + line + "\n");
        std::string error;
        EXPECT_FALSE(pe::parseScript(in, error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << ": " << error;
    }
    std::istringstream fits("route 2147483647\nroute -1\nroute 13\nframes 0\ndrag 0 0 1 1 1\ndown 3e38 -3e38\n");
    std::string error;
    auto script = pe::parseScript(fits, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->size(), 6u);
}

}  // namespace
