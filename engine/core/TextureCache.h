// Textures by image name, and frames of sprite sheets by frame name.
//
// A texture knows its pixel size from the image file's header, so that logic
// runs (and their bounding boxes) need no GPU; a renderer uploads the pixels
// the first time it draws the texture and keeps its own data in `backend`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Recolour.h"
#include "engine/core/Ref.h"
#include "engine/base/Types.h"

namespace pe {

// A renderer's data for one texture (e.g. the GPU texture), owned by it.
struct TextureBackendData {
    virtual ~TextureBackendData() = default;
    // Bytes it holds on the GPU (0 for an image that could not be decoded).
    virtual size_t bytes() const { return 0; }
};

// What decoding a picture showed of its alpha; a renderer learns it when it
// decodes the pixels (nothing is known before).
struct AlphaFacts {
    bool known = false;
    bool opaque = false;  // every pixel at full alpha
    // Pixels (top row first) of the smallest rectangle holding every pixel
    // whose alpha is not 0; empty when the whole picture is transparent.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool allTransparent() const { return x1 <= x0 || y1 <= y0; }

    // The facts of RGBA pixels, 8 bits a channel, `pitch` bytes a row.
    static AlphaFacts of(const uint8_t* rgba, int width, int height, int pitch);
};

class Texture : public Ref {
public:
    // A texture of an image asset: the renderer reads its bytes through the
    // asset source when it uploads it, from `file` (the asset's own name
    // unless a pack of finer pictures holds it) at `pixelsPerPoint`.
    static Texture* createFromAsset(std::string assetName, Size pixelSize, float pixelsPerPoint = 1,
                                    std::string file = {});
    // A texture of an image file outside the assets (tools, tests).
    static Texture* createFromFile(std::string name, std::filesystem::path path, Size pixelSize);
    // A texture whose pixels are in memory (encoded image bytes, e.g. a PNG
    // embedded in a particle file).
    static Texture* createFromEncoded(std::string name, std::vector<uint8_t> encoded, Size pixelSize);

    const std::string& getName() const { return name_; }
    // Empty unless the texture is an asset's.
    const std::string& getAssetName() const { return assetName_; }
    // The asset file its pixels come from: its name in the pack it was found in.
    const std::string& getAssetFile() const { return assetFile_.empty() ? assetName_ : assetFile_; }
    // Empty unless the texture is a file's.
    const std::filesystem::path& getPath() const { return path_; }
    const std::vector<uint8_t>& getEncoded() const { return encoded_; }
    Size getPixelSize() const { return size_; }
    // Its size in points: a picture of a finer pack has more pixels a point
    // and the same size in points as the 1x picture.
    Size getContentSize() const { return size_ * (1 / pixelsPerPoint_); }
    float getPixelsPerPoint() const { return pixelsPerPoint_; }
    // False for a render target's texture, whose pixels only its canvas makes.
    bool hasPixelSource() const { return !assetName_.empty() || !path_.empty() || !encoded_.empty(); }

    // Renderer-owned data; `backendGeneration` tells a renderer whether the
    // data is its own (a reset renderer bumps its generation and reuploads).
    std::unique_ptr<TextureBackendData> backend;
    unsigned backendGeneration = 0;
    // Bytes the renderer holds for it (0 before its upload).
    size_t residentBytes() const { return backend ? backend->bytes() : 0; }
    // Set by the renderer that decoded the pixels; kept when its GPU copy goes.
    AlphaFacts alpha;

    // The colours its pixels take as they are decoded (none: as drawn). A
    // change drops the GPU copy, so the next draw decodes it anew.
    void setRecolour(Recolour r);
    const Recolour& recolour() const { return recolour_; }
    // Changes with every new colouring (what a picture of still nodes keeps).
    unsigned pixelsVersion() const { return pixelsVersion_; }

private:
    friend class TextureCache;
    uint64_t lastAsked_ = 0;  // the cache's clock when it was last asked for
    Recolour recolour_;
    unsigned pixelsVersion_ = 0;
    std::string name_;
    std::string assetName_;
    std::string assetFile_;
    float pixelsPerPoint_ = 1;
    std::filesystem::path path_;
    std::vector<uint8_t> encoded_;
    Size size_;
};

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture* texture, Rect rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    // The whole of an image file; a frame with no texture when the file is missing.
    static SpriteFrame* createFromImageFile(std::string_view file);
    ~SpriteFrame() override;

    Texture* getTexture() const { return texture_; }
    // Rectangle in the texture, in pixels, as the image would stand unrotated.
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    // Offset of the trimmed rectangle's centre from the original's centre.
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

private:
    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

// Pictures stay in the cache once asked for (their sizes, so a revisit
// builds its scene without reading a file). Their GPU copies stay while a
// node uses them; those of pictures no node uses any more are kept only up
// to a byte budget, the least recently asked for dropped first, and made
// again when the picture is next drawn. The budget is 0 unless set: a tour
// of many screens would otherwise keep every picture they showed on the GPU,
// and a revisit pays only its first frame's uploads.
class TextureCache {
public:
    static TextureCache& instance();
    // The texture of an image asset, loaded once; nullptr (and one log line)
    // when the asset is missing or not a readable image.
    Texture* addImage(std::string_view name);
    Texture* getTextureForKey(std::string_view name) const;
    void addTexture(std::string_view key, Texture* t);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    size_t unusedBudget() const { return unusedBudget_; }
    // Drops the GPU copies of unused pictures, oldest first, until the rest
    // of them hold at most the budget. Call at a safe point, when a scene
    // change is complete and the old scene released.
    void trimUnused();
    struct Usage {
        size_t inUseBytes = 0;   // uploaded pictures that nodes hold
        size_t unusedBytes = 0;  // uploaded pictures only the cache holds
    };
    Usage usage() const;
    // Where the colours of an image asset come from: asked for each asset as
    // it is loaded, and for every loaded one by recolourAgain(). None: every
    // picture shows as drawn.
    using RecolourSource = std::function<Recolour(std::string_view assetName)>;
    void setRecolourSource(RecolourSource source) { recolourSource_ = std::move(source); }
    // Asks the source again for every loaded asset (its answers have changed).
    void recolourAgain();
    // Names asked for that could not be loaded (each reported once).
    const std::vector<std::string>& missing() const { return missing_; }

    // Pictures come from the pack of this many pixels a point: an asset is
    // read from "<scale>x/<name>" where that pack holds it, else from the
    // 1x pack (the assets' own names). A change points every loaded picture
    // at the new pack (their sizes in points stay; GPU copies are made anew).
    void setPackScale(int pixelsPerPoint);
    int packScale() const { return packScale_; }
    // The pack that suits a screen showing `pixelsPerPoint`: the coarsest of
    // `packs` (pixels a point, finest last) that no picture is magnified
    // more than kMostMagnification in, else the finest.
    static constexpr float kMostMagnification = 1.25f;
    static int packFor(float pixelsPerPoint, std::span<const int> packs);
    // The packs the app ships (pixels a point, coarsest first; {1} unless
    // set), and the choice among them for a screen of `framePixels` that
    // lays out `design` points: the finest it shows them in either way up,
    // so that turning the device keeps the pack.
    void setPacks(std::vector<int> scales) { packs_ = std::move(scales); }
    const std::vector<int>& packs() const { return packs_; }
    void choosePackFor(Size framePixels, Size design);

private:
    Texture* asked(Texture* t);
    // Points `t` at the picture of its asset in the chosen pack; false when
    // no pack holds a readable one.
    bool pointAtPack(Texture& t);

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::vector<std::string> missing_;
    size_t unusedBudget_ = 0;
    uint64_t clock_ = 0;
    int packScale_ = 1;
    std::vector<int> packs_{1};
    RecolourSource recolourSource_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    // Adds every frame of a sprite-sheet property list; its texture comes from
    // the sheet's metadata. A missing or damaged sheet logs and adds nothing.
    bool addSpriteFramesWithFile(std::string_view plist);
    void addSpriteFrame(SpriteFrame* f, std::string_view name);
    // nullptr and one log line when unknown.
    SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    bool isSheetLoaded(std::string_view plist) const;
    void removeAll();

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::vector<std::string> loadedSheets_;
};

}  // namespace pe
