// Bodies without a face of their own react too, drawn only: a back giggles,
// a hand's fingers curl and a leg's toes wiggle as the towel wipes a drop,
// and with reduced motion in the app settings none of them moves.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "BackSpaPlay.h"
#include "LimbSpaPlay.h"
#include "RunningSprites.h"
#include "app/AppSettings.h"
#include "engine/io/Assets.h"

namespace game_test {
namespace {

bool drawnMoved(const std::string& image) {
    pe::Sprite* s = runningSprite(image);
    EXPECT_NE(s, nullptr) << image;
    return s && !isIdentity(s->getDrawTransform());
}

// The project's pack with reducedMotion on in its settings, as a folder of links.
class ReducedMotionPack {
public:
    ReducedMotionPack() : project_(pe::assetRoot()) {
        dir_ = std::filesystem::temp_directory_path() / ("pimbrella-still-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (const auto& entry : std::filesystem::directory_iterator(project_))
            if (entry.path().filename() != "app-settings.plist")
                std::filesystem::create_symlink(entry.path(), dir_ / entry.path().filename());
        std::ifstream in(project_ / "app-settings.plist");
        std::string settings((std::istreambuf_iterator<char>(in)), {});
        const std::string off = "<key>reducedMotion</key>\n    <false/>";
        EXPECT_NE(settings.find(off), std::string::npos);
        settings.replace(settings.find(off), off.size(), "<key>reducedMotion</key>\n    <true/>");
        std::ofstream(dir_ / "app-settings.plist") << settings;
    }
    ~ReducedMotionPack() {
        pe::setAssetRoot(project_);
        reloadAppSettings();
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path project_, dir_;
};

class LimbMotion : public LimbSpaPlay, public ::testing::WithParamInterface<const LimbCase*> {
protected:
    // Picks the towel in the first drying and wipes one drop; whether the
    // body is drawn moved a few frames later, and again once it has played.
    std::pair<bool, bool> wipeOneDrop() {
        enter(*GetParam());
        playUntil(3);
        game().down(centreOf("Towel.png"));
        game().move(positionOf(node("backspa_drop.png")));
        game().frames(3);
        bool during = drawnMoved(GetParam()->layers.front().image);
        game().wait(0.8);
        return {during, drawnMoved(GetParam()->layers.front().image)};
    }
};

TEST_P(LimbMotion, TheTowelMakesTheLimbWriggleUnlessMotionIsReduced) {
    auto [during, after] = wipeOneDrop();
    EXPECT_TRUE(during) << "fingers curl, toes wiggle";
    EXPECT_FALSE(after) << "and rest again";

    TearDown();
    ReducedMotionPack pack;
    pe::HeadlessOptions options;
    options.assets = pack.dir();
    startGame(options);
    auto [stillDuring, stillAfter] = wipeOneDrop();
    EXPECT_FALSE(stillDuring);
    EXPECT_FALSE(stillAfter);
    TearDown();
}

INSTANTIATE_TEST_SUITE_P(Limbs, LimbMotion, ::testing::Values(&kHand, &kLeg),
                         [](const auto& info) { return std::string(info.param->name); });

// A back giggles (its shoulders wiggle) under the towel, and the drops and
// pimples on it wiggle along.
class BackMotion : public BackSpaPlay, public ::testing::WithParamInterface<const BackSpaCase*> {};

TEST_P(BackMotion, TheTowelMakesTheBackGiggle) {
    enter(*GetParam());
    playUntil(3);
    game().down(centreOf("Towel.png"));
    game().move(positionOf(node("backspa_drop.png")));
    game().frames(3);
    const char* body = params().nodes.body.image;
    EXPECT_TRUE(drawnMoved(body));
    EXPECT_TRUE(drawnMoved("backspa_drop.png")) << "what lies on the back moves with it";
    game().wait(0.8);
    EXPECT_FALSE(drawnMoved(body));
}

INSTANTIATE_TEST_SUITE_P(Backs, BackMotion, ::testing::Values(&kGirlBack, &kBoyBack),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace game_test
