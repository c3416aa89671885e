// What every scene is handed when it is made: its row, that is its own scene
// number and the numbers its previous and next items lead to. A scene asks
// no table; the router (app/SceneRegistry.h) and the activity chain
// (app/ActivityChain.h) sit above the scenes and hand each its row. Scene
// code includes this header, the controller and the engine, nothing else of
// app/.
#pragma once

#include <string>
#include <vector>

namespace pe {
class Scene;
}
namespace autoplay {
struct Play;  // autoplay/Play.h
}

namespace scenes {

enum Number : int {
    kSplash = 0,
    kMain = 1,
    kLevel = 2,
    kGirlFaceSpa = 3,
    kGirlBackSpa = 4,
    kGirlHandSpa = 5,
    kGirlLegSpa = 6,
    kGirlMakeUp = 7,
    kGirlDressUp = 8,
    kBoyBackSpa = 9,
    kBoySaloon = 10,
    kBoyFaceSpa = 11,
    kBoyDressUp = 12,
    kFirst = kSplash,
};

inline constexpr int kNone = -1;  // no scene: no previous or next activity

struct SceneRow {
    int number = kNone;     // the scene's own number
    int previous = kNone;   // where its previous item leads (kNone: no such item)
    int next = kNone;       // where its next item leads (kNone: no such item)
    std::string keyPrefix;  // what its stored keys begin with: a key is keyPrefix + a name of the scene's own
    // The store key of the scene's choice `name` (a wardrobe's category).
    std::string key(const std::string& name) const { return keyPrefix + name; }
};

// A choice a scene stores, as an item number 1..count.
struct StoredChoice {
    std::string key;  // a scene's own name for it, or, from the chain, its store key
    int count;
};

// Returns a new autoreleased scene made for `row`.
using SceneFactory = pe::Scene* (*)(const SceneRow& row);

}  // namespace scenes

namespace activities {

inline constexpr int kNone = scenes::kNone;

// How an activity is made and played: a scene class's own factory and its
// autoplay table, or what a framework gives for a parameter value (see
// spa::limbActivity in spa/LimbSpa.h). Its row in the chain is
// app/ActivityChain.cpp's.
struct Making {
    scenes::SceneFactory make;  // builds the scene; makes nothing when null
    autoplay::Play (*play)();   // how the autoplay player plays it; null: no play
    // The choices it stores, by its own names (a wardrobe's categories); null: none.
    std::vector<scenes::StoredChoice> (*choices)() = nullptr;
};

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
// Where item `tag` of the scene made for `row` leads: the activity strip, the
// previous or the next activity; kNone when there is none.
inline int navigationTarget(const scenes::SceneRow& row, NavTag tag) {
    if (tag == kNavActivities) return scenes::kLevel;
    return tag == kNavPrevious ? row.previous : row.next;
}

}  // namespace activities
