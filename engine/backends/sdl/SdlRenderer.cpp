#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/ImageInfo.h"
#include "engine/render/RenderTexture.h"

namespace pe {

namespace {

// Each renderer (and each device reset) gets a generation of its own, so a
// texture can tell whether its GPU data belongs to the renderer drawing it.
std::atomic<unsigned> gLastGeneration{0};
unsigned nextGeneration() { return ++gLastGeneration; }

// The SDL texture of one engine texture. The SDL renderer frees all its
// textures itself when it goes, so a texture outliving it must not.
struct SdlTextureData final : TextureBackendData {
    SDL_Texture* texture = nullptr;  // nullptr: the image could not be decoded (already logged)
    std::weak_ptr<SdlRenderer*> owner;
    bool isTarget = false;
    Size points;  // render targets: the design size they cover
    int pixelWidth = 0, pixelHeight = 0;
    std::optional<SdlRenderer::Mapping> framePicture;  // a picture of the frame: the frame's mapping

    ~SdlTextureData() override;
    // An image that could not be decoded counts as 0 bytes, since both sides keep their initial 0.
    size_t bytes() const override { return static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4; }
};

SdlTextureData::~SdlTextureData() {
    if (!texture) return;
    // Gathered draws may still refer to this texture, so forgetTexture submits them before it is
    // destroyed.
    if (auto r = owner.lock()) {
        (*r)->forgetTexture(texture);
        SDL_DestroyTexture(texture);
    }
}

// The cast is unchecked, so callers first make sure that the backend data is present and of the
// current generation.
SdlTextureData* dataOf(const Texture& t) { return static_cast<SdlTextureData*>(t.backend.get()); }

// A render target's backend data: a w x h pixel texture of the renderer `owner`.
std::unique_ptr<SdlTextureData> targetData(SDL_Texture* t, const std::shared_ptr<SdlRenderer*>& owner, int w, int h) {
    auto data = std::make_unique<SdlTextureData>();
    data->texture = t;
    data->owner = owner;
    data->isTarget = true;
    data->pixelWidth = w;
    data->pixelHeight = h;
    return data;
}

SDL_BlendFactor toSdlFactor(int gl) {
    switch (gl) {
        case blend::ZERO: return SDL_BLENDFACTOR_ZERO;
        case blend::ONE: return SDL_BLENDFACTOR_ONE;
        case blend::SRC_COLOR: return SDL_BLENDFACTOR_SRC_COLOR;
        case blend::ONE_MINUS_SRC_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case blend::SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
        case blend::ONE_MINUS_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case blend::DST_ALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
        case blend::ONE_MINUS_DST_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case blend::DST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
        case blend::ONE_MINUS_DST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        // A factor not listed above acts as ONE.
        default: return SDL_BLENDFACTOR_ONE;
    }
}

// A picture of the frame is drawn into with its rows upside down against
// the convention of SDL's targets, so that its rows run as the frame's do
// in GL's own coordinates: an edge through the middle of a pixel row then
// takes or leaves that row as it does on the frame.
SdlRenderer::Mapping upsideDown(SdlRenderer::Mapping m, int heightPixels) {
    return {m.sx, -m.sy, m.heightPoints, {m.origin.x, heightPixels - m.origin.y}};
}

// Whether the triangles' texels land on pixels one for one: every vertex is
// its texel moved by the same whole number of pixels (filtering then reads
// exactly one texel a pixel, as nearest sampling does).
bool texelForPixel(const SDL_Vertex* v, int n, int textureWidth, int textureHeight) {
    constexpr float kTolerance = 1e-3f;
    float dx = v[0].position.x - v[0].tex_coord.x * textureWidth;
    float dy = v[0].position.y - v[0].tex_coord.y * textureHeight;
    if (std::fabs(dx - std::round(dx)) > kTolerance || std::fabs(dy - std::round(dy)) > kTolerance) return false;
    for (int i = 1; i < n; ++i)
        if (std::fabs(v[i].position.x - v[i].tex_coord.x * textureWidth - dx) > kTolerance ||
            std::fabs(v[i].position.y - v[i].tex_coord.y * textureHeight - dy) > kTolerance)
            return false;
    return true;
}

// Whether the triangles cover no pixel of `area`: all outside it, or of no area.
bool coversNothing(const SDL_Vertex* v, int vertexCount, const int* indices, int indexCount, const SDL_Rect& area) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < vertexCount; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    if (x1 <= area.x || x0 >= area.x + area.w || y1 <= area.y || y0 >= area.y + area.h) return true;
    int n = indices ? indexCount : vertexCount;
    for (int k = 0; k + 2 < n; k += 3) {
        const SDL_FPoint& a = v[indices ? indices[k] : k].position;
        const SDL_FPoint& b = v[indices ? indices[k + 1] : k + 1].position;
        const SDL_FPoint& c = v[indices ? indices[k + 2] : k + 2].position;
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) != 0) return false;
    }
    return true;
}

SDL_Color scaledColour(Color4B c, float scale) {
    if (scale >= 1) return {c.r, c.g, c.b, c.a};
    auto channel = [scale](uint8_t v) { return static_cast<uint8_t>(std::lround(v * scale)); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// SDL_IntersectRect returns false when nothing overlaps. The result is then a rectangle of zero
// size, which pushClipRect swaps for an off-screen pixel.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
    return r;
}

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }
long long areaOf(const SDL_Rect& r) { return isEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h; }
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// The pixels triangles can touch: those whose centres lie within the
// vertices' bounds.
SDL_Rect boundsOf(const SDL_Vertex* v, int n) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    auto clamp = [](float f) { return static_cast<int>(std::clamp(f, -1e6f, 1e6f)); };
    int left = clamp(std::floor(x0)), top = clamp(std::floor(y0));
    return {left, top, clamp(std::ceil(x1)) - left, clamp(std::ceil(y1)) - top};
}

// Rectangles that overlap, or lie so close that their union costs no more
// than the two, become one; then the pairs whose union grows least, until
// few enough are left.
void mergeParts(std::vector<SDL_Rect>& parts) {
    constexpr size_t kMostParts = 12;
    auto growth = [](const SDL_Rect& a, const SDL_Rect& b) { return areaOf(unite(a, b)) - areaOf(a) - areaOf(b); };
    for (;;) {
        size_t bestI = 0, bestJ = 0;
        long long best = 0;
        bool found = false;
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                if (long long g = growth(parts[i], parts[j]); !found || g < best) best = g, bestI = i, bestJ = j, found = true;
        if (!found || (best > 0 && parts.size() <= kMostParts)) return;
        parts[bestI] = unite(parts[bestI], parts[bestJ]);
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<void> keepAlive)
    : renderer_(renderer), keepAlive_(std::move(keepAlive)), alive_(std::make_shared<SdlRenderer*>(this)),
      generation_(nextGeneration()) {}

SdlRenderer::~SdlRenderer() {
    // The GL context goes with the renderer: canvases copy their pixels first.
    RenderTexture::preserveAll(*this);
    // Must come before SDL_DestroyRenderer: a texture deleted later then finds no owner and leaves
    // its SDL texture alone. keepAlive_ is released only after this body, so what the renderer
    // draws into outlives it.
    alive_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

// --- mapping ------------------------------------------------------------------

void SdlRenderer::setFrameMapping(float designHeight, Vec2 scale) {
    fallbackHeight_ = designHeight;
    fallbackScale_ = scale;
    hasFallback_ = true;
}

SdlRenderer::Mapping SdlRenderer::frameMapping() const {
    if (const GLView* view = Director::getInstance()->getOpenGLView())
        return {view->getScaleX(), view->getScaleY(), view->getShownSize().height, view->getShownOrigin()};
    if (hasFallback_) return {fallbackScale_.x, fallbackScale_.y, fallbackHeight_, {}};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {1, 1, static_cast<float>(h), {}};
}

SdlRenderer::Mapping SdlRenderer::currentMapping() const {
    return targets_.empty() ? frameMapping() : targets_.back().mapping;
}

// Gives the frame's scale even while a render target is open, unlike currentMapping.
Vec2 SdlRenderer::pixelsPerPoint() const {
    Mapping m = frameMapping();
    return {m.sx, m.sy};
}

// --- frame ------------------------------------------------------------------------

void SdlRenderer::beginFrame(Color4B clear) {
    while (!targets_.empty()) popRenderTarget();  // a canvas left open by a fault
    frameClips_.clear();
    applyClip();
    frameDraws_.clear();
    recording_ = holding_ = keepsFrame_;
    clearCurrentTarget(clear);
}

void SdlRenderer::endFrame() { finishFrame(); }

void SdlRenderer::present() {
    finishFrame();
    submitBatch();
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::setKeepsFrame(bool keeps) {
    keepsFrame_ = keeps;
    keptFrame_.valid = false;
}

void SdlRenderer::flush() {
    submitBatch();
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::onDeviceReset() {
    submitBatch();
    // Every generation stored in a texture now differs from this one, so textureFor uploads again
    // and ownsRenderTarget returns false. The old SDL texture goes when new backend data is
    // assigned over it.
    generation_ = nextGeneration();
}

bool SdlRenderer::readFrame(PixelImage& out) {
    if (!targets_.empty()) return false;
    sendHeldDraws();
    submitBatch();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        log("frame read-back failed: %s", SDL_GetError());
        out = {};
        return false;
    }
    return true;
}

// --- textures ---------------------------------------------------------------------

namespace {

// Images no texture can hold (kMaxImageSide) are refused before decoding:
// their header alone would make the decoder ask for gigabytes.

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t littleEndian32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

// Every chunk from the signature to IEND lies whole within the bytes.
// SDL_image's PNG reader ignores a short read, and libpng then goes on over
// stale bytes: a file cut inside a chunk could loop for ever.
bool pngChunksComplete(const std::vector<uint8_t>& b) {
    // Skips the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte
    // checksum, so one with 13 data bytes at offset 8 ends at 8 + 12 + 13 = 33.
    size_t at = 8;
    while (at + 8 <= b.size()) {
        size_t length = bigEndian32(&b[at]);
        // PNG keeps lengths within 31 bits. The loop condition ensures that the subtraction cannot
        // wrap below zero, and the length is compared with what is left before it is added to the
        // offset.
        if (length > 0x7fffffffu || b.size() - at - 8 < length + 4) return false;
        bool end = std::equal(&b[at + 4], &b[at + 8], "IEND");
        at += 12 + length;
        if (end) return true;
    }
    return false;
}

// The side lengths in a BMP's header (either header kind).
std::pair<uint32_t, uint32_t> bmpSides(const std::vector<uint8_t>& b) {
    // The last field read, the height of the larger header, ends at byte 26. The zero sides
    // returned for shorter input make refusal turn it down.
    if (b.size() < 26) return {0, 0};
    // A header size of 12 marks the older kind with 16-bit sides. The other kinds hold signed
    // 32-bit sides, where a negative height means rows stored from the top down.
    if (littleEndian32(&b[14]) == 12) return {uint32_t(b[18] | b[19] << 8), uint32_t(b[20] | b[21] << 8)};
    // Widened to 64 bits before abs, because the magnitude of the lowest int32_t does not fit an
    // int32_t. For example 0xFFFFFF38 is -200 and gives 200.
    auto side = [](uint32_t v) { return static_cast<uint32_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(v)))); };
    return {side(littleEndian32(&b[18])), side(littleEndian32(&b[22]))};
}

// Why the bytes are not decoded, or nothing.
const char* refusal(const std::vector<uint8_t>& b, bool png) {
    if (png) {
        if (!pngChunksComplete(b)) return "a PNG cut short";
        std::optional<Size> size = readPngSize(std::span<const uint8_t>(b));
        if (!size || size->width > kMaxImageSide || size->height > kMaxImageSide) return "a PNG too large for a texture";
        return nullptr;
    }
    auto [w, h] = bmpSides(b);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return "a BMP too large for a texture, or damaged";
    return nullptr;
}

// Only the formats the engine ships or makes are decoded: PNG (the image
// assets, textures embedded in particle files) and BMP (labels). Left to
// itself SDL_image tries every decoder it has on whatever bytes come, and
// some of them leak on damaged input (SVG).
SDL_Surface* decodeImage(SDL_RWops* rw) {
    // Takes over rw and closes it after reading. The caller owns the surface returned, or gets
    // null with the reason left in SDL's error text.
    if (!rw) return nullptr;
    // SDL_RWsize is negative when the size is unknown, which counts as no bytes here. The resize
    // after it keeps just the bytes really read.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<Sint64>(SDL_RWsize(rw), 0)));
    bytes.resize(SDL_RWread(rw, bytes.data(), 1, bytes.size()));
    SDL_RWclose(rw);
    SDL_RWops* mem = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!mem) {
        IMG_SetError("no bytes to decode");
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    // Both tests put the stream back where it was, so the loader still starts at the first byte.
    bool png = IMG_isPNG(mem), bmp = IMG_isBMP(mem);
    if (!png && !bmp) IMG_SetError("neither a PNG nor a BMP image");
    else if (const char* why = refusal(bytes, png)) IMG_SetError("%s", why);
    else surface = png ? IMG_LoadPNG_RW(mem) : IMG_LoadBMP_RW(mem);
    // The two loaders leave the stream open. It reads straight from the local vector, so it is
    // closed before that goes.
    SDL_RWclose(mem);
    return surface;
}

SDL_Surface* decodeBytes(const std::vector<uint8_t>& bytes) {
    return decodeImage(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

}  // namespace

SDL_Texture* SdlRenderer::upload(Texture& texture) {
    SDL_Surface* surface = nullptr;
    if (!texture.getEncoded().empty()) {
        surface = decodeBytes(texture.getEncoded());
    } else if (!texture.getAssetName().empty()) {
        std::optional<std::vector<uint8_t>> bytes = readAsset(texture.getAssetFile());
        if (bytes) surface = decodeBytes(*bytes);
        else IMG_SetError("the asset can no longer be read");
    } else if (!texture.getPath().empty()) {
        surface = decodeImage(SDL_RWFromFile(texture.getPath().string().c_str(), "rb"));
    }
    SDL_Texture* sdl = nullptr;
    if (surface) {
        sdl = textureOf(surface, texture);
        SDL_FreeSurface(surface);
    }
    if (!sdl) log("image %s could not be decoded: %s", texture.getName().c_str(), IMG_GetError());
    else SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);

    auto data = std::make_unique<SdlTextureData>();
    data->texture = sdl;
    data->owner = alive_;
    if (sdl) SDL_QueryTexture(sdl, nullptr, nullptr, &data->pixelWidth, &data->pixelHeight);
    texture.backend = std::move(data);
    texture.backendGeneration = generation_;
    return sdl;
}

namespace {

// Lays a patch's pixels into the picture's RGBA pixels, clipped to them: the
// patch of the picture's own pack, placed in that pack's pixels. A patch
// that cannot be read or decoded leaves them as they are (one line).
void layPatch(const Patch& patch, const Texture& picture, uint8_t* rgba, int w, int h, int pitch) {
    const std::string& pictureName = picture.getName();
    const int scale = std::max(1, static_cast<int>(picture.getPixelsPerPoint()));
    const std::string file = scale == 1 ? patch.asset : std::to_string(scale) + "x/" + patch.asset;
    const int px = patch.x * scale, py = patch.y * scale;
    std::optional<std::vector<uint8_t>> bytes = readAsset(file);
    SDL_Surface* decoded = bytes ? decodeBytes(*bytes) : nullptr;
    SDL_Surface* surface = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (decoded) SDL_FreeSurface(decoded);
    if (!surface) {
        log("image %s: its patch %s could not be %s; the picture shows without it", pictureName.c_str(),
            file.c_str(), bytes ? "decoded" : "read");
        return;
    }
    const int x0 = std::max(0, px), x1 = std::min(w, px + surface->w);
    const int y0 = std::max(0, py), y1 = std::min(h, py + surface->h);
    for (int y = y0; y < y1; ++y) {
        const auto* from = static_cast<const uint8_t*>(surface->pixels) + (y - py) * surface->pitch;
        if (x1 > x0) std::memcpy(rgba + y * pitch + x0 * 4, from + (x0 - px) * 4, static_cast<size_t>(x1 - x0) * 4);
    }
    SDL_FreeSurface(surface);
}

}  // namespace

// The decoded pixels as RGBA: its alpha tells what drawing it may skip, and
// the texture takes them as they are (one copy, into the GPU's storage).
// Pictures decoded in another layout (RGB, a palette) are converted in a
// buffer kept for the next: a fresh one for each would be new pages for the
// system to hand over, every picture of a first visit.
SDL_Texture* SdlRenderer::textureOf(SDL_Surface* surface, Texture& texture) {
    const int w = surface->w, h = surface->h;
    const void* pixels = surface->pixels;
    int pitch = surface->pitch;
    SDL_Surface* converted = nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (decodeBuffer_.size() < bytes) decodeBuffer_.resize(bytes);
        if (SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                              decodeBuffer_.data(), w * 4) == 0) {
            pixels = decodeBuffer_.data();
            pitch = w * 4;
        } else if ((converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0))) {  // a palette
            pixels = converted->pixels;
            pitch = converted->pitch;
        } else {
            return nullptr;
        }
    }
    // A picture shown in other colours takes them here (every buffer above
    // is this upload's own: the decoded surface, the kept buffer, the copy).
    auto* rgba = static_cast<uint8_t*>(const_cast<void*>(pixels));
    for (const Patch& p : texture.recolour().patches) layPatch(p, texture, rgba, w, h, pitch);
    texture.recolour().applyTo(rgba, w, h, pitch);
    texture.alpha = AlphaFacts::of(static_cast<const uint8_t*>(pixels), w, h, pitch);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t && SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (converted) SDL_FreeSurface(converted);
    return t;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& constTexture) {
    // Uploading on first use is a cache fill, not a change of the texture.
    Texture& texture = const_cast<Texture&>(constTexture);
    if (texture.backend && texture.backendGeneration == generation_) return dataOf(texture)->texture;
    // A lost render target waits for its canvas to make it again.
    if (!texture.hasPixelSource()) return nullptr;
    return upload(texture);
}

SDL_BlendMode SdlRenderer::blendModeFor(BlendFunc b) {
    SDL_BlendFactor src = toSdlFactor(b.src), dst = toSdlFactor(b.dst);
    // With SRC_ALPHA and ONE_MINUS_SRC_ALPHA, drawing alpha 0.5 onto an empty canvas leaves 0.5 *
    // 1 + 0 * 0.5 = 0.5. Weighting alpha by itself would leave 0.25.
    SDL_BlendFactor srcAlpha = b.src == blend::SRC_ALPHA ? SDL_BLENDFACTOR_ONE : src;
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, srcAlpha, dst, SDL_BLENDOPERATION_ADD);
}

// --- drawing ----------------------------------------------------------------------

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendFunc blend) {
    if (vertexCount <= 0) return;
    if (!targets_.empty() && !targets_.back().texture) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = textureFor(*texture);
        if (!sdlTexture) return;
    }
    Mapping m = currentMapping();
    float colourScale = targets_.empty() ? frameColourScale() : 1.0f;
    scratch_.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        scratch_[i] = {{v.pos.x * m.sx + m.origin.x, (m.heightPoints - v.pos.y) * m.sy + m.origin.y},
                       scaledColour(v.color, colourScale),
                       {v.uv.x, v.uv.y}};
    }
    const FillSavings& savings = fillSavings();
    if (savings.emptyDrawsDropped && coversNothing(scratch_.data(), vertexCount, indices, indexCount, drawableArea()))
        return;
    SDL_BlendMode mode = drawsOpaque(texture, vertices, vertexCount, blend) ? SDL_BLENDMODE_NONE
                         : customBlendUnsupported_                           ? SDL_BLENDMODE_BLEND
                                                                             : blendModeFor(blend);
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (texture && savings.nearestAtOneToOne) {
        const SdlTextureData* d = dataOf(*texture);
        if (texelForPixel(scratch_.data(), vertexCount, d->pixelWidth, d->pixelHeight)) scale = SDL_ScaleModeNearest;
    }
    queue(sdlTexture, mode, scale, scratch_.data(), vertexCount, indices, indexCount);
}

void SdlRenderer::queue(SDL_Texture* texture, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                        int vertexCount, const int* indices, int indexCount) {
    if (recording_ && targets_.empty()) {
        FrameDraw d;
        d.texture = texture;
        d.contents = contentsOf(texture);
        d.mode = mode;
        d.scale = scale;
        d.clip = frameClips_.empty() ? frameRect() : intersect(frameClips_.back(), frameRect());
        d.box = intersect(boundsOf(vertices, vertexCount), d.clip);
        holdDraw(d, vertices, vertexCount, indices, indexCount);
        if (holding_) return;
    }
    batchDraw(texture, mode, scale, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::batchDraw(SDL_Texture* texture, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                            int vertexCount, const int* indices, int indexCount) {
    // Consecutive draws with one texture, blend and sampling go to the GPU as one.
    if (!batch_.vertices.empty() && (batch_.texture != texture || batch_.mode != mode || batch_.scale != scale))
        submitBatch();
    batch_.texture = texture;
    batch_.mode = mode;
    batch_.scale = scale;
    int base = static_cast<int>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), vertices, vertices + vertexCount);
    if (indices)
        for (int k = 0; k < indexCount; ++k) batch_.indices.push_back(base + indices[k]);
    else
        for (int k = 0; k < vertexCount; ++k) batch_.indices.push_back(base + k);
}

SDL_Rect SdlRenderer::drawableArea() {
    const auto& clips = currentClips();
    if (!clips.empty()) return clips.back();
    if (!targets_.empty()) return {0, 0, targets_.back().width, targets_.back().height};
    SDL_Rect r{0, 0, 0, 0};
    SDL_GetRendererOutputSize(renderer_, &r.w, &r.h);
    return r;
}

void SdlRenderer::submitBatch() {
    if (batch_.vertices.empty()) return;
    SDL_Texture* t = batch_.texture;
    SDL_ScaleMode current = batch_.scale;
    if (t && SDL_GetTextureScaleMode(t, &current) == 0 && current != batch_.scale) {
        // SDL sets a texture's filter at once, under draws it still holds, and
        // binds the texture behind its own back: the held draws go first, and
        // the unbinding makes it bind again for the next.
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(t, batch_.scale);
        SDL_GL_UnbindTexture(t);
    }
    int status = t ? SDL_SetTextureBlendMode(t, batch_.mode) : SDL_SetRenderDrawBlendMode(renderer_, batch_.mode);
    if (status != 0 && !customBlendUnsupported_) {
        log("renderer cannot blend with GL factors (%s); erasing will not work", SDL_GetError());
        customBlendUnsupported_ = true;
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        else SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, t, batch_.vertices.data(), static_cast<int>(batch_.vertices.size()),
                       batch_.indices.data(), static_cast<int>(batch_.indices.size()));
    batch_.vertices.clear();
    batch_.indices.clear();
}

void SdlRenderer::forgetTexture(SDL_Texture* t) {
    sendHeldDrawsOf(t);
    contents_.erase(t);
    if (batch_.texture == t) submitBatch();
}

// --- the kept frame -------------------------------------------------------------------

SDL_Rect SdlRenderer::frameRect() {
    SDL_Rect r{0, 0, 0, 0};
    SDL_GetRendererOutputSize(renderer_, &r.w, &r.h);
    return r;
}

void SdlRenderer::holdDraw(FrameDraw d, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                           int indexCount) {
    FrameDraws& list = frameDraws_;
    d.firstVertex = list.vertices.size();
    d.vertexCount = static_cast<size_t>(vertexCount);
    list.vertices.insert(list.vertices.end(), vertices, vertices + vertexCount);
    d.firstIndex = list.indices.size();
    if (indices) list.indices.insert(list.indices.end(), indices, indices + indexCount);
    else
        for (int k = 0; k < vertexCount; ++k) list.indices.push_back(k);
    d.indexCount = list.indices.size() - d.firstIndex;
    list.draws.push_back(d);
}

bool SdlRenderer::sameDraw(const FrameDraw& a, const FrameDraws& la, const FrameDraw& b, const FrameDraws& lb) const {
    auto sameRect = [](const SDL_Rect& p, const SDL_Rect& q) { return SDL_RectEquals(&p, &q) == SDL_TRUE; };
    if (a.clear != b.clear || a.texture != b.texture || a.contents != b.contents || a.mode != b.mode ||
        a.scale != b.scale || !sameRect(a.clip, b.clip) || !sameRect(a.box, b.box) || a.vertexCount != b.vertexCount ||
        a.indexCount != b.indexCount)
        return false;
    if (a.clear) return std::memcmp(&a.colour, &b.colour, sizeof a.colour) == 0;
    return std::memcmp(&la.vertices[a.firstVertex], &lb.vertices[b.firstVertex], a.vertexCount * sizeof(SDL_Vertex)) ==
               0 &&
           std::equal(&la.indices[a.firstIndex], &la.indices[a.firstIndex] + a.indexCount, &lb.indices[b.firstIndex]);
}

uint64_t SdlRenderer::contentsOf(SDL_Texture* t) {
    if (!t) return 0;
    auto [it, fresh] = contents_.try_emplace(t, 0);
    if (fresh) it->second = ++lastContents_;
    return it->second;
}

void SdlRenderer::contentsChange(SDL_Texture* t) {
    if (t) contents_[t] = ++lastContents_;
}

void SdlRenderer::sendHeldDrawsOf(SDL_Texture* t) {
    if (!holding_) return;
    for (const FrameDraw& d : frameDraws_.draws)
        if (d.texture == t) return sendHeldDraws();
}

void SdlRenderer::sendHeldDraws() {
    if (!holding_) return;
    holding_ = false;  // the rest of the frame is drawn as it comes (and still listed)
    submitBatch();     // what is batched is the current target's
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (target) SDL_SetRenderTarget(renderer_, nullptr);
    sendDraws(frameDraws_, nullptr);
    if (target) SDL_SetRenderTarget(renderer_, target);
    applyClip();
}

std::optional<std::vector<SDL_Rect>> SdlRenderer::damagedParts() {
    const FrameDraws& was = keptFrame_;
    const FrameDraws& now = frameDraws_;
    SDL_Rect frame = frameRect();
    if (!was.valid || was.generation != generation_ || was.width != frame.w || was.height != frame.h) return {};
    // Each part is drawn from the frame's clear up, so parts may overlap.
    if (now.draws.empty() || !now.draws.front().clear || was.draws.empty() || !was.draws.front().clear) return {};
    size_t n = now.draws.size(), m = was.draws.size(), head = 0, tail = 0;
    while (head < n && head < m && sameDraw(now.draws[head], now, was.draws[head], was)) ++head;
    while (head + tail < n && head + tail < m &&
           sameDraw(now.draws[n - 1 - tail], now, was.draws[m - 1 - tail], was))
        ++tail;
    // Where a draw is in one frame and not the other, the pixels may differ;
    // everywhere else the same draws land in the same order.
    std::vector<SDL_Rect> parts;
    auto add = [&parts](const FrameDraw& d) {
        if (!isEmpty(d.box)) parts.push_back(d.box);
    };
    for (size_t i = head; i + tail < n; ++i) add(now.draws[i]);
    for (size_t i = head; i + tail < m; ++i) add(was.draws[i]);
    // Merging pair by pair costs the cube of their number: many parts
    // become the one rectangle around them all.
    constexpr size_t kMostPartsMerged = 32;
    if (parts.size() > kMostPartsMerged) {
        SDL_Rect all = parts.front();
        for (const SDL_Rect& r : parts) all = unite(all, r);
        parts.assign(1, all);
    }
    mergeParts(parts);
    // Beyond about half the frame, parts drawn again cost more than the frame.
    long long area = 0;
    for (const SDL_Rect& r : parts) area += areaOf(r);
    if (area * 2 > areaOf(frame)) return {};
    return parts;
}

// Whether the draw replaces every pixel of `part` whatever lay there: a
// rectangle on whole pixels, drawn without blending, over all of the part.
bool SdlRenderer::replacesAll(const FrameDraw& d, const FrameDraws& list, const SDL_Rect& part) {
    if (d.clear) return true;
    if (d.mode != SDL_BLENDMODE_NONE || d.vertexCount != 4 || d.indexCount != 6) return false;
    const SDL_Vertex* v = &list.vertices[d.firstVertex];
    const int* k = &list.indices[d.firstIndex];
    SDL_Rect bounds = boundsOf(v, 4);
    for (int i = 0; i < 4; ++i) {
        bool onX = v[i].position.x == bounds.x || v[i].position.x == bounds.x + bounds.w;
        bool onY = v[i].position.y == bounds.y || v[i].position.y == bounds.y + bounds.h;
        if (!onX || !onY) return false;
    }
    // Two triangles that share a diagonal: each leaves out one corner, and
    // the two left out are opposite.
    auto leftOut = [k](int t) {
        for (int i = t; i < t + 3; ++i)
            if (k[i] < 0 || k[i] > 3) return -1;
        unsigned used = 1u << k[t] | 1u << k[t + 1] | 1u << k[t + 2];
        for (int corner = 0; corner < 4; ++corner)
            if (used == (0xfu & ~(1u << corner))) return corner;
        return -1;
    };
    int a = leftOut(0), b = leftOut(3);
    if (a < 0 || b < 0 || v[a].position.x == v[b].position.x || v[a].position.y == v[b].position.y) return false;
    SDL_Rect covered = intersect(intersect(bounds, d.clip), part);
    return SDL_RectEquals(&covered, &part) == SDL_TRUE;
}

void SdlRenderer::sendDraws(const FrameDraws& list, const SDL_Rect* within) {
    // What lies under the last draw that replaces the whole part is not drawn.
    size_t from = 0;
    if (within)
        for (size_t i = list.draws.size(); i-- > 0;)
            if (replacesAll(list.draws[i], list, *within)) {
                from = i;
                break;
            }
    std::optional<SDL_Rect> shownClip;
    auto clipTo = [&](const SDL_Rect& r) {
        if (shownClip && SDL_RectEquals(&*shownClip, &r)) return;
        submitBatch();
        SDL_RenderSetClipRect(renderer_, &r);
        shownClip = r;
    };
    for (size_t i = from; i < list.draws.size(); ++i) {
        const FrameDraw& d = list.draws[i];
        if (d.clear) {
            submitBatch();
            SDL_SetRenderDrawColor(renderer_, d.colour.r, d.colour.g, d.colour.b, d.colour.a);
            if (!within) {
                SDL_RenderClear(renderer_);  // (the whole frame, whatever the clip)
                continue;
            }
            clipTo(*within);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, within);
            continue;
        }
        SDL_Rect clip = within ? intersect(d.clip, *within) : d.clip;
        if (isEmpty(intersect(d.box, clip))) continue;
        clipTo(clip);
        batchDraw(d.texture, d.mode, d.scale, &list.vertices[d.firstVertex], static_cast<int>(d.vertexCount),
                  &list.indices[d.firstIndex], static_cast<int>(d.indexCount));
    }
    submitBatch();
}

void SdlRenderer::finishFrame() {
    if (!recording_) return;
    recording_ = false;
    if (holding_) {
        holding_ = false;
        submitBatch();
        std::optional<std::vector<SDL_Rect>> parts = damagedParts();
        if (!parts) {
            sendDraws(frameDraws_, nullptr);
            lastDrawnShare_ = 1;
        } else {
            long long area = 0;
            for (const SDL_Rect& r : *parts) {
                sendDraws(frameDraws_, &r);
                area += areaOf(r);
            }
            lastDrawnShare_ = static_cast<float>(area) / static_cast<float>(std::max(1LL, areaOf(frameRect())));
        }
        applyClip();
    } else {
        lastDrawnShare_ = 1;
    }
    SDL_Rect frame = frameRect();
    frameDraws_.width = frame.w;
    frameDraws_.height = frame.h;
    frameDraws_.generation = generation_;
    frameDraws_.valid = true;
    std::swap(frameDraws_, keptFrame_);
}

// --- clipping ---------------------------------------------------------------------

std::vector<SDL_Rect>& SdlRenderer::currentClips() { return targets_.empty() ? frameClips_ : targets_.back().clips; }

void SdlRenderer::applyClip() {
    // Draws gathered so far belong under the old clip, so they go out before it changes.
    submitBatch();
    const auto& clips = currentClips();
    // The last rectangle is enough, since pushClipRect has already cut it to those beneath it.
    SDL_RenderSetClipRect(renderer_, clips.empty() ? nullptr : &clips.back());
}

void SdlRenderer::pushClipRect(Rect world) {
    Mapping m = currentMapping();
    float x0 = std::floor(world.getMinX() * m.sx + m.origin.x), x1 = std::ceil(world.getMaxX() * m.sx + m.origin.x);
    // (A picture of the frame runs its rows the other way: sy < 0.)
    float ya = (m.heightPoints - world.getMaxY()) * m.sy + m.origin.y;
    float yb = (m.heightPoints - world.getMinY()) * m.sy + m.origin.y;
    float y0 = std::floor(std::min(ya, yb)), y1 = std::ceil(std::max(ya, yb));
    SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    auto& clips = currentClips();
    if (!clips.empty()) r = intersect(r, clips.back());
    // SDL takes an empty rectangle for "no clip": one off-screen pixel clips all.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
    clips.push_back(r);
    applyClip();
}

void SdlRenderer::popClipRect() {
    auto& clips = currentClips();
    // A pop with nothing pushed is ignored.
    if (!clips.empty()) clips.pop_back();
    applyClip();
}

// --- render targets ---------------------------------------------------------------

bool SdlRenderer::ownsRenderTarget(const Texture& target) const {
    // The order of the tests matters: dataOf is reached only when the data is present and current.
    // An ordinary image fails on isTarget.
    return target.backend && target.backendGeneration == generation_ && dataOf(target)->isTarget &&
           dataOf(target)->texture;
}

bool SdlRenderer::createRenderTarget(Texture& target, Size points, const PixelImage* restore) {
    Mapping m = frameMapping();
    int w = std::max(1, static_cast<int>(std::lround(points.width * m.sx)));
    int h = std::max(1, static_cast<int>(std::lround(points.height * m.sy)));
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        log("render target %dx%d could not be made: %s", w, h, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto data = targetData(t, alive_, w, h);
    data->points = points;
    target.backend = std::move(data);
    target.backendGeneration = generation_;

    if (restore && restore->width == w && restore->height == h) {
        SDL_UpdateTexture(t, nullptr, restore->rgba.data(), w * 4);
        return true;
    }
    // Queued in order: the clear, then (the window changed size meanwhile)
    // the kept pixels stretched over the new target.
    pushRenderTarget(target);
    clearCurrentTarget({0, 0, 0, 0});
    if (restore && !restore->empty()) stretchInto(*restore);
    popRenderTarget();
    return true;
}

void SdlRenderer::stretchInto(const PixelImage& img) {
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!copy) return;
    SDL_UpdateTexture(copy, nullptr, img.rgba.data(), img.width * 4);
    // The copy replaces the target's pixels, alpha included, and does not blend with them.
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, copy, nullptr, nullptr);
    // Runs the queued copy while its source texture still exists.
    SDL_RenderFlush(renderer_);
    SDL_DestroyTexture(copy);
}

void SdlRenderer::setTarget(SDL_Texture* t) {
    if (t) {
        // Drawing into a picture the frame shows: the frame's draws of it go first.
        sendHeldDrawsOf(t);
        contentsChange(t);
    }
    submitBatch();
    if (SDL_SetRenderTarget(renderer_, t) != 0) log("render target could not be set: %s", SDL_GetError());
}

void SdlRenderer::pushRenderTarget(Texture& target) {
    TargetLevel level;
    if (ownsRenderTarget(target)) {
        SdlTextureData* d = dataOf(target);
        level.texture = d->texture;
        level.mapping = d->framePicture ? *d->framePicture
                                        : Mapping{d->pixelWidth / d->points.width, d->pixelHeight / d->points.height,
                                                  d->points.height, {}};
        level.width = d->pixelWidth;
        level.height = d->pixelHeight;
    }
    targets_.push_back(level);
    if (level.texture) setTarget(level.texture);
    applyClip();
}

void SdlRenderer::popRenderTarget() {
    if (targets_.empty()) return;
    // A level without a texture never changed SDL's target, so there is nothing to set back for
    // it.
    bool hadTexture = targets_.back().texture != nullptr;
    targets_.pop_back();
    if (hadTexture) {
        // Back to the nearest level that draws.
        SDL_Texture* below = nullptr;
        for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
            if (it->texture) {
                below = it->texture;
                break;
            }
        // Null, when no level below has a texture, returns to the frame.
        setTarget(below);
    }
    applyClip();
}

void SdlRenderer::clearCurrentTarget(Color4B c) {
    if (!targets_.empty() && !targets_.back().texture) return;
    if (recording_ && targets_.empty()) {
        FrameDraw d;
        d.clear = true;
        d.colour = {c.r, c.g, c.b, c.a};
        d.clip = d.box = frameRect();
        holdDraw(d, nullptr, 0, nullptr, 0);
        if (holding_) return;
    }
    submitBatch();
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// --- pictures of the frame -----------------------------------------------------------

bool SdlRenderer::holdsFramePicture(const Texture& picture) const {
    if (!ownsRenderTarget(picture) || !dataOf(picture)->framePicture) return false;
    const SdlTextureData* d = dataOf(picture);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return d->pixelWidth == w && d->pixelHeight == h && *d->framePicture == upsideDown(frameMapping(), h);
}

bool SdlRenderer::makeFramePicture(Texture& picture) {
    if (!targets_.empty()) return false;
    if (holdsFramePicture(picture)) return true;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    picture.backend.reset();  // the old size's target goes first
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        if (!framePictureFailed_) log("a picture of the frame (%dx%d) could not be made: %s", w, h, SDL_GetError());
        framePictureFailed_ = true;
        return false;
    }
    // Always copied pixel for pixel.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    auto data = targetData(t, alive_, w, h);
    data->framePicture = upsideDown(frameMapping(), h);
    data->points = {w / data->framePicture->sx, -h / data->framePicture->sy};
    picture.backend = std::move(data);
    picture.backendGeneration = generation_;
    return true;
}

void SdlRenderer::drawFramePicture(const Texture& picture) {
    if (!holdsFramePicture(picture)) return;
    const SdlTextureData* d = dataOf(picture);
    float w = static_cast<float>(d->pixelWidth), h = static_cast<float>(d->pixelHeight);
    const SDL_Color white = scaledColour({255, 255, 255, 255}, frameColourScale());
    // Its rows upside down (see upsideDown).
    SDL_Vertex v[4] = {
        {{0, 0}, white, {0, 1}}, {{w, 0}, white, {1, 1}}, {{0, h}, white, {0, 0}}, {{w, h}, white, {1, 0}}};
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    queue(d->texture, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest, v, 4, kQuad, 6);
}

bool SdlRenderer::readRenderTarget(Texture& target, PixelImage& out) {
    if (!ownsRenderTarget(target)) return false;
    SdlTextureData* d = dataOf(target);
    // SDL reads only from the current target. The push also submits pending draws, so they are
    // part of the result, and the pop comes before the status check so that a failure leaves the
    // stack as it was.
    pushRenderTarget(target);
    out.width = d->pixelWidth;
    out.height = d->pixelHeight;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    int status = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4);
    popRenderTarget();
    if (status != 0) {
        log("canvas read-back failed: %s", SDL_GetError());
        out = {};
        return false;
    }
    return true;
}

}  // namespace pe
