// The face spas played by touches through the headless driver: one helper
// per phase, each doing what a player does (pick the tool, drag it, lift),
// reading positions from dumps so that the art's sizes decide nothing here.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "spa/BoyFaceSpa.h"
#include "spa/GirlFaceSpa.h"
#include "support/GameSession.h"

namespace game_test {

struct FaceSpaCase {
    const char* name;
    int scene;
    const spa::FaceSpaParams& (*params)();
};

inline const FaceSpaCase kGirlFace{"girl", 3, &spa::girlFaceSpaParams};
inline const FaceSpaCase kBoyFace{"boy", 11, &spa::boyFaceSpaParams};

inline const std::set<std::string> kFacePraise = {"amazing.mp3",  "hmmmm.mp3",  "euuuuuwww.mp3",
                                                  "itisamazing.mp3", "greatjob.mp3", "xcelent.mp3",
                                                  "loveit.mp3",   "thanku.mp3", "itsgreat.mp3"};

class FaceSpaPlay : public GameTest {
protected:
    // Enters the scene and waits until the soap has slid in (it cannot be
    // picked while its button moves).
    void enter(const FaceSpaCase& c) {
        case_ = &c;
        enterScene(c.scene);
        game().wait(1.0);
    }
    const spa::FaceSpaParams& params() const { return case_->params(); }
    const spa::FaceSpaNodes& images() const { return params().nodes; }

    int phase() { return state()["phase"].get<int>(); }
    int activeTool() { return state()["activeTool"].get<int>(); }
    int visited() { return state()["visited"].get<int>(); }
    int toolBursts() { return state()["toolBursts"].get<int>(); }
    pe::Vec2 centreOf(const std::string& image, int nth = 0) { return at(node(image, nth)); }
    static pe::Vec2 positionOf(const Json& n) { return {n["x"].get<float>(), n["y"].get<float>()}; }
    static float scaleOf(const Json& n) { return n["scale"].get<float>(); }
    pe::Vec2 sceneCentre() { return {384, 512}; }  // the driver's default 768 x 1024 screen
    bool eyeClothShown() { return scaleOf(node(images().eyeCloth.image)) == 1; }

    int count(const std::string& sound) {
        std::vector<std::string> s = sfxNames();
        return static_cast<int>(std::count(s.begin(), s.end(), sound));
    }
    int praiseCount() {
        int n = 0;
        for (const std::string& s : sfxNames()) n += static_cast<int>(kFacePraise.count(s));
        return n;
    }

    // The node a player touches to pick the remover / the mover.
    const char* removerHandle() const {
        return params().toolSpritesArePicked ? images().removerTool.image : images().removerButton.image;
    }
    const char* moverHandle() const {
        return params().toolSpritesArePicked ? images().moverTool.image : images().moverButton.image;
    }

    // --- covering phases: the brush lies 50 points above the finger; the
    // finger goes 20 points below each unvisited point, so that the brush's
    // box covers it and the tool's box still meets the layer ---
    std::vector<pe::Vec2> unvisitedPoints() {
        std::vector<pe::Vec2> out;
        for (const Json& n : nodes("ftheSpr.png"))
            if (n["opacity"] == 255) out.push_back(positionOf(n));
        return out;
    }
    void coverFace(size_t limit = SIZE_MAX) {
        size_t done = 0;
        for (pe::Vec2 p : unvisitedPoints()) {
            if (done++ == limit) break;
            game().move({p.x, p.y - 20});
            if (done % 25 == 0) game().frames(1);
        }
    }
    void rubSoap() {
        game().down(centreOf(images().soapTool.image));
        coverFace();
        game().up(sceneCentre());
    }
    void paintMask() {
        game().down(centreOf(images().brushButton.image));
        coverFace();
        game().up(sceneCentre());
    }

    // --- rinses: `moves` move events over the layer ---
    void rinse(const char* layerImage, int moves) {
        game().down(centreOf(images().showerButton.image));
        pe::Vec2 c = at(node(layerImage));
        for (int i = 0; i < moves; ++i) {
            game().move(c + pe::Vec2{static_cast<float>(i % 2) * 4, 0});
            if (i % 10 == 9) game().frames(1);
        }
        game().up(c);
    }
    void rinseSoap() { rinse(images().soapLayer.image, 255); }
    void rinseMask() { rinse(images().maskLayer.image, 255); }

    void wipeDrops() {
        game().down(centreOf(images().towelButton.image));
        for (const Json& d : nodes(images().drop.image)) game().move(positionOf(d));
        game().up(sceneCentre());
    }

    // The remover's tip works 120 points left of and 53 above the finger.
    static pe::Vec2 removerFingerFor(pe::Vec2 target) { return target + pe::Vec2{120, -53}; }
    void popPimples() {
        game().down(centreOf(removerHandle()));
        for (const Json& p : nodes(images().pimple.image)) game().move(removerFingerFor(positionOf(p)));
        game().up(sceneCentre());
    }

    // The mover's tip works 50 points left of and 20 above the finger.
    static pe::Vec2 moverFingerFor(pe::Vec2 target) { return target + pe::Vec2{50, -20}; }
    // The mover tool sprite, whichever pluck frame it shows.
    Json moverTool() {
        if (auto n = findNode("boy_backspa_eyebrow_mover_1.png")) return *n;
        return node(images().moverTool.image);
    }
    std::string hairImage(int i) { return "eyebrows_" + std::to_string(i + 1) + ".png"; }
    void pluckHairs() {
        game().down(centreOf(moverHandle()));
        for (int i = 0; i < static_cast<int>(params().hairs.size()); ++i)
            game().move(moverFingerFor(positionOf(node(hairImage(i)))));
        game().up(sceneCentre());
    }

    void steam(int moves) {
        game().down(centreOf(images().steamerButton.image));
        pe::Vec2 c = sceneCentre();
        for (int i = 0; i < moves; ++i) game().move(c + pe::Vec2{static_cast<float>(i % 2) * 3, 0});
        game().up(c);
    }

    // --- the chain ---
    struct Step {
        void (FaceSpaPlay::*play)();
        double settle;  // seconds for the next tool to arrive
    };
    static constexpr Step kSteps[] = {
        {&FaceSpaPlay::rubSoap, 1.3},    {&FaceSpaPlay::rinseSoap, 1.3}, {&FaceSpaPlay::wipeDrops, 1.3},
        {&FaceSpaPlay::popPimples, 1.3}, {&FaceSpaPlay::pluckHairs, 1.3}, {&FaceSpaPlay::paintMask, 1.3},
        {&FaceSpaPlay::rinseMask, 1.3},  {&FaceSpaPlay::wipeDrops, 1.3},
    };
    // Plays the chain from the current phase up to (not including) phase
    // `until` (1..9).
    void playUntil(int until) {
        for (int phaseNo = phase(); phaseNo < until; ++phaseNo) {
            (this->*kSteps[phaseNo - 1].play)();
            game().wait(kSteps[phaseNo - 1].settle);
            ASSERT_EQ(phase(), phaseNo + 1) << case_->name << ": phase " << phaseNo << " did not complete";
        }
    }

    const FaceSpaCase* case_ = nullptr;
};

}  // namespace game_test
