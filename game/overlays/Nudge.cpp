#include "overlays/Nudge.h"

#include <limits>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/ui/Menu.h"

namespace nudge {

namespace {
// A repeat count that means "until stopped".
constexpr unsigned kForever = std::numeric_limits<unsigned>::max();
// Marks the nudge among a node's actions; a navigation item runs no other.
constexpr int kNudgeTag = 7022;
}  // namespace

pe::FiniteTimeAction* hintBounce(pe::Vec2 p) { return pe::Repeat::create(pe::JumpTo::create(1, p, 10, 1), kForever); }

void startNudge(pe::Node* n, pe::Vec2 home, float delay) {
    stopNudge(n, home);
    pe::Action* nudge = pe::Sequence::create({pe::DelayTime::create(delay), hintBounce(home)});
    nudge->setTag(kNudgeTag);
    n->runAction(nudge);
    // In the air it would miss a tap on the lowest points of where it rests.
    if (auto* item = dynamic_cast<pe::MenuItem*>(n)) item->setRestingPosition(home);
}

void stopNudge(pe::Node* n, pe::Vec2 home) {
    if (auto* item = dynamic_cast<pe::MenuItem*>(n)) item->setRestingPosition(std::nullopt);
    pe::Action* nudge = n->getActionByTag(kNudgeTag);
    if (!nudge) return;
    n->stopAction(nudge);
    n->setPosition(home);  // it may have been in the air
}

bool isNudging(const pe::Node* n) { return n->getActionByTag(kNudgeTag) != nullptr; }

}  // namespace nudge
