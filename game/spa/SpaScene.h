// The spa scene framework: the mechanics every care scene shares.
//
// A care scene shows a character and a footer with one tool at a time; the
// player drags the tool over the body and the scene walks through a fixed
// chain of phases. A covering phase works by erase-to-reveal: the scene bakes
// its current look into the erase canvas (a full-window picture above the
// scene), changes the live scene beneath it (a soap layer made opaque), and
// every stroke of the tool rubs the canvas away, while a grid of invisible
// visited points counts how much of the body the tool has passed over.
//
// How to build a care scene on this framework
// -------------------------------------------
// 1. Derive from SpaScene and hand its constructor a SpaSceneConfig:
//    background, visited-point table and the few switches in which scenes
//    differ. The scene's number, and where its previous and next items lead,
//    are handed in as its row (app/SceneRow.h) when it is made.
// 2. Give the class `static pe::Scene* createScene(const scenes::SceneRow& row)
//    { return spa::makeSpaScene<MyScene>(row); }` and give it a row in the chain
//    (app/ActivityChain.cpp): that row is its registration.
//    A scene that differs from another only in values needs no class: see
//    the limb spa's variants (spa/LimbSpa.h) for a scene made from a
//    parameter value.
// 3. Override createSceneNodes(): create the scene's own nodes in its table
//    order with addSprite(SpriteSpec) (positions are At values computed from
//    the window size), addParticles(), createProgressBar(), createBursts().
//    The framework has by then made the background, the visited points, the
//    erase canvas and the brush sprite; it adds the navigation menu and the
//    listeners after your nodes.
// 4. Override onTouchBegan / onTouchMoved / onTouchEnded with the scene's
//    tool rules. The building blocks:
//      - picking:  touched(node, p) (never true for a hidden node),
//                  takeUp(tool) for a tool sprite shown while held,
//                  follow(tool, p) on each move,
//                  readyToBake(bake) in the guard of a covering tool,
//                  playTap(), show()/hide() (scale 1 / 0)
//      - covering: canvasBake({nodes...}, afterChange) at the first pick,
//                  coverStroke(touch, tool, target, threshold) on each move,
//                  finishCoveringPhase() when it reports Stroke::Reached
//      - putting back: putBack(tool, home) on release, or
//                  releaseWithButton(tool, button, home) for a tool with a button
//      - durations and rows: kHandOverTime, kHomeRowY; seq(), delay(), moveTo()
//      - hand-over: sendOff(), sendHomeThenOff(), slideIn(), restartHintBounce(),
//                  playPraise(), burst(emitter, at), scheduleSetDelayparticles();
//                  a finished tool that a pick tests leaves through sendOff(),
//                  sendHomeThenOff() or depart(), so that no touch takes it
//                  up again on its way out
//      - water drops: startDripCycle() after a rinse
//      - navigation is wired already (call_menu_img by tag)
//    BackSpa.cpp is a complete example (ten phases, two scenes as tables).
// 5. Override reportSceneState() to add the scene's own figures to `dump`
//    (the framework writes activeTool and visited).
//
// Conventions: hidden means scale 0 and shown means scale 1 (the erase
// canvas alone uses its visibility flag); node tags double as phase flags;
// nodes of equal z draw in creation order, so create nodes in table order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneRow.h"
#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/StateReport.h"
#include "overlays/CharacterFace.h"
#include "overlays/Feel.h"
#include "overlays/HintHand.h"
#include "overlays/Photo.h"
#include "overlays/StepDots.h"
#include "spa/VisitedTables.h"

namespace pe {
class MenuItemSprite;
class ParticleSystemQuad;
class ProgressTimer;
class RenderTexture;
}  // namespace pe

class CameraButton;

namespace spa {

// The active tool while nothing is held.
inline constexpr int kNoTool = 79;

// The short step of every hand-over: a released tool's way home, and the wait
// before its button shows and bounces again or a finished tool sets off.
inline constexpr float kHandOverTime = 0.2f;
// The home row: where tools rest and are handed over, and the height a
// finished tool leaves at.
inline constexpr float kHomeRowY = 200;

// The small action builders the scene tables are written with.
inline pe::Sequence* seq(std::initializer_list<pe::FiniteTimeAction*> a) { return pe::Sequence::create(a); }
inline pe::FiniteTimeAction* delay(float s) { return pe::DelayTime::create(s); }
inline pe::FiniteTimeAction* moveTo(float s, pe::Vec2 p) { return pe::MoveTo::create(s, p); }
// A scene number meaning "no such navigation item".

// A point computed from the window size W x H: (fw * W + dx, fh * H + dy).
struct At {
    float fw = 0, dx = 0, fh = 0, dy = 0;
    constexpr pe::Vec2 in(pe::Size win) const { return {fw * win.width + dx, fh * win.height + dy}; }
};
// (x, y) in points from the bottom left.
constexpr At point(float x, float y) { return {0, x, 0, y}; }
// (W/2 + dx, H/2 + dy).
constexpr At centre(float dx = 0, float dy = 0) { return {0.5f, dx, 0.5f, dy}; }
// (W/2 + dx, y): the footer row and its neighbours.
constexpr At row(float dx, float y) { return {0.5f, dx, 0, y}; }
// (2W, y): where a tool that is not yet offered waits, off-screen right.
constexpr At offRight(float y) { return {2, 0, 0, y}; }

// A sprite of a scene's node table.
struct SpriteSpec {
    const char* image;
    At at{};                        // where the table puts it (repeated nodes: set per copy)
    int z = 0;
    bool hidden = false;            // created at scale 0
    std::uint8_t opacity = 255;
    pe::Vec2 anchor{0.5f, 0.5f};
    int tag = pe::Node::INVALID_TAG;
    bool still = false;             // looks the same through most phases (pe::Node::setStill)
};

// What differs between care scenes in the shared set-up.
struct SpaSceneConfig {
    const char* face = nullptr;                    // the character's face in the pack (null: none seen)
    const char* giggle = nullptr;                  // the character's answer to a tap with no tool (null: none)
    const char* background;                        // at the centre, z 0 (null: the scene makes its own)
    std::span<const VisitedPoint> (*visitedTable)();  // null: no visited points
    int visitedZ = -1;                             // visited points lie behind the background
    std::uint8_t pressedOpacity = 200;             // the pressed picture of a navigation item
    int progressBarZ = 0;
    bool phaseBurstStopsActionsFirst = false;      // setDelayparticles stops the emitter's actions first
    bool hasEraseCanvas = true;                    // false: no erase canvas and no brush sprite (a scene
                                                   // without covering phases; it must not stroke or bake)
};

// Navigation tags of the activity scenes.
// The navigation items (tags, pictures, places, targets): the activity chain's.
using activities::NavTag;
using activities::kNavActivities;
using activities::kNavNext;
using activities::kNavPrevious;

// How a tool is offered (SpaScene::slideIn): the move starts after
// `moveDelay` and takes `moveTime`; the hint bounce starts `bounceDelay`
// after the offer.
struct SlideIn {
    float moveDelay = 0;
    float moveTime = 1.2f;
    float bounceDelay = 1.2f;
    bool bounce = true;
};

// What one move of a covering tool did.
enum class Stroke {
    Missed,   // the tool's box did not meet the target layer: nothing erased
    Stroked,  // erased and counted, threshold not reached
    Reached,  // erased and counted, the visited count reached the threshold
};

class SpaScene : public pe::Layer, public pe::StateReporter, public photo::Subject {
public:
    // --- the shared mechanics -------------------------------------------------
    // Fills the visited-point coordinates from the scene's table, centred in
    // the window: (W/2 - 384 + x, H/2 - 512 + y).
    void setVisitedPos();
    // Visited count 0, every visited point back to opacity 255.
    void VisitedReset();
    // Marks (255 -> 150) and counts every visited point whose box meets the
    // brush sprite's box for the first time since the last reset.
    void Visited_Intersect();
    // Erases a line of brush stamps from stroke start to stroke end in the
    // erase canvas: stamps spaced by the brush's size, each as opaque as the
    // one-point stamps it stands for, drawn with the frame's others when the
    // frame reaches the canvas.
    void drawLinesOfRT();
    // Restarts the phase-complete burst (the scene's last phase ends so).
    virtual void setDelayparticles();
    // The activity is over and its end burst fires: the camera button
    // appears, and once the burst has played the item that leads on (next
    // activity, else the activity strip) bounces until it is pressed.
    void activityEnded(const pe::ParticleSystemQuad* endBurst);
    // Navigation by the sender's tag: 0 activity selection, 1 previous, 2 next.
    void call_menu_img(pe::Ref* sender);

    // --- the character's life ----------------------------------------------------------
    // Brings the character to life over its body sprite: its face (the
    // config's, where one is seen), blinks, eyes on the held tool, and a body
    // that moves with the nodes lying on it, never while the erase canvas
    // shows a picture of it. Call once its nodes exist.
    CharacterFace& bringToLife(pe::Node* body, std::initializer_list<pe::Node*> lyingOnIt);
    // Marks the held tool as overhanging (every frame, from bringToLife).
    void overhangHeldTool();
    // The face reacts (nothing in a scene without a character).
    void react(const Reaction& r) {
        if (character_) character_->react(r);
    }
    // A phase is done: a smile, once the reaction to its last touch has played.
    void smileAtPhaseDone() {
        if (character_) character_->reactNext(reactions::kPhaseDone);
    }
    // The sprite of the tool held now, which the eyes follow (none: ahead)
    // and which a turned window draws whole at the scene's edge.
    virtual pe::Node* heldTool() const { return nullptr; }
    // The held tool made progress on this move: its working sound (the
    // scene's tool table) plays, and goes quiet soon after progress stops.
    void worked();

    // Touch handlers: began always claims the touch.
    virtual bool onTouchBegan(pe::Touch* touch, pe::Event* event) = 0;
    virtual void onTouchMoved(pe::Touch* touch, pe::Event* event) = 0;
    virtual void onTouchEnded(pe::Touch* touch, pe::Event* event) = 0;
    // A cancelled touch of the finger holding a tool ends as a release does;
    // any other cancelled touch only has its location converted.
    void onTouchCancelled(pe::Touch* touch, pe::Event* event);

    void reportState(pe::trace::Object& state) const final;

    // --- read-outs (tests, the dump) ------------------------------------------
    int activeTool() const { return activeTool_; }
    int visitedCount() const { return visitedCount_; }
    std::span<pe::Sprite* const> visitedPoints() const { return visitedPoints_; }
    const SpaSceneConfig& config() const { return config_; }

    // The shared set-up skeleton (createSceneNodes() runs in the middle) of
    // the scene made for `row`; run once by makeSpaScene.
    bool init(const scenes::SceneRow& row);
    // Its number, from the row it was made for.
    int sceneNumber() const { return row_.number; }
    // The character: what the camera's photos are framed on.
    std::vector<pe::Node*> photoSubject() const override = 0;
    // The phases finished, of how many (the step dots).
    virtual steps::Progress progress() const = 0;
    const steps::StepDots* stepDots() const { return stepDots_.get(); }

protected:
    // `toolSounds`: each tool's working sound, by its active-tool value.
    SpaScene(const SpaSceneConfig& config, std::span<const feel::ToolSound> toolSounds);
    void onExit() override;

    virtual void createSceneNodes() = 0;
    virtual void reportSceneState(pe::trace::Object& state) const {}
    // The help a child stuck in this phase is shown, where the phase works on
    // one spot (a pimple, a slot, the basket): from the tool to that spot.
    // None: from the home row to the middle of the body, a rub there.
    virtual std::optional<hint::Gesture> phaseHelp() const { return std::nullopt; }
    // The first of `nodes` still to work on: shown, visible and not tagged `doneTag`.
    static const pe::Node* firstLeft(std::span<pe::Sprite* const> nodes, int doneTag);
    // --- positions ----------------------------------------------------------------
    pe::Vec2 at(At a) const { return a.in(win_); }
    pe::Vec2 toScene(pe::Touch* touch) const;
    pe::Vec2 previousToScene(pe::Touch* touch) const;
    float cx() const { return win_.width / 2; }
    float cy() const { return win_.height / 2; }
    // (W/2 - 768, y): where a finished tool leaves to.
    pe::Vec2 offLeft(float y) const { return {cx() - 768, y}; }

    // --- building nodes -----------------------------------------------------------
    pe::Sprite* addSprite(const SpriteSpec& desc);
    // A running emitter as the child of `parent` (or of the scene when null).
    pe::ParticleSystemQuad* addParticles(const char* file, pe::Vec2 pos, int z, bool stopped,
                                         pe::Node* parent = nullptr);
    // The progress bar's background and bar, both hidden, percentage 100.
    void createProgressBar();
    // The tool-complete and phase-complete bursts at the centre, z 10000, stopped.
    void createBursts();

    // The progress of a scene whose phases run from 1 to `done` (one past the last).
    template <class Phase>
    static steps::Progress progressOf(Phase now, Phase done) {
        return {static_cast<int>(now) - 1, static_cast<int>(done) - 1};
    }

    // --- small node helpers ---------------------------------------------------------
    static void show(pe::Node* n) { n->setScale(1); }
    static void hide(pe::Node* n) { n->setScale(0); }
    static bool isShown(const pe::Node* n) { return n->getScaleX() != 0; }
    // A finished tool on its way out (depart(), sendOff(), sendHomeThenOff()):
    // it is still seen for a while, but its phase is over.
    static bool isLeaving(const pe::Node* n) { return n->getActionByTag(kDepartureTag) != nullptr; }
    // A touch picks a node when it lies in the node's box. A hidden node's box
    // is the single point of its position; a touch exactly there would pick
    // a tool whose phase is long over, so hidden nodes are never touched.
    // Nor is a leaving tool: taking it up again would end its phase once more
    // (a towel would run the next drying early) or stop it on the screen.
    static bool touched(const pe::Node* n, pe::Vec2 p) {
        return isShown(n) && !isLeaving(n) && n->getBoundingBox().containsPoint(p);
    }
    static bool meets(const pe::Node* a, const pe::Node* b) {
        return a->getBoundingBox().intersectsRect(b->getBoundingBox());
    }
    static bool isIdle(const pe::Node* n) { return n->getNumberOfRunningActions() == 0; }
    // Every one of `nodes` carries `tag` (node tags double as phase flags).
    static bool allTagged(std::span<pe::Sprite* const> nodes, int tag);

    // --- picking --------------------------------------------------------------------
    // Takes a held tool up, shown, where it lies or at `where`. Whatever its last
    // release still runs (its 0.2 s way home, its hiding) ends here, so a tool
    // taken up again at once stays with the finger.
    static void takeUp(pe::Node* tool);
    static void takeUp(pe::Node* tool, pe::Vec2 where);
    // A held tool under the finger: at `p`, whatever it still ran stopped.
    static void follow(pe::Node* tool, pe::Vec2 p);
    // A covering phase starts with a bake of these nodes; a tool button still
    // sliding in would stay in that picture half-way. The pick of a covering
    // tool waits until every node of its bake has come to rest.
    static bool readyToBake(std::span<pe::Node* const> nodes);

    // --- sounds -------------------------------------------------------------------------
    void playTap();
    void playSound(const char* file);
    // A praise voice drawn with the controller's random numbers.
    void playPraise();

    // --- covering phases ------------------------------------------------------------
    // Draws `nodes` in order into the erase canvas, applies `afterChange` to
    // the live scene under it, and resets the visited points.
    void canvasBake(std::initializer_list<pe::Node*> nodes, const std::function<void()>& afterChange);
    void canvasBake(std::span<pe::Node* const> nodes, const std::function<void()>& afterChange);
    // One move of a covering tool: when `tool` meets `target`, moves the
    // brush to the finger plus `brushOffset` (50 points up unless a scene
    // counts elsewhere), erases from the previous to the current touch
    // location and counts the visited points under the brush.
    Stroke coverStroke(pe::Touch* touch, pe::Node* tool, pe::Node* target, int threshold,
                       pe::Vec2 brushOffset = {0, 50});
    // The common end of a covering phase: no tool held, count 0, the canvas
    // cleared and hidden, a praise voice, the visited points reset.
    void finishCoveringPhase();
    void moveBrushTo(pe::Vec2 p) { brush_->setPosition(p); }

    // --- tool hand-over -------------------------------------------------------------
    // The hint bounce: a 1 s hop of height 10 on the spot, repeated until stopped.
    static pe::FiniteTimeAction* hintBounce(pe::Vec2 p);
    // Stops `n`'s actions, then bounces at `p` after `delay`.
    static void restartHintBounce(pe::Node* n, pe::Vec2 p, float delay);
    // Offers a tool: shows `n`, stops its actions, (optionally places it at
    // `from`,) slides it in `moveTime` to `to` after `moveDelay` and starts
    // its hint bounce at `to` after `bounceDelay`.
    static void slideIn(pe::Node* n, pe::Vec2 to, SlideIn how = {});
    // Putting a tool back: stops its actions, a 0.2 s move to `home`, and
    // the hint bounce at `home` after 0.2 s.
    static void putBack(pe::Node* n, pe::Vec2 home);
    // Releasing a tool whose button waits at `home`: the button shows, the
    // tool hides and goes home in 0.2 s, the button bounces there after 0.2 s.
    static void releaseWithButton(pe::Node* tool, pe::Node* button, pe::Vec2 home);
    // Runs `departure` as the way out of a finished tool that picks test: no
    // touch picks `n` until it has run (or `n` is offered again, which stops it).
    static void depart(pe::Node* n, pe::FiniteTimeAction* departure);
    // A finished tool leaves: its actions stop; after `delay`, a 1 s move to
    // (W/2 - 768, y), then hidden.
    void sendOff(pe::Node* n, float delay, float y);
    // 0.2 s home, then a 1 s move to (W/2 - 768, y), then hidden.
    void sendHomeThenOff(pe::Node* n, pe::Vec2 home, float y);
    static pe::FiniteTimeAction* hideAction();
    static pe::FiniteTimeAction* showAction();

    // --- bursts --------------------------------------------------------------------------
    static void burst(pe::ParticleSystemQuad* emitter, pe::Vec2 where);
    // Runs a delay and then setDelayparticles: on the phase-complete emitter,
    // or on the scene where setDelayparticles stops the emitter's actions
    // first (it would stop its own call).
    void scheduleSetDelayparticles(float delay);

    // --- water drops ------------------------------------------------------------------
    // A drop's endless cycle: a first wait of 1 to 4 s (drawn once), grown in
    // 2 s, a 3 s slide `fall` points down from where it is now, hidden, back home.
    static void startDripCycle(pe::Sprite* drop, pe::Vec2 home, float fall);

    // --- navigation items (for bake lists) ----------------------------------------
    pe::MenuItemSprite* navItem(NavTag tag) const { return nav_[tag]; }

    // --- shared state ------------------------------------------------------------------
    SpaSceneConfig config_;
    scenes::SceneRow row_;  // its number and where its previous and next items lead
    pe::Size win_;
    pe::Size frame_;
    int activeTool_ = kNoTool;
    std::vector<pe::Vec2> visitedPos_;
    std::vector<pe::Rect> visitedBoxes_;  // of visitedPoints_, which never move once made
    std::vector<pe::Sprite*> visitedPoints_;
    int visitedCount_ = 0;
    pe::Vec2 strokeStart_, strokeEnd_;
    std::array<std::string, 9> praise_;

    pe::Sprite* background_ = nullptr;
    pe::RenderTexture* canvas_ = nullptr;
    bool canvasHoldsPicture_ = false;  // baked, and not yet cleared
    pe::Sprite* brush_ = nullptr;
    pe::Sprite* progressBack_ = nullptr;
    pe::ProgressTimer* progress_ = nullptr;
    pe::ParticleSystemQuad* toolComplete_ = nullptr;
    pe::ParticleSystemQuad* phaseComplete_ = nullptr;
    std::array<pe::MenuItemSprite*, 3> nav_{};
    CameraButton* camera_ = nullptr;  // once the activity is over
    std::unique_ptr<CharacterFace> character_;
    pe::Node* overhanging_ = nullptr;  // the held tool, drawn whole at the scene's edge
    pe::Node* body_ = nullptr;  // the character's body, which a tap with no tool pokes
    std::unique_ptr<feel::Poke> poke_;
    feel::WorkingSound working_;
    int toolOfMove_ = kNoTool;  // the active tool as the move being handled began
    pe::Node* workedOn_ = nullptr;           // the character's body, where the tools work
    std::unique_ptr<hint::HintHand> hint_;   // help for a child who is stuck
    pe::Node* navMenu_ = nullptr;            // the navigation items' menu
    std::unique_ptr<steps::StepDots> stepDots_;  // how far along the activity is

private:
    // Marks a departure among a node's actions (see isLeaving).
    static constexpr int kDepartureTag = 7001;  // no other action of a care scene carries a tag
    static constexpr int kNoFinger = -1;
    int holder_ = kNoFinger;  // the touch id of the finger holding the active tool

    void createVisitedPoints();
    void createCanvasAndBrush();
    void createNavigation();
    void createListeners();
    // While a tool is on offer and none is held: from the footer's home row
    // to the middle of the body, a rub there.
    void offerHelp();
    // A tool is held and `touch` is not the finger holding it.
    bool heldByAnother(const pe::Touch* touch) const;
    // After a handler: the finger that took a tool up holds it until none is held.
    void noteHolder(const pe::Touch* touch);
    // A tap that took up no tool, on the body: the character giggles.
    void pokeAt(pe::Vec2 p);
    // The item activityEnded nudges: next activity, else the activity strip.
    pe::MenuItemSprite* itemLeadingOn() const;
    pe::Vec2 navHome(NavTag tag) const;
};

// A scene holding one new instance of T (a SpaScene) made from `args`, set
// up for `row`; when T's set-up fails the scene is returned without it.
template <class T, class... Args>
pe::Scene* makeSpaSceneOf(const scenes::SceneRow& row, Args&&... args) {
    pe::Scene* scene = pe::Scene::create();
    T* layer = new T(std::forward<Args>(args)...);
    if (layer->init(row)) {
        scene->addChild(layer);
    }
    layer->release();  // the scene holds it, or nothing does
    return scene;
}
// The same for a scene class made with no arguments.
template <class T>
pe::Scene* makeSpaScene(const scenes::SceneRow& row) {
    return makeSpaSceneOf<T>(row);
}
// A scene of framework class T (LimbSpa, FaceSpa, BackSpa) made from the
// parameters `Params` returns, with no class of its own: a variant's factory.
template <class T, auto Params>
pe::Scene* paramScene(const scenes::SceneRow& row) {
    return makeSpaSceneOf<T>(row, Params());
}

// Visited points and brush-stamp placement as plain functions (shared by the
// scene and its tests).
// Where drawLinesOfRT puts its stamps for a stroke from `start` to `end`:
// n = trunc(d) stamps for a distance d > 1, stamp j at start + (end - start) * j / d.
std::vector<pe::Vec2> brushStampPositions(pe::Vec2 start, pe::Vec2 end);
// The stamps drawn for that stroke, `spacing` of those places to a stamp:
// each at the middle of its run, standing for `covers` of them.
struct BrushStamp {
    pe::Vec2 at;
    int covers;
};
std::vector<BrushStamp> brushStamps(pe::Vec2 start, pe::Vec2 end, int spacing);
// The places a stamp stands for, for a brush `brushWidth` points wide.
int stampSpacing(float brushWidth);
// The opacity of one stamp that erases as `count` stamps of `single` do
// over each other (where the brush is opaque): 1 - (1 - single)^count.
std::uint8_t compoundedOpacity(std::uint8_t single, int count);

}  // namespace spa
