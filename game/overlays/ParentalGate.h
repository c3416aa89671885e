// The grown-ups' gate: before anything leaves the game (the store page, the
// share sheet, a web page), a panel over the screen asks a sum that a
// grown-up answers at once and a young child cannot: a product of two
// numbers from 3 to 9 (never 3 × 3, so every answer has two digits), in
// words in the system's language, answered on a pad of ten digit keys. The
// second digit decides: the right answer carries the action out; a wrong one
// shows a gentle "not this time" picture with the soft "no" sound, and the
// gate then stays shut for a few seconds. The close button and the back key
// close the panel. While it is open the panel takes every touch and key.
//
// A child tapping at random passes one gate in a hundred at most: the two
// digits are one of a hundred pairs, and no product of 3..9 repeats a digit,
// so hammering one key never passes.
//
// The numbers come from the game's random numbers (one draw a gate), so a
// seeded run asks the same question. The trace has one `show` per gate and
// exactly one `pass`, `fail` or `close` after it, also when the scene goes
// away under the panel. A gate whose pictures cannot be read does not open
// (one log line); the way out stays shut. The app setting "parentalGate" (on
// by default) turns the gate off.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"

namespace pe {
class Event;
class Sprite;
class Label;
class Touch;
enum class KeyCode;
}  // namespace pe

class ParentalGate : public pe::Layer, public pe::StateReporter {
public:
    // Runs `action` now when the gate is off; else opens the gate over the
    // running scene (traced as `action`: "rate", "share", ...) and runs
    // `action` after the right answer. Ignored while a gate is open; while it
    // rests after a wrong answer it shows its "not now" picture again
    // (traced as {"ev":"rest","action":...,"left":seconds}).
    static void guard(const char* action, std::function<void()> onPass);
    // The gate open over the running scene and still answering, or null.
    static ParentalGate* shown();

    // How long the gate stays shut after the `wrongInARow`th wrong answer
    // since the last right one (from 1), seconds: 3, then longer each time,
    // so that a child hammering the keys gets few tries in a long while.
    static float restSeconds(int wrongInARow);
    // The first rest, after a single wrong answer.
    static constexpr float kRestSeconds = 3;

    int factorA() const { return a_; }
    int factorB() const { return b_; }
    // "Grown-ups only: what is seven times four?"
    std::string question() const;

    void reportState(pe::trace::Object& state) const override;
    void onExit() override;

private:
    ParentalGate(std::string action, std::function<void()> onPass);
    ~ParentalGate() override;

    static bool picturesReadable();
    // Asked while resting: the "not now" picture and its sound again, briefly.
    static void sayNotNow(pe::Scene* scene, const char* action, double restLeft);
    void drawSum();
    void addDimmer();
    void addPanel();
    void addKeys();
    void listenForTouchesAndKeys();
    bool onTouchBegan(pe::Touch* touch);
    void onTouchEnded(pe::Touch* touch);
    void onKeyReleased(pe::KeyCode key, pe::Event* event);
    // The button under `p`: 0..9 a digit key, kClose the close button, -1 none.
    int buttonAt(pe::Vec2 p) const;
    static float restingScale(int button);
    void press(int button);
    void type(int digit);
    void showTyped();
    void refuseWrongAnswer();
    // Traces the end of the gate's turn (`op`) unless it has ended; false then.
    bool traceEnd(const char* op);
    // Ends the gate's turn; the panel goes away after `lingerSeconds`,
    // taking every touch until then.
    void end(const char* op, float lingerSeconds = 0);

    static constexpr int kDigits = 10;
    static constexpr int kClose = kDigits;

    std::string action_;
    std::function<void()> onPass_;
    int a_ = 3, b_ = 4;
    std::string typed_;
    pe::Size win_;
    pe::LayerColor* dimmer_ = nullptr;
    pe::Node* panel_ = nullptr;
    pe::Node* keypad_ = nullptr;  // the digit keys' node, gone after a wrong answer
    pe::Label* typedText_ = nullptr;
    // The digit keys 0..9 (gone once a wrong answer is shown), then the close button.
    std::array<pe::Sprite*, kDigits + 1> buttons_{};
    int pressed_ = -1;
    bool ended_ = false;  // pass, fail or close has been traced
    bool takesTouches_ = true;  // and keys: until the panel starts to go
};
