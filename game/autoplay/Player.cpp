/*
 * Plays the game in a loop: dump the screen, choose one touch from the dump, then look again to
 * see whether the scene accepted it. play() runs an activity's phases in order; for most of them
 * playPhase() takes the tool with takeTool(), hands the dump made while holding it to the method
 * for that phase, and lifts the finger afterwards. Stones and wardrobe categories handle their own
 * touches. The finger's place, the touch count, the first failure reason and the tool sightings
 * are shared by all these steps. Node pointers belong to the dump they came from, so they must not
 * be used once that dump is replaced or moved.
 */
#include "autoplay/Player.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace autoplay {

namespace {

constexpr int kNoTool = 79;         // the care scenes' "nothing held"
// Measured on the session's clock, like the other timeouts here, so the speed of the host does not
// change it.
constexpr double kToolArrival = 20;  // game seconds a tool may take to be offered
constexpr int kPasses = 6;           // rounds of a phase before the player gives up
constexpr int kStoneRounds = 14;
constexpr int kChoiceRounds = 4;
// Where the erase brush lies from the finger when the screen does not tell.
constexpr pe::Vec2 kUsualBrushOffset{0, 50};

// Tags 0 to 5 are the six places on the body; a stone with another tag is not lying on one.
bool isStoneOnBody(const SeenNode& stone) { return stone.tag >= 0 && stone.tag <= 5; }

// The number in "cap_thumb_7.png" or "cap_7.png" after `prefix`; 0 if none.
int numberAfter(const std::string& image, const std::string& prefix) {
    // atoi stops at the first character that is not a digit: "cap_thumb_7.png" after "cap_thumb_"
    // gives 7. After the shorter "cap_" it gives 0, because "thumb" follows, so the caller must
    // pass the full prefix.
    if (!image.starts_with(prefix)) return 0;
    return std::atoi(image.c_str() + prefix.size());
}

bool inside(const pe::Rect& inner, const pe::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

const SeenNode* firstShown(const Screen& s, const char* image) {
    // all() is also asked for beginnings of names, such as "play_", so the exact comparison keeps
    // a longer name from being taken for this one.
    for (const SeenNode* n : s.all(image))
        if (n->image == image && n->shown()) return n;
    return nullptr;
}

std::string wornImage(const Screen& s, const std::string& category) {
    // No worn table, no such category and a value that is not a string all give the empty name,
    // which callers treat as nothing worn.
    if (!s.state.contains("worn") || !s.state["worn"].contains(category)) return "";
    const auto& v = s.state["worn"][category];
    return v.is_string() ? v.get<std::string>() : "";
}

bool choiceInFlight(const Screen& s) { return s.state.value("inFlight", false); }

}  // namespace

namespace {

// "01-girl-back-spa-03-towel.png": the activity's place in the chain, the
// phase's number (00 as the activity opens) and names.
std::string phaseShotName(int chainIndex, const std::string& activity, size_t phase, const std::string& phaseName) {
    // snprintf stays within the 160 bytes and cuts a longer name at 159 characters.
    char name[160];
    std::snprintf(name, sizeof name, "%02d-%s-%02zu-%s.png", chainIndex + 1, slug(activity).c_str(), phase,
                  slug(phaseName).c_str());
    return name;
}

}  // namespace

int ActivityResult::phasesDone() const {
    return static_cast<int>(std::count_if(phases.begin(), phases.end(), [](const PhaseResult& p) { return p.done; }));
}

// Each run of other characters becomes a single dash, with none at either end: " Girl Back, Spa!"
// gives "girl-back-spa". The casts to unsigned char are needed because isalnum is undefined for
// negative values. Text without letters or digits gives an empty name.
std::string slug(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(c));
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

Player::Player(pe::HeadlessSession& session, std::optional<std::filesystem::path> shotsDir)
    : session_(session), shotsDir_(std::move(shotsDir)) {}

// --- the finger ----------------------------------------------------------------------

void Player::down(pe::Vec2 p) {
    // The last position is kept so that later steps can carry or lift from where the finger is.
    // Only presses are counted, so a tap and a long drag are one touch each.
    finger_ = p;
    ++touches_;
    session_.down(p);
}

void Player::move(pe::Vec2 p) {
    finger_ = p;
    session_.move(p);
    // One frame per move lets the scene handle each position separately; the move counts used for
    // rinsing and steaming rely on this.
    session_.frames(1);
}

void Player::up(pe::Vec2 p) {
    finger_ = p;
    session_.up(p);
}

void Player::tap(pe::Vec2 p) {
    down(p);
    up(p);
}

// The start is passed by value, so move() changing finger_ does not shift the path. The start
// point itself is not sent: six steps from x 0 to x 60 go to 10, 20 and so on, ending on 60.
void Player::carry(pe::Vec2 from, pe::Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
}

std::optional<Screen> Player::waitUntil(const std::function<bool(const Screen&)>& ready, double timeout,
                                        double poll) {
    // The look comes before the deadline test, so even a timeout of 0 gets one look, and a change
    // during the last wait is still seen. The dump that satisfied the test is returned, so callers
    // can pick nodes from it without looking again.
    const double deadline = session_.time() + timeout;
    for (;;) {
        Screen s = look();
        if (ready(s)) return s;
        if (session_.time() >= deadline) return std::nullopt;
        session_.wait(poll);
    }
}

// --- entering and leaving --------------------------------------------------------------

bool Player::reachActivityStrip() {
    if (shotsDir_) {
        session_.wait(0.5);  // the splash's fade in
        if (look().number == 0) shootScreen("00-1-splash.png", "splash");
    }
    if (!waitUntil([](const Screen& s) { return s.number == 1; }, 10)) return false;
    session_.wait(0.6);  // the main screen's fade
    shootScreen("00-2-main-screen.png", "main screen");
    // A tap that does not bring up scene 2 within a second is tried again from a fresh dump. A
    // missing play sprite ends the attempt at once.
    for (int round = 0; round < kChoiceRounds; ++round) {
        Screen s = look();
        const SeenNode* play = nullptr;
        for (const SeenNode* n : s.all("play_"))
            if (n->kind == "sprite" && n->shown()) play = n;
        if (!play) return false;
        tap(play->centre());
        if (waitUntil([](const Screen& s) { return s.number == 2; }, 1)) {
            session_.wait(0.3);
            shootScreen("00-3-activity-strip.png", "activity strip");
            return true;
        }
    }
    return false;
}

bool Player::enterFirstEntry(int expect) {
    Screen s = look();
    const SeenNode* first = nullptr;
    // Keeps the button with the smallest left edge; of two with the same edge, the first in the
    // dump stays.
    for (const SeenNode& n : s.nodes)
        if (n.kind == "button" && n.shown() && (!first || n.box.getMinX() < first->box.getMinX())) first = &n;
    if (!first) return false;
    tap(first->centre());
    if (!waitUntil([expect](const Screen& s) { return s.number == expect; }, 1)) return false;
    session_.wait(0.3);
    return true;
}

bool Player::enterByRouter(int n) {
    // Routing waits for the main screen, so the jump does not happen while the splash is still
    // running.
    if (!waitUntil([](const Screen& s) { return s.number == 1; }, 10)) return false;
    session_.route(n);
    session_.wait(0.3);
    return look().number == n;
}

bool Player::goNext(int expect) {
    Screen s = look();
    const SeenNode* next = s.withTag("item", 2);  // navigation tag 2: the next activity
    if (!next) return false;
    tap(next->centre());
    if (!waitUntil([expect](const Screen& s) { return s.number == expect; }, 1)) return false;
    session_.wait(0.3);
    return true;
}

// --- one activity ------------------------------------------------------------------------

ActivityResult Player::play(const ActivitySpec& activity, int chainIndex) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = session_.time();
    // touches_ runs on across activities, so the count for this one is the difference at the end.
    const int touchesStart = touches_;
    stuck_.clear();
    lastSeenX_.clear();  // a new scene: its tools have not been seen yet
    ActivityResult r;
    r.scene = activity.scene;
    r.name = activity.name;
    r.startShot = shoot(phaseShotName(chainIndex, r.name, 0, "start"));

    if (activity.wardrobe()) {
        Screen s = look();
        // The names are collected first because dressing changes the worn items.
        std::vector<std::string> categories;
        if (s.state.contains("worn"))
            for (const auto& [name, image] : s.state["worn"].items()) categories.push_back(name);
        for (const std::string& c : categories) {
            // Categories are added as they are reached, while fixed phases are all listed
            // beforehand. Failing on the third of five therefore reports 2 of 3 done here, but 2
            // of 5 for fixed phases. Either way the failed one stays undone, so finished() is
            // false.
            r.phases.emplace_back(activity.captionOf(c));
            if (!dressCategory(c)) break;
            finishPhase(r, r.phases.size() - 1, chainIndex);
        }
    } else {
        for (const PhaseSpec& phase : activity.phases) r.phases.emplace_back(phase.name);
        for (size_t i = 0; i < activity.phases.size(); ++i) {
            if (!playPhase(activity.phases[i])) break;
            finishPhase(r, i, chainIndex);
        }
    }

    r.touches = touches_ - touchesStart;
    r.stuck = std::move(stuck_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    stuck_.clear();
    r.gameSeconds = session_.time() - gameStart;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

void Player::finishPhase(ActivityResult& r, size_t index, int chainIndex) {
    PhaseResult& p = r.phases[index];
    p.done = true;
    session_.wait(0.5);  // the praise burst and the hand-over are under way
    // The number is index + 1 because 00 belongs to the picture of the activity's opening.
    p.shot = shoot(phaseShotName(chainIndex, r.name, index + 1, p.name));
}

std::optional<std::filesystem::path> Player::shoot(const std::string& fileName) {
    if (!shotsDir_) return std::nullopt;
    std::filesystem::path file = *shotsDir_ / fileName;
    // A picture that could not be saved gives the same empty result as having no folder, and does
    // not stop play.
    if (!session_.shot(file)) return std::nullopt;
    return file;
}

void Player::shootScreen(const std::string& fileName, const std::string& name) {
    if (std::optional<std::filesystem::path> file = shoot(fileName)) screenShots_.push_back({*file, name});
}

bool Player::playPhase(const PhaseSpec& phase) {
    // The stone phases press and lift once per stone, so they leave before the single take and
    // lift shared by the other ways.
    switch (phase.way) {
        case Way::PlaceStones: return placeStones(phase);
        case Way::TakeStonesOff: return takeStonesOff(phase);
        default: break;
    }
    // From here the finger is down on the tool, and it stays down until the up() after the second
    // switch.
    std::optional<Screen> held = takeTool(phase.pick);
    if (!held) return fail(std::string(phase.pick) + " was never offered or could not be taken");
    bool done = false;
    switch (phase.way) {
        case Way::Cover: done = cover(phase, *held); break;
        case Way::Rinse: {
            const SeenNode* layer = firstShown(*held, phase.target);
            // A rinse fades its layer one step per move over it: 255 steps.
            done = layer ? keepMoving(layer->centre(), 260, 420)
                         : fail(std::string("no ") + phase.target + " to rinse");
            break;
        }
        case Way::Steam:
            // The bar drains one percent per move, wherever the steamer goes.
            done = keepMoving({held->window.width / 2, held->window.height / 2}, 102, 160);
            break;
        case Way::HitEach: done = hitEach(phase, *held); break;
        default: break;
    }
    // The finger is lifted after a failure too, so that no press is left over for the next step.
    up(finger_);
    // fail() keeps the first reason, so a more exact one given inside the phase is not replaced by
    // this general one.
    return done || fail(std::string(phase.name) + ": the scene kept the tool (" + phase.pick + ")");
}

// --- taking a tool --------------------------------------------------------------------------

std::optional<Screen> Player::takeTool(const char* image, std::optional<Screen> seen) {
    const double deadline = session_.time() + kToolArrival;
    for (;;) {
        // A dump passed in serves the first round only; later rounds need a fresh one to see the
        // tool move.
        Screen s = seen ? std::move(*seen) : look();
        seen.reset();
        const SeenNode* n = firstShown(s, image);
        // The order matters: atRest() records a sighting, so it runs only for a tool that is shown
        // and on screen. A first sighting never counts as rest, so a new tool needs at least two
        // looks.
        if (n && s.onScreen(*n) && atRest(image, n->pos.x)) {
            pe::Vec2 p = n->centre();
            down(p);
            Screen held = look();
            // Both kNoTool and -1 mean that nothing was taken. The finger then lifts and the tool
            // is tried again half a second later; on success it stays down for the caller.
            if (held.activeTool() != kNoTool && held.activeTool() != -1) return held;
            up(p);
        }
        if (session_.time() >= deadline) return std::nullopt;
        session_.wait(0.5);
    }
}

// A tool slides in sideways; once its x has stood still for a moment it has
// arrived (its hint bounce only moves it up and down).
bool Player::atRest(const std::string& image, float x) {
    const double now = session_.time();
    // The stored time is when x last changed, not when it was last looked at. Seen at x 300 at 2.0
    // s, at 180 at 2.5 s and at 180 at 3.0 s, the tool restarts the clock at 2.5 and counts as
    // arrived at 3.0.
    auto [it, fresh] = lastSeenX_.try_emplace(image, Sighting{now, x});
    if (fresh) return false;
    Sighting& last = it->second;
    if (std::fabs(last.x - x) >= 0.5f) {
        last = {now, x};
        return false;
    }
    return now - last.time >= 0.1;
}

// --- covering: rub until the scene lets go of the tool ----------------------------------------

bool Player::cover(const PhaseSpec& phase, Screen held) {
    const SeenNode* layer = firstShown(held, phase.target);
    if (!layer) return fail(std::string("no ") + phase.target + " to cover");
    // One stroke onto the layer shows where this scene puts its erase brush
    // relative to the finger.
    pe::Vec2 start = layer->centre();
    move(start);
    Screen s = look();
    pe::Vec2 offset = kUsualBrushOffset;
    pe::Size brushSize{40, 40};
    if (const SeenNode* brush = s.find("whiteBrush.png")) {
        pe::Vec2 seen = brush->pos - start;
        // A brush more than 120 units from the finger is not taken as following it, and the usual
        // offset stays in use.
        if (seen.length() <= 120) offset = seen;
        if (brush->box.size.width > 4) brushSize = brush->box.size;
    }
    for (int pass = 0; pass < kPasses; ++pass) {
        if (s.activeTool() == kNoTool) return true;
        // Visit the points not yet counted, skipping those that the last few
        // brush positions have already passed over.
        std::deque<pe::Vec2> recent;
        for (const SeenNode* point : s.all("ftheSpr.png")) {
            // Only points still at full opacity remain to be rubbed.
            if (point->opacity != 255) continue;
            // With a 40x40 brush the limit is 20 - 2 = 18 units in both x and y, a little inside
            // the brush's edge. A point skipped here that the scene did not count is still opaque
            // in the next dump and gets its turn in the next pass.
            bool covered = std::any_of(recent.begin(), recent.end(), [&](pe::Vec2 b) {
                return std::fabs(point->pos.x - b.x) < brushSize.width / 2 - 2 &&
                       std::fabs(point->pos.y - b.y) < brushSize.height / 2 - 2;
            });
            if (covered) continue;
            // The finger goes where the brush, not the finger, meets the point: with offset (0,
            // 50), a point at (200, 300) needs the finger at (200, 250).
            move(point->pos - offset);
            recent.push_back(point->pos);
            if (recent.size() > 6) recent.pop_front();
        }
        s = look();
    }
    // The dump made after the last pass has not been tested inside the loop.
    return s.activeTool() == kNoTool;
}

// --- rinsing and steaming: moves until the scene lets go of the tool ----------------------------

bool Player::keepMoving(pe::Vec2 around, int firstMoves, int maxMoves) {
    // The first batch runs without a look because the scene needs about that many moves anyway;
    // after it, a look follows every ten. The limit is tested between batches, so 102 first moves
    // with a limit of 160 can end at 162.
    int moves = 0, batch = firstMoves;
    while (moves < maxMoves) {
        for (int i = 0; i < batch; ++i, ++moves) {
            // The finger circles at a radius of 15, turning 0.9 radians a move, so each position
            // is about 13 units from the last while staying near the centre.
            float a = static_cast<float>(moves) * 0.9f;
            move(around + pe::Vec2{std::cos(a) * 15, std::sin(a) * 15});
        }
        if (look().activeTool() == kNoTool) return true;
        batch = 10;
    }
    return false;
}

// --- touching each target with the tool's working point ------------------------------------------

bool Player::hitEach(const PhaseSpec& phase, Screen s) {
    for (int pass = 0; pass < kPasses; ++pass) {
        if (s.activeTool() == kNoTool) return true;
        for (const SeenNode* n : s.all(phase.target)) {
            // Tag 0: already cut, wiped or popped; far off: thrown away.
            if (n->tag == 0 || n->pos.x < -1000) continue;
            // The aim shifts the finger from the target's centre. Positions come from the dump
            // made before this pass, so a target missed because it moved is met again in the next
            // one.
            move(n->centre() + phase.aim);
        }
        s = look();
    }
    return s.activeTool() == kNoTool;
}

// --- hot stones ------------------------------------------------------------------------------------

bool Player::placeStones(const PhaseSpec& phase) {
    for (int round = 0; round < kStoneRounds; ++round) {
        Screen s = look();
        auto stones = s.all(phase.target);
        int placed = static_cast<int>(
            std::count_if(stones.begin(), stones.end(), [](const SeenNode* n) { return isStoneOnBody(*n); }));
        // Without the empty test, zero placed out of zero stones would pass as done before any
        // stone has appeared.
        if (!stones.empty() && placed == static_cast<int>(stones.size())) return true;
        // The dump is handed over here, so the pointers in stones must not be used after this
        // line.
        std::optional<Screen> held = takeTool(phase.pick, std::move(s));
        if (!held) return fail(std::string(phase.pick) + " gave no stone");
        // The free slots show their (invisible) targets while a stone is held.
        const SeenNode* slot = nullptr;
        for (const SeenNode* t : held->all("CloseNormal1.png"))
            if (t->tag >= 0 && t->tag <= 5 && t->shown() && held->onScreen(*t)) {
                slot = t;
                break;
            }
        if (!slot) {
            up(finger_);
            return fail("a stone was held but no free slot showed");
        }
        pe::Vec2 to = slot->centre();
        carry(finger_, to, 6);
        move(to + pe::Vec2{3, 3});  // the move after the snap settles the stone on its slot
        up(finger_);
        // The scene gets a frame to handle the release before the next round counts the stones.
        session_.frames(1);
    }
    return fail("the stones would not all stay on their slots");
}

bool Player::takeStonesOff(const PhaseSpec& phase) {
    // The basket brings itself in once the stones have rested; between two
    // stones it travels off and back, and so does its target.
    auto basketAtRest = [&](const Screen& s) {
        const SeenNode* basket = firstShown(s, phase.pick);
        // A basket with running actions is still travelling, even if it is already on screen.
        if (!basket || !s.onScreen(*basket) || basket->actions != 0) return false;
        for (const SeenNode* t : s.all("CloseNormal1.png"))
            if (t->actions != 0) return false;
        return true;
    };
    auto stoneOnBody = [&](const Screen& s) -> const SeenNode* {
        for (const SeenNode* n : s.all(phase.target))
            if (isStoneOnBody(*n)) return n;
        return nullptr;
    };
    for (int round = 0; round < kStoneRounds; ++round) {
        // The wait also ends when no stone is left on the body, so the last round does not need
        // the basket to come back.
        std::optional<Screen> s =
            waitUntil([&](const Screen& v) { return !stoneOnBody(v) || basketAtRest(v); }, 30, 1.0);
        if (!s) return fail(std::string("the basket (") + phase.pick + ") never came to rest on screen");
        // If a stone is found, the wait ended because the basket was at rest in this same dump, so
        // the lookup of the basket below cannot come back empty.
        const SeenNode* stone = stoneOnBody(*s);
        if (!stone) return true;
        // A stone that will not come (picked too early) stays on the body and
        // is tried again in the next round.
        pe::Vec2 basket = firstShown(*s, phase.pick)->pos;
        down(stone->centre());
        carry(finger_, basket, 6);
        up(finger_);
        session_.frames(1);
    }
    return fail("the stones would not all go into the basket");
}

// --- wardrobe ----------------------------------------------------------------------------------------

bool Player::dressCategory(const std::string& category) {
    // The category's name builds every picture name: "cap" gives "cap_btn.png", "cap_thumb_" and
    // "cap_".
    const std::string thumbPrefix = category + "_thumb_";
    for (int round = 0; round < kChoiceRounds; ++round) {
        Screen s = look();
        const SeenNode* button = s.find(category + "_btn.png");
        if (!button) return fail("no button " + category + "_btn.png");
        tap(button->centre());
        // The column reloads with this category and glides up; wait until it stands still.
        float lastY = NAN;
        std::optional<Screen> column = waitUntil(
            [&](const Screen& v) {
                auto thumbs = v.all(thumbPrefix);
                if (thumbs.empty() || choiceInFlight(v)) return false;
                float y = thumbs.front()->box.getMinY();
                // lastY starts as NaN, and a comparison with NaN is false, so the first look never
                // counts as still and two matching looks are needed.
                bool still = std::fabs(y - lastY) < 0.5f;
                lastY = y;
                return still;
            },
            10, 1.0);
        if (!column) continue;
        // When the dump has a list, only thumbnails lying wholly inside it are chosen, so one
        // scrolled partly out of view is not tapped. Without a list any thumbnail will do.
        const SeenNode* list = column->firstOfKind("list");
        // Wearing "cap_7.png" gives 7 and excludes "cap_thumb_7.png", since tapping the worn item
        // would not show a change. Nothing worn gives 0.
        const int worn = numberAfter(wornImage(*column, category), category + "_");
        const SeenNode* choice = nullptr;
        for (const SeenNode* t : column->all(thumbPrefix))
            if ((!list || inside(t->box, list->box)) && numberAfter(t->image, thumbPrefix) != worn) {
                choice = t;
                break;
            }
        if (!choice) continue;
        // The thumbnail's number names the item expected on the figure: "cap_thumb_3.png" leads to
        // "cap_3.png".
        const std::string wanted = category + "_" + std::to_string(numberAfter(choice->image, thumbPrefix)) + ".png";
        tap(choice->centre());
        // Both must hold: the choice has stopped flying and the worn item is the one tapped.
        // Otherwise the next round starts again from the category's button.
        if (waitUntil([&](const Screen& v) { return !choiceInFlight(v) && wornImage(v, category) == wanted; }, 1.0,
                      0.1))
            return true;
    }
    return fail("no new " + category + " could be put on");
}

bool Player::fail(std::string why) {
    // The result is false in every case, so a caller can record the reason and give up in one
    // return statement.
    if (stuck_.empty()) stuck_ = std::move(why);
    return false;
}

}  // namespace autoplay
