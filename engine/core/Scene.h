// Scenes, layers, colour layers and the fade transition between scenes.
#pragma once

#include "engine/core/Node.h"

namespace pe {

// The root of a screen; its size is the window's.
class Scene : public Node {
public:
    static Scene* create();
    NodeDescription describe() const override;
    // The first visible node marked as the backdrop, depth first; null when none.
    Node* findBackdrop() const;
    // The visible nodes marked as overhanging, depth first.
    std::vector<Node*> findOverhanging() const;

protected:
    Scene();
};

// A full-window node; screens derive from it.
class Layer : public Node {
public:
    static Layer* create();
    NodeDescription describe() const override;

protected:
    Layer();
};

class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    void draw(Renderer& r, const Affine& world, float opacity) override;

protected:
    explicit LayerColor(Color4B color);
};

// Base of transitions: shows the outgoing scene, then the incoming one, and
// hands the incoming scene to the director when done. Touches are off while
// it runs.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    Scene* getInScene() const { return in_; }
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) override;
    NodeDescription describe() const override;
    // Draws the scenes it passes between: never kept in a picture of still children.
    bool addDrawState(DrawState&) const override { return false; }

protected:
    TransitionScene(float duration, Scene* in);
    void finish();
    float duration_;
    Scene* in_;
    Scene* out_ = nullptr;
    bool showingIn_ = false;
};

// Fades the outgoing scene to a colour (black by default) in the first half,
// and the incoming scene in from it in the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* in, Color3B color = Color3B::BLACK);
    void onEnter() override;
    // Towards black, the scene's colours are darkened as it is drawn
    // (FillSavings::fadeByColour) instead of covered by a blended layer.
    void visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) override;

private:
    TransitionFade(float duration, Scene* in, Color3B color);
    LayerColor* curtain_ = nullptr;
    Color3B color_;
};

}  // namespace pe
