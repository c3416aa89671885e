#include "engine/host/Headless.h"

#include <cxxabi.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <typeinfo>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/host/Log.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/SdlWindowView.h"
#include "engine/host/StateReport.h"
#include "engine/host/TraceEvents.h"
#include "engine/io/Assets.h"
#include "engine/io/Store.h"

namespace pe {

struct HeadlessSession::Impl {
    SdlWindowView* window = nullptr;  // only with --render
};

namespace {

std::filesystem::path freshTemporaryStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pimbrella-store-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* dir = mkdtemp(buf.data());
    return std::filesystem::path(dir ? dir : buf.data()) / "UserDefault.xml";
}

std::string demangledClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
    return out;
}

float round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }

trace::Object describeNode(const Node* n) {
    NodeDescription d = n->describe();
    Vec2 world = n->getWorldPosition();
    Rect box = n->getWorldBoundingBox();
    trace::Object o = trace::Object::object();
    // Room for every field at once: growing an ordered object copies its entries.
    o.get_ref<trace::Object::object_t&>().reserve(18);
    o["kind"] = d.kind;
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

void collectNodes(const Node* n, trace::Object& out, const StateReporter*& reporter, const Node*& reporterNode) {
    out.push_back(describeNode(n));
    if (!reporter)
        if (auto* r = dynamic_cast<const StateReporter*>(n)) {
            reporter = r;
            reporterNode = n;
        }
    for (const Node* c : n->getChildren()) collectNodes(c, out, reporter, reporterNode);
}

}  // namespace

HeadlessSession::HeadlessSession(HeadlessOptions options, HeadlessHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)), impl_(std::make_unique<Impl>()) {
    Director::reset();
    trace::setSink([this](const trace::Object& o) { record(o); });
    setLogToStderr(options_.echoLogToStderr);
    logSink_ = trace::emitLogLines();

    if (options_.assets) setAssetRoot(*options_.assets);
    clearMissingAssetsReported();
    if (options_.store) {
        storePath_ = *options_.store;
    } else {
        storePath_ = freshTemporaryStore();
        ownsStore_ = true;
    }
    setUserStoreFile(storePath_);
    userStore().onWrite = trace::emitStoreWrite;
    setOpenUrlHandler([](std::string_view url) {
        trace::emitUrl(url);
        return true;
    });
    auto recording = std::make_unique<RecordingAudio>();
    recording->setListener(trace::emitAudioCall);
    setAudioEngine(std::move(recording));

    Size screen = options_.screen;
    if (options_.render) {
        Impl* impl = impl_.get();
        GLView::setFactory([impl, screen](const std::string& title) -> GLView* {
            impl->window = SdlWindowView::create(title, screen, false);
            if (impl->window) return impl->window;
            log("headless: no GL view could be made; drawing nothing");
            return GLView::createHeadless(title, screen);
        });
    } else {
        GLView::setFactory([screen](const std::string& title) { return GLView::createHeadless(title, screen); });
    }
}

HeadlessSession::~HeadlessSession() {
    Director::reset();
    GLView::setFactory({});
    setOpenUrlHandler({});
    userStore().onWrite = {};
    removeLogSink(logSink_);
    trace::setSink({});
    setAudioEngine(nullptr);
    if (ownsStore_) {
        std::error_code ec;
        std::filesystem::remove_all(storePath_.parent_path(), ec);
    }
}

void HeadlessSession::record(const trace::Object& o) {
    events_.push_back(o);
    if (onEvent_) onEvent_(o);
}

double HeadlessSession::time() const { return Director::getInstance()->getTotalTime(); }

void HeadlessSession::start() {
    Director::getInstance()->setDrawsEveryFrame(options_.drawEveryFrame);
    if (hooks_.start) hooks_.start();
    if (options_.seed && hooks_.seed) hooks_.seed(*options_.seed);
    afterInput();
}

void HeadlessSession::afterInput() {
    Director::getInstance()->applyPendingScene();
    AutoreleasePool::instance().drain();
}

void HeadlessSession::frame() {
    Director::getInstance()->mainLoop(kFrame);
    if (options_.afterFrame) options_.afterFrame();
}

void HeadlessSession::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void HeadlessSession::wait(double seconds) {
    double passed = 0;
    // A frame's time is a float; sums within a millionth count as reached.
    while (passed < seconds - 1e-6) {
        frame();
        passed += kFrame;
    }
}

void HeadlessSession::touch(int phase, Vec2 p) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(static_cast<TouchPhase>(phase), 0, p);
    afterInput();
}

void HeadlessSession::down(Vec2 p) { touch(static_cast<int>(TouchPhase::Began), p); }
void HeadlessSession::move(Vec2 p) { touch(static_cast<int>(TouchPhase::Moved), p); }
void HeadlessSession::up(Vec2 p) { touch(static_cast<int>(TouchPhase::Ended), p); }
void HeadlessSession::cancel(Vec2 p) { touch(static_cast<int>(TouchPhase::Cancelled), p); }

void HeadlessSession::drag(Vec2 a, Vec2 b, int steps) {
    down(a);
    for (int i = 1; i <= steps; ++i) {
        move(a + (b - a) * (static_cast<float>(i) / steps));
        frames(1);
    }
    up(b);
}

void HeadlessSession::keyBack() {
    Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::BACK, false);
    afterInput();
}

void HeadlessSession::keyMenu() {
    Director::getInstance()->getEventDispatcher()->dispatchKey(KeyCode::MENU, false);
    afterInput();
}

void HeadlessSession::background() {
    if (hooks_.background) hooks_.background();
    afterInput();
}

void HeadlessSession::foreground() {
    if (hooks_.foreground) hooks_.foreground();
    afterInput();
}

void HeadlessSession::route(int n) {
    if (hooks_.route) hooks_.route(n);
    afterInput();
}

void HeadlessSession::setStored(const std::string& key, const std::string& text) { userStore().setString(key, text); }

std::string HeadlessSession::stored(const std::string& key, const std::string& fallback) const {
    return userStore().getString(key, fallback);
}

trace::Object HeadlessSession::dump() {
    trace::Object fields = snapshot();
    trace::emit("dump", fields);
    return events_.empty() ? fields : events_.back();
}

trace::Object describeRunningScene(int screenNumber) {
    trace::Object fields = trace::Object::object();
    Scene* scene = Director::getInstance()->getRunningScene();
    // During a transition the incoming scene is the one being set up.
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) scene = t->getInScene();
    trace::Object nodes = trace::Object::array();
    const StateReporter* reporter = nullptr;
    const Node* reporterNode = nullptr;
    if (scene) collectNodes(scene, nodes, reporter, reporterNode);
    // The screen's class: the state reporter's, else the scene's first child's.
    const Node* screen = reporterNode;
    if (!screen && scene) screen = scene->getChildren().empty() ? scene : scene->getChildren().front();
    std::string className = screen ? demangledClassName(typeid(*screen)) : std::string();
    fields["scene"] = className;
    fields["n"] = screenNumber;
    trace::Object state = trace::Object::object();
    if (reporter) reporter->reportState(state);
    fields["state"] = state;
    fields["nodes"] = std::move(nodes);
    return fields;
}

trace::Object HeadlessSession::snapshot() const {
    return describeRunningScene(hooks_.currentScreen ? hooks_.currentScreen() : -1);
}

bool HeadlessSession::shot(const std::filesystem::path& png) {
    if (!impl_->window) {
        log("shot %s: needs the GL renderer (--render)", png.string().c_str());
        return false;
    }
    Director::getInstance()->drawScene();
    return impl_->window->saveFrame(png);
}

std::vector<trace::Object> HeadlessSession::eventsOf(std::string_view ev) const {
    std::vector<trace::Object> out;
    for (const auto& e : events_)
        if (e.value("ev", "") == ev) out.push_back(e);
    return out;
}

// --- scripts --------------------------------------------------------------------

namespace {

struct CommandShape {
    const char* name;
    int numbers;     // numeric arguments
    bool text;       // a trailing text (shot FILE, set KEY TEXT)
};

constexpr CommandShape kCommands[] = {
    {"frames", 1, false}, {"wait", 1, false},       {"down", 2, false},       {"move", 2, false},
    {"up", 2, false},     {"cancel", 2, false},     {"drag", 5, false},       {"key", 0, true},
    {"background", 0, false}, {"foreground", 0, false}, {"route", 1, false}, {"set", 0, true},
    {"dump", 0, false},   {"shot", 0, true},
};

const CommandShape* findShape(const std::string& name) {
    for (const auto& s : kCommands)
        if (name == s.name) return &s;
    return nullptr;
}

bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // Coordinates become floats, so a number must fit one.
    return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= FLT_MAX;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(std::istream& in, std::string& error) {
    std::vector<ScriptCommand> out;
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why + ": " + trim(raw);
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        ScriptCommand c;
        c.line = lineNo;
        words >> c.name;
        const CommandShape* shape = findShape(c.name);
        if (!shape) return fail("unknown command");
        for (int i = 0; i < shape->numbers; ++i) {
            std::string w;
            double v;
            if (!(words >> w)) return fail("missing number");
            if (!parseNumber(w, v)) return fail("bad number '" + w + "'");
            c.numbers.push_back(v);
        }
        std::string rest;
        std::getline(words, rest);
        rest = trim(rest);
        if (!shape->text && !rest.empty()) return fail("unexpected '" + rest + "'");
        // These become ints, so they must fit one.
        auto whole = [](double v, double least) { return v == std::floor(v) && v >= least && v <= INT_MAX; };
        if (c.name == "frames" && !whole(c.numbers[0], 0)) return fail("frames needs a whole number");
        if (c.name == "drag" && !whole(c.numbers[4], 1)) return fail("drag needs a whole number of moves");
        if (c.name == "route" && !whole(c.numbers[0], INT_MIN)) return fail("route needs a whole number");
        if (c.name == "wait" && c.numbers[0] < 0) return fail("wait needs a time of 0 or more");
        if (c.name == "key") {
            if (rest != "back" && rest != "menu") return fail("key must be back or menu");
            c.text = rest;
        }
        if (c.name == "shot") {
            if (rest.empty()) return fail("shot needs a file name");
            c.text = rest;
        }
        if (c.name == "set") {
            std::istringstream kv(rest);
            kv >> c.text;
            if (c.text.empty()) return fail("set needs a key");
            std::getline(kv, c.text2);
            if (!c.text2.empty() && c.text2.front() == ' ') c.text2.erase(0, 1);
        }
        out.push_back(std::move(c));
    }
    return out;
}

void runCommand(HeadlessSession& s, const ScriptCommand& c) {
    auto p = [&](int i) { return Vec2{static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])}; };
    const std::string& n = c.name;
    if (n == "frames") s.frames(static_cast<int>(c.numbers[0]));
    else if (n == "wait") s.wait(c.numbers[0]);
    else if (n == "down") s.down(p(0));
    else if (n == "move") s.move(p(0));
    else if (n == "up") s.up(p(0));
    else if (n == "cancel") s.cancel(p(0));
    else if (n == "drag") s.drag(p(0), p(2), static_cast<int>(c.numbers[4]));
    else if (n == "key") c.text == "back" ? s.keyBack() : s.keyMenu();
    else if (n == "background") s.background();
    else if (n == "foreground") s.foreground();
    else if (n == "route") s.route(static_cast<int>(c.numbers[0]));
    else if (n == "set") s.setStored(c.text, c.text2);
    else if (n == "dump") s.dump();
    else if (n == "shot") s.shot(c.text);
}

bool parseHeadlessOption(const std::vector<std::string>& args, size_t& i, HeadlessOptions& o, std::string& error) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* {
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    if (a == "--store") {
        const std::string* v = value();
        if (!v) return false;
        o.store = *v;
    } else if (a == "--assets") {
        const std::string* v = value();
        if (!v) return false;
        o.assets = *v;
    } else if (a == "--screen") {
        const std::string* v = value();
        if (!v) return false;
        int w = 0, h = 0;
        char x = 0, extra = 0;
        if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w <= 0 ||
            h <= 0) {
            error = "--screen needs WxH, e.g. 768x1024";
            return false;
        }
        o.screen = {static_cast<float>(w), static_cast<float>(h)};
    } else if (a == "--seed") {
        const std::string* v = value();
        if (!v) return false;
        char* end = nullptr;
        unsigned long s = std::strtoul(v->c_str(), &end, 10);
        if (v->empty() || *end != '\0' || (*v)[0] == '-') {
            error = "--seed needs a whole number";
            return false;
        }
        o.seed = static_cast<unsigned>(s);
    } else if (a == "--render") {
        o.render = true;
    } else {
        error = "unknown option " + a;
        return false;
    }
    return true;
}

int runReplayCommandLine(const std::vector<std::string>& args, const HeadlessHooks& hooks) {
    HeadlessOptions options;
    std::string scriptFile, traceFile = "-", error;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") continue;
        if (a == "--script" || a == "--trace") {
            if (i + 1 >= args.size()) {
                std::cerr << "pimbrella: " << a << " needs a value\n";
                return 2;
            }
            (a == "--script" ? scriptFile : traceFile) = args[++i];
            continue;
        }
        if (!parseHeadlessOption(args, i, options, error)) {
            std::cerr << "pimbrella: " << error << "\n";
            return 2;
        }
    }
    if (scriptFile.empty()) {
        std::cerr << "pimbrella: --headless needs --script FILE (or --autoplay)\n";
        return 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (scriptFile != "-") {
        file.open(scriptFile);
        if (!file) {
            std::cerr << "pimbrella: cannot read script " << scriptFile << "\n";
            return 2;
        }
        in = &file;
    }
    // A script read from a file is checked whole before anything runs; from
    // standard input each line runs as it comes, so a program can talk to us.
    std::ofstream traceOut;
    std::ostream* out = &std::cout;
    if (traceFile != "-") {
        traceOut.open(traceFile);
        if (!traceOut) {
            std::cerr << "pimbrella: cannot write trace " << traceFile << "\n";
            return 2;
        }
        out = &traceOut;
    }
    std::optional<std::vector<ScriptCommand>> script;
    if (scriptFile != "-") {
        script = parseScript(*in, error);
        if (!script) {
            std::cerr << "pimbrella: " << scriptFile << ": " << error << "\n";
            return 2;
        }
    }
    HeadlessSession session(options, hooks);
    session.setEventCallback([out](const trace::Object& o) { *out << o.dump() << "\n"; });
    session.start();
    out->flush();
    if (script) {
        for (const ScriptCommand& c : *script) {
            runCommand(session, c);
            out->flush();
        }
        return 0;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(*in, line)) {
        ++lineNo;
        std::istringstream one(line);
        auto cmds = parseScript(one, error);
        if (!cmds) {
            std::cerr << "pimbrella: line " << lineNo << error.substr(error.find(':')) << "\n";
            return 2;
        }
        for (auto& c : *cmds) runCommand(session, c);
        out->flush();
    }
    return 0;
}

}  // namespace pe
