/*
 * Two command-line entry points that give tools data about the activity chain. One prints the rows
 * as JSON from the chain alone; the other runs a headless session, routes it to a scene, lets the
 * scene settle and writes a card of the character found there. The result is the exit status: 0
 * when done, 2 for wrong arguments, 1 when the arguments were good but no card came of them.
 */
#include "app/ChainCommands.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/ActivityChain.h"
#include "app/GameHooks.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/Headless.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/host/Trace.h"
#include "overlays/Photo.h"

namespace {

// How long a scene settles before its card is drawn: its tools have slid in.
constexpr double kSettleSeconds = 2.0;

// Looks at the direct children only and returns the first that is a subject. Null stands both for
// no scene and for a scene without one; the caller reports the two alike.
const photo::Subject* subjectOf(pe::Scene* scene) {
    if (!scene) return nullptr;
    for (pe::Node* child : scene->getChildren())
        if (auto* s = dynamic_cast<const photo::Subject*>(child)) return s;
    return nullptr;
}

}  // namespace

int runListActivitiesCommandLine() {
    pe::trace::Object rows = pe::trace::Object::array();
    for (const activities::Activity& a : activities::chain()) {
        pe::trace::Object keys = pe::trace::Object::array();
        for (const scenes::StoredChoice& c : activities::storedChoices(a)) keys.push_back(c.key);
        rows.push_back({{"name", a.name}, {"scene", a.scene}, {"strip", a.strip}, {"keys", keys}});
    }
    std::cout << rows.dump(1) << "\n";
    return 0;
}

int runCardCommandLine(const std::vector<std::string>& args) {
    // --card N FILE, then the headless options.
    if (args.size() < 3) {
        std::cerr << "pimbrella: --card needs a scene number and a file\n";
        return 2;
    }
    char* end = nullptr;
    const long n = std::strtol(args[1].c_str(), &end, 10);
    // For "12x" strtol stops at the x, so *end is not the terminator and the text is refused.
    // Empty text would pass that test with n = 0, hence the check of its own.
    if (args[1].empty() || *end != '\0' || !activities::activityOf(static_cast<int>(n))) {
        std::cerr << "pimbrella: --card needs an activity's scene number, not " << args[1] << "\n";
        return 2;
    }
    pe::HeadlessOptions options;
    options.render = true;
    options.echoLogToStderr = false;
    // Width over height, so "3x4" gives 0.75; it stays 0 when no --aspect is given.
    float aspect = 0;
    std::string error;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--aspect" && i + 1 < args.size()) {
            int w = 0, h = 0;
            // The ++i steps onto the value, so the message below names the value, and the loop's
            // own step then moves past it.
            if (std::sscanf(args[++i].c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::cerr << "pimbrella: --aspect needs WxH, not " << args[i] << "\n";
                return 2;
            }
            aspect = static_cast<float>(w) / static_cast<float>(h);
            continue;
        }
        if (!pe::parseHeadlessOption(args, i, options, error)) {
            std::cerr << "pimbrella: " << error << "\n";
            return 2;
        }
    }
    pe::HeadlessSession session(options, gameHeadlessHooks());
    session.start();
    session.route(static_cast<int>(n));
    session.wait(kSettleSeconds);
    // Asked for only after the route and the wait; a pointer taken earlier could be to the scene
    // that start put up.
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    const photo::Subject* subject = subjectOf(scene);
    if (!subject) {
        std::cerr << "pimbrella: scene " << n << " has no character to draw a card of\n";
        return 1;
    }
    const std::vector<pe::Node*> nodes = subject->photoSubject();
    if (!photo::writeCard(scene, nodes, aspect, args[2])) {
        std::cerr << "pimbrella: no card drawn for scene " << n << " (see the log)\n";
        return 1;
    }
    return 0;
}
