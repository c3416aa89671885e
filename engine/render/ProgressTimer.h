// A progress bar of bar type over a sprite: it shows the part of the sprite
// that the percentage (0..100) uncovers. The midpoint (in the sprite's box,
// 0..1 each way) is where the bar grows from, and the change rate says
// along which axes it grows: midpoint (1, 0) with rate (0, 1) is a vertical
// bar that fills from the bottom; midpoint (0, 0.5) with rate (1, 0) fills
// from the left.
#pragma once

#include "engine/core/Node.h"

namespace pe {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // The sprite is the bar's picture (not a child: its own position is unused).
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    void setMidpoint(Vec2 m);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    // Clamped to 0..100.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_; }

    // The shown part of the sprite's box, in its unit square.
    Rect shownFraction() const;

    void draw(Renderer& r, const Affine& world, float opacity) override;
    bool addDrawState(DrawState& state) const override;
    NodeDescription describe() const override;

protected:
    explicit ProgressTimer(Sprite* sprite);

private:
    Sprite* sprite_ = nullptr;
    Type type_ = Type::BAR;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

}  // namespace pe
