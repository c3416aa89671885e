// The boy's face spa where it differs from the girl's: the remover and the
// mover are their own buttons, a pop also praises, the mover tip is seen,
// the eye cloth stays on through a drying, and the picked tools' z.
// The whole chain of both scenes runs in GirlFaceSpaTest.
#include <string>
#include <vector>

#include "FaceSpaPlay.h"

namespace game_test {
namespace {

class BoyFaceSpaTest : public FaceSpaPlay {
protected:
    void SetUp() override { case_ = &kBoyFace; }
};

// Every pop plays the pop sound and then a praise voice.
TEST_F(BoyFaceSpaTest, APopPlaysThePopSoundAndAPraiseVoice) {
    enter(kBoyFace);
    playUntil(4);
    game().down(centreOf(removerHandle()));
    EXPECT_EQ(activeTool(), spa::kFaceRemover);
    EXPECT_EQ(node(images().removerTool.image)["z"], 30);
    // Pimple 4 lies apart from the others: the tip reaches no neighbour.
    pe::Vec2 pimple = positionOf(node(images().pimple.image, 4));
    game().clearEvents();
    game().move(removerFingerFor(pimple));
    std::vector<std::string> sounds = sfxNames();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "PimplePop.mp3");
    EXPECT_EQ(kFacePraise.count(sounds[1]), 1u) << sounds[1];
    EXPECT_EQ(phase(), 4);
    game().up(sceneCentre());
    // The remover is its own button: released, it stays shown and bounces home.
    game().wait(0.3);
    Json remover = node(images().removerTool.image);
    EXPECT_EQ(remover["scale"], 1);
    EXPECT_NEAR(remover["x"].get<float>(), 384, 0.01);
}

// The mover tip is seen beside the finger while the mover is held and rests,
// seen, at the home spot after a release; the mover keeps z 5.
TEST_F(BoyFaceSpaTest, TheMoverTipIsSeenAndRestsAtHome) {
    enter(kBoyFace);
    playUntil(5);
    pe::Vec2 p = centreOf(moverHandle());
    game().down(p);
    EXPECT_EQ(activeTool(), spa::kFaceMover);
    EXPECT_EQ(moverTool()["z"], 5);
    Json tip = node("CloseNormal1.png", 1);
    EXPECT_EQ(tip["scale"], 1);
    EXPECT_EQ(tip["opacity"], 255);
    EXPECT_EQ(positionOf(tip), (pe::Vec2{p.x - 60, p.y + 10}));
    game().move({300, 400});
    EXPECT_EQ(positionOf(node("CloseNormal1.png", 1)), (pe::Vec2{250, 420}));
    game().up({300, 400});
    game().wait(0.3);
    tip = node("CloseNormal1.png", 1);
    EXPECT_EQ(tip["scale"], 1);
    EXPECT_EQ(positionOf(tip), (pe::Vec2{384, 200}));

    // Each hit plays the pluck three times (0.4 s a run).
    game().down(centreOf(moverHandle()));
    game().move(moverFingerFor(positionOf(node(hairImage(0)))));
    EXPECT_EQ(node(hairImage(0))["tag"], 0);
    game().wait(1.1);
    EXPECT_EQ(moverTool()["actions"], 1) << "the third run is still playing";
    game().wait(0.2);
    EXPECT_EQ(moverTool()["actions"], 0);
    game().up(sceneCentre());
    game().wait(0.3);

    pluckHairs();
    EXPECT_EQ(phase(), 6);
    EXPECT_EQ(node("CloseNormal1.png", 1)["scale"], 0) << "the tip goes with the finished phase";
}

// From the first wipe on, the eye cloth stays on until the towel is put back
// or the drying completes.
TEST_F(BoyFaceSpaTest, TheEyeClothStaysOnThroughADrying) {
    enter(kBoyFace);
    playUntil(3);
    std::vector<Json> drops = nodes(images().drop.image);
    game().down(centreOf(images().towelButton.image));
    EXPECT_EQ(node(images().towelTool.image)["z"], 30);
    game().move({700, 950});
    EXPECT_FALSE(eyeClothShown()) << "no wipe yet";
    game().move(positionOf(drops[0]));
    EXPECT_TRUE(eyeClothShown());
    game().move({700, 950});
    EXPECT_TRUE(eyeClothShown());
    game().up({700, 950});
    EXPECT_FALSE(eyeClothShown());

    wipeDrops();
    EXPECT_EQ(phase(), 4);
    EXPECT_FALSE(eyeClothShown());
}

// The pop marks show from the first pick of the remover until the mask is on.
TEST_F(BoyFaceSpaTest, ThePopMarksGoWithTheMask) {
    enter(kBoyFace);
    playUntil(6);
    for (const Json& m : nodes(images().popMark.image)) EXPECT_EQ(m["scale"], 1);
    paintMask();
    ASSERT_EQ(phase(), 7);
    for (const Json& m : nodes(images().popMark.image)) EXPECT_EQ(m["scale"], 0);
}

}  // namespace
}  // namespace game_test
