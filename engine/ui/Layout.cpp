/*
 * Stacks children in a row or a column by their content sizes, or just takes the minimum size for
 * other types. Each setter stores its value and runs doLayout() at once. A pass first adds up the
 * children to get the layout's own size, then places them from that size, with y pointing up.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

namespace pe::ui {

Layout* Layout::create() { return autoreleased(new Layout()); }

Layout::Layout() { setAnchorPoint({0, 0}); }

void Layout::setLayoutType(Type t) {
    type_ = t;
    doLayout();
}

void Layout::setItemsMargin(float points) {
    margin_ = points;
    doLayout();
}

void Layout::setPadding(Padding p) {
    padding_ = p;
    doLayout();
}

void Layout::setGravity(LinearGravity g) {
    gravity_ = g;
    doLayout();
}

void Layout::setMinimumSize(Size s) {
    minimum_ = s;
    doLayout();
}

void Layout::placeAtCorner(Node* child, Vec2 lowerLeft) {
    // Laid out by content size, so that a running scale action does not move
    // the neighbours.
    child->setPosition(child->isIgnoreAnchorPointForPosition() ? lowerLeft : lowerLeft + child->anchorInPoints());
}

void Layout::doLayout() {
    // Placing children never changes their size, but a nested layout could
    // call back while we are busy.
    if (layingOut_) return;
    layingOut_ = true;
    if (type_ == Type::VERTICAL) layOutColumn();
    else if (type_ == Type::HORIZONTAL) layOutRow();
    else Widget::setContentSize(minimum_);
    layingOut_ = false;
}

void Layout::layOutRow() {
    const auto& kids = getChildren();
    float contentWidth = padding_.left + padding_.right;
    for (size_t i = 0; i < kids.size(); ++i)
        contentWidth += kids[i]->getContentSize().width + (i > 0 ? margin_ : 0);
    // Paddings of 10, widths 50 and 30 and margin 5 need 105; a minimum of 200 would win. The
    // height is the minimum whatever the children's heights.
    Size size{std::max(minimum_.width, contentWidth), minimum_.height};
    Widget::setContentSize(size);

    float x = padding_.left;
    for (Node* child : kids) {
        Size s = child->getContentSize();
        // Top is the default. At height 100, paddings of 10 and a child of 40, y is 50 at the top,
        // 30 in the centre and 10 at the bottom.
        float y = size.height - padding_.top - s.height;
        if (gravity_ == LinearGravity::BOTTOM) y = padding_.bottom;
        if (gravity_ == LinearGravity::CENTER_VERTICAL)
            y = padding_.bottom + (size.height - padding_.top - padding_.bottom - s.height) / 2;
        placeAtCorner(child, {x, y});
        x += s.width + margin_;
    }
}

void Layout::layOutColumn() {
    const auto& kids = getChildren();
    float contentHeight = padding_.top + padding_.bottom;
    for (size_t i = 0; i < kids.size(); ++i)
        contentHeight += kids[i]->getContentSize().height + (i > 0 ? margin_ : 0);
    Size size{minimum_.width, std::max(minimum_.height, contentHeight)};
    // Measured before the size changes. The origin then moves down by the growth, so the top edge
    // stays put: growing from 100 to 140 lowers y by 40.
    float grown = size.height - getContentSize().height;
    Widget::setContentSize(size);
    setPositionY(getPositionY() - grown);

    float top = size.height - padding_.top;
    for (Node* child : kids) {
        Size s = child->getContentSize();
        float x = padding_.left;
        if (gravity_ == LinearGravity::RIGHT) x = size.width - padding_.right - s.width;
        if (gravity_ == LinearGravity::CENTER_HORIZONTAL)
            x = padding_.left + (size.width - padding_.left - padding_.right - s.width) / 2;
        // The height comes off first, as placeAtCorner() wants the lower edge: from 190, a child
        // of 40 sits at 150, and with margin 5 the next starts at 145.
        top -= s.height;
        placeAtCorner(child, {x, top});
        top -= margin_;
    }
}

}  // namespace pe::ui
