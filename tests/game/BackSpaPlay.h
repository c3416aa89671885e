// The back spas played by touches through the headless driver: one helper
// per phase, each doing what a player does (pick the tool, drag it, lift),
// reading positions from dumps so that the art's sizes decide nothing here.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "spa/BackSpa.h"
#include "spa/BoyBackSpa.h"
#include "spa/GirlBackSpa.h"
#include "support/GameSession.h"

namespace game_test {

struct BackSpaCase {
    const char* name;
    int scene;
    const spa::BackSpaParams& (*params)();
    float basketTrip;     // seconds until the basket target is back after a drop
    int steamerMoves;     // the move event that completes the steamer phase
};

inline const BackSpaCase kGirlBack{"girl", 4, &spa::girlBackSpaParams, 1.5f, 101};
inline const BackSpaCase kBoyBack{"boy", 9, &spa::boyBackSpaParams, 3.0f, 100};

inline const std::set<std::string> kPraise = {"amazing.mp3",  "hmmmm.mp3",  "euuuuuwww.mp3",
                                              "itisamazing.mp3", "greatjob.mp3", "xcelent.mp3",
                                              "loveit.mp3",   "thanku.mp3", "itsgreat.mp3"};

class BackSpaPlay : public GameTest {
protected:
    // Enters the scene and waits until the soap has slid in (it cannot be
    // picked while its button moves).
    void enter(const BackSpaCase& c) {
        case_ = &c;
        enterScene(c.scene);
        game().wait(1.0);
    }
    const spa::BackSpaParams& params() const { return case_->params(); }

    int phase() { return state()["phase"].get<int>(); }
    int activeTool() { return state()["activeTool"].get<int>(); }
    int visited() { return state()["visited"].get<int>(); }
    pe::Vec2 centreOf(const std::string& image, int nth = 0) { return at(node(image, nth)); }
    static pe::Vec2 positionOf(const Json& n) { return {n["x"].get<float>(), n["y"].get<float>()}; }
    pe::Size win() { return pe::Director::getInstance()->getWinSize(); }
    pe::Vec2 sceneCentre() { return {win().width / 2, win().height / 2}; }

    int praiseCount() {
        int n = 0;
        for (const std::string& s : sfxNames()) n += kPraise.count(s);
        return n;
    }

    // --- covering phases: the brush lies 50 points above the finger, so the
    // finger passes 50 points below every visited point ---
    std::vector<pe::Vec2> unvisitedPoints() {
        std::vector<pe::Vec2> out;
        for (const Json& n : nodes("ftheSpr.png"))
            if (n["opacity"] == 255) out.push_back(positionOf(n));
        return out;
    }
    void coverBody(size_t limit = SIZE_MAX) {
        size_t done = 0;
        for (pe::Vec2 p : unvisitedPoints()) {
            if (done++ == limit) break;
            game().move({p.x, p.y - 50});
            if (done % 25 == 0) game().frames(1);
        }
    }
public:  // the phase helpers are also named through member pointers by the tests
    void rubSoap() {
        game().down(centreOf("backspa_spa_soap_move.png"));
        coverBody();
        game().up(sceneCentre());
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

    void wipeDrops() {
        game().down(centreOf("Towel.png"));
        for (const Json& d : nodes("backspa_drop.png")) game().move(positionOf(d));
        game().up(sceneCentre());
    }

    // The remover's tip works 120 points left of and 53 above the finger.
    void popPimples() {
        game().down(centreOf("backspa_pimple_remover_move_btn.png"));
        for (const Json& p : nodes("facespa_pimple_1.png")) game().move(positionOf(p) + pe::Vec2{120, -53});
        game().up(sceneCentre());
    }

    pe::Vec2 slot(int i) {
        return {win().width / 2 + params().stoneSlotDx, win().height / 2 + params().stoneSlotDy[i]};
    }
    // Drags the next stone from the stone button onto slot i.
    void placeStone(int i, bool moveAfterSnap = true) {
        pe::Vec2 from = centreOf("back_ston_btn.png"), to = slot(i);
        game().down(from);
        for (int step = 1; step <= 6; ++step) game().move(from + (to - from) * (step / 6.0f));
        if (moveAfterSnap) game().move(to + pe::Vec2{3, 3});
        game().up(to);
        game().frames(1);
    }
    // Puts the next stone on slot i with one jump of the finger, passing no other target.
    void jumpStoneTo(int i) {
        game().down(centreOf("back_ston_btn.png"));
        game().move(slot(i));
        game().move(slot(i) + pe::Vec2{3, 3});
        game().up(slot(i));
        game().frames(1);
    }
    void placeAllStones() {
        for (int i = 0; i < spa::kStones; ++i) placeStone(i);
    }
    pe::Vec2 basketRest() { return params().basketRest.in(win()); }
    std::string stoneImage(int k) { return "backspa_stone_" + std::to_string(k + 1) + ".png"; }
    void dropStoneInBasket(int k) {
        pe::Vec2 from = centreOf(stoneImage(k)), to = basketRest();
        game().down(from);
        for (int step = 1; step <= 6; ++step) game().move(from + (to - from) * (step / 6.0f));
        game().up(to);
    }
    void takeStonesOff() {
        for (int k = 0; k < spa::kStones; ++k) {
            if (k > 0) game().wait(case_->basketTrip + 0.1);
            dropStoneInBasket(k);
        }
    }

    void paintMask() {
        game().down(centreOf("bottel_mover.png"));
        coverBody();
        game().up(sceneCentre());
    }

    void steam(int moves) {
        game().down(centreOf("stimer_btn.png"));
        pe::Vec2 c = sceneCentre();
        for (int i = 0; i < moves; ++i) game().move(c + pe::Vec2{static_cast<float>(i % 2) * 3, 0});
        game().up(c);
    }

    // --- plays the chain up to (not including) phase `until` ---
    void playUntil(int until) {
        const struct Step {
            int phase;
            void (BackSpaPlay::*play)();
            double settle;  // seconds for the next tool to arrive
        } steps[] = {
            {1, &BackSpaPlay::rubSoap, 2.5},         {2, &BackSpaPlay::rinseSoap, 1.3},
            {3, &BackSpaPlay::wipeDrops, 1.3},       {4, &BackSpaPlay::popPimples, 1.3},
            {5, &BackSpaPlay::placeAllStones, 11.1}, {6, &BackSpaPlay::takeStonesOff, 3.0},
            {7, &BackSpaPlay::paintMask, 1.3},       {8, &BackSpaPlay::rinseMask, 1.3},
            {9, &BackSpaPlay::wipeDrops, 1.3},
        };
        for (const Step& s : steps) {
            if (s.phase >= until) return;
            ASSERT_EQ(phase(), s.phase);
            (this->*s.play)();
            game().wait(s.settle);
            ASSERT_EQ(phase(), s.phase + 1) << case_->name << ": phase " << s.phase << " did not complete";
        }
    }
    void rinseSoap() { rinse(params().nodes.soapLayer.image, 255); }
    void rinseMask() { rinse(params().nodes.maskLayer.image, 255); }

protected:
    const BackSpaCase* case_ = nullptr;
};

}  // namespace game_test
