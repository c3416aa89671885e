// A character's living face: eyes and a mouth laid over its body picture
// that blink, follow the tool in the child's hand and react to care, and a
// body that giggles, hops or poses with them.
//
// Everything here is seen, never counted: the face's pictures are adornments
// of the body sprite and the motions are draw transforms, so no node is
// added to a scene, moved, resized or given an action, and no touch, box,
// phase, sound or random number changes. The dump's state says the
// expression shown ("face").
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace pe {
class Node;
class Sprite;
}  // namespace pe

struct FaceArt;

enum class Expression {
    Open,         // at rest: eyes open, a gentle smile
    Closed,       // eyes closed, calm
    ClosedSmile,  // eyes closed and a smile
    Squint,       // eyes shut tight, mouth scrunched
    Smile,        // eyes open, a wide smile
    BigSmile,     // smiling eyes, a laugh
    Wince,        // eyes shut tight, teeth clenched
    Surprise,     // eyes open, an "o"
};

// The dump's name of an expression: "open", "closed", "closed_smile",
// "squint", "smile", "big_smile", "wince", "o".
std::string_view expressionName(Expression e);

// How the body moves with a reaction; drawn only, and dropped when motion is
// reduced.
enum class Motion {
    Still,
    Giggle,  // a quick wiggle of the head and shoulders
    Hop,     // a small hop
    Pose,    // a lean to one side and back, proud
    Wriggle, // a tiny shiver (toes)
    Curl,    // a small squeeze towards the foot of the body (fingers curling)
    Boing,   // a squash and stretch on a spring, dying away
};

struct Reaction {
    Expression face;
    float seconds;                        // how long it shows
    Motion motion = Motion::Still;
    std::optional<Expression> then = {};  // shown next, for thenSeconds, before the rest
    float thenSeconds = 0;
    bool glance = false;                  // the eyes look to one side and the other (a mirror)
};

// The reactions to care, each fact once.
namespace reactions {
inline constexpr Reaction kSoap{Expression::Squint, 0.5f};                   // soap or foam on the face
inline constexpr Reaction kShower{Expression::Squint, 0.4f, Motion::Still,  // water: shut tight, then open
                                  Expression::Surprise, 0.35f};
inline constexpr Reaction kTickle{Expression::BigSmile, 0.7f, Motion::Giggle};  // the towel, a brush
inline constexpr Reaction kPop{Expression::Wince, 0.4f};                         // a pimple popped
inline constexpr Reaction kPluck{Expression::Closed, 0.18f};                     // a hair plucked: a blink
inline constexpr Reaction kMask{Expression::Closed, 0.8f};                       // the mask: calm
inline constexpr Reaction kSteam{Expression::ClosedSmile, 0.8f};                 // the steamer
inline constexpr Reaction kPhaseDone{Expression::Smile, 0.8f};                   // a phase finished
inline constexpr Reaction kActivityDone{Expression::BigSmile, 1.6f, Motion::Hop};  // the last phase
inline constexpr Reaction kNewItem{Expression::Smile, 1.2f, Motion::Pose};        // a new piece worn
inline constexpr Reaction kMirrorLook{Expression::Smile,    0.9f, Motion::Still,  // make-up: a look in the mirror
                                      Expression::BigSmile, 0.6f, true};
inline constexpr Reaction kColdFoam{Expression::Surprise, 0.6f};                 // shaving foam on the face
inline constexpr Reaction kShave{Expression::Closed, 0.5f};                      // the razor: holding still
inline constexpr Reaction kBodyTickle{Expression::Open, 0.6f, Motion::Giggle};   // a back, a towel on the shoulders
inline constexpr Reaction kFingerCurl{Expression::Open, 0.5f, Motion::Curl};     // fingers under the towel
inline constexpr Reaction kToeWiggle{Expression::Open, 0.5f, Motion::Wriggle};   // toes under the towel
inline constexpr Reaction kPoked{Expression::BigSmile, 0.6f, Motion::Giggle};     // a tap with no tool: a giggle
inline constexpr Reaction kPokedHop{Expression::BigSmile, 0.6f, Motion::Hop};     // ... standing: a hop too
inline constexpr Reaction kBoing{Expression::Open, 0.8f, Motion::Boing};          // a jester on its spring
}  // namespace reactions

// Motion is reduced when the app settings ask for it or the host says its
// user prefers it (the browser's prefers-reduced-motion).
void setHostPrefersReducedMotion(bool prefers);
bool motionReduced();
// What the app setting and the host ask for, before a grown-up's calm mode.
bool hostOrAppReducesMotion();

class CharacterFace {
public:
    // The face `faceName` of the pack over `body`; `clock` (the scene's
    // layer) drives it every frame. With no such face (or no body) the
    // character keeps its drawn face and only its body moves.
    CharacterFace(pe::Node* clock, pe::Sprite* body, std::string_view faceName);
    // A character with no face of its own (a back, a hand): its body moves.
    CharacterFace(pe::Node* clock, pe::Node* body);
    ~CharacterFace();
    CharacterFace(const CharacterFace&) = delete;
    CharacterFace& operator=(const CharacterFace&) = delete;

    // Nodes that lie on the body and move with it (layers, pimples, drops).
    void carry(std::initializer_list<pe::Node*> nodes);
    void carry(pe::Node* node);
    // A carried node that lies on the upper lids (worn lashes): while the
    // eyes are shut it is drawn folded down about the eye line, with the lids.
    void foldWithLids(pe::Node* node);
    // Where the pupils look (a world point), asked every frame; none: ahead.
    void watch(std::function<std::optional<pe::Vec2>()> target) { watch_ = std::move(target); }
    // While this holds the body does not move (a picture of it lies over it).
    void holdStillWhile(std::function<bool()> still) { still_ = std::move(still); }
    // Idle blinks start `seconds` later (two faces side by side blink apart).
    void delayBlinks(float seconds) { nextBlink_ += seconds; }
    // Another moves the body (two faces on one picture): this one shows its face only.
    void leaveBodyToAnother() { movesBody_ = false; }

    // Shows the reaction now, in place of the one showing.
    void react(const Reaction& r);
    // Shows the reaction once the one showing has played (at once if none);
    // a new react() in between drops it.
    void reactNext(const Reaction& r);
    // What the face shows now, idle blinks included (as Closed).
    Expression showing() const;
    // Its name for the dump; "blink" during an idle blink.
    std::string_view showingName() const;
    // The body's motion now (Still when none or when motion is reduced).
    Motion moving() const;

    // Advances blinks, reactions and motions by dt seconds (the clock calls it).
    void advance(float dt);

private:
    struct Look {
        std::string_view eyes;   // eye style; "open" shows the pupils too
        std::string_view mouth;  // mouth style; "smile" is the body's own
        bool glasses = false;    // what the child's chosen look wears
        bool aids = false;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(Expression e);
    Look lookNow() const;
    pe::Sprite* picture(const std::string& image);
    pe::Sprite* placed(const std::string& image, pe::Vec2 at);
    void showFace(float dt = 0);
    void moveBody();
    pe::Affine lidFold(const pe::Node* n) const;
    bool blinking() const;

    pe::Node* clock_;
    std::string clockKey_;
    pe::Node* body_;
    const FaceArt* art_ = nullptr;
    std::vector<pe::Node*> carried_;
    std::vector<pe::Node*> onLids_;  // among carried_
    std::map<std::string, pe::Sprite*> pictures_;  // retained
    std::vector<pe::Node*> shown_;                  // the pictures on the body now
    std::function<std::optional<pe::Vec2>()> watch_;
    std::function<bool()> still_;

    Expression rest_ = Expression::Open;
    std::optional<Reaction> reaction_;
    std::optional<Reaction> next_;
    float reactionLeft_ = 0;
    bool inThen_ = false;

    float time_ = 0;
    float nextBlink_;
    size_t blinkIndex_ = 0;
    float blinkUntil_ = -1;

    Motion motion_ = Motion::Still;
    float motionTime_ = 0, motionLength_ = 0;
    float glanceTime_ = 0;
    pe::Vec2 lookAside_{0, 0};
    std::optional<Look> shownLook_;
    pe::Sprite* pupils_ = nullptr;  // among pictures_
    bool movesBody_ = true;
};
