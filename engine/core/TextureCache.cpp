/*
 * Hands out textures and sprite frames by name and decides which asset file a texture's pixels
 * come from. Adding an image reads just its header; file, pixel size and scale are then set
 * together, so that sizes in points stay the same from one pack to another. A change of pack or
 * colours drops the backend and raises the pixels version, which tells kept pictures to draw
 * again. Sprite frames hold a reference to their texture, and the trimming of unused textures goes
 * by that count.
 */
#include "engine/core/TextureCache.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/ImageInfo.h"
#include "engine/io/SpriteSheet.h"

namespace pe {

// Finds the box around all pixels with alpha above 0, the right and bottom ends exclusive, rows
// counted from the top. In a 4 by 3 picture where just pixels 1 and 2 of row 1 show, the box is x
// 1 to 3, y 1 to 2. The pitch is in bytes and may be larger than width * 4.
AlphaFacts AlphaFacts::of(const uint8_t* rgba, int width, int height, int pitch) {
    AlphaFacts f;
    f.known = true;
    f.opaque = width > 0 && height > 0;
    f.x0 = width, f.y0 = height;
    auto alpha = [](const uint8_t* row, int x) { return row[x * 4 + 3]; };
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
        // A transparent margin is walked from both ends; an opaque row is
        // told by the AND of its pixels, which the compiler can vectorise.
        int first = 0;
        while (first < width && alpha(row, first) == 0) ++first;
        if (first == width) {
            f.opaque = false;
            continue;
        }
        // Needs no lower bound: the row has a visible pixel at `first`, where the walk stops at
        // the latest.
        int last = width - 1;
        while (alpha(row, last) == 0) --last;
        if (f.opaque) {
            // The alpha byte stays 255 only if it is 255 in each pixel; a single 254 clears a bit
            // for good. Copying through bytes finds alpha at index 3 whatever the machine's byte
            // order, and asks no alignment of the rows.
            uint32_t all = ~0u;
            for (int x = 0; x < width; ++x) {
                uint32_t px;
                std::memcpy(&px, row + x * 4, 4);
                all &= px;
            }
            uint8_t bytes[4];
            std::memcpy(bytes, &all, 4);
            f.opaque = bytes[3] == 255;
        }
        f.x0 = std::min(f.x0, first);
        f.x1 = std::max(f.x1, last + 1);
        f.y0 = std::min(f.y0, y);
        f.y1 = y + 1;
    }
    // No visible pixel was met, so the start values of width and height give way to an empty box.
    if (f.x1 <= f.x0) f.x0 = f.y0 = f.x1 = f.y1 = 0;
    return f;
}

Texture* Texture::createFromAsset(std::string assetName, Size pixelSize, float pixelsPerPoint, std::string file) {
    auto* t = autoreleased(new Texture());
    // Copied first, because the next line moves the string away.
    t->name_ = assetName;
    t->assetName_ = std::move(assetName);
    t->assetFile_ = std::move(file);
    t->pixelsPerPoint_ = pixelsPerPoint;
    t->size_ = pixelSize;
    return t;
}

// The asset name stays empty here, which keeps pack changes and recolouring away from this
// texture.
Texture* Texture::createFromFile(std::string name, std::filesystem::path path, Size pixelSize) {
    auto* t = autoreleased(new Texture());
    t->name_ = std::move(name);
    t->path_ = std::move(path);
    t->size_ = pixelSize;
    return t;
}

Texture* Texture::createFromEncoded(std::string name, std::vector<uint8_t> encoded, Size pixelSize) {
    auto* t = autoreleased(new Texture());
    t->name_ = std::move(name);
    t->encoded_ = std::move(encoded);
    t->size_ = pixelSize;
    return t;
}

void Texture::setRecolour(Recolour r) {
    // An equal recolouring must not count as a change: it would have the pixels read again and
    // kept pictures redrawn for nothing.
    if (r == recolour_) return;
    recolour_ = std::move(r);
    ++pixelsVersion_;
    backend.reset();
}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    auto* f = autoreleased(new SpriteFrame());
    f->texture_ = texture;
    if (texture) texture->retain();
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // A frame given no original size counts as untrimmed, so its box is the rectangle itself.
    f->originalSize_ = (originalSize == Size{}) ? rect.size : originalSize;
    return f;
}

// Returns a frame even when the image is missing: it has no texture and a zero rectangle, but
// still bears the file's name.
SpriteFrame* SpriteFrame::createFromImageFile(std::string_view file) {
    Texture* t = TextureCache::instance().addImage(file);
    Size s = t ? t->getContentSize() : Size{};
    SpriteFrame* f = create(t, {0, 0, s.width, s.height});
    f->setName(std::string(file));
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// Looking a texture up here does not mark it as asked for, unlike addImage(), so it does not delay
// its trimming.
Texture* TextureCache::getTextureForKey(std::string_view name) const {
    auto it = textures_.find(std::string(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(std::string_view key, Texture* t) { textures_[std::string(key)] = asked(t); }

Texture* TextureCache::asked(Texture* t) {
    // A running count rather than a time: the higher the number, the more recently the texture was
    // asked for.
    if (t) t->lastAsked_ = ++clock_;
    return t;
}

namespace {
// The pixel size from the picture's header alone; the pixels are read when drawn.
std::optional<Size> pixelSizeOf(const std::string& file) {
    std::optional<std::vector<uint8_t>> bytes = readAssetStart(file, kPngHeaderBytes);
    return bytes ? readPngSize(std::span<const uint8_t>(*bytes)) : std::nullopt;
}
}  // namespace

// Tries the finer pack, then the plain name. At scale 2, "a.png" is sought as "2x/a.png", and 200
// by 100 pixels there make 100 by 50 points. When neither can be read the texture is left as it
// was, which setPackScale() relies on.
bool TextureCache::pointAtPack(Texture& t) {
    const std::string& name = t.assetName_;
    if (packScale_ > 1) {
        std::string file = std::to_string(packScale_) + "x/" + name;
        if (std::optional<Size> size = pixelSizeOf(file)) {
            t.assetFile_ = std::move(file), t.size_ = *size, t.pixelsPerPoint_ = float(packScale_);
            return true;
        }
    }
    std::optional<Size> size = pixelSizeOf(name);
    if (!size) return false;
    t.assetFile_.clear(), t.size_ = *size, t.pixelsPerPoint_ = 1;
    return true;
}

Texture* TextureCache::addImage(std::string_view name) {
    if (Texture* t = getTextureForKey(name)) return asked(t);
    Texture* t = Texture::createFromAsset(std::string(name), {});
    if (!pointAtPack(*t)) {
        // The name is reported once, but the files are tried again on each call, so an image that
        // turns up later is found.
        if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
            missing_.emplace_back(name);
            reportMissingAsset("image", name);
        }
        return nullptr;
    }
    // Set before the texture is handed out, so its first drawing already has the right colours.
    if (recolourSource_) t->setRecolour(recolourSource_(name));
    textures_[std::string(name)] = t;
    return asked(t);
}

void TextureCache::setPackScale(int pixelsPerPoint) {
    if (pixelsPerPoint == packScale_) return;
    packScale_ = pixelsPerPoint;
    for (auto& [name, t] : textures_) {
        if (t->getAssetName().empty()) continue;
        // The old values are taken before pointAtPack() overwrites them, to compare with and to go
        // back to.
        const Size points = t->getContentSize();
        std::string file = t->assetFile_;
        const Size pixels = t->size_;
        const float pixelsPerPoint = t->pixelsPerPoint_;
        if (!pointAtPack(*t)) continue;  // a picture gone from both packs keeps what it had
        // Content sizes and frame rectangles already in use are in points, so a pack may change
        // the pixels but not this size: 200 by 100 at scale 2 has to match 100 by 50 at scale 1.
        if (t->getContentSize() != points) {
            log("image %s is %gx%g points in one pack and %gx%g in another; kept as it was", name.c_str(),
                points.width, points.height, t->getContentSize().width, t->getContentSize().height);
            t->assetFile_ = std::move(file), t->size_ = pixels, t->pixelsPerPoint_ = pixelsPerPoint;
            continue;
        }
        t->backend.reset();
        // The alpha facts count pixels of the old file; until new ones are known, sprites draw
        // their whole rectangle.
        t->alpha = {};
        ++t->pixelsVersion_;  // what a kept frame or a still picture held is drawn anew
    }
}

void TextureCache::choosePackFor(Size framePixels, Size design) {
    if (design.width <= 0 || design.height <= 0) return;
    auto shown = [&](float w, float h) { return std::min(w / design.width, h / design.height); };
    // Takes the larger scale of the two orientations, so turning the screen does not switch packs.
    // For 2400 by 1080 pixels and a 1280 by 720 design these are 1.5 and about 0.84, giving 1.5.
    const float finest = std::max(shown(framePixels.width, framePixels.height),
                                  shown(framePixels.height, framePixels.width));
    setPackScale(packFor(finest, packs_));
}

int TextureCache::packFor(float pixelsPerPoint, std::span<const int> packs) {
    // Takes the first pack that is not stretched too far, so a rising list yields the smallest one
    // that will do. If none will, the last is used; at 3 pixels per point a pack of 2 is stretched
    // 1.5 times.
    for (int scale : packs)
        if (pixelsPerPoint / float(scale) <= kMostMagnification) return scale;
    return packs.empty() ? 1 : packs.back();
}

void TextureCache::recolourAgain() {
    // Without a source the textures get an empty recolouring, which brings back their own colours.
    for (auto& [name, t] : textures_)
        if (!t->getAssetName().empty()) t->setRecolour(recolourSource_ ? recolourSource_(name) : Recolour{});
}

namespace {
// Only the cache holds it: no node draws it.
bool unused(const Texture& t) { return t.getReferenceCount() == 1; }
}  // namespace

TextureCache::Usage TextureCache::usage() const {
    Usage u;
    for (const auto& [name, t] : textures_) (unused(*t) ? u.unusedBytes : u.inUseBytes) += t->residentBytes();
    return u;
}

// Drops pixels of unused textures, the longest unasked first, until the rest fit the budget: with
// 6, 5 and 4 held and a budget of 10, dropping the oldest 6 leaves 9. Textures of cached sprite
// frames count as used, since the frames hold them.
void TextureCache::trimUnused() {
    std::vector<Texture*> candidates;
    size_t kept = 0;
    for (const auto& [name, t] : textures_)
        if (unused(*t) && t->residentBytes() > 0) {
            candidates.push_back(t.get());
            kept += t->residentBytes();
        }
    std::sort(candidates.begin(), candidates.end(),
              [](const Texture* a, const Texture* b) { return a->lastAsked_ < b->lastAsked_; });
    for (Texture* t : candidates) {
        if (kept <= unusedBudget_) break;
        // Subtracted before the reset, while the texture still counts the bytes it is about to
        // give up.
        kept -= t->residentBytes();
        // The entry stays in the map, so its name, size and alpha facts remain valid for the next
        // drawing.
        t->backend.reset();
    }
}

void TextureCache::removeAllTextures() {
    // Textures held by frames live on, but asking for the same name afterwards makes a separate
    // texture.
    textures_.clear();
    missing_.clear();  // a fresh start reports its missing images again
}

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::isSheetLoaded(std::string_view plist) const {
    return std::find(loadedSheets_.begin(), loadedSheets_.end(), plist) != loadedSheets_.end();
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist) {
    if (isSheetLoaded(plist)) return true;
    std::optional<std::vector<uint8_t>> bytes = readAsset(plist);
    if (!bytes) {
        reportMissingAsset("sprite sheet", plist);
        return false;
    }
    SpriteSheet sheet = parseSpriteSheet(asText(*bytes), plist);
    if (!sheet.ok) return false;
    // The sheet's image lies beside the sheet.
    std::string dir = std::filesystem::path(plist).parent_path().string();
    // "ui/menu.plist" naming "menu.png" gives "ui/menu.png"; a sheet without a directory uses the
    // bare name, with no leading slash.
    std::string image = dir.empty() ? sheet.textureFileName : dir + "/" + sheet.textureFileName;
    Texture* texture = TextureCache::instance().addImage(image);
    if (!texture) return false;
    for (const SpriteSheetFrame& fr : sheet.frames) {
        SpriteFrame* f = SpriteFrame::create(texture, fr.rect, fr.rotated, fr.offset, fr.sourceSize);
        f->setName(fr.name);
        // Frame names are shared by all sheets: a later frame of the same name replaces the
        // earlier one.
        frames_[fr.name] = f;
    }
    // Noted only after the frames are in, so a sheet that failed on the way is tried again at the
    // next call.
    loadedSheets_.emplace_back(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* f, std::string_view name) { frames_[std::string(name)] = f; }

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = frames_.find(std::string(name));
    if (it == frames_.end()) return nullptr;
    return it->second.get();
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    // Has to go together with the frames, or a sheet would pass for loaded while its frames are
    // gone.
    loadedSheets_.clear();
}

}  // namespace pe
