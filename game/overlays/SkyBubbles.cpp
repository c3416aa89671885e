/*
 * Blows short-lived bubbles on a node and runs them from that node's clock. blow adds a bubble to
 * live_, advance ages them all, swaps each picture for its burst and removes the finished ones,
 * and place sets scale and opacity from the age. The node must outlive this object, whose
 * destructor still calls it.
 */
#include "overlays/SkyBubbles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/GameController.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/host/Trace.h"
#include "overlays/CharacterFace.h"
#include "overlays/Sounds.h"

namespace bubbles {
namespace {

constexpr const char* kBubbleImage = "title_bubble.png";
constexpr const char* kBurstImage = "title_bubble_pop.png";
// Over the title's pictures and buttons, under the hint hand, the gate and the flash.
constexpr float kGlobalZ = 4000;
constexpr float kBlownFrom = 0.35f;  // the bubble's scale as the finger lands
constexpr float kBurstFrom = 0.8f, kBurstTo = 1.4f;

}  // namespace

// The address in the key keeps the clocks of two such objects on one node apart.
SkyBubbles::SkyBubbles(pe::Node* screen) : screen_(screen) {
    char key[48];
    std::snprintf(key, sizeof key, "sky bubbles %p", static_cast<void*>(this));
    clockKey_ = key;
    screen_->schedule([this](float dt) { advance(dt); }, clockKey_);
}

SkyBubbles::~SkyBubbles() {
    screen_->unschedule(clockKey_);
    for (Bubble& b : live_) drop(b);
}

bool SkyBubbles::blow(pe::Vec2 p) {
    if (inTheAir() >= kMostAtOnce) return false;
    // Both pictures are retained now and released in drop, though the burst goes on the screen
    // only later.
    Bubble b{pe::Sprite::create(kBubbleImage), pe::Sprite::create(kBurstImage)};
    for (pe::Sprite* s : {b.bubble, b.burst}) {
        s->retain();
        s->setPosition(p);
        s->setGlobalZOrder(kGlobalZ);
    }
    place(b);
    screen_->addAdornment(b.bubble);
    live_.push_back(b);
    GameController::getInstance()->playFeel(sounds::kBubble);
    pe::trace::emit("bubble", {{"x", p.x}, {"y", p.y}});
    return true;
}

std::vector<const pe::Sprite*> SkyBubbles::showing() const {
    std::vector<const pe::Sprite*> out;
    for (const Bubble& b : live_) out.push_back(b.t < kSwellSeconds ? b.bubble : b.burst);
    return out;
}

void SkyBubbles::advance(float dt) {
    for (Bubble& b : live_) {
        const bool swelling = b.t < kSwellSeconds;
        b.t += dt;
        // `swelling` was read before the time was added, so the swap happens once, in the step
        // that crosses 0.18 s.
        if (swelling && b.t >= kSwellSeconds) {
            screen_->removeAdornment(b.bubble);
            screen_->addAdornment(b.burst);
        }
        if (b.t < kSwellSeconds + kBurstSeconds) place(b);
    }
    // partition keeps the finished bubbles intact behind the live ones, where remove_if would not;
    // drop still needs their pointers.
    auto gone = std::partition(live_.begin(), live_.end(),
                               [](const Bubble& b) { return b.t < kSwellSeconds + kBurstSeconds; });
    for (auto it = gone; it != live_.end(); ++it) drop(*it);
    live_.erase(gone, live_.end());
}

// The bubble swells to its size, then its burst grows and fades; with
// reduced motion each stands still at its full size.
void SkyBubbles::place(Bubble& b) {
    const bool still = motionReduced();
    if (b.t < kSwellSeconds) {
        const float k = b.t / kSwellSeconds;
        b.bubble->setScale(still ? 1 : kBlownFrom + (1 - kBlownFrom) * k);
        return;
    }
    // Halfway through, k is 0.5: the scale is 1.1 and the opacity 191.
    const float k = std::min((b.t - kSwellSeconds) / kBurstSeconds, 1.0f);
    b.burst->setScale(still ? 1 : kBurstFrom + (kBurstTo - kBurstFrom) * k);
    b.burst->setOpacity(static_cast<std::uint8_t>(255 * (1 - k * k)));  // bright at first, then gone
}

void SkyBubbles::drop(Bubble& b) {
    screen_->removeAdornment(b.bubble);
    screen_->removeAdornment(b.burst);
    b.bubble->release();
    b.burst->release();
}

}  // namespace bubbles
