/*
 * Builds the root nodes of the tree, the full-window layers and the change from one scene to
 * another. A transition is itself a scene that holds both the outgoing and the incoming one,
 * passes enter and exit calls on to them, and draws one of the two beneath its own children. The
 * fade runs its whole course as a sequence of actions on a curtain layer: cover, switch scenes,
 * uncover, then hand the incoming scene to the director.
 */
#include "engine/core/Scene.h"

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Renderer.h"

namespace pe {

Scene* Scene::create() { return autoreleased(new Scene()); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

NodeDescription Scene::describe() const {
    NodeDescription d;
    d.kind = "scene";
    return d;
}

namespace {
// Depth first, a parent before its children and siblings in list order; the first match ends the
// search. A hidden node rules out its whole subtree.
Node* firstBackdrop(const Node& n) {
    for (Node* child : n.getChildren()) {
        if (!child->isVisible()) continue;
        if (child->isBackdrop()) return child;
        if (Node* found = firstBackdrop(*child)) return found;
    }
    return nullptr;
}
void addOverhanging(const Node& n, std::vector<Node*>& out) {
    for (Node* child : n.getChildren()) {
        if (!child->isVisible()) continue;
        // The search stops at an overhanging node, so the list never holds both a node and its
        // descendant.
        if (child->overhangs()) out.push_back(child);
        else addOverhanging(*child, out);
    }
}
}  // namespace

Node* Scene::findBackdrop() const { return firstBackdrop(*this); }

std::vector<Node*> Scene::findOverhanging() const {
    std::vector<Node*> out;
    addOverhanging(*this, out);
    return out;
}

Layer* Layer::create() { return autoreleased(new Layer()); }

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

NodeDescription Layer::describe() const {
    NodeDescription d;
    d.kind = "layer";
    return d;
}

LayerColor* LayerColor::create(Color4B color) { return autoreleased(new LayerColor(color)); }

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    LayerColor* l = create(color);
    // Replaces the window size that the Layer constructor set.
    l->setContentSize({width, height});
    return l;
}

LayerColor::LayerColor(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& r, const Affine& world, float opacity) {
    if (!r.drawsPixels() || opacity <= 0) return;
    // The alpha comes from the `opacity` passed in, not from the node's own field; adding 0.5
    // rounds it, so 0.5 becomes 128.
    Color4B c{color_.r, color_.g, color_.b, static_cast<uint8_t>(opacity * 255 + 0.5f)};
    Size s = contentSize_;
    // Corners in the order drawQuad() expects: bottom left, bottom right, top left, top right.
    Vertex v[4] = {{world.apply({0, 0}), {0, 1}, c},
                   {world.apply({s.width, 0}), {1, 1}, c},
                   {world.apply({0, s.height}), {0, 0}, c},
                   {world.apply({s.width, s.height}), {1, 0}, c}};
    r.drawQuad(nullptr, v, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// --- transitions ----------------------------------------------------------------

TransitionScene::TransitionScene(float duration, Scene* in) : duration_(duration), in_(in) {
    // Both scenes are retained for the life of the transition, as it goes on drawing the old one
    // after taking its place. `in` must not be null; the outgoing scene is null when none was
    // running.
    in_->retain();
    out_ = Director::getInstance()->getRunningScene();
    if (out_) out_->retain();
}

TransitionScene::~TransitionScene() {
    in_->release();
    if (out_) out_->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Input stays off from here until onExit(), so neither scene gets events halfway through the
    // change.
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    // The incoming scene is entered at once, though it is not shown until showingIn_ is set.
    in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    // The old scene gets its onExit() only now, having been drawn until the switch, and before the
    // new one hears that the transition is over.
    if (out_) out_->onExit();
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Only the outgoing scene is cleaned up: the incoming one goes on running after the
    // transition.
    if (out_) out_->cleanup();
}

void TransitionScene::finish() { Director::getInstance()->replaceScene(in_); }

void TransitionScene::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    // With no outgoing scene, nothing lies under the transition's children until the switch.
    Scene* shown = showingIn_ ? in_ : out_;
    if (shown) shown->visit(r, parentToWorld, parentOpacity);
    Scene::visit(r, parentToWorld, parentOpacity);
}

NodeDescription TransitionScene::describe() const {
    NodeDescription d;
    d.kind = "scene";
    return d;
}

TransitionFade* TransitionFade::create(float duration, Scene* in, Color3B color) {
    return autoreleased(new TransitionFade(duration, in, color));
}

TransitionFade::TransitionFade(float duration, Scene* in, Color3B color) : TransitionScene(duration, in), color_(color) {}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    curtain_ = LayerColor::create({color_.r, color_.g, color_.b, 0});
    addChild(curtain_);
    float half = duration_ / 2;
    // The switch comes when the curtain is fully opaque, so it is not seen. With a duration of 1,
    // the curtain closes for 0.5, the scenes change, and it opens for 0.5 before finish(). The
    // callbacks use `this`, so the transition must outlive the curtain's actions.
    curtain_->runAction(Sequence::create({FadeTo::create(half, 255), CallFunc::create([this] { showingIn_ = true; }),
                                          FadeTo::create(half, 0), CallFunc::create([this] { finish(); })}));
}

void TransitionFade::visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) {
    bool black = color_.r == 0 && color_.g == 0 && color_.b == 0;
    // Scaling colours can only stand in for a black curtain; other colours, or a curtain not made
    // yet, take the ordinary path with the layer drawn on top.
    if (!curtain_ || !black || !fillSavings().fadeByColour || !r.drawsPixels() || !isVisible()) {
        TransitionScene::visit(r, parentToWorld, parentOpacity);
        return;
    }
    // The curtain's alpha as it would be drawn; the frame is cleared to black.
    float curtainOpacity = parentOpacity * (curtain_->getOpacity() / 255.0f);
    int alpha = curtain_->isVisible() ? static_cast<int>(curtainOpacity * 255 + 0.5f) : 0;
    Scene* shown = showingIn_ ? in_ : out_;
    // Under a full curtain, or with no scene to show, the cleared frame already is the picture.
    if (!shown || alpha >= 255) return;
    float before = r.frameColourScale();
    // Blending black at alpha 128 leaves 127/255 of each colour, about 0.498, which is the factor
    // set here. It multiplies the scale already in force, which is put back after the visit so
    // that later drawing is not darkened.
    r.setFrameColourScale(before * (255 - alpha) / 255.0f);
    shown->visit(r, parentToWorld, parentOpacity);
    r.setFrameColourScale(before);
}

}  // namespace pe
