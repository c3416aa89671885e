// The ten activities in the order a child plays them: each one's name, its
// scene, where its previous and next items lead, and its entry on the
// activity strip. The care and wardrobe scenes take their navigation from
// it, the activity strip its entries, the autoplay player its order.
#pragma once

#include <span>

namespace activities {

inline constexpr int kNone = -1;  // no previous or next activity
inline constexpr int kActivityCount = 10;

struct Activity {
    const char* name;   // as the autoplay player reports it
    int scene;
    int previous;       // the scene its previous item opens; kNone: no item
    int next;           // the scene its next item opens; kNone: no item
    const char* strip;  // the strip's entry, also its picture "<strip>.png"
};

// In the strip's order, from the girl back spa to the boy dress-up.
std::span<const Activity> chain();
// The activity of scene number n, or null.
const Activity* activityOf(int scene);

// The navigation items of an activity's screen, in the order they are made;
// an item whose target is kNone is left out.
enum NavTag : int { kNavActivities = 0, kNavPrevious = 1, kNavNext = 2 };
struct NavItem {
    NavTag tag;
    const char* image;
    float fw, dx, fh, dy;  // at (fw * width + dx, fh * height + dy) of the window
};
inline constexpr NavItem kNavItems[] = {
    {kNavActivities, "setting_btn.png", 0, 70, 1, -60},
    {kNavPrevious, "right_btn.png", 0, 200, 1, -60},
    {kNavNext, "left_btn.png", 1, -60, 1, -60},
};
// Where item `tag` of the activity on scene `scene` leads: the activity
// strip, the previous or the next activity; kNone when there is none.
int navigationTarget(int scene, NavTag tag);

}  // namespace activities
