/*
 * Puts a button into a scene that photographs it, flashes the window and sends a copy of the photo
 * flying off as a keepsake. A tap runs takePhoto, which saves the picture first and only then
 * starts the flash and the keepsake. The pointers flash_ and keepsake_ tell the next tap what is
 * still on screen, and callbacks set them back to null. placeClearOf, apart from this, finds a
 * spot for the button beside a box it must not cover.
 */
#include "overlays/CameraButton.h"

#include "app/GameController.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "overlays/CharacterFace.h"
#include "overlays/Keepsake.h"
#include "overlays/Photo.h"

namespace {
constexpr float kPressedScale = 0.92f;
}  // namespace

CameraButton* CameraButton::addTo(pe::Node* scene, pe::Vec2 position, std::vector<pe::Node*> subject) {
    auto* button = pe::autoreleased(new CameraButton(scene, std::move(subject)));
    button->setPosition(position);
    scene->addChild(button, kZ);
    button->listenForTouches();
    return button;
}

CameraButton::CameraButton(pe::Node* scene, std::vector<pe::Node*> subject)
    : scene_(scene), subject_(std::move(subject)) {
    setTexture(kImage);
}

void CameraButton::listenForTouches() {
    auto* listener = pe::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A touch that starts on the button is the button's alone.
    listener->onTouchBegan = [this](pe::Touch* t, pe::Event*) {
        // Returning false leaves the touch to others; a scale of 0 counts as hidden here, as well
        // as the visibility flag.
        if (getScaleX() == 0 || !isVisible() || !getWorldBoundingBox().containsPoint(t->getLocation())) return false;
        pressed_ = true;
        setScale(kPressedScale);
        return true;
    };
    listener->onTouchEnded = [this](pe::Touch* t, pe::Event*) {
        // Back to full size before the box is tested; otherwise a finger on the rim, outside the
        // shrunken box, would not count as a tap.
        setScale(1);
        bool tapped = pressed_ && getWorldBoundingBox().containsPoint(t->getLocation());
        pressed_ = false;
        if (tapped) takePhoto();
    };
    listener->onTouchCancelled = [this](pe::Touch*, pe::Event*) {
        setScale(1);
        pressed_ = false;
    };
    pe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void CameraButton::takePhoto() {
    // Taps are ignored while a flash is still running, so its white layer cannot get into the next
    // photo.
    if (flash_) return;
    GameController* gc = GameController::getInstance();
    // Not in the photo: the button, and the last photo's copy on its way to the corner.
    std::vector<pe::Node*> leftOut{this};
    if (keepsake_) leftOut.push_back(keepsake_);
    const std::optional<std::filesystem::path> file = photo::take(scene_, subject_, leftOut);
    if (!file) {
        gc->playSFX(kFailedSound);
        return;
    }
    flash();
    if (keepsake_) keepsake_->removeFromParent();
    // Matches how long flash() lasts: fading in and out in calm mode, a single fade otherwise.
    const float flashing = motionReduced() ? 2 * kSoftFadeSeconds : kFlashSeconds;
    keepsake_ = keepsake::fly(scene_, *file, kZ + 2, flashing, [this] { keepsake_ = nullptr; });
    gc->playSFX(kShutterSound);
}

// The flash whitens the whole window over everything (the wardrobe's column
// draws above the scene's own nodes); in calm mode no bright flash: the
// window whitens a little and softly back.
void CameraButton::flash() {
    const pe::Rect window = pe::Director::getInstance()->getWindowRect();
    auto* white = pe::LayerColor::create({255, 255, 255, 255}, window.size.width, window.size.height);
    white->setPosition(window.origin);
    white->setGlobalZOrder(pe::Director::kOverTheRoomGlobalZ);
    // A zero delay stands in for the fade-in, so the same sequence serves both modes.
    pe::FiniteTimeAction* light = pe::DelayTime::create(0);
    if (motionReduced()) {
        white->setOpacity(0);
        light = pe::FadeTo::create(kSoftFadeSeconds, kSoftFadeOpacity);
    }
    // flash_ is cleared before the layer removes itself, so it does not go on pointing at a
    // removed node; from then on the next photo can be taken.
    white->runAction(pe::Sequence::create({light, pe::FadeTo::create(motionReduced() ? kSoftFadeSeconds : kFlashSeconds, 0),
                                           pe::CallFunc::create([this] { flash_ = nullptr; }), pe::RemoveSelf::create()}));
    scene_->addChild(white, kZ + 1);
    flash_ = white;
}

namespace {
// How far a moved button stands from the box it keeps clear of.
constexpr float kClearGap = 4;

pe::Rect boxAt(pe::Vec2 centre, pe::Size size) {
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}
}  // namespace

// Tries the preferred centre, then the nearer side of the box, the farther side, above and below,
// and takes the first that fits in the window. For a 40 by 40 button at (100, 100) and a box
// spanning x 90 to 190 and y 80 to 140, the left side is nearer: 90 - 4 - 20 gives (66, 100). If
// nothing fits, the preferred centre comes back, overlap and all.
pe::Vec2 placeClearOf(pe::Vec2 preferred, pe::Size size, const pe::Rect& keepClear, pe::Size win) {
    auto clear = [&](pe::Vec2 p) {
        const pe::Rect b = boxAt(p, size);
        return !b.intersectsRect(keepClear) && b.getMinX() >= 0 && b.getMaxX() <= win.width && b.getMinY() >= 0 &&
               b.getMaxY() <= win.height;
    };
    if (clear(preferred)) return preferred;
    const float left = keepClear.getMinX() - kClearGap - size.width / 2;
    const float right = keepClear.getMaxX() + kClearGap + size.width / 2;
    const bool prefersLeft = preferred.x < keepClear.getMidX();
    const pe::Vec2 tries[] = {
        {prefersLeft ? left : right, preferred.y},
        {prefersLeft ? right : left, preferred.y},
        {preferred.x, keepClear.getMaxY() + kClearGap + size.height / 2},
        {preferred.x, keepClear.getMinY() - kClearGap - size.height / 2},
    };
    for (pe::Vec2 p : tries)
        if (clear(p)) return p;
    return preferred;
}

void CameraButton::keepClearOf(const pe::Rect& keepClear, pe::Size win) {
    // Starts from where the button is now, so one that is already clear stays put, and one moved
    // earlier does not return to its first place.
    setPosition(placeClearOf(getPosition(), getContentSize(), keepClear, win));
}
