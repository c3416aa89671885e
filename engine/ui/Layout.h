// A container that lays its children out in a row (left to right) or a
// column (top to bottom), with a margin between neighbours and inner margins
// at its edges. List views hold their items in one.
#pragma once

#include "engine/ui/Widget.h"

namespace pe::ui {

// Where an item sits across the direction of its row or column. LEFT, RIGHT
// and CENTER_HORIZONTAL place the items of a column, TOP, BOTTOM and
// CENTER_VERTICAL those of a row; a value for the other direction leaves the
// items at the start (left in a column, top in a row).
enum class LinearGravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const Padding&) const = default;
};

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, HORIZONTAL, VERTICAL };

    static Layout* create();

    void setLayoutType(Type t);
    Type getLayoutType() const { return type_; }
    // Points between neighbouring items (not before the first or after the last).
    void setItemsMargin(float points);
    float getItemsMargin() const { return margin_; }
    void setPadding(Padding p);
    Padding getPadding() const { return padding_; }
    void setGravity(LinearGravity g);
    LinearGravity getGravity() const { return gravity_; }
    // The layout is never smaller than this; across its direction it is
    // exactly this size (a list view's viewport).
    void setMinimumSize(Size s);
    Size getMinimumSize() const { return minimum_; }

    // Places the children now. A column grows downwards: when its height
    // changes it moves so that its top edge stays where it was.
    void doLayout();
    // Layouts lay out at once whenever something changes; kept as a separate
    // name for the callers that only ask for it.
    void requestDoLayout() { doLayout(); }

protected:
    Layout();
    void childrenChanged() override { doLayout(); }

private:
    void layOutRow();
    void layOutColumn();
    static void placeAtCorner(Node* child, Vec2 lowerLeft);

    Type type_ = Type::ABSOLUTE;
    float margin_ = 0;
    Padding padding_;
    LinearGravity gravity_ = LinearGravity::CENTER_VERTICAL;
    Size minimum_;
    bool layingOut_ = false;
};

}  // namespace pe::ui
