#include "engine/backends/sdl/SdlWindowView.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/host/GLContextAttrs.h"
#include "engine/base/Log.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/render/Snapshot.h"

namespace pe {

namespace {

bool initVideo(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // A hidden view never needs a display.
    if (!visible && !SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("video could not start: %s", SDL_GetError());
        return false;
    }
    return true;
}

void applyContextAttributes() {
    const GLContextAttrs& a = getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
}

int driverIndex(const char* name) {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// Whether what the window draws on keeps its pixels through a present: the
// offscreen driver's surface of one buffer, and a page's canvas whose
// context preserves its drawing buffer (canvas.pre.js asks for it).
bool surfaceKeepsItsPixels() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0) return true;
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({
        var attributes = typeof GLctx !== 'undefined' && GLctx ? GLctx.getContextAttributes() : null;
        return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
    }) != 0;
#else
    return false;
#endif
}

// The GL backends first: they have render targets and custom blend modes.
SDL_Renderer* createSdlRenderer(SDL_Window* window) {
    // Picking a driver by index turns SDL's command batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
#ifndef __EMSCRIPTEN__
    // A shown window presents in step with its display where it can (the
    // page's animation frames already are).
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) flags |= SDL_RENDERER_PRESENTVSYNC;
#endif
    for (const char* name : {"opengl", "opengles2"}) {
        int index = driverIndex(name);
        if (index < 0) continue;
        if (SDL_Renderer* r = SDL_CreateRenderer(window, index, flags)) return r;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (r) {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(r, &info);
        log("no GL renderer; drawing with %s", info.name);
    } else {
        log("no renderer could be made: %s", SDL_GetError());
    }
    return r;
}

constexpr unsigned kSyncGpuCommandsComplete = 0x9117;
constexpr unsigned kSyncFlushCommandsBit = 0x1;
constexpr uint64_t kLongestFrameWaitNs = 1'000'000'000;

}  // namespace

SdlWindowView* SdlWindowView::create(const std::string& title, Size pixels, bool visibleWindow, std::string* whyNot) {
    auto fail = [whyNot](const char* what) -> SdlWindowView* {
        if (whyNot) *whyNot = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (!initVideo(visibleWindow)) return fail("video could not start");
    applyContextAttributes();
    // High-DPI: the frame is the display's pixels (a browser's canvas at the
    // device's pixel ratio); touches and the mouse come in window points.
    Uint32 flags = SDL_WINDOW_OPENGL |
                   (visibleWindow ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN);
    SDL_Window* raw = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       static_cast<int>(pixels.width), static_cast<int>(pixels.height), flags);
    if (!raw) {
        log("window could not be made: %s", SDL_GetError());
        return fail("the window could not be made");
    }
    std::shared_ptr<SDL_Window> window(raw, SDL_DestroyWindow);
    auto* view = new SdlWindowView(title, pixels, window);
    if (!view->installRenderer()) {
        view->release();
        return fail("no renderer could be made");
    }
    view->handleResize();
    return autoreleased(view);
}

SdlWindowView::SdlWindowView(const std::string& title, Size pixels, std::shared_ptr<SDL_Window> window)
    : GLView(title, pixels), window_(std::move(window)) {}

SdlWindowView::~SdlWindowView() = default;  // the renderer keeps the window until it goes

bool SdlWindowView::installRenderer() {
    SDL_Renderer* sdl = createSdlRenderer(window_.get());
    if (!sdl) return false;
    auto r = std::make_unique<SdlRenderer>(sdl, window_);
    r->setKeepsFrame(surfaceKeepsItsPixels());
    renderer_ = r.get();
    Director::getInstance()->setRenderer(std::move(r));
    return true;
}

SDL_Window* SdlWindowView::window() const { return window_.get(); }
uint32_t SdlWindowView::windowId() const { return SDL_GetWindowID(window_.get()); }

SdlRenderer* SdlWindowView::renderer() const {
    return renderer_ && Director::getInstance()->getRenderer() == renderer_ ? renderer_ : nullptr;
}

bool SdlWindowView::recreateRenderer() {
    // One SDL renderer per window: the old one goes first, and with its GL
    // context the fence it held.
    if (renderer()) Director::getInstance()->setRenderer(nullptr);
    renderer_ = nullptr;
    lastFrameFence_ = nullptr;
    fences_ = {};
    return installRenderer();
}

Vec2 SdlWindowView::windowPointToPixels(int x, int y) const {
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    if (SdlRenderer* r = renderer()) SDL_GetRendererOutputSize(r->sdlRenderer(), &outW, &outH);
    else outW = winW, outH = winH;
    return {static_cast<float>(x) * outW / std::max(winW, 1), static_cast<float>(y) * outH / std::max(winH, 1)};
}

void SdlWindowView::handleResize() {
    int w = 0, h = 0;
    if (SdlRenderer* r = renderer()) SDL_GetRendererOutputSize(r->sdlRenderer(), &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_.get(), &w, &h);
    if (w <= 0 || h <= 0) return;
    setPixelsPerWindowPoint(pixelsPerWindowPoint(w));
    setFrameSize({static_cast<float>(w), static_cast<float>(h)});
}

// A browser's window points are CSS pixels, the output its device pixels;
// an Android window is in pixels, its density in the display's dpi (160 per
// density-independent pixel).
float SdlWindowView::pixelsPerWindowPoint(int outputWidth) const {
#ifdef __ANDROID__
    (void)outputWidth;
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) return dpi / 160;
    return 1;
#else
    int points = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &points, &h);
    return points > 0 ? static_cast<float>(outputWidth) / static_cast<float>(points) : 1.0f;
#endif
}

void SdlWindowView::resizeFrame(Size pixels) {
    int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0) {
        // The offscreen driver's GL surface keeps the size it was made with:
        // a hidden window of the new size takes over, with a renderer of its own.
        if (SDL_Window* raw = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                               SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN))) {
            window_ = std::shared_ptr<SDL_Window>(raw, SDL_DestroyWindow);
            if (!recreateRenderer()) log("no renderer for the resized window; drawing stops");
        } else {
            log("the window could not be made anew at %dx%d: %s", w, h, SDL_GetError());
        }
    } else {
        SDL_SetWindowSize(window_.get(), w, h);
    }
    handleResize();
    if (getFrameSize() != pixels) log("the window took %.0fx%.0f pixels for %.0fx%.0f", getFrameSize().width,
                                       getFrameSize().height, pixels.width, pixels.height);
}

void SdlWindowView::swapBuffers() {
    SdlRenderer* r = renderer();
    if (!r || holdPresent_) return;
    r->present();
    waitForThePreviousFrame();
}

// Nothing else holds the frame loop back without vsync (offscreen, headless
// runs): it would queue frames faster than a software GL draws them, each
// keeping its commands in memory (hundreds of MB in a long run). The GPU may
// still draw one frame while the next is made.
void SdlWindowView::waitForThePreviousFrame() {
    if (!fences_.looked) fences_ = lookUpFences();
    if (!fences_.fenceSync) return;
    if (lastFrameFence_) {
        fences_.clientWaitSync(lastFrameFence_, kSyncFlushCommandsBit, kLongestFrameWaitNs);
        fences_.deleteSync(lastFrameFence_);
    }
    lastFrameFence_ = fences_.fenceSync(kSyncGpuCommandsComplete, 0);
}

// Asked of each new renderer's context: SDL may unload the GL library
// between two windows, taking earlier addresses with it.
SdlWindowView::GlFences SdlWindowView::lookUpFences() {
    GlFences f;
    f.looked = true;
    if (!SDL_GL_GetCurrentContext() || !SDL_GL_ExtensionSupported("GL_ARB_sync")) return f;
    auto fence = reinterpret_cast<decltype(f.fenceSync)>(SDL_GL_GetProcAddress("glFenceSync"));
    auto wait = reinterpret_cast<decltype(f.clientWaitSync)>(SDL_GL_GetProcAddress("glClientWaitSync"));
    auto remove = reinterpret_cast<decltype(f.deleteSync)>(SDL_GL_GetProcAddress("glDeleteSync"));
    if (fence && wait && remove) f.fenceSync = fence, f.clientWaitSync = wait, f.deleteSync = remove;
    return f;
}

void SdlWindowView::end() { SDL_HideWindow(window_.get()); }

bool SdlWindowView::readFrame(PixelImage& out) {
    SdlRenderer* r = renderer();
    if (!r) return false;
    // Read before presenting: after a swap the back buffer's content is undefined.
    holdPresent_ = true;
    Director::getInstance()->drawScene();
    holdPresent_ = false;
    bool ok = r->readFrame(out);
    r->present();
    return ok;
}

bool SdlWindowView::saveFrame(const std::filesystem::path& png) {
    PixelImage frame;
    if (!readFrame(frame)) {
        log("shot %s: the frame could not be read", png.string().c_str());
        return false;
    }
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    std::string error;
    if (writePng(png, frame, error)) return true;
    log("shot %s could not be written: %s", png.string().c_str(), error.c_str());
    return false;
}

void installWindowViewFactory(Size pixels, bool visible) {
    GLView::setFactory([pixels, visible](const std::string& title) -> GLView* {
        if (SdlWindowView* v = SdlWindowView::create(title, pixels, visible)) return v;
        log("no window could be made; running without drawing");
        return GLView::createHeadless(title, pixels);
    });
}

Size fitWindowToDisplay(Size pixels) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return pixels;
    SDL_Rect usable;
    Size fitted = pixels;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the window's own title bar and frame.
        float room = std::min(usable.w / pixels.width, (usable.h - 48.0f) / pixels.height);
        if (room < 1) fitted = {std::floor(pixels.width * room), std::floor(pixels.height * room)};
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fitted;
}

}  // namespace pe
