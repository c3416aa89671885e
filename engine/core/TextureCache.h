// Textures by image name, and frames of sprite sheets by frame name.
//
// A texture knows its pixel size from the image file's header, so that logic
// runs (and their bounding boxes) need no GPU; a renderer uploads the pixels
// the first time it draws the texture and keeps its own data in `backend`.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace pe {

// A renderer's data for one texture (e.g. the GPU texture), owned by it.
struct TextureBackendData {
    virtual ~TextureBackendData() = default;
};

class Texture : public Ref {
public:
    // A texture of an image asset: the renderer reads its bytes through the
    // asset source when it uploads it.
    static Texture* createFromAsset(std::string assetName, Size pixelSize);
    // A texture of an image file outside the assets (tools, tests).
    static Texture* createFromFile(std::string name, std::filesystem::path path, Size pixelSize);
    // A texture whose pixels are in memory (encoded image bytes, e.g. a PNG
    // embedded in a particle file).
    static Texture* createFromEncoded(std::string name, std::vector<uint8_t> encoded, Size pixelSize);

    const std::string& getName() const { return name_; }
    // Empty unless the texture is an asset's.
    const std::string& getAssetName() const { return assetName_; }
    // Empty unless the texture is a file's.
    const std::filesystem::path& getPath() const { return path_; }
    const std::vector<uint8_t>& getEncoded() const { return encoded_; }
    Size getPixelSize() const { return size_; }
    Size getContentSize() const { return size_; }
    // False for a render target's texture, whose pixels only its canvas makes.
    bool hasPixelSource() const { return !assetName_.empty() || !path_.empty() || !encoded_.empty(); }

    // Renderer-owned data; `backendGeneration` tells a renderer whether the
    // data is its own (a reset renderer bumps its generation and reuploads).
    std::unique_ptr<TextureBackendData> backend;
    unsigned backendGeneration = 0;

private:
    std::string name_;
    std::string assetName_;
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
    // Names asked for that could not be loaded (each reported once).
    const std::vector<std::string>& missing() const { return missing_; }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::vector<std::string> missing_;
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
