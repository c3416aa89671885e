/*
 * Shows a PNG as a small white-framed picture that looks after itself once started. The frame and
 * the picture hang under one node whose origin is their common middle, so moving and scaling that
 * node carries both. One action sequence then runs its whole life: a hidden wait, the showing, the
 * flight or standing still, the caller's callback and the removal.
 */
#include "overlays/Keepsake.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/host/Trace.h"
#include "engine/io/ImageInfo.h"
#include "overlays/CharacterFace.h"

namespace keepsake {

pe::Node* fly(pe::Node* scene, const std::filesystem::path& photo, int z, float after, std::function<void()> gone) {
    // The size is read before anything is built, so an unreadable or empty picture ends here with
    // nothing added to the scene and `gone` never called.
    const std::optional<pe::Size> pixels = pe::readPngSize(photo);
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) {
        pe::log("keepsake: %s cannot be read; no copy shown", photo.string().c_str());
        return nullptr;
    }
    pe::Texture* texture = pe::Texture::createFromFile(photo.filename().string(), photo, *pixels);
    pe::Sprite* picture = pe::Sprite::createWithSpriteFrame(
        pe::SpriteFrame::create(texture, {0, 0, pixels->width, pixels->height}));
    // The picture in the window's points: the photo is the window's width.
    const pe::Rect window = pe::Director::getInstance()->getWindowRect();
    const float toPoints = window.size.width / pixels->width;
    const pe::Size size{pixels->width * toPoints, pixels->height * toPoints};
    picture->setScale(toPoints);

    auto* copy = pe::Node::create();
    copy->setCascadeOpacityEnabled(true);
    auto* frame = pe::LayerColor::create({255, 255, 255, 255}, size.width + 2 * kFrameBorder, size.height + 2 * kFrameBorder);
    frame->setPosition(-size.width / 2 - kFrameBorder, -size.height / 2 - kFrameBorder);
    copy->addChild(frame);
    copy->addChild(picture);

    const pe::Vec2 middle{window.getMidX(), window.getMidY()};
    const pe::Vec2 corner{window.getMaxX() - kCornerInset.x, window.getMinY() + kCornerInset.y};
    // The border counts toward the share: in a window 1000 points wide the copy measures 1020, so
    // 500 / 1020 gives about 0.49 and the whole frame spans 500 points.
    const float shown = kShownShare * window.size.width / (size.width + 2 * kFrameBorder);
    const float small = kCornerShare * window.size.width / (size.width + 2 * kFrameBorder);
    copy->setPosition(middle);
    copy->setScale(shown);
    copy->setGlobalZOrder(pe::Director::kOverTheRoomGlobalZ + 1);  // over the flash
    // Both branches last kFlySeconds, so `gone` comes at `after` + 0.6 + 0.7 seconds whether or
    // not the copy moves.
    pe::FiniteTimeAction* away =
        motionReduced() ? static_cast<pe::FiniteTimeAction*>(pe::DelayTime::create(kFlySeconds))
                        : pe::Spawn::create({pe::MoveTo::create(kFlySeconds, corner), pe::ScaleTo::create(kFlySeconds, small)});
    copy->setVisible(false);
    copy->runAction(pe::Sequence::create(
        {pe::DelayTime::create(after), pe::CallFunc::create([copy] {
             copy->setVisible(true);
             pe::trace::emit("keepsake", {{"op", "show"}});
         }),
         pe::DelayTime::create(kShowSeconds), away, pe::CallFunc::create([gone = std::move(gone)] {
             pe::trace::emit("keepsake", {{"op", "gone"}});
             // `gone` may be empty; it runs while the copy is still in the scene, as RemoveSelf
             // comes after it.
             if (gone) gone();
         }),
         pe::RemoveSelf::create()}));
    scene->addChild(copy, z);
    return copy;
}

}  // namespace keepsake
