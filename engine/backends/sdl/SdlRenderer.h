// Renderer over an SDL_Renderer (its opengl or opengles2 backend).
//
// Implements: textured and solid triangles (SDL_RenderGeometry), the GL blend
// factors as SDL custom blend modes, texture upload with SDL_image on first
// use (from the texture's file or its encoded bytes), render targets that
// nest, clip rectangles, read-back and flush.
//
// Design points become pixels through the director's view: x * scale and
// (design height - y) * scale, the same mapping the view uses for touches.
// Inside a render target its own size in points takes the place of the
// design size.
//
// Alpha: colour channels use the node's blend factors as given; in the alpha
// channel a source weighted by its own alpha adds alpha * 1, so drawing onto
// a transparent canvas leaves true coverage in it and its colours
// premultiplied (a canvas therefore draws itself with ONE, ONE_MINUS_SRC_ALPHA).
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/core/Renderer.h"

namespace pe {

class SdlRenderer final : public Renderer {
public:
    // Takes `renderer` over (destroyed with this object). `keepAlive` holds
    // whatever the SDL renderer draws into (its window) until then.
    explicit SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<void> keepAlive = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdlRenderer() const { return renderer_; }

    bool drawsPixels() const override { return true; }
    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void redrawWhole() override { keptFrame_.valid = false; }
    uint64_t drawEpoch() const override { return generation_; }
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend) override;
    void pushClipRect(Rect worldRect) override;
    void popClipRect() override;

    Vec2 pixelsPerPoint() const override;
    bool ownsRenderTarget(const Texture& target) const override;
    bool createRenderTarget(Texture& target, Size points, const PixelImage* restore) override;
    void pushRenderTarget(Texture& target) override;
    void popRenderTarget() override;
    void clearCurrentTarget(Color4B c) override;
    bool readRenderTarget(Texture& target, PixelImage& out) override;
    void flush() override;
    bool makeFramePicture(Texture& picture) override;
    bool holdsFramePicture(const Texture& picture) const override;
    void drawFramePicture(const Texture& picture) override;

    // The frame as drawn so far (call before presenting it).
    bool readFrame(PixelImage& out);
    void present();
    // The GPU lost its textures (SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET):
    // images upload again on their next use, canvases restore themselves.
    void onDeviceReset();

    // What the frame is drawn on keeps its pixels from one present to the
    // next (an offscreen surface): a frame is then drawn only where its
    // draws differ from the last frame's, over the pixels kept there.
    void setKeepsFrame(bool keeps);
    // The share of the frame's pixels the last frame was drawn over (1 for
    // a whole frame).
    float lastDrawnShare() const { return lastDrawnShare_; }

    // Without a director view (benchmarks): the frame's design height and
    // scale; a view, when there is one, wins.
    void setFrameMapping(float designHeight, Vec2 pixelsPerPoint);

    // Sends the draws gathered so far to SDL (before any change of state).
    void submitBatch();
    // An SDL texture is about to go: draws gathered with it go first.
    void forgetTexture(SDL_Texture* t);

private:
public:
    struct Mapping {
        float sx = 1, sy = 1;
        float heightPoints = 0;
        Vec2 origin;  // pixels from the target's top left to the scene's
        bool operator==(const Mapping&) const = default;
    };

private:
    struct TargetLevel {
        SDL_Texture* texture = nullptr;  // nullptr: a target that could not be made; drawing is dropped
        Mapping mapping;
        int width = 0, height = 0;  // pixels
        std::vector<SDL_Rect> clips;
    };

    Mapping frameMapping() const;
    Mapping currentMapping() const;
    std::vector<SDL_Rect>& currentClips();
    void applyClip();
    SDL_Texture* textureFor(const Texture& texture);
    SDL_Texture* upload(Texture& texture);
    SDL_Texture* textureOf(SDL_Surface* decoded, Texture& texture);
    SDL_BlendMode blendModeFor(BlendFunc b);
    // Pixels of what is drawn on now (the frame or a target), inside its clip.
    SDL_Rect drawableArea();
    // Queues triangles whose vertices are pixels already (onto the frame:
    // held for the frame's end while it keeps its pixels).
    void queue(SDL_Texture* texture, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Vertex* vertices,
               int vertexCount, const int* indices, int indexCount);
    void batchDraw(SDL_Texture* texture, SDL_BlendMode mode, SDL_ScaleMode scale, const SDL_Vertex* vertices,
                   int vertexCount, const int* indices, int indexCount);
    void setTarget(SDL_Texture* t);
    void stretchInto(const PixelImage& img);

    // One draw onto the frame, held until the frame ends: its vertices and
    // indices are ranges of its list's.
    struct FrameDraw {
        bool clear = false;  // a clear of the whole frame to `colour`
        SDL_Color colour{};
        SDL_Texture* texture = nullptr;
        uint64_t contents = 0;  // the texture's pixels as they were (contentsOf)
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        SDL_Rect clip{};  // where it may land: its clip, within the frame
        SDL_Rect box{};   // the pixels it can touch, within the clip
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct FrameDraws {
        std::vector<FrameDraw> draws;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        int width = 0, height = 0;
        unsigned generation = 0;
        bool valid = false;  // the frame's pixels are these draws'
        void clear() { draws.clear(), vertices.clear(), indices.clear(); }
    };
    SDL_Rect frameRect();
    void holdDraw(FrameDraw d, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    bool sameDraw(const FrameDraw& a, const FrameDraws& la, const FrameDraw& b, const FrameDraws& lb) const;
    // A number that changes whenever the texture's pixels may have.
    uint64_t contentsOf(SDL_Texture* t);
    void contentsChange(SDL_Texture* t);
    // The held draws go out now, whole, in order (before a texture they
    // show changes or goes).
    void sendHeldDraws();
    void sendHeldDrawsOf(SDL_Texture* t);
    // The rectangles where this frame's draws differ from the kept frame's;
    // none when the whole frame is to be drawn.
    std::optional<std::vector<SDL_Rect>> damagedParts();
    // Sends `list`'s draws, each only where it meets `within` (nullptr: all of it).
    void sendDraws(const FrameDraws& list, const SDL_Rect* within);
    static bool replacesAll(const FrameDraw& d, const FrameDraws& list, const SDL_Rect& part);
    void finishFrame();

    SDL_Renderer* renderer_;
    std::shared_ptr<void> keepAlive_;
    std::shared_ptr<SdlRenderer*> alive_;  // textures reach their renderer through it while it lives
    unsigned generation_;
    std::vector<TargetLevel> targets_;
    std::vector<SDL_Rect> frameClips_;
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        std::vector<SDL_Vertex> vertices;  // pixels
        std::vector<int> indices;
    } batch_;
    std::vector<SDL_Vertex> scratch_;  // one draw's vertices in pixels
    std::vector<uint8_t> decodeBuffer_;  // a decoded picture converted to RGBA, reused
    bool customBlendUnsupported_ = false;
    bool framePictureFailed_ = false;  // said once
    float fallbackHeight_ = 0;
    Vec2 fallbackScale_{1, 1};
    bool hasFallback_ = false;

    bool keepsFrame_ = false;
    bool holding_ = false;    // draws onto the frame are held for the frame's end
    bool recording_ = false;  // draws onto the frame are listed (a frame between begin and end)
    FrameDraws frameDraws_;   // this frame's
    FrameDraws keptFrame_;    // the last frame's, whose pixels the frame keeps
    float lastDrawnShare_ = 1;
    std::unordered_map<SDL_Texture*, uint64_t> contents_;
    uint64_t lastContents_ = 0;
};

}  // namespace pe
