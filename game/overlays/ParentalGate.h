// The grown-ups' gate: before anything leaves the game (the store page, the
// share sheet, a web page), a panel over the screen asks a sum that a
// grown-up answers at once and a young child cannot: a product of two
// numbers from 3 to 9, in words, with four number buttons and a close
// button. The right answer carries the action out; a wrong one or the close
// button only closes the panel. While it is open the panel takes every touch.
//
// The gate draws its numbers from a generator of its own, so the game's
// random sequence is the same whether or not the gate was shown. The app
// setting "parentalGate" (on by default) turns it off.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"

namespace pe {
class Event;
class Sprite;
class Touch;
}  // namespace pe

class ParentalGate : public pe::Layer, public pe::StateReporter {
public:
    // Runs `action` now when the gate is off; else opens the gate over the
    // running scene (traced as `action`: "rate", "share", ...) and runs
    // `action` after the right answer. Ignored while a gate is open.
    static void guard(const char* action, std::function<void()> onPass);
    // The gate open over the running scene and still answering, or null.
    static ParentalGate* shown();

    int factorA() const { return a_; }
    int factorB() const { return b_; }
    // The four numbers on the buttons, left to right.
    const std::array<int, 4>& answers() const { return answers_; }
    // "Grown-ups only: what is seven times four?"
    std::string question() const;

    void reportState(pe::trace::Object& state) const override;

private:
    ParentalGate(std::string action, std::function<void()> onPass);
    ~ParentalGate() override;

    void drawSum();
    void addDimmer();
    void addPanel();
    void listenForTouches();
    bool onTouchBegan(pe::Touch* touch);
    void onTouchEnded(pe::Touch* touch);
    // The button under `p`: 0..3 an answer, kClose the close button, -1 none.
    int buttonAt(pe::Vec2 p) const;
    void answer(int button);
    // Plays the closing animation and removes the gate; `op` is traced.
    void close(const char* op);

    static constexpr int kClose = 4;

    std::string action_;
    std::function<void()> onPass_;
    int a_ = 3, b_ = 3;
    std::array<int, 4> answers_{};
    pe::Size win_;
    pe::LayerColor* dimmer_ = nullptr;
    pe::Node* panel_ = nullptr;
    std::array<pe::Sprite*, 5> buttons_{};  // four answers, then the close button
    int pressed_ = -1;
    bool closing_ = false;
};
