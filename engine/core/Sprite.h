// A textured rectangle: an image file or a frame of a sprite sheet.
// A sprite whose image is missing is an empty node (zero content size) that
// draws nothing; the caller never needs to test for it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/TextureCache.h"

namespace pe {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(std::string_view imageFile);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(std::string_view frameName);
    ~Sprite() override;

    // Shows another image file; the content size follows the new image.
    void setTexture(std::string_view imageFile);
    Texture* getTexture() const;
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(std::string_view frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    // The image (file or frame name) shown now; empty when none.
    const std::string& getImageName() const { return imageName_; }

    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    // The picture's bottom row goes on down below it, stretched: a bust or a
    // cape that a tall screen shows further down than the picture reaches.
    void setCarriesOnDown(bool on) { carriesOnDown_ = on; }
    bool carriesOnDown() const { return carriesOnDown_; }
    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& r, const Affine& world, float opacity) override;
    // An opaque picture at full opacity, upright, over the whole window
    // hides everything drawn before it.
    std::optional<Rect> seeThrough(Renderer& r, const Affine& parentToWorld, float parentOpacity) const override;
    bool addDrawState(DrawState& state) const override;
    // Also whether its picture's alpha is known yet (what may be skipped under it).
    bool addFrameState(DrawState& state) const override;
    NodeDescription describe() const override;
    // The picture's outermost columns on one side, stretched over `target`
    // (world points): a plain band of its edge's colours. `inner` tints the
    // side of the band that meets the picture, `outer` the far side.
    void drawEdgeStretched(Renderer& r, bool rightEdge, Rect target, Color4B inner, Color4B outer) const;

protected:
    Sprite();

private:
    SpriteFrame* frame_ = nullptr;
    std::string imageName_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool flippedX_ = false, flippedY_ = false;
    bool carriesOnDown_ = false;

    void drawCarriedOn(Renderer& r, const Affine& world, Color4B c) const;
    // Where the frame's picture lies within its original box (a trimmed
    // frame sits inside it, shifted by its offset), in points.
    Rect frameInBox() const;
};

}  // namespace pe
