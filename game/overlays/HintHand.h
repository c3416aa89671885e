// Help for a child who is stuck: after kFirstWait seconds without a touch a
// hand shows what to do once (from the tool on offer to where it works and a
// rub there, or a tap on what to press), and once more kSecondWait seconds
// after that; the first touch takes it away and the wait starts again.
//
// The hand is drawn over everything as an adornment of the scene: no node,
// box, touch target or dump sees it. Traced as {"ev":"hint","op":"show",
// "x":X,"y":Y} (where it shows what to do) and {"ev":"hint","op":"hide"}.
// With reduced motion it stands still where the gesture works.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Types.h"

namespace pe {
class EventListener;
class Node;
class Sprite;
}  // namespace pe

namespace hint {

inline constexpr float kFirstWait = 6;    // seconds without a touch before the first showing
inline constexpr float kSecondWait = 12;  // seconds after the first showing ends before the second
inline constexpr float kGestureSeconds = 2.6f;

// What the hand shows: a glide from `from` to `to`, then a rub there (else taps).
struct Gesture {
    pe::Vec2 from, to;
    bool rub = true;
};

class HintHand {
public:
    // `scene`: the layer whose clock drives the hand and over which it is
    // drawn; `find`: the gesture that would help now (none: nothing to show).
    HintHand(pe::Node* scene, std::function<std::optional<Gesture>()> find);
    ~HintHand();
    HintHand(const HintHand&) = delete;
    HintHand& operator=(const HintHand&) = delete;

    bool showing() const { return showing_; }
    // Where the hand stands now (while showing).
    pe::Vec2 handAt() const;

private:
    void advance(float dt);
    void touched();
    void show(const Gesture& g);
    void hide();
    void place(float t);

    pe::Node* scene_;
    std::function<std::optional<Gesture>()> find_;
    pe::Sprite* hand_ = nullptr;
    pe::EventListener* listener_ = nullptr;
    std::string clockKey_;
    float idle_ = 0;       // seconds since the last touch (or the last showing's end)
    int shown_ = 0;        // showings since the last touch
    bool showing_ = false;
    float t_ = 0;          // seconds into the showing
    Gesture gesture_;
};

}  // namespace hint
