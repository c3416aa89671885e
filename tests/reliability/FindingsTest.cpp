// What random play and the fuzzers found, one case each, run under the
// sanitizers so that the fault shows again at once if it comes back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TextureCache.h"
#include "engine/host/Log.h"
#include "engine/io/Plist.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"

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

// The image fuzzer: bytes that merely contain "<svg" went to SDL_image's SVG
// decoder, which leaks on damaged input. Only PNG and BMP are decoded now;
// anything else is refused with one log line.
TEST(Findings, ImagesOtherThanPngAndBmpAreRefusedWithOneLine) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    pe::SdlRenderer renderer(SDL_CreateSoftwareRenderer(target),
                             std::shared_ptr<void>(target, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); }));
    renderer.setFrameMapping(8, {1, 1});
    const std::string svg = "\xf3\xd1<svg\x03\x08N\x00\xb9\x00P LT";
    pe::RefPtr<pe::Texture> texture =
        pe::Texture::createFromEncoded("disguised", {svg.begin(), svg.end()}, {8, 8});
    const pe::Vertex quad[4] = {{{0, 0}, {0, 1}, {255, 255, 255, 255}},
                                {{8, 0}, {1, 1}, {255, 255, 255, 255}},
                                {{0, 8}, {0, 0}, {255, 255, 255, 255}},
                                {{8, 8}, {1, 0}, {255, 255, 255, 255}}};
    std::vector<std::string> lines = logDuring([&] {
        renderer.beginFrame({0, 0, 0, 255});
        renderer.drawQuad(texture.get(), quad, pe::BlendFunc::ALPHA_PREMULTIPLIED);
        renderer.drawQuad(texture.get(), quad, pe::BlendFunc::ALPHA_PREMULTIPLIED);
        renderer.flush();
    });
    ASSERT_EQ(lines.size(), 1u) << "a second draw must not try (and log) again";
    EXPECT_NE(lines[0].find("disguised"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("neither a PNG nor a BMP"), std::string::npos) << lines[0];
    pe::AutoreleasePool::instance().drain();
}

}  // namespace
