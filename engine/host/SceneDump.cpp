/*
 * Builds a JSON picture of the running scene. One depth-first walk writes an entry for each node
 * and notes the nodes that are also StateReporters; afterwards the first reporter names the
 * screen, and the reporters fill a shared state object in the order they were met. With no running
 * scene the result still has all its fields, with an empty class name, state and node list.
 */
#include "engine/host/SceneDump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"

namespace pe {

namespace {

// Gives the class name without its namespaces, "pe::Menu" as "Menu", or the raw type name if it
// cannot be demangled. __cxa_demangle allocates with malloc, so the text is copied out before
// free, which also accepts null.
std::string demangledClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

// Three decimals keep float noise out of the dump: 0.12345 becomes 0.123.
float round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }

trace::Object describeNode(const Node* n) {
    NodeDescription d = n->describe();
    Vec2 world = n->getWorldPosition();
    Rect box = n->getWorldBoundingBox();
    trace::Object o = trace::Object::object();
    // Room for every field at once: growing an ordered object copies its entries.
    o.get_ref<trace::Object::object_t&>().reserve(18);
    o["kind"] = d.kind;
    // A node without an image gets null, so the key is present for every node; scaleY, percentage,
    // active and text appear only where they apply.
    o["image"] = d.image.empty() ? trace::Object(nullptr) : trace::Object(d.image);
    o["x"] = round3(world.x);
    o["y"] = round3(world.y);
    o["box"] = {round3(box.origin.x), round3(box.origin.y), round3(box.size.width), round3(box.size.height)};
    o["scale"] = round3(n->getScaleX());
    if (n->getScaleY() != n->getScaleX()) o["scaleY"] = round3(n->getScaleY());
    o["opacity"] = n->getOpacity();
    o["visible"] = n->isVisible();
    o["z"] = n->getLocalZOrder();
    o["tag"] = n->getTag();
    o["actions"] = n->getNumberOfRunningActions();
    if (d.hasPercentage) o["percentage"] = round3(d.percentage);
    if (d.hasActive) o["active"] = d.active;
    if (d.hasText) o["text"] = d.text;
    return o;
}

// One object seen through two types: StateReporter is not a Node, so the node pointer is kept for
// naming the class. Neither pointer owns anything, and they are used only during one dump.
struct Reporter {
    const StateReporter* reporter;
    const Node* node;
};

// A parent is added before its children, which gives both lists the scene-graph order that the
// choice of screen relies on.
void collectNodes(const Node* n, trace::Object& out, std::vector<Reporter>& reporters) {
    out.push_back(describeNode(n));
    if (auto* r = dynamic_cast<const StateReporter*>(n)) reporters.push_back({r, n});
    for (const Node* c : n->getChildren()) collectNodes(c, out, reporters);
}

}  // namespace

trace::Object describeRunningScene(int screenNumber) {
    trace::Object fields = trace::Object::object();
    Scene* scene = Director::getInstance()->getRunningScene();
    // During a transition the incoming scene is the one being set up.
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) scene = t->getInScene();
    trace::Object nodes = trace::Object::array();
    std::vector<Reporter> reporters;
    if (scene) collectNodes(scene, nodes, reporters);
    // The screen's class: the first state reporter's, else the scene's first child's.
    const Node* screen = reporters.empty() ? nullptr : reporters.front().node;
    if (!screen && scene) screen = scene->getChildren().empty() ? scene : scene->getChildren().front();
    // typeid of the dereferenced pointer gives the object's actual class, not Node.
    std::string className = screen ? demangledClassName(typeid(*screen)) : std::string();
    fields["scene"] = className;
    fields["n"] = screenNumber;
    trace::Object state = trace::Object::object();
    // The screen writes its figures first; panels over it add theirs.
    for (const Reporter& r : reporters) r.reporter->reportState(state);
    fields["state"] = state;
    fields["nodes"] = std::move(nodes);
    return fields;
}
}  // namespace pe
