/*
 * Renders a subtree to pixels off the screen and turns pixels into PNG bytes or a PNG file.
 * drawNodeWithout hides the unwanted nodes, draws the root over white into a temporary canvas and
 * reads the result back. Encoding is delegated to a function held in one process-wide slot, so
 * encodePng and writePng fail with an error until setPngEncoder has filled it.
 */
#include "engine/render/Snapshot.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/io/FileWrite.h"
#include "engine/render/RenderTexture.h"

namespace pe {

namespace {

// Hides the nodes for as long as it lives, then gives each its own
// visibility back.
class LeftOut {
public:
    explicit LeftOut(std::span<Node* const> nodes) {
        for (Node* n : nodes) {
            if (!n) continue;
            hidden_.push_back({n, n->isVisible()});
            n->setVisible(false);
        }
    }
    ~LeftOut() {
        // Going backwards matters when a node is listed twice: its second entry recorded false, so
        // the first entry must be restored last to bring back the real visibility.
        for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) it->node->setVisible(it->wasVisible);
    }
    LeftOut(const LeftOut&) = delete;
    LeftOut& operator=(const LeftOut&) = delete;

private:
    struct Kept {
        Node* node;
        bool wasVisible;
    };
    std::vector<Kept> hidden_;
};

PngEncoder& pngEncoder() {
    static PngEncoder encoder;
    return encoder;
}

}  // namespace

void setPngEncoder(PngEncoder encoder) { pngEncoder() = std::move(encoder); }

bool encodePng(const PixelImage& image, std::vector<uint8_t>& png, std::string& error) {
    png.clear();
    if (image.empty()) error = "nothing to write";
    else if (!pngEncoder()) error = "no PNG encoder installed";
    else if (pngEncoder()(image, png, error) && !png.empty()) return true;
    else if (error.empty()) error = "the PNG encoder gave nothing";
    return false;
}

bool writePng(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
    std::vector<uint8_t> png;
    // The file is touched only after encoding succeeds, so a failed encode leaves the old one as
    // it was.
    return encodePng(image, png, error) && replaceFile(file, png, error);
}

PixelImage drawNodeWithout(Node* root, Size points, std::span<Node* const> leaveOut) {
    if (!root || points.width <= 0 || points.height <= 0) return {};
    auto* canvas = RenderTexture::create(static_cast<int>(std::lround(points.width)),
                                         static_cast<int>(std::lround(points.height)));
    {
        // The inner scope ends right after the drawing, so the nodes are visible again before the
        // pixels are read.
        LeftOut hidden(leaveOut);
        canvas->beginWithClear(1, 1, 1, 1);
        canvas->drawNode(root);
        canvas->end();
    }
    PixelImage picture = canvas->readPixels();
    // Drawn over opaque white, every pixel is opaque; make it exact.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

}  // namespace pe
