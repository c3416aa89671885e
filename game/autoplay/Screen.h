// What the player sees: one dump of the running scene, read into plain
// nodes (image, box, scale, tag, ...) and the scene's own state. The player
// decides every touch from this and from nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/host/Headless.h"

namespace autoplay {

struct SeenNode {
    std::string kind;   // sprite, item, button, list, canvas, progress, ...
    std::string image;  // empty where the node shows none
    pe::Vec2 pos;       // world position
    pe::Rect box;       // world bounding box
    float scale = 1;
    int opacity = 255;
    bool visible = true;
    int tag = -1;
    int actions = 0;    // running actions
    std::optional<float> percentage;  // progress bars

    pe::Vec2 centre() const { return {box.getMidX(), box.getMidY()}; }
    // Shown as the game means it: scale above 0 and the visibility flag on.
    bool shown() const { return scale != 0 && visible; }
};

class Screen {
public:
    // A snapshot of the running scene, as `dump` gives it. The session's
    // event list is emptied, so that a long play does not pile up the log
    // lines of its strokes.
    static Screen look(pe::HeadlessSession& session);
    static Screen fromDump(const pe::trace::Object& dump);

    int number = -1;          // the screen number the router shows
    std::string sceneClass;
    pe::trace::Object state;  // the scene's own figures
    std::vector<SeenNode> nodes;
    pe::Size window{768, 1024};  // the design-space window (the scene's box)

    // The nth node showing exactly `image`, or null.
    const SeenNode* find(std::string_view image, int nth = 0) const;
    // Every node whose image starts with `prefix`, in scene-graph order.
    std::vector<const SeenNode*> all(std::string_view prefix) const;
    // The first node of `kind` with `tag`, or null.
    const SeenNode* withTag(std::string_view kind, int tag) const;
    const SeenNode* firstOfKind(std::string_view kind) const;

    // The care scenes' held tool (79 = none); -1 where the scene reports none.
    int activeTool() const;
    bool onScreen(const SeenNode& n) const;
};

}  // namespace autoplay
