// The off-screen canvas: a picture of W x H design points that nodes are
// drawn into and that shows at its place in the scene (anchor in the
// middle). The erase canvas of the spa scenes is one.
//
//   canvas->begin();            // no clearing
//   canvas->drawNode(body);     // with its transform, opacity and children
//   canvas->end();              // the drawing reaches the GPU now
//
// Drawing into the canvas is sent to the GPU at end() (and at render()), so
// a stroke is on the canvas before the next input event. With the null
// renderer the calls keep their bookkeeping and draw nothing.
//
// Lost GL context: before a renderer goes away (it is replaced, or the host
// sends the app to the background, where a device drops its GL context),
// preserveAll() copies every canvas drawn since its last copy into memory;
// the first use under a new renderer (or after a device reset) makes the GPU
// target again from that copy.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"

namespace pe {

class Texture;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    // Colour channels 0..1.
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return drawing_; }
    // Fills the whole canvas (inside or outside begin/end).
    void clear(float r, float g, float b, float a);
    // Draws `node` and its subtree as it stands in the scene (its world
    // transform, its own opacity). Outside begin/end it opens and closes a
    // drawing of its own.
    void drawNode(Node* node);
    // Sends the drawing queued so far to the GPU.
    void render();
    // Draws `node` (as drawNode does) with the others given before the next
    // frame, all in one drawing when the frame reaches the canvas (or when
    // the canvas is next begun, read, kept or cleared): many small draws a
    // frame cost one switch to the canvas. The node is kept until then.
    void drawLater(Node* node);
    // What drawLater holds, drawn now.
    void drawQueued();

    // On: every frame the canvas is cleared to the clear colour and its
    // children are drawn into it instead of onto the screen. Off (the
    // default): the canvas keeps what was drawn into it.
    void setAutoDraw(bool on) { autoDraw_ = on; }
    bool isAutoDraw() const { return autoDraw_; }
    void setClearColor(Color4B c) { clearColor_ = c; }

    // Pixels as they stand (premultiplied RGBA, top row first); empty when
    // nothing draws pixels.
    PixelImage readPixels();
    Texture* getTexture() const { return texture_; }

    // Copies every canvas drawn since its last copy, whose target belongs to
    // `renderer`, into memory (call while the GL context still lives).
    static void preserveAll(Renderer& renderer);

    // What is known of the pixels since the last clear, in canvas points.
    struct Coverage {
        bool drawnAny = false;  // false: transparent everywhere, nothing to show
        Rect drawn;             // holds every pixel that is not transparent
        bool opaque = false;    // every pixel at full alpha but inside `worn`
        bool wornAny = false;
        Rect worn;              // where a draw may have lowered the alpha since
    };

    void visit(Renderer& r, const Affine& parentToWorld, float parentOpacity) override;
    // Over the whole window, opaque but where it was erased: only those
    // parts of what lies beneath can show.
    std::optional<Rect> seeThrough(Renderer& r, const Affine& parentToWorld, float parentOpacity) const override;
    void draw(Renderer& r, const Affine& world, float opacity) override;
    NodeDescription describe() const override;
    // Its pixels change by themselves: never kept in a picture of still children.
    bool addDrawState(DrawState&) const override { return false; }
    // Within a frame it shows what was drawn into it: its drawings are counted.
    bool addFrameState(DrawState& state) const override;
    // How many times drawing into it has begun since it was made.
    unsigned long drawings() const { return drawings_; }

protected:
    RenderTexture(int width, int height);

private:
    Renderer& renderer() const;
    // The GPU target exists for `r` (made, or made again from the kept copy).
    bool ensureTarget(Renderer& r);
    void beginOn(Renderer& r);
    void preserve(Renderer& r);

    void resetCoverage(bool drawnEverywhere);
    // `points` grown to whole target pixels and `grow` more, within the canvas.
    Rect snapped(Rect points, Renderer& r, float grow) const;
    Coverage coverage_;

    Texture* texture_ = nullptr;
    Renderer* drawingOn_ = nullptr;  // between begin and end
    bool drawing_ = false;
    bool changedSinceCopy_ = false;
    unsigned long drawings_ = 0;  // begun since it was made
    std::vector<RefPtr<Node>> queued_;  // drawLater's, in order
    bool autoDraw_ = false;
    Color4B clearColor_{0, 0, 0, 0};
    PixelImage kept_;
};

}  // namespace pe
