// The hand and leg spas played by touches through the headless driver: one
// helper per phase, each doing what a player does (pick the tool, drag it,
// lift), reading positions from dumps. The two cases hold what each scene
// should show, written from the scenes' own tables, not read from the code.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "spa/GirlHandSpa.h"
#include "spa/GirlLegSpa.h"
#include "support/GameSession.h"

namespace game_test {

// A layer's expected place: x in points, y as an offset from the window's middle.
struct LayerPlace {
    const char* image;
    float x, dy;
};

struct LimbCase {
    const char* name;
    int scene;
    const spa::LimbSpaParams& (*params)();  // image names only
    int visitedPoints;
    int threshold;                          // both covering phases
    std::vector<LayerPlace> layers;         // body, dust, extra, soap, mask
    const char* extra;                      // the extra layer's image
    int extraZ;
    bool extraOutlivesTheMaskRinse;
    int soapLayerZ, progressBarZ;
    bool soapPickMovesBrush;
    pe::Vec2 soapDragOffset;                // the soap tool from the finger
    int brushZAfterPick, brushZAfterMove;
    pe::Vec2 maskBrushOffset;               // the brush sprite from the finger
    bool steamerWaitsBeforeSliding;         // 0.2 s before its slide-in after the second drying
    float steamerBounceDelay;
    pe::Vec2 steamerBurst;                  // the tool-complete burst after the steamer (768 x 1024)
    bool steamerReleaseGoesBack;            // tool back to (W/2, 230), button bounces there
};

inline const LimbCase kHand{
    .name = "hand",
    .scene = 5,
    .params = &spa::girlHandSpaParams,
    .visitedPoints = 620,
    .threshold = 500,
    .layers = {{"-handspa_hand.png", 384, 0},
               {"handspa_dust-.png", 409, 100},
               {"nail.png", 380, 300},
               {"handspa_soap.png", 384, 100},
               {"Layer-1.png", 390, 99}},
    .extra = "nail.png",
    .extraZ = 10,
    .extraOutlivesTheMaskRinse = true,
    .soapLayerZ = 0,
    .progressBarZ = 0,
    .soapPickMovesBrush = true,
    .soapDragOffset = {0, 50},
    .brushZAfterPick = 10,
    .brushZAfterMove = 10,
    .maskBrushOffset = {0, 50},
    .steamerWaitsBeforeSliding = true,
    .steamerBounceDelay = 1.4f,
    .steamerBurst = {384, 612},
    .steamerReleaseGoesBack = false,
};

inline const LimbCase kLeg{
    .name = "leg",
    .scene = 6,
    .params = &spa::girlLegSpaParams,
    .visitedPoints = 393,
    .threshold = 320,
    .layers = {{"Leg_spa_leg.png", 270, 50},
               {"backspa_spa_soap_masck_dust.png", 284, 20},
               {"hire_masck.png", 264, 73},
               {"backspa_spa_soap_masck.png", 284, 20},
               {"Layer-12.png", 284, 20}},
    .extra = "hire_masck.png",
    .extraZ = 0,
    .extraOutlivesTheMaskRinse = false,
    .soapLayerZ = 1,
    .progressBarZ = 1,
    .soapPickMovesBrush = false,
    .soapDragOffset = {0, 0},
    .brushZAfterPick = 1,
    .brushZAfterMove = 11,
    .maskBrushOffset = {-70, 0},
    .steamerWaitsBeforeSliding = false,
    .steamerBounceDelay = 1.2f,
    .steamerBurst = {384, 512},
    .steamerReleaseGoesBack = true,
};

inline const std::set<std::string> kLimbPraise = {"amazing.mp3",     "hmmmm.mp3",    "euuuuuwww.mp3",
                                                  "itisamazing.mp3", "greatjob.mp3", "xcelent.mp3",
                                                  "loveit.mp3",      "thanku.mp3",   "itsgreat.mp3"};

inline std::string limbCaseName(const ::testing::TestParamInfo<const LimbCase*>& info) { return info.param->name; }

class LimbSpaPlay : public GameTest {
protected:
    // Enters the scene and waits until the soap has slid in (it cannot be
    // picked while its button moves).
    void enter(const LimbCase& c) {
        case_ = &c;
        enterScene(c.scene);
        game().wait(1.0);
    }
    const spa::LimbSpaParams& params() const { return case_->params(); }

    // The running scene, read directly where a dump per move would be slow.
    spa::LimbSpa* scene() {
        pe::Scene* running = pe::Director::getInstance()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<spa::LimbSpa*>(running->getChildren().front());
    }
    int phase() { return scene()->phase(); }
    int activeTool() { return scene()->activeTool(); }
    int visited() { return scene()->visitedCount(); }

    pe::Vec2 centreOf(const std::string& image, int nth = 0) { return at(node(image, nth)); }
    static pe::Vec2 positionOf(const Json& n) { return {n["x"].get<float>(), n["y"].get<float>()}; }
    pe::Vec2 placeOf(const std::string& image) { return positionOf(node(image)); }
    static constexpr pe::Vec2 kCentre{384, 512};  // of the driver's default 768 x 1024 window
    static constexpr pe::Vec2 kHome{384, 200};

    int praiseCount() {
        int n = 0;
        for (const std::string& s : sfxNames()) n += kLimbPraise.count(s);
        return n;
    }
    static bool burstActive(const Json& n) { return n.value("active", false); }
    bool canvasVisible() {
        Json d = dump();
        for (const Json& n : d["nodes"])
            if (n["kind"] == "canvas") return n["visible"].get<bool>();
        ADD_FAILURE() << "no erase canvas";
        return false;
    }

    // --- covering phases -----------------------------------------------------------
    // Moves the finger so that the brush (finger + `brushOffset`) lands on
    // each unvisited point in turn, until the phase changes; returns the
    // visited count just before the completing move (-1 if it never came).
    int coverPoints(pe::Vec2 brushOffset, int maxPoints = 1 << 20) {
        int startPhase = phase(), moved = 0;
        for (int pass = 0; pass < 3; ++pass) {
            for (const Json& n : nodes("ftheSpr.png")) {
                if (n["opacity"] != 255) continue;
                if (moved++ == maxPoints) return -1;
                int before = visited();
                game().move(positionOf(n) - brushOffset);
                if (phase() != startPhase) return before;
                if (moved % 25 == 0) game().frames(1);
            }
        }
        return -1;
    }
    int rubSoap(int maxPoints = 1 << 20) {
        game().down(centreOf("backspa_spa_soap_move.png"));
        int before = coverPoints({0, 50}, maxPoints);
        game().up(kCentre);
        return before;
    }
    int paintMask(int maxPoints = 1 << 20) {
        game().down(centreOf("brush_btn.png"));
        int before = coverPoints(case_->maskBrushOffset, maxPoints);
        game().up(kCentre);
        return before;
    }

    // --- rinses: `moves` move events over the layer ---
    void rinse(const std::string& layerImage, int moves) {
        game().down(centreOf("shower_btn.png"));
        pe::Vec2 c = at(node(layerImage));
        for (int i = 0; i < moves; ++i) {
            game().move(c + pe::Vec2{static_cast<float>(i % 2) * 4, 0});
            if (i % 10 == 9) game().frames(1);
        }
        game().up(c);
    }
    void rinseSoap() { rinse(params().soapLayer.image, 255); }
    void rinseMask() { rinse(params().maskLayer.image, 255); }

    // The towel over each drop where it is now (the towel is far larger than a drop).
    void wipeDrops() {
        game().down(centreOf("Towel.png"));
        for (const Json& d : nodes("backspa_drop.png")) game().move(positionOf(d));
        game().up(kCentre);
    }

    void steam(int moves) {
        game().down(centreOf("stimer_btn.png"));
        for (int i = 0; i < moves; ++i) game().move(kCentre + pe::Vec2{static_cast<float>(i % 2) * 3, 0});
        game().up(kCentre);
    }

    void rubSoapFully() { rubSoap(); }
    void paintMaskFully() { paintMask(); }

    // --- plays the chain up to (not including) phase `until` ---
    void playUntil(int until) {
        const struct Step {
            int phase;
            void (LimbSpaPlay::*play)();
            double settle;  // seconds for the next tool to arrive
        } steps[] = {
            {1, &LimbSpaPlay::rubSoapFully, 1.3}, {2, &LimbSpaPlay::rinseSoap, 1.3},
            {3, &LimbSpaPlay::wipeDrops, 1.5},    {4, &LimbSpaPlay::paintMaskFully, 1.3},
            {5, &LimbSpaPlay::rinseMask, 1.3},    {6, &LimbSpaPlay::wipeDrops, 1.5},
        };
        for (const Step& s : steps) {
            if (s.phase >= until) return;
            ASSERT_EQ(phase(), s.phase);
            (this->*s.play)();
            ASSERT_EQ(phase(), s.phase + 1) << case_->name << ": phase " << s.phase << " did not complete";
            game().wait(s.settle);
        }
    }

    const LimbCase* case_ = nullptr;
};

}  // namespace game_test
