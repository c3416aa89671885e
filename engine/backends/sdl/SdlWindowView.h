// The GL view in an SDL window: a visible, resizable desktop window, or a
// hidden one on SDL's offscreen video driver for headless drawing.
//
// Implements: the GL context attributes (GLContextAttrs) set before the
// window exists; the SDL renderer (opengl preferred, then opengles2)
// installed into the director as an SdlRenderer; present, with at most one
// frame left for the GPU to finish; reading the frame back and saving it as
// PNG; resizes (the frame and the design height follow).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

struct SDL_Window;

namespace pe {

class SdlRenderer;

class SdlWindowView : public GLView {
public:
    // nullptr (and one log line) when SDL cannot make the window or a renderer,
    // with the reason in `whyNot` when given (a screen larger than the GPU
    // holds: "the window could not be made: Window is too large.").
    // A hidden view picks the offscreen video driver unless SDL_VIDEODRIVER says otherwise.
    static SdlWindowView* create(const std::string& title, Size pixels, bool visibleWindow,
                                 std::string* whyNot = nullptr);
    ~SdlWindowView() override;

    bool isOpenGLReady() const override { return renderer() != nullptr; }
    void swapBuffers() override;
    void end() override;

    // Draws the running scene and reads it back (RGBA, top row first).
    bool readFrame(PixelImage& out);
    // The same, written to a PNG file (opaque: the screen has no transparency).
    bool saveFrame(const std::filesystem::path& png) override;

    // A place in window points (the mouse's) in output pixels, which may be
    // more than points on a high-density display.
    Vec2 windowPointToPixels(int x, int y) const;

    // The window's size changed: the frame and the design height follow.
    void handleResize();
    // Sets the window's size, then the frame follows it.
    void resizeFrame(Size pixels) override;
    // Destroys the SDL renderer and makes a new one, as a device does when
    // it drops the GL context; images upload again and canvases restore
    // their kept pixels. False (drawing nothing) when no renderer could be made.
    bool recreateRenderer();

    SDL_Window* window() const;
    uint32_t windowId() const;
    // The renderer this view installed, while it is still the director's.
    SdlRenderer* renderer() const;

private:
    SdlWindowView(const std::string& title, Size pixels, std::shared_ptr<SDL_Window> window);
    bool installRenderer();
    float pixelsPerWindowPoint(int outputWidth) const;
    void waitForThePreviousFrame();

    // GL fences (GL 3.2 or ARB_sync) of the current renderer's context.
    struct GlFences {
        bool looked = false;
        void* (*fenceSync)(unsigned condition, unsigned flags) = nullptr;  // null: no fences
        unsigned (*clientWaitSync)(void* sync, unsigned flags, uint64_t timeoutNs) = nullptr;
        void (*deleteSync)(void* sync) = nullptr;
    };
    static GlFences lookUpFences();

    std::shared_ptr<SDL_Window> window_;
    SdlRenderer* renderer_ = nullptr;
    bool holdPresent_ = false;
    // A fence after the last presented frame, in the context of `renderer_`
    // (GLsync, null when none is pending or GL has no fences).
    void* lastFrameFence_ = nullptr;
    GlFences fences_;
};

// Makes GLView::create give an SdlWindowView of `pixels` (visible: a desktop
// window; hidden: offscreen). Falls back to a view that draws nothing, with
// one log line, when no window can be made.
void installWindowViewFactory(Size pixels, bool visible);

// `pixels` scaled down, keeping its shape, so that a window of that size fits
// on the display (with room for the desktop's bars); unchanged when it fits
// or when no display can be asked.
Size fitWindowToDisplay(Size pixels);

}  // namespace pe
