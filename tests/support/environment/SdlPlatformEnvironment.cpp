// Every test program runs on the SDL backend, as the desktop program does,
// and as an app with the game's names, sizes and asset folder, so the
// engine's defaults are the ones the tests were written against.
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/base/AppProfile.h"

namespace {

class SdlPlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        pe::setAppProfile({"pimbrella", "UserDefault.xml", std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "assets",
                           {768, 1024}});
        pe::installSdlPlatform();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SdlPlatformEnvironment);

}  // namespace
