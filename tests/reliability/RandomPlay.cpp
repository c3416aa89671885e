#include "reliability/RandomPlay.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "app/ActivityChain.h"
#include "app/GameController.h"
#include "app/SceneRegistry.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/StateReport.h"
#include "spa/BackSpa.h"
#include "spa/BoySaloon.h"
#include "spa/FaceSpa.h"
#include "spa/LimbSpa.h"
#include "spa/SpaScene.h"
#include "wardrobe/WardrobeScene.h"

namespace reliability {

namespace {

// What each screen must look like. A front screen is its class; an activity
// is the scene of its own chain row (it carries the screen's number), a care
// scene with the visited points of its table and an active tool among the
// values of its framework.
const char* const kFrontScreens[] = {"SplashScreen", "MainScreen", "LevelScreen"};

const std::vector<int> kBackSpaTools{0, 1, 2, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 79};
const std::vector<int> kFaceSpaTools{0, 1, 2, 3, 4, 5, 6, 79};
const std::vector<int> kLimbSpaTools{0, 1, 2, 3, 6, 79};
const std::vector<int> kSalonTools{0, 1, 2, 3, 5, 79};

bool isCareScreen(int n) {
    const activities::Activity* a = activities::activityOf(n);
    return a && a->making.play && !a->making.play().phases.empty();
}

// The tool values of the care scene's framework; null for a framework without a rule.
const std::vector<int>* toolsOf(const spa::SpaScene* scene) {
    if (dynamic_cast<const spa::BackSpa*>(scene)) return &kBackSpaTools;
    if (dynamic_cast<const spa::FaceSpa*>(scene)) return &kFaceSpaTools;
    if (dynamic_cast<const spa::LimbSpa*>(scene)) return &kLimbSpaTools;
    if (dynamic_cast<const BoySaloon*>(scene)) return &kSalonTools;
    return nullptr;
}

int visitedPointsOf(const spa::SpaScene* scene) {
    auto table = scene->config().visitedTable;
    return table ? static_cast<int>(table().size()) : 0;
}

constexpr const char* kVisitedPointImage = "ftheSpr.png";
constexpr std::uint8_t kUnvisited = 255, kVisited = 150;
constexpr int kThumbnails = 10;  // items per wardrobe category, stored as 1..10

std::string className(const pe::Node* n) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status),
                                                     &std::free);
    std::string out = (status == 0 && name) ? name.get() : typeid(*n).name();
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

// The scene being shown, or set up behind a transition.
const pe::Scene* shownScene() {
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<pe::TransitionScene*>(scene)) return t->getInScene();
    return scene;
}

// The node that reports the screen's state, as the dump finds it.
const pe::Node* screenNode(const pe::Node* n) {
    if (dynamic_cast<const pe::StateReporter*>(n)) return n;
    for (const pe::Node* c : n->getChildren())
        if (const pe::Node* found = screenNode(c)) return found;
    return nullptr;
}

bool finite(pe::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

// Coordinates written to the script must read back as the same floats.
float quantize(float v) { return std::round(v * 8.0f) / 8.0f; }

}  // namespace

int screenCount() { return scenes::lastScene() + 1; }

std::vector<int> careScreens() {
    std::vector<int> care;
    for (const activities::Activity& a : activities::chain())
        if (isCareScreen(a.scene)) care.push_back(a.scene);
    return care;
}

// ---- invariants -------------------------------------------------------------------

ScreenChecker::ScreenChecker(pe::HeadlessSession& session) : session_(session) {
    GameController* gc = GameController::getInstance();
    current_ = gc->getCurrentSceneNumber();
    previous_ = gc->getPreviousSceneNumber();
    if (current_ >= 0 && current_ < screenCount()) shown_ = current_;
}

void ScreenChecker::onTraceEvent(const pe::trace::Object& e) {
    if (e.value("ev", "") != "scene") return;
    int n = e.value("n", -999), prev = e.value("prev", -999);
    if (prev != current_ && routerFault_.empty())
        routerFault_ = format("router went %d -> %d but its previous number reads %d", current_, n, prev);
    previous_ = current_;
    current_ = n;
    lastScene_ = nullptr;  // a new scene may come where the old one was freed
    if (n >= 0 && n < screenCount()) shown_ = n;
}

std::string ScreenChecker::checkRouter() {
    if (!routerFault_.empty()) return routerFault_;
    GameController* gc = GameController::getInstance();
    if (gc->getCurrentSceneNumber() != current_ || gc->getPreviousSceneNumber() != previous_)
        return format("router keeps %d (previous %d), its trace says %d (previous %d)", gc->getCurrentSceneNumber(),
                      gc->getPreviousSceneNumber(), current_, previous_);
    return {};
}

std::string ScreenChecker::checkNodes(const pe::Scene* scene, RandomPlayReport& report) {
    size_t count = 0;
    std::string fault;
    std::vector<const pe::Node*> stack{scene};
    while (!stack.empty() && fault.empty()) {
        const pe::Node* n = stack.back();
        stack.pop_back();
        ++count;
        pe::Rect box = n->getBoundingBox();
        if (!finite(n->getPosition()) || !std::isfinite(n->getScaleX()) || !std::isfinite(n->getScaleY()) ||
            !std::isfinite(n->getRotation()) || !finite(box.origin) || !std::isfinite(box.size.width) ||
            !std::isfinite(box.size.height))
            fault = "a " + std::string(n->describe().kind) + " showing '" + n->describe().image +
                    "' has a position, scale, rotation or box that is not a finite number";
        for (const pe::Node* c : n->getChildren()) stack.push_back(c);
    }
    if (!fault.empty()) return fault;
    if (scene != lastScene_) {
        lastScene_ = scene;
        nodesWhenBuilt_ = count;
    }
    long growth = static_cast<long>(count) - static_cast<long>(nodesWhenBuilt_);
    report.largestNodeGrowth = std::max(report.largestNodeGrowth, growth);
    if (growth > growthAllowance_) return format("the scene grew from %zu to %zu nodes", nodesWhenBuilt_, count);
    return {};
}

std::string ScreenChecker::checkCareScreen(const pe::Node* layer, RandomPlayReport& report) {
    auto* spa = dynamic_cast<const spa::SpaScene*>(layer);
    if (!spa) return "a care screen that is not a spa scene";
    const std::vector<int>* tools = toolsOf(spa);
    if (!tools) return format("screen %d: no rule for the tools of %s", shown_, className(layer).c_str());
    int tool = spa->activeTool();
    report.toolsSeen[shown_].insert(tool);
    pe::trace::Object state = pe::trace::Object::object();
    spa->reportState(state);
    int& deepest = report.deepestPhase[shown_];
    deepest = std::max(deepest, state.value("phase", 0));
    if (std::find(tools->begin(), tools->end(), tool) == tools->end())
        return format("active tool %d is none of this screen's tools", tool);

    int points = 0, marked = 0;
    for (const pe::Sprite* c : spa->visitedPoints()) {
        ++points;
        if (c->getParent() != layer) return format("visited point %d is not on the screen", points - 1);
        if (c->getOpacity() == kVisited) ++marked;
        else if (c->getOpacity() != kUnvisited)
            return format("visited point %d has opacity %d (neither %d nor %d)", points - 1, c->getOpacity(),
                          kUnvisited, kVisited);
    }
    int visited = spa->visitedCount();
    report.largestVisitedCount = std::max(report.largestVisitedCount, visited);
    if (int table = visitedPointsOf(spa); points != table)
        return format("%d visited points, the screen's table has %d", points, table);
    if (visited < 0 || visited > points) return format("visited count %d outside 0..%d", visited, points);
    if (visited != marked) return format("visited count %d but %d points are marked visited", visited, marked);
    return {};
}

std::string ScreenChecker::checkWardrobe(const wardrobe::WardrobeScene& wardrobe) {
    pe::trace::Object state = pe::trace::Object::object();
    wardrobe.reportState(state);
    const auto& worn = state["worn"];
    int categories = static_cast<int>(worn.size());
    if (wardrobe.getCurrentCategory() < 0 || wardrobe.getCurrentCategory() >= categories)
        return format("category %d outside 0..%d", wardrobe.getCurrentCategory(), categories - 1);
    if (wardrobe.getChosenItem() < 0 || wardrobe.getChosenItem() >= kThumbnails)
        return format("chosen item %d outside 0..%d", wardrobe.getChosenItem(), kThumbnails - 1);
    for (const auto& [name, image] : worn.items()) {
        std::string stored = session_.stored(name, "");
        if (stored.empty()) continue;
        char* end = nullptr;
        long v = std::strtol(stored.c_str(), &end, 10);
        if (*end != '\0' || v < 1 || v > kThumbnails)
            return "stored choice of " + name + " is '" + stored + "', not 1..10";
    }
    return {};
}

std::string ScreenChecker::check(RandomPlayReport& report) {
    if (std::string f = checkRouter(); !f.empty()) return f;
    const pe::Scene* scene = shownScene();
    if (!scene) return "no scene is running";
    if (std::string f = checkNodes(scene, report); !f.empty()) return f;

    const pe::Node* layer = screenNode(scene);
    if (!layer) return format("screen %d shows no screen of the game", shown_);
    std::string name = className(layer);
    if (shown_ < static_cast<int>(std::size(kFrontScreens))) {
        if (name != kFrontScreens[shown_]) return format("screen %d shows %s, not %s", shown_, name.c_str(), kFrontScreens[shown_]);
        return {};
    }
    auto* spa = dynamic_cast<const spa::SpaScene*>(layer);
    auto* w = dynamic_cast<const wardrobe::WardrobeScene*>(layer);
    const int number = spa ? spa->sceneNumber() : w ? w->sceneNumber() : activities::kNone;
    if (number != shown_) return format("screen %d shows %s, the scene of number %d", shown_, name.c_str(), number);
    if (isCareScreen(shown_)) return checkCareScreen(layer, report);
    if (w) return checkWardrobe(*w);
    return {};
}

// ---- the generator -----------------------------------------------------------------

RandomPlay::RandomPlay(pe::HeadlessSession& session, RandomPlayOptions options)
    : session_(session), options_(std::move(options)), rng_(options_.seed), checker_(session) {
    checker_.growthAllowance_ = options_.nodeGrowthAllowance;
    if (options_.script) script_.open(*options_.script);
    window_ = pe::Director::getInstance()->getWinSize();
    session_.setEventCallback([this](const pe::trace::Object& e) { checker_.onTraceEvent(e); });
}

float RandomPlay::uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
int RandomPlay::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
bool RandomPlay::chance(double p) { return std::bernoulli_distribution(p)(rng_); }

pe::Vec2 RandomPlay::pointIn(const pe::Rect& r) {
    return {quantize(uniform(r.origin.x, r.origin.x + std::max(r.size.width, 0.01f))),
            quantize(uniform(r.origin.y, r.origin.y + std::max(r.size.height, 0.01f)))};
}

// Mostly somewhere on the window; now and then just off it.
pe::Vec2 RandomPlay::somePoint() {
    if (chance(0.05)) return pointIn({-50, -50, window_.width + 100, window_.height + 100});
    return pointIn({0, 0, window_.width, window_.height});
}

// The box of a shown node on the window: small ones are the buttons, tools
// and thumbnails; large ones the bodies to rub. A node that moves (a tool
// sliding in, a hint bounce) is likely the one to take and is favoured;
// menu items (mostly navigation, which ends the screen) are not.
std::optional<pe::Rect> RandomPlay::someTarget(bool large) {
    const pe::Scene* scene = shownScene();
    if (!scene) return std::nullopt;
    const float windowArea = window_.width * window_.height;
    const pe::Vec2 centre{window_.width / 2, window_.height / 2};
    std::vector<pe::Rect> boxes;
    std::vector<double> weights;
    std::vector<const pe::Node*> stack{scene};
    while (!stack.empty()) {
        const pe::Node* n = stack.back();
        stack.pop_back();
        if (!n->isVisible()) continue;
        for (const pe::Node* c : n->getChildren()) stack.push_back(c);
        pe::Rect b = n->getWorldBoundingBox();
        float area = b.size.width * b.size.height;
        bool onWindow = b.intersectsRect({0, 0, window_.width, window_.height});
        if (!onWindow || area <= 0) continue;
        pe::NodeDescription d = n->describe();
        if (d.image == kVisitedPointImage) continue;
        if (large ? !(area > 0.08f * windowArea && area < 0.9f * windowArea) : area >= 0.08f * windowArea) continue;
        // A menu item and its picture share one box.
        bool seen = std::any_of(boxes.begin(), boxes.end(), [&](const pe::Rect& r) { return r == b; });
        if (seen) continue;
        boxes.push_back(b);
        double weight = 1;
        if (n->getNumberOfRunningActions() > 0) weight = 4;
        if (std::string_view(d.kind) == "item") weight = patient_ ? 0 : 0.4;
        // Of the large boxes the body in the middle is the one to rub, not a footer.
        if (large) weight = 1 / (1 + 0.0001 * std::pow(centre.distance({b.getMidX(), b.getMidY()}), 2.0f));
        weights.push_back(weight);
    }
    if (std::all_of(weights.begin(), weights.end(), [](double w) { return w == 0; })) return std::nullopt;
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    return boxes[pick(rng_)];
}

void RandomPlay::afterEvent(const std::string& line) {
    if (script_.is_open()) script_ << line << '\n' << std::flush;
    ++report_.events;
    ++report_.eventsPerScreen[static_cast<size_t>(checker_.shownScreen())];
    std::string fault = std::exchange(clockFault_, {});
    if (fault.empty()) fault = checker_.check(report_);
    if (!fault.empty() && report_.finding.empty()) {
        report_.finding = format("after event %llu (%s) on screen %d: ", static_cast<unsigned long long>(report_.events),
                                 line.c_str(), checker_.shownScreen()) +
                          fault;
        report_.findingAt = report_.events;
    }
    // The session keeps every trace event; random play reads them as they come.
    session_.clearEvents();
}

void RandomPlay::down(pe::Vec2 p) {
    session_.down(p);
    fingerDown_ = true;
    afterEvent(format("down %.3f %.3f", p.x, p.y));
}
void RandomPlay::move(pe::Vec2 p) {
    session_.move(p);
    afterEvent(format("move %.3f %.3f", p.x, p.y));
}
void RandomPlay::up(pe::Vec2 p) {
    session_.up(p);
    fingerDown_ = false;
    afterEvent(format("up %.3f %.3f", p.x, p.y));
}
void RandomPlay::cancel(pe::Vec2 p) {
    session_.cancel(p);
    fingerDown_ = false;
    afterEvent(format("cancel %.3f %.3f", p.x, p.y));
}
// Time runs on the screen and stands still in the background.
void RandomPlay::checkClock(double before) {
    bool ran = session_.time() > before;
    if (ran == inBackground_) clockFault_ = inBackground_ ? "time passed in the background" : "no time passed";
}
void RandomPlay::frames(int n) {
    double before = session_.time();
    session_.frames(n);
    checkClock(before);
    afterEvent(format("frames %d", n));
}
void RandomPlay::wait(double seconds) {
    double before = session_.time();
    session_.wait(seconds);
    checkClock(before);
    afterEvent(format("wait %.2f", seconds));
}
void RandomPlay::key(bool back) {
    back ? session_.keyBack() : session_.keyMenu();
    afterEvent(back ? "key back" : "key menu");
}
void RandomPlay::background() {
    session_.background();
    inBackground_ = true;
    afterEvent("background");
}
void RandomPlay::foreground() {
    session_.foreground();
    inBackground_ = false;
    afterEvent("foreground");
}
void RandomPlay::route(int n) {
    session_.route(n);
    afterEvent(format("route %d", n));
}

// Windows of phones and tablets both ways up, a desktop window, and sizes
// no device has (a sliver, a single pixel).
void RandomPlay::resizeWindow() {
    constexpr pe::Size kWindows[] = {{768, 1024},  {1024, 768},  {1080, 2340}, {2340, 1080}, {1536, 2048},
                                     {2048, 1536}, {360, 780},   {1920, 1080}, {4000, 300},  {1, 1}};
    pe::Size size = kWindows[between(0, static_cast<int>(std::size(kWindows)) - 1)];
    session_.resize(size);
    afterEvent(format("resize %d %d", static_cast<int>(size.width), static_cast<int>(size.height)));
}

// Each episode begins on the next screen of a shuffled round of them all.
void RandomPlay::episodeStart() {
    if (episodeOrder_.empty()) {
        for (int n = 0; n < screenCount(); ++n) episodeOrder_.push_back(n);
        std::shuffle(episodeOrder_.begin(), episodeOrder_.end(), rng_);
    }
    int n = episodeOrder_.back();
    episodeOrder_.pop_back();
    episodeScreen_ = n;
    // Half the visits to a care screen stay on it and play it through as
    // far as chance goes: no navigation, long enough for the late phases.
    patient_ = isCareScreen(n) && chance(0.5);
    if (inBackground_) foreground();
    if (fingerDown_) up(somePoint());
    route(n);
    frames(between(1, 40));
}

void RandomPlay::tapSomething() {
    std::optional<pe::Rect> target = chance(0.75) ? someTarget(false) : std::nullopt;
    pe::Vec2 p = target ? pointIn(*target) : somePoint();
    down(p);
    if (chance(0.5)) frames(between(1, 6));
    up(chance(0.9) ? p : somePoint());
}

// A child hammering one spot: taps with no frame between them.
void RandomPlay::fastTaps() {
    std::optional<pe::Rect> target = someTarget(false);
    pe::Vec2 p = target ? pointIn(*target) : somePoint();
    for (int i = between(2, 10); i > 0 && !enough(); --i) {
        down(p);
        up(p);
    }
}

// Takes something and rubs it around: over a body (in a sweep that covers
// it row by row, as a tool needs to finish a phase, or at random spots),
// onto another small thing (stones onto their slots), wandering, or off the
// window; ends with a release, a cancel, or the finger left down.
void RandomPlay::dragSomething() {
    std::optional<pe::Rect> from = chance(0.85) ? someTarget(false) : std::nullopt;
    pe::Vec2 p = from ? pointIn(*from) : somePoint();
    down(p);
    // Several moves may come within one frame, or a frame after each.
    int movesPerFrame = chance(0.1) ? 1000000 : between(1, 6), moved = 0;
    auto step = [&](pe::Vec2 next) {
        p = {quantize(next.x), quantize(next.y)};
        move(p);
        if (++moved % movesPerFrame == 0) frames(1);
    };
    // With a tool in hand, mostly play it: sweep the body or carry it onto something.
    bool held = heldTool();
    double how = uniform(0, 1);
    std::optional<pe::Rect> over;
    if (how < (held ? 0.6 : 0.1)) {
        if ((over = someTarget(true))) sweep(*over, step);
    } else if (how < (held ? 0.85 : 0.4)) {
        if ((over = someTarget(false))) {
            pe::Vec2 goal = pointIn(*over);
            for (int i = between(1, 30); i > 0 && !enough(); --i) step(p + (goal - p) * 0.35f);
        }
    }
    if (!over) {
        float angle = uniform(0, 6.2832f);
        for (int i = between(1, held ? 80 : 30); i > 0 && !enough(); --i) {
            angle += uniform(-0.8f, 0.8f);
            float length = uniform(1, 60);
            step({std::clamp(p.x + length * std::cos(angle), -80.0f, window_.width + 80),
                  std::clamp(p.y + length * std::sin(angle), -80.0f, window_.height + 80)});
        }
    }
    if (done()) return;
    double end = uniform(0, 1);
    if (end < 0.85) up(p);
    else if (end < 0.95) cancel(p);
    // else: the finger stays down; the next touch begins without an end.
}

// Whether the care screen shown has a tool in hand.
bool RandomPlay::heldTool() const {
    const pe::Scene* scene = shownScene();
    auto* spa = scene ? dynamic_cast<const spa::SpaScene*>(screenNode(scene)) : nullptr;
    return spa && spa->activeTool() != spa::kNoTool;
}

// Row after row across the box, as a patient player covers a body.
template <class Step>
void RandomPlay::sweep(const pe::Rect& box, Step& step) {
    float rowGap = uniform(20, 50), stride = uniform(10, 35);
    bool rightward = chance(0.5);
    // A tool works above the finger, so the rows run on below the box.
    for (float y = box.origin.y + box.size.height; y >= box.origin.y - 60 && !enough(); y -= rowGap) {
        for (float t = 0; t <= box.size.width && !enough(); t += stride)
            step({rightward ? box.origin.x + t : box.origin.x + box.size.width - t, y});
        rightward = !rightward;
    }
}

// Ends and moves of a touch that never began.
void RandomPlay::strayTouch() {
    switch (between(0, 2)) {
        case 0: up(somePoint()); break;
        case 1: move(somePoint()); break;
        default: cancel(somePoint()); break;
    }
}

void RandomPlay::letTimePass() {
    if (chance(patient_ ? 0.6 : 0.85)) frames(between(1, 30));
    else wait(between(1, 48) * 0.25);  // up to 12 s: the stones' clock and the list glides
}

void RandomPlay::pressKey() { key(chance(0.7)); }

// The phone takes the app away, now and then in the middle of a touch; what
// happens meanwhile is delivered all the same.
void RandomPlay::leaveAndReturn() {
    if (chance(0.1)) {
        inBackground_ ? foreground() : background();
        return;
    }
    background();
    for (int i = between(0, 3); i > 0 && !enough(); --i) {
        switch (between(0, 2)) {
            case 0: tapSomething(); break;
            case 1: frames(between(1, 20)); break;
            default: strayTouch(); break;
        }
    }
    if (!done()) foreground();
}

void RandomPlay::routeSomewhere() {
    if (chance(0.05)) route(chance(0.5) ? -1 : screenCount());  // numbers without a screen
    else route(between(0, screenCount() - 1));
}

RandomPlayReport RandomPlay::run() {
    while (!done()) {
        if (report_.events >= episodeEnd_) {
            episodeStart();
            // Two rounds of all screens at least, however short the run.
            int mean = static_cast<int>(std::clamp<std::uint64_t>(options_.events / (3 * static_cast<std::uint64_t>(screenCount())), 50, 1500));
            episodeEnd_ = report_.events + between(mean / 2, mean * 3 / 2) * (patient_ ? 3 : 1);
            continue;
        }
        // Play that has left the episode's screen mostly goes back to it, so
        // that every screen gets its share.
        if (checker_.shownScreen() != episodeScreen_ && chance(0.15)) {
            route(episodeScreen_);
            continue;
        }
        double pick = uniform(0, 1);
        if (pick < 0.30) tapSomething();
        else if (pick < 0.55) dragSomething();
        else if (pick < 0.62) fastTaps();
        else if (pick < 0.70) strayTouch();
        else if (pick < 0.88) letTimePass();
        else if (pick < 0.92) pressKey();
        else if (pick < 0.96) leaveAndReturn();
        else if (pick < 0.975) patient_ ? frames(1) : routeSomewhere();
        else if (options_.resize && pick < 0.985) resizeWindow();
        else frames(1);
    }
    session_.setEventCallback({});
    return report_;
}

std::string replayCommand(const RandomPlayOptions& options, const std::optional<std::filesystem::path>& assets) {
    std::ostringstream out;
    out << "pimbrella --headless --seed " << options.seed;
    if (assets) out << " --assets " << assets->string();
    if (options.render) out << " --render";
    if (options.script) out << " --script " << options.script->string();
    return out.str();
}

}  // namespace reliability
