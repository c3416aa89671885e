/*
 * Holds what the care scenes share: building the scene from its config, tying a held tool to one
 * finger, the erase canvas, the hand-over moves and the end of an activity. init builds the shared
 * nodes around the derived scene's createSceneNodes. In a covering phase canvasBake draws the
 * scene into the canvas, coverStroke then rubs it away along the finger and counts the points
 * reached, and finishCoveringPhase clears it. activeTool_ links the parts: derived scenes set it
 * on a pick, and the listeners read it to decide whose touches count.
 */
#include "spa/SpaScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/GameController.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Menu.h"
#include "overlays/CameraButton.h"
#include "overlays/HintHand.h"
#include "overlays/Look.h"
#include "overlays/Nudge.h"
#include "overlays/Sounds.h"

namespace spa {
namespace {

constexpr const char* kTapSound = "tap.wav";
constexpr const char* kVisitedImage = "ftheSpr.png";
constexpr const char* kBrushImage = "whiteBrush.png";
// Nodes below this z are covered by the baked picture, so a tool in use during a covering phase
// must lie higher.
constexpr int kCanvasZ = 9;
constexpr int kBrushZ = -10;
constexpr pe::Color3B kBrushColour{224, 224, 4};
// The red is not seen on the canvas: kEraseBlend multiplies the stamp's colour by zero, so only
// its opacity counts.
constexpr pe::Color3B kStampColour{255, 0, 0};
constexpr std::uint8_t kStampOpacity = 20;
// A stroke stamps the brush this many times across its width, each stamp as
// opaque as the one-point stamps it stands for together. Sparser stamps
// blur the soft rim along the stroke: 32 keeps a rubbed canvas within 14 of
// 255 of a stamp at every point (16 allowed), 16 came to 24.
constexpr float kStampsAcrossTheBrush = 32;
// Removes canvas alpha where the stamp is opaque and leaves its colour alone.
constexpr pe::BlendFunc kEraseBlend{pe::blend::ZERO, pe::blend::ONE_MINUS_SRC_ALPHA};
// The opacity of a point's sprite doubles as its flag: 255 is still to be reached, 150 has been
// counted.
constexpr std::uint8_t kUnvisited = 255;
constexpr std::uint8_t kVisited = 150;
constexpr int kBurstZ = 10000;
// The camera button, on the right of the footer shelf, which is empty by the
// end of every care activity.
constexpr At kCameraPlace = {1, -100, 0, 110};
// When an end burst runs until stopped, the nudge waits this long.
constexpr float kEndBurstFallbackSeconds = 1.5f;

// The design frame the visited tables are drawn in.
constexpr float kDesignHalfWidth = 384;
constexpr float kDesignHalfHeight = 512;

GameController* controller() { return GameController::getInstance(); }

double gameTime() { return pe::Director::getInstance()->getTotalTime(); }

}  // namespace

// Gives one place per whole point of distance, starting at the start and leaving out the end. A
// distance of 3.7 gives three places, at 0, 1 and 2 points along the line. A distance of 1 or less
// gives none, so a resting finger lays no stamps.
std::vector<pe::Vec2> brushStampPositions(pe::Vec2 start, pe::Vec2 end) {
    std::vector<pe::Vec2> out;
    float d = start.distance(end);
    if (!(d > 1)) return out;
    int n = static_cast<int>(d);
    out.reserve(n);
    pe::Vec2 delta = end - start;
    for (int j = 0; j < n; ++j) out.push_back(start + delta * (static_cast<float>(j) / d));
    return out;
}

// Groups neighbouring places into runs and puts one stamp midway between the first and last of
// each run. Ten places with a spacing of 4 give runs of 4, 4 and 2. The count goes along so that
// the stamp can be made as opaque as the places it replaces.
std::vector<BrushStamp> brushStamps(pe::Vec2 start, pe::Vec2 end, int spacing) {
    std::vector<pe::Vec2> places = brushStampPositions(start, end);
    std::vector<BrushStamp> out;
    // With a spacing of 0 the loop below would not advance.
    spacing = std::max(spacing, 1);
    for (size_t first = 0; first < places.size(); first += static_cast<size_t>(spacing)) {
        size_t last = std::min(places.size(), first + static_cast<size_t>(spacing)) - 1;
        out.push_back({(places[first] + places[last]) * 0.5f, static_cast<int>(last - first + 1)});
    }
    return out;
}

// Each stamp leaves a share of 1 - single/255 of what lies beneath, and the shares multiply. Four
// stamps of opacity 20 leave about 0.721, which gives 71 and not 80. A count of 1 gives back the
// single value.
std::uint8_t compoundedOpacity(std::uint8_t single, int count) {
    double left = std::pow(1.0 - single / 255.0, count);
    return static_cast<std::uint8_t>(std::lround((1.0 - left) * 255));
}

SpaScene::SpaScene(const SpaSceneConfig& config, std::span<const feel::ToolSound> toolSounds)
    : config_(config), working_(toolSounds) {}

void SpaScene::onExit() {
    // Leaving in the middle of a drag can skip the touch end that would stop this sound.
    working_.stop();
    pe::Layer::onExit();
}

void SpaScene::worked() { working_.worked(toolOfMove_, gameTime()); }

// Answers only once bringToLife has run with a giggle in the config, since poke_ is not made
// otherwise.
void SpaScene::pokeAt(pe::Vec2 p) {
    if (poke_ && body_ && isShown(body_) && body_->getBoundingBox().containsPoint(p)) poke_->poke(gameTime());
}

// --- set-up -------------------------------------------------------------------------

bool SpaScene::init(const scenes::SceneRow& row) {
    // Stored first, because createNavigation reads the row to find out which items have a target.
    row_ = row;
    win_ = pe::Director::getInstance()->getWinSize();
    if (pe::GLView* view = pe::Director::getInstance()->getOpenGLView()) frame_ = view->getFrameSize();
    activeTool_ = kNoTool;
    for (size_t i = 0; i < praise_.size(); ++i) praise_[i] = kPraiseVoices[i];

    if (config_.background) {
        background_ = addSprite({.image = config_.background, .at = centre(), .still = true});
        background_->setBackdrop(true);
    }
    createVisitedPoints();
    // Without this setting neither canvas nor brush is made, so such a scene must not call the
    // bake and stroke methods.
    if (config_.hasEraseCanvas) createCanvasAndBrush();
    // The derived scene's nodes come after the canvas and before the menu, which sets the drawing
    // order among nodes of equal z. The step dots further down need navMenu_, so they are made
    // after the navigation.
    createSceneNodes();
    createNavigation();
    createListeners();
    offerHelp();
    // On the menu, which photos leave out; under the tools' home row.
    stepDots_ = std::make_unique<steps::StepDots>(this, navMenu_, cx(), [this] { return progress(); });
    return true;
}

void SpaScene::createVisitedPoints() {
    setVisitedPos();
    visitedPoints_.reserve(visitedPos_.size());
    // Each point gets a sprite whose box is the target and whose opacity is the flag. The sprites
    // must not move later, because Visited_Intersect keeps their boxes.
    for (pe::Vec2 p : visitedPos_) {
        pe::Sprite* s = pe::Sprite::create(kVisitedImage);
        s->setPosition(p);
        addChild(s, config_.visitedZ);
        visitedPoints_.push_back(s);
    }
}

void SpaScene::createCanvasAndBrush() {
    // As large as the window and centred on it, so that baked nodes come out at the places they
    // have in the scene.
    canvas_ = pe::RenderTexture::create(static_cast<int>(win_.width), static_cast<int>(win_.height));
    canvas_->setPosition(at(centre()));
    addChild(canvas_, kCanvasZ);

    brush_ = pe::Sprite::create(kBrushImage);
    brush_->setPosition(at(centre()));
    brush_->setColor(kBrushColour);
    addChild(brush_, kBrushZ);
}

void SpaScene::createNavigation() {
    pe::Menu* menu = pe::Menu::create();
    menu->setPosition(0, 0);
    for (const activities::NavItem& item : activities::kNavItems) {
        // An item without a target is not made and its nav_ entry stays null, which itemLeadingOn
        // and the bakes allow for.
        if (activities::navigationTarget(row_, item.tag) == activities::kNone) continue;
        pe::Sprite* normal = pe::Sprite::create(item.image);
        pe::Sprite* pressed = pe::Sprite::create(item.image);
        pressed->setOpacity(config_.pressedOpacity);
        pe::MenuItemSprite* mi =
            pe::MenuItemSprite::create(normal, pressed, [this](pe::Ref* sender) { call_menu_img(sender); });
        // The tag is also the index into nav_ and, in navHome, into kNavItems, so that table must
        // be in tag order.
        mi->setTag(item.tag);
        mi->setPosition(navHome(item.tag));
        menu->addChild(mi);
        nav_[item.tag] = mi;
    }
    menu->setStill(true);  // moves only when an item is pressed or nudged
    addChild(menu, 0);
    navMenu_ = menu;
}

void SpaScene::offerHelp() {
    hint_ = std::make_unique<hint::HintHand>(this, [this]() -> std::optional<hint::Gesture> {
        // No hint is given while a tool is held, once the camera button marks the end of the
        // activity, or while there is no body in view. Otherwise the scene's own phaseHelp goes
        // first, and the fallback leads from the home row to the body.
        if (activeTool_ != kNoTool || camera_ || !workedOn_ || !isShown(workedOn_)) return std::nullopt;
        if (std::optional<hint::Gesture> g = phaseHelp()) return g;
        return hint::Gesture{at(row(0, kHomeRowY)), workedOn_->getWorldPosition(), true};
    });
}

const pe::Node* SpaScene::firstLeft(std::span<pe::Sprite* const> nodes, int doneTag) {
    // A node counts as left only if it is neither scaled away, nor invisible, nor tagged as done.
    // The order of the span decides which one is found first.
    for (const pe::Sprite* n : nodes)
        if (n && isShown(n) && n->isVisible() && n->getTag() != doneTag) return n;
    return nullptr;
}

void SpaScene::createListeners() {
    auto* dispatcher = pe::Director::getInstance()->getEventDispatcher();
    auto* touches = pe::EventListenerTouchOneByOne::create();
    // The held tool belongs to the finger that took it up: while it is held,
    // every other finger is claimed and ignored (a resting palm, a second
    // hand), and a cancelled touch of that finger puts it home as a release does.
    touches->onTouchBegan = [this](pe::Touch* t, pe::Event* e) {
        if (heldByAnother(t)) return true;
        // The scene's handler runs first because it may set activeTool_. Only a touch that leaves
        // no tool held counts as a poke, and noteHolder then records the finger if a tool was
        // taken up.
        const bool claimed = onTouchBegan(t, e);
        if (activeTool_ == kNoTool) pokeAt(toScene(t));
        noteHolder(t);
        return claimed;
    };
    touches->onTouchMoved = [this](pe::Touch* t, pe::Event* e) {
        if (heldByAnother(t)) return;
        // Noted before the handler runs, because a completion inside it resets activeTool_, while
        // worked() must still name the tool that did the work.
        toolOfMove_ = activeTool_;
        onTouchMoved(t, e);
        noteHolder(t);
    };
    touches->onTouchEnded = [this](pe::Touch* t, pe::Event* e) {
        if (heldByAnother(t)) return;
        onTouchEnded(t, e);
        noteHolder(t);
        working_.stop();
    };
    touches->onTouchCancelled = [this](pe::Touch* t, pe::Event* e) {
        // The cancelled finger holds no tool, so there is nothing to put home and no working sound
        // of its own to stop.
        if (activeTool_ == kNoTool || t->getId() != holder_) {
            onTouchCancelled(t, e);
            return;
        }
        onTouchEnded(t, e);
        noteHolder(t);
        working_.stop();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    schedule([this](float) { working_.tick(gameTime()); }, "working sound");

    // The back key does nothing in a care scene.
    auto* keys = pe::EventListenerKeyboard::create();
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

pe::Sprite* SpaScene::addSprite(const SpriteSpec& desc) {
    pe::Sprite* s = pe::Sprite::create(desc.image);
    s->setAnchorPoint(desc.anchor);
    s->setPosition(at(desc.at));
    s->setOpacity(desc.opacity);
    s->setTag(desc.tag);
    s->setStill(desc.still);
    if (desc.hidden) hide(s);
    // The scene graph holds the sprite from here on. The returned pointer is good only while the
    // sprite stays in it, so code that removes one must clear its pointer.
    addChild(s, desc.z);
    return s;
}

pe::ParticleSystemQuad* SpaScene::addParticles(const char* file, pe::Vec2 pos, int z, bool stopped,
                                               pe::Node* parent) {
    pe::ParticleSystemQuad* p = pe::ParticleSystemQuad::create(file);
    p->setPosition(pos);
    // A stopped emitter waits until burst or setDelayparticles resets it.
    if (stopped) p->stopSystem();
    (parent ? parent : this)->addChild(p, z);
    return p;
}

void SpaScene::createProgressBar() {
    progressBack_ = addSprite({.image = "progreshbar_2.png", .at = {1, -100, 0.5f, -40}, .hidden = true});
    progress_ = pe::ProgressTimer::create(pe::Sprite::create("progreshbar_1.png"));
    progress_->setType(pe::ProgressTimer::Type::BAR);
    progress_->setMidpoint({1, 0});
    progress_->setBarChangeRate({0, 1});  // a vertical bar filling from the bottom
    progress_->setPercentage(100);
    progress_->setPosition(at({1, -100, 0.5f, 0}));
    hide(progress_);
    addChild(progress_, config_.progressBarZ);
}

void SpaScene::createBursts() {
    toolComplete_ = addParticles("toolComplete.plist", at(centre()), kBurstZ, true);
    phaseComplete_ = addParticles("PhaseCompleteParticle.plist", at(centre()), kBurstZ, true);
}

// --- visited points -------------------------------------------------------------------

void SpaScene::setVisitedPos() {
    visitedPos_.clear();
    if (!config_.visitedTable) return;
    std::span<const VisitedPoint> table = config_.visitedTable();
    visitedPos_.reserve(table.size());
    // The table is shifted, not scaled: a point at (384, 512) lands on (cx(), cy()), and every
    // other point keeps its distance from it.
    float ox = cx() - kDesignHalfWidth, oy = cy() - kDesignHalfHeight;
    for (const VisitedPoint& p : table) visitedPos_.push_back({ox + p.x, oy + p.y});
}

void SpaScene::VisitedReset() {
    // Runs at each bake and at the end of each covering phase, so that no phase inherits points
    // from the one before.
    visitedCount_ = 0;
    for (pe::Sprite* s : visitedPoints_) s->setOpacity(kUnvisited);
}

void SpaScene::Visited_Intersect() {
    // The boxes are taken once and reused, as the points stand still. They are rebuilt only when
    // the number of points differs, so a moved point would go unnoticed.
    if (visitedBoxes_.size() != visitedPoints_.size()) {
        visitedBoxes_.clear();
        for (const pe::Sprite* s : visitedPoints_) visitedBoxes_.push_back(s->getBoundingBox());
    }
    pe::Rect footprint = brush_->getBoundingBox();
    for (size_t i = 0; i < visitedPoints_.size(); ++i) {
        pe::Sprite* s = visitedPoints_[i];
        // Only an unvisited point is counted, so rubbing the same spot again adds nothing towards
        // the threshold.
        if (s->getOpacity() == kUnvisited && visitedBoxes_[i].intersectsRect(footprint)) {
            s->setOpacity(kVisited);
            ++visitedCount_;
        }
    }
}

// --- the erase canvas -------------------------------------------------------------------

int stampSpacing(float brushWidth) { return std::max(1, static_cast<int>(brushWidth / kStampsAcrossTheBrush)); }

void SpaScene::drawLinesOfRT() {
    canvas_->setAutoDraw(false);
    float d = strokeStart_.distance(strokeEnd_);
    pe::log("dis = %f", d);
    // A mirrored brush has a negative scale, hence the absolute value. The spacing is this width
    // divided by 32 and cut to a whole number: 100 gives 3, and anything below 64 gives 1.
    float brushWidth = brush_->getContentSize().width * std::fabs(brush_->getScaleX());
    for (const BrushStamp& run : brushStamps(strokeStart_, strokeEnd_, stampSpacing(brushWidth))) {
        pe::Sprite* stamp = pe::Sprite::create(kBrushImage);
        stamp->setColor(kStampColour);
        stamp->setOpacity(compoundedOpacity(kStampOpacity, run.covers));
        stamp->setPosition(run.at);
        // One turn drawn for each place the run stands for, as ever (the
        // game's random numbers go on as they did); the first is the stamp's.
        stamp->setRotation(static_cast<float>(std::rand() % 360));
        for (int j = 1; j < run.covers; ++j) std::rand();
        stamp->setBlendFunc(kEraseBlend);
        stamp->setScale(brush_->getScaleX(), brush_->getScaleY());
        canvas_->drawLater(stamp);
    }
}

void SpaScene::canvasBake(std::initializer_list<pe::Node*> nodes, const std::function<void()>& afterChange) {
    canvasBake(std::span<pe::Node* const>(nodes.begin(), nodes.size()), afterChange);
}

void SpaScene::canvasBake(std::span<pe::Node* const> nodes, const std::function<void()>& afterChange) {
    // The nodes are painted in list order, later ones over earlier ones, so the background has to
    // come first.
    canvas_->begin();
    for (pe::Node* n : nodes)
        if (n) canvas_->drawNode(n);
    // Called after the nodes are drawn, so a layer it makes opaque is not in the picture and lies
    // hidden beneath it.
    if (afterChange) afterChange();
    canvas_->end();
    // While this is set and the canvas is visible, the character is held still so that it matches
    // its baked picture.
    canvasHoldsPicture_ = true;
    VisitedReset();
}

Stroke SpaScene::coverStroke(pe::Touch* touch, pe::Node* tool, pe::Node* target, int threshold,
                             pe::Vec2 brushOffset) {
    // A tool off its target neither rubs nor counts, and the caller sees Missed.
    if (!meets(tool, target)) return Stroke::Missed;
    pe::Vec2 p = toScene(touch);
    // The brush has to be in place before Visited_Intersect, which uses its box as the footprint.
    // The stamps follow the finger's line instead, so the offset does not shift what is erased.
    moveBrushTo(p + brushOffset);
    strokeStart_ = p;
    strokeEnd_ = previousToScene(touch);
    drawLinesOfRT();
    Visited_Intersect();
    if (strokeStart_.distance(strokeEnd_) > 1) worked();  // a stroke that rubbed: stamps were laid
    // Further strokes would go on returning Reached until the count is reset, so the caller has to
    // finish the phase at once.
    return visitedCount_ >= threshold ? Stroke::Reached : Stroke::Stroked;
}

void SpaScene::finishCoveringPhase() {
    // Letting go here means that lifting the finger later finds no tool to put back.
    activeTool_ = kNoTool;
    visitedCount_ = 0;
    // Cleared to fully transparent, so that the next bake starts on an empty canvas. Whoever
    // starts the next covering phase must also make the canvas visible again.
    canvas_->clear(0, 0, 0, 0);
    canvas_->setVisible(false);
    canvasHoldsPicture_ = false;
    playPraise();
    VisitedReset();
}

// --- picking ---------------------------------------------------------------------------------

void SpaScene::takeUp(pe::Node* tool) {
    // A move home or a hide left running would go on pulling the tool away from the finger or
    // shrink it again.
    tool->stopAllActions();
    show(tool);
}

void SpaScene::takeUp(pe::Node* tool, pe::Vec2 where) {
    takeUp(tool);
    tool->setPosition(where);
}

// A node still moving would be frozen into the picture at a place it then leaves. Nulls count as
// ready, because canvasBake skips them.
bool SpaScene::readyToBake(std::span<pe::Node* const> nodes) {
    return std::all_of(nodes.begin(), nodes.end(), [](const pe::Node* n) { return !n || isIdle(n); });
}

// --- sounds ---------------------------------------------------------------------------------

void SpaScene::playTap() { playSound(kTapSound); }

void SpaScene::playSound(const char* file) { controller()->playSFX(file); }

void SpaScene::playPraise() { playSound(praise_[GameController::getRandom(0, 8)].c_str()); }

// --- hand-over --------------------------------------------------------------------------------

pe::FiniteTimeAction* SpaScene::hintBounce(pe::Vec2 p) {
    return nudge::hintBounce(p);
}

void SpaScene::restartHintBounce(pe::Node* n, pe::Vec2 p, float delay) {
    n->stopAllActions();
    n->runAction(pe::Sequence::create({pe::DelayTime::create(delay), hintBounce(p)}));
}

void SpaScene::slideIn(pe::Node* n, pe::Vec2 to, SlideIn how) {
    show(n);
    n->stopAllActions();
    // The move and the bounce are two actions side by side, and bounceDelay counts from now, not
    // from arrival. It should be at least moveDelay plus moveTime, or both would steer the node at
    // once. With 0 and 1.2 the bounce must wait 1.2 or longer.
    n->runAction(pe::Sequence::create({pe::DelayTime::create(how.moveDelay), pe::MoveTo::create(how.moveTime, to)}));
    if (how.bounce) n->runAction(pe::Sequence::create({pe::DelayTime::create(how.bounceDelay), hintBounce(to)}));
}

void SpaScene::releaseWithButton(pe::Node* tool, pe::Node* button, pe::Vec2 home) {
    show(button);
    hide(tool);
    tool->stopAllActions();
    // The tool is already hidden, so this trip is not seen; only the button's bounce is.
    tool->runAction(moveTo(kHandOverTime, home));
    restartHintBounce(button, home, kHandOverTime);
}

void SpaScene::follow(pe::Node* tool, pe::Vec2 p) {
    tool->setPosition(p);
    // Any action still running would move the tool off the finger on the next frame.
    tool->stopAllActions();
}

bool SpaScene::allTagged(std::span<pe::Sprite* const> nodes, int tag) {
    // True for an empty span. Unlike readyToBake, this takes no null entries.
    return std::all_of(nodes.begin(), nodes.end(), [tag](const pe::Sprite* n) { return n->getTag() == tag; });
}

void SpaScene::putBack(pe::Node* n, pe::Vec2 home) {
    n->stopAllActions();
    n->runAction(pe::MoveTo::create(kHandOverTime, home));
    // Waits exactly as long as the move home takes, so the bounce begins on arrival.
    n->runAction(pe::Sequence::create({pe::DelayTime::create(kHandOverTime), hintBounce(home)}));
}

void SpaScene::depart(pe::Node* n, pe::FiniteTimeAction* departure) {
    departure->setTag(kDepartureTag);
    n->runAction(departure);
}

void SpaScene::sendOff(pe::Node* n, float delay, float y) {
    // Ends a hint bounce that would otherwise fight the departure. The node ends up on the left,
    // scaled to 0, so using it again needs a new position and a show.
    n->stopAllActions();
    depart(n, pe::Sequence::create({pe::DelayTime::create(delay), pe::MoveTo::create(1, offLeft(y)), hideAction()}));
}

void SpaScene::sendHomeThenOff(pe::Node* n, pe::Vec2 home, float y) {
    n->stopAllActions();
    depart(n, pe::Sequence::create({pe::MoveTo::create(kHandOverTime, home), pe::MoveTo::create(1, offLeft(y)), hideAction()}));
}

// Scaling to 0 in no time works as a step inside a sequence. This is separate from setVisible, so
// a node made invisible needs setVisible(true) as well before it can be seen.
pe::FiniteTimeAction* SpaScene::hideAction() { return pe::ScaleTo::create(0, 0); }
pe::FiniteTimeAction* SpaScene::showAction() { return pe::ScaleTo::create(0, 1); }

void SpaScene::burst(pe::ParticleSystemQuad* emitter, pe::Vec2 where) {
    emitter->setPosition(where);
    // Restarts the emitter from the beginning, which lets one emitter serve every phase.
    emitter->resetSystem();
}

void SpaScene::setDelayparticles() {
    if (config_.phaseBurstStopsActionsFirst) phaseComplete_->stopAllActions();
    phaseComplete_->resetSystem();
    activityEnded(phaseComplete_);
}

void SpaScene::activityEnded(const pe::ParticleSystemQuad* endBurst) {
    react(reactions::kActivityDone);
    controller()->playFeel(sounds::kFanfare);
    // Made only once. Its presence also tells the hint hand to stay away.
    if (!camera_) camera_ = CameraButton::addTo(this, at(kCameraPlace), photoSubject());
    pe::MenuItemSprite* item = itemLeadingOn();
    if (!item) return;
    // An emitter that runs until stopped has no positive duration to wait for.
    float burst = endBurst->getDuration() > 0 ? endBurst->getDuration() : kEndBurstFallbackSeconds;
    nudge::startNudge(item, navHome(static_cast<NavTag>(item->getTag())), burst);
}

// Without a next item the way on is the activities item. The result is null when neither was made.
pe::MenuItemSprite* SpaScene::itemLeadingOn() const { return nav_[kNavNext] ? nav_[kNavNext] : nav_[kNavActivities]; }

pe::Vec2 SpaScene::navHome(NavTag tag) const {
    const activities::NavItem& item = activities::kNavItems[tag];
    return at({item.fw, item.dx, item.fh, item.dy});
}

void SpaScene::scheduleSetDelayparticles(float delay) {
    // With the flag set, setDelayparticles stops the actions of phaseComplete_ first. The scene
    // then runs the delay, because otherwise the callback would stop the very sequence it is
    // called from.
    pe::Node* runner = config_.phaseBurstStopsActionsFirst ? static_cast<pe::Node*>(this) : phaseComplete_;
    runner->runAction(
        pe::Sequence::create({pe::DelayTime::create(delay), pe::CallFunc::create([this] { setDelayparticles(); })}));
}

void SpaScene::startDripCycle(pe::Sprite* drop, pe::Vec2 home, float fall) {
    // Uniform in [0, 1) from the C library's generator (the game's random numbers).
    float r = static_cast<float>(std::rand() / (RAND_MAX + 1.0));
    // Read once, so each round falls to the same height and not further down every time.
    pe::Vec2 from = drop->getPosition();
    // The wait is drawn once per drop and lies between 1 and 4 seconds, which keeps the drops out
    // of step. With r = 0.5 a round is 2.5 seconds of waiting, 2 of growing and 3 of falling. The
    // drop is then hidden before it is placed back home, so the return is not seen.
    auto* cycle = pe::Sequence::create({pe::DelayTime::create(1 + 3 * r), pe::ScaleTo::create(2, 1),
                                        pe::MoveTo::create(3, {from.x, from.y - fall}), hideAction(),
                                        pe::Place::create(home)});
    drop->runAction(pe::RepeatForever::create(cycle));
}

// --- navigation and touches -------------------------------------------------------------------

void SpaScene::call_menu_img(pe::Ref* sender) {
    auto* item = dynamic_cast<pe::Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag != kNavActivities && tag != kNavPrevious && tag != kNavNext) return;
    const int target = activities::navigationTarget(row_, static_cast<NavTag>(tag));
    if (target == activities::kNone) return;
    // Ends a nudge still running on the item before the scene is left.
    nudge::stopNudge(item, navHome(static_cast<NavTag>(tag)));
    playTap();
    controller()->createScene(target, 0, 0);
}

// Turns the touch into the scene's own coordinates, the ones in which its children's positions and
// boxes are given.
pe::Vec2 SpaScene::toScene(pe::Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

pe::Vec2 SpaScene::previousToScene(pe::Touch* touch) const {
    return convertToNodeSpace(touch->getPreviousLocation());
}

void SpaScene::onTouchCancelled(pe::Touch* touch, pe::Event*) { (void)toScene(touch); }

bool SpaScene::heldByAnother(const pe::Touch* touch) const {
    // With no tool held, any finger may act. With a tool held, only the finger on record may.
    return activeTool_ != kNoTool && holder_ != kNoFinger && touch->getId() != holder_;
}

void SpaScene::noteHolder(const pe::Touch* touch) {
    // Called after the handlers, so a tool let go by a completion in mid-drag frees the finger at
    // once. A finger on record is not replaced while the tool is held.
    if (activeTool_ == kNoTool) holder_ = kNoFinger;
    else if (holder_ == kNoFinger) holder_ = touch->getId();
}

void SpaScene::reportState(pe::trace::Object& state) const {
    state["activeTool"] = activeTool_;
    state["visited"] = visitedCount_;
    reportSceneState(state);
    if (character_ && config_.face) state["face"] = character_->showingName();
    Looks::instance().reportState(state);
}

void SpaScene::overhangHeldTool() {
    pe::Node* held = heldTool();
    // Runs on a schedule but acts only on a change: the old tool is reset before the new one is
    // marked, so at most one overhangs.
    if (held == overhanging_) return;
    if (overhanging_) overhanging_->setOverhangs(false);
    if (held) held->setOverhangs(true);
    overhanging_ = held;
}

CharacterFace& SpaScene::bringToLife(pe::Node* body, std::initializer_list<pe::Node*> lyingOnIt) {
    workedOn_ = body;
    auto* sprite = dynamic_cast<pe::Sprite*>(body);
    // A face is used only if the config has one and the body is a sprite; otherwise the character
    // is made from the body alone.
    character_ = config_.face && sprite ? std::make_unique<CharacterFace>(this, sprite, config_.face)
                                        : std::make_unique<CharacterFace>(this, body);
    character_->carry(lyingOnIt);
    body_ = body;
    // Needs character_, so it comes after the character is made.
    if (config_.giggle) poke_ = std::make_unique<feel::Poke>(character_.get(), config_.giggle, reactions::kPoked);
    character_->watch([this]() -> std::optional<pe::Vec2> {
        pe::Node* tool = heldTool();
        // A tool scaled to 0 is hidden even if it still counts as held, so there is nothing to
        // watch.
        if (!tool || tool->getScaleX() == 0) return std::nullopt;
        return tool->getWorldPosition();
    });
    // The erase canvas, while it shows what was baked into it, holds a still picture of the body.
    character_->holdStillWhile([this] { return canvas_ && canvas_->isVisible() && canvasHoldsPicture_; });
    schedule([this](float) { overhangHeldTool(); }, "held tool overhangs");
    return *character_;
}

}  // namespace spa
