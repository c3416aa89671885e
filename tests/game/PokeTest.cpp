// A tap on a character who is not being worked on: its own sound, a
// movement (drawn only) and a laugh, at most once every 0.6 s, and nothing
// else in the trace: on the title screen each child and each jester, in a
// care scene and a wardrobe the character with no tool held.
#include <functional>
#include <string>
#include <vector>

#include "RunningSprites.h"
#include "app/GameController.h"
#include "overlays/Sounds.h"
#include "support/GameSession.h"

namespace game_test {
namespace {

// The nth running sprite showing `image`.
pe::Sprite* nthSprite(pe::Node* n, const std::string& image, int& nth) {
    if (auto* s = dynamic_cast<pe::Sprite*>(n); s && s->getImageName() == image && nth-- == 0) return s;
    for (pe::Node* c : n->getChildren())
        if (pe::Sprite* s = nthSprite(c, image, nth)) return s;
    return nullptr;
}

struct PokeCase {
    const char* name;
    int scene;
    const char* picture;  // the picture tapped, which moves
    int nth;              // of the pictures showing it
    float localX;         // where across it, points from its left (< 0: its middle)
    const char* sound;
    const char* face;     // the state's field that laughs ("face", "faces/girl"); null: no face is drawn
    float up = 0.5f;      // how far up it, a share of its height (the title children's heads open the look picker)
};

const PokeCase kPokes[] = {
    {"title_girl", 1, "girl-&-boy.png", 0, 82, sounds::kGiggleGirl, "faces/girl", 0.2f},
    {"title_boy", 1, "girl-&-boy.png", 0, 255, sounds::kGiggleBoy, "faces/boy", 0.2f},
    {"left_jester", 1, "joker_1.png", 0, -1, sounds::kBoing, nullptr},
    {"right_jester", 1, "joker_1.png", 1, -1, sounds::kBoing, nullptr},
    {"girl_back", 4, "body.png", 0, -1, sounds::kGiggleGirl, nullptr},
    {"boy_back", 9, "backspa_boy_body.png", 0, -1, sounds::kGiggleBoy, nullptr},
    {"girl_face", 3, "girl_body.png", 0, -1, sounds::kGiggleGirl, "face"},
    {"boy_face", 11, "voy.png", 0, -1, sounds::kGiggleBoy, "face"},
    {"girl_hand", 5, "-handspa_hand.png", 0, -1, sounds::kGiggleGirl, nullptr},
    {"girl_leg", 6, "Leg_spa_leg.png", 0, -1, sounds::kGiggleGirl, nullptr},
    {"boy_salon", 10, "BOY.png", 0, -1, sounds::kGiggleBoy, "face"},
    {"girl_dress_up", 8, "GirlDress.png", 0, -1, sounds::kGiggleGirl, "face"},
};

class Pokes : public GameTest, public ::testing::WithParamInterface<PokeCase> {
protected:
    pe::Sprite* picture() {
        int nth = GetParam().nth;
        return nthSprite(pe::Director::getInstance()->getRunningScene(), GetParam().picture, nth);
    }
    pe::Vec2 tapPoint() {
        pe::Rect box = picture()->getBoundingBox();
        float x = GetParam().localX < 0 ? box.getMidX() : box.getMinX() + GetParam().localX;
        return {x, box.getMinY() + box.size.height * GetParam().up};
    }
    void tap() {
        game().clearEvents();
        pe::Vec2 p = tapPoint();
        game().down(p);
        game().up(p);
    }
    std::vector<std::string> feelPlayed() {
        std::vector<std::string> out;
        for (const Json& e : events("feel")) out.push_back(std::string(e["name"]) + " " + std::string(e["op"]));
        return out;
    }
};

TEST_P(Pokes, ATapGivesItsSoundAMovementAndALaughAndNothingElse) {
    const PokeCase& c = GetParam();
    enterScene(c.scene, 2.0);
    ASSERT_TRUE(picture()) << c.picture;
    double tapped = game().time();
    tap();
    EXPECT_EQ(feelPlayed(), (std::vector<std::string>{std::string(c.sound) + " play"}));
    for (const Json& e : game().events()) {
        if (e["ev"] == "feel") continue;
        EXPECT_TRUE(e["ev"] == "log" && std::string(e["text"]).starts_with("locations are"))
            << "a poke adds nothing else to the trace: " << e.dump();
    }
    game().frames(1);
    if (c.face) EXPECT_EQ(state()[Json::json_pointer(std::string("/") + c.face)], "big_smile");
    bool moved = false;
    for (int i = 0; i < 20 && !moved; ++i) {
        moved = !isIdentity(picture()->getDrawTransform());
        game().frames(1);
    }
    EXPECT_TRUE(moved) << "the picture moves";

    game().wait(tapped + 0.5 - game().time());
    tap();
    EXPECT_TRUE(feelPlayed().empty()) << "no second answer within 0.6 s";
    game().wait(tapped + 0.65 - game().time());
    tap();
    EXPECT_EQ(feelPlayed().size(), 1u) << "and one after";
}

INSTANTIATE_TEST_SUITE_P(EachCharacter, Pokes, ::testing::ValuesIn(kPokes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, APokeIsSilentWithTheEffectsOffButTheCharacterStillLaughs) {
    enterScene(3, 2.0);
    GameController::getInstance()->setSFXEnabled(false);
    pe::Vec2 p = at(node("girl_body.png"));
    game().clearEvents();
    game().down(p);
    game().up(p);
    EXPECT_TRUE(events("feel").empty());
    game().frames(1);
    EXPECT_EQ(state()["face"], "big_smile");
}

}  // namespace
}  // namespace game_test
