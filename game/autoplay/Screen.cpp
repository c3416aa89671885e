/*
 * Reads a snapshot of the running scene into a flat list of plain nodes and answers searches over
 * it. look takes the snapshot from the session and passes it to fromDump, which fills one Screen;
 * the searches then walk that list from the front. The pointers they return lead into the Screen's
 * own node vector, so they hold only while that Screen lives and its list is unchanged.
 */
#include "autoplay/Screen.h"

namespace autoplay {

namespace {

// A value of another type, null included, reads as 0 instead of throwing.
float number(const pe::trace::Object& v) { return v.is_number() ? v.get<float>() : 0.0f; }

// One pass over the node's fields (looking each up by name would search the
// ordered object once per field).
SeenNode readNode(const pe::trace::Object& o) {
    // A field absent from the dump keeps the default SeenNode gives it, and a key not named below
    // is passed over.
    SeenNode n;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        if (k == "kind") n.kind = v.get<std::string>();
        else if (k == "image") n.image = v.is_string() ? v.get<std::string>() : "";
        else if (k == "x") n.pos.x = number(v);
        else if (k == "y") n.pos.y = number(v);
        else if (k == "box" && v.is_array() && v.size() == 4)
            n.box = {number(v[0]), number(v[1]), number(v[2]), number(v[3])};
        else if (k == "scale") n.scale = number(v);
        else if (k == "opacity") n.opacity = v.get<int>();
        else if (k == "visible") n.visible = v.get<bool>();
        else if (k == "tag") n.tag = v.get<int>();
        else if (k == "actions") n.actions = v.get<int>();
        else if (k == "percentage") n.percentage = number(v);
    }
    return n;
}

}  // namespace

Screen Screen::fromDump(const pe::trace::Object& dump) {
    Screen s;
    s.number = dump.value("n", -1);
    s.sceneClass = dump.value("scene", "");
    if (dump.contains("state")) s.state = dump["state"];
    if (dump.contains("nodes")) {
        const auto& nodes = dump["nodes"];
        s.nodes.reserve(nodes.size());
        for (const auto& o : nodes) s.nodes.push_back(readNode(o));
    }
    // The first node is the scene itself, as large as the window.
    if (!s.nodes.empty() && s.nodes.front().box.size.width > 0) s.window = s.nodes.front().box.size;
    return s;
}

Screen Screen::look(pe::HeadlessSession& session) {
    Screen s = fromDump(session.snapshot());
    session.clearEvents();  // a long play would otherwise keep every log line of every stroke
    return s;
}

const SeenNode* Screen::find(std::string_view image, int nth) const {
    // nth counts from 0 and drops only on a matching image, because && skips the decrement
    // otherwise: with nth 1 the first match lowers it to 0 and the second is returned.
    for (const SeenNode& n : nodes)
        if (n.image == image && nth-- == 0) return &n;
    return nullptr;
}

std::vector<const SeenNode*> Screen::all(std::string_view prefix) const {
    std::vector<const SeenNode*> out;
    for (const SeenNode& n : nodes)
        if (n.image.starts_with(prefix)) out.push_back(&n);
    return out;
}

const SeenNode* Screen::withTag(std::string_view kind, int tag) const {
    for (const SeenNode& n : nodes)
        if (n.kind == kind && n.tag == tag) return &n;
    return nullptr;
}

const SeenNode* Screen::firstOfKind(std::string_view kind) const {
    for (const SeenNode& n : nodes)
        if (n.kind == kind) return &n;
    return nullptr;
}

int Screen::activeTool() const {
    // fromDump leaves state untouched when the dump has none, so its type is checked before the
    // key is looked up.
    if (state.is_object() && state.contains("activeTool") && state["activeTool"].is_number_integer())
        return state["activeTool"].get<int>();
    return -1;
}

bool Screen::onScreen(const SeenNode& n) const {
    // Only the centre counts, edges included: a node hanging half over the border is on screen
    // while its centre is within the window. Visibility is not looked at.
    pe::Vec2 c = n.centre();
    return c.x >= 0 && c.x <= window.width && c.y >= 0 && c.y <= window.height;
}

}  // namespace autoplay
