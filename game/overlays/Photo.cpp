/*
 * Draws a scene off the screen without its controls, cuts the drawing down to the character and
 * stores it as a PNG. Both take and writeCard go through drawForPhoto: collectLeftOut lists the
 * nodes to hide, frame works out the band of the window to keep, and the rest is drawn. take crops
 * to that band and writes a new file; writeCard shapes the band into a card, crops rows and
 * columns and writes over the file it is given. Boxes and frames are in window points with y
 * upwards, pictures in pixels with rows from the top.
 */
#include "overlays/Photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/GameController.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/base/Log.h"
#include "engine/host/Pictures.h"
#include "engine/host/Trace.h"
#include "engine/io/FileWrite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Snapshot.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Widget.h"
#include "platform/Extras.h"

namespace photo {

namespace {

constexpr const char* kAppFolder = "Pimbrella";
// Pictures of panels and bars; every button's picture is named "*_btn*".
constexpr std::array<std::string_view, 4> kPanelImages = {"futter_panel.png", "mackup_psside_penal.png",
                                                          "progreshbar_1.png", "progreshbar_2.png"};
// Room around the character, points.
constexpr float kMargin = 40;
// Names tried within one second before a photo gives up.
constexpr int kMaxNamesPerSecond = 1000;

// The whole name must match, so a new panel picture shows up in photos until it is added to the
// list.
bool isPanelPicture(std::string_view image) {
    return std::find(kPanelImages.begin(), kPanelImages.end(), image) != kPanelImages.end();
}

bool isPanel(const pe::Node* n) {
    auto* s = dynamic_cast<const pe::Sprite*>(n);
    return s && isPanelPicture(s->getImageName());
}

// The walk stops at the first node that is not shown, since its subtree goes with it. A panel
// inside a menu is therefore not listed, and frame cannot find it.
void collectLeftOut(pe::Node* n, std::vector<pe::Node*>& out) {
    if (!shows(n)) {
        out.push_back(n);
        return;
    }
    for (pe::Node* c : n->getChildren()) collectLeftOut(c, out);
}

// Whole seconds only, so two photos within one second get the same text; the number in photoName
// tells them apart.
std::string stamp(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// Skips null and invisible nodes and those with an x scale of 0. With none left the result is
// empty, which frame answers with the whole window.
std::optional<pe::Rect> unionOfBoxes(std::span<pe::Node* const> nodes) {
    std::optional<pe::Rect> all;
    for (const pe::Node* n : nodes) {
        if (!n || !n->isVisible() || n->getScaleX() == 0) continue;
        pe::Rect b = n->getWorldBoundingBox();
        if (!all) {
            all = b;
            continue;
        }
        float x0 = std::min(all->getMinX(), b.getMinX()), y0 = std::min(all->getMinY(), b.getMinY());
        float x1 = std::max(all->getMaxX(), b.getMaxX()), y1 = std::max(all->getMaxY(), b.getMaxY());
        all = pe::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return all;
}

// A panel across the whole width of `subject` (the part of it in the window)
// that its lower edge lies under; a point of slack for boxes at the edge.
bool coversLowerEdge(const pe::Rect& panel, const pe::Rect& subject) {
    return panel.getMinX() <= subject.getMinX() + 1 && panel.getMaxX() >= subject.getMaxX() - 1 &&
           panel.getMinY() <= subject.getMinY() + 1 && subject.getMinY() < panel.getMaxY();
}

// A box wholly outside the window comes out with a width or height of 0, not a negative one.
pe::Rect insideWindow(const pe::Rect& r, pe::Size window) {
    float x0 = std::max(r.getMinX(), 0.0f), y0 = std::max(r.getMinY(), 0.0f);
    float x1 = std::min(r.getMaxX(), window.width), y1 = std::min(r.getMaxY(), window.height);
    return pe::Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

// The rows of `picture` (drawn of `window` points) that `frame` spans.
pe::PixelImage cropToRows(const pe::PixelImage& picture, pe::Size window, const pe::Rect& frame) {
    // Points count up from the bottom and rows down from the top, so the frame's upper edge gives
    // the first row. With a window 640 points high, a picture of 1280 rows and a frame from y 100
    // to 500, the scale is 2 and rows 280 to 1080 are kept.
    const double perPoint = picture.height / static_cast<double>(window.height);
    const int top = std::clamp(static_cast<int>(std::lround((window.height - frame.getMaxY()) * perPoint)), 0, picture.height);
    const int bottom = std::clamp(static_cast<int>(std::lround((window.height - frame.getMinY()) * perPoint)), top, picture.height);
    if (top == 0 && bottom == picture.height) return picture;
    pe::PixelImage rows;
    rows.width = picture.width;
    rows.height = bottom - top;
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    rows.rgba.assign(picture.rgba.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                     picture.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    return rows;
}

// Writes `png` to the first free name for `when` in `dir`; the file, or
// nothing after one log line.
std::optional<std::filesystem::path> writeNew(const std::filesystem::path& dir, std::span<const uint8_t> png,
                                              std::chrono::system_clock::time_point when) {
    std::string error;
    // A name is tried by writing to it: a taken one leads to the next number, any other failure
    // ends the search at once.
    for (int n = 1; n <= kMaxNamesPerSecond; ++n) {
        const std::filesystem::path file = dir / photoName(when, n);
        switch (pe::writeNewFile(file, png, error)) {
            case pe::NewFileResult::Written: return file;
            case pe::NewFileResult::Exists: continue;
            case pe::NewFileResult::Failed:
                pe::log("photo: %s; no picture saved", error.c_str());
                return std::nullopt;
        }
    }
    pe::log("photo: no free name left in %s; no picture saved", dir.string().c_str());
    return std::nullopt;
}

}  // namespace

std::filesystem::path folder() { return pe::picturesFolder(kAppFolder); }

std::filesystem::path photoName(std::chrono::system_clock::time_point when, int n) {
    const std::string base = stamp(when);
    return n <= 1 ? base + ".png" : base + "_" + std::to_string(n) + ".png";
}

// Judges the node alone, not its parents or its visibility; collectLeftOut applies the answer to
// the subtree.
bool shows(const pe::Node* n) {
    if (dynamic_cast<const pe::Menu*>(n) || dynamic_cast<const pe::MenuItem*>(n) ||
        dynamic_cast<const pe::ui::Widget*>(n) || dynamic_cast<const pe::ProgressTimer*>(n) ||
        dynamic_cast<const pe::ParticleSystem*>(n))
        return false;
    if (auto* s = dynamic_cast<const pe::Sprite*>(n)) {
        std::string_view image = s->getImageName();
        return image.find("_btn") == std::string_view::npos && !isPanelPicture(image);
    }
    return true;
}

// Expects in `leftOut` what collectLeftOut gathered, as the panels are looked for there. Falls
// back to the whole window, with no kept panels, when less than a point of height would be left.
Framing frame(pe::Size window, std::span<pe::Node* const> subject, std::span<pe::Node* const> leftOut) {
    Framing f{pe::Rect(0, 0, window.width, window.height), {}};
    std::optional<pe::Rect> s = unionOfBoxes(subject);
    if (!s) return f;
    // Must come before the panel test: a character reaching down to y -50 would otherwise start
    // below a footer at y 0, and coversLowerEdge would say no.
    s = insideWindow(*s, window);
    if (s->size.height < 1) return f;
    float bottom = s->getMinY() - kMargin, top = s->getMaxY() + kMargin;
    for (pe::Node* n : leftOut) {
        if (!isPanel(n) || !n->isVisible() || n->getScaleX() == 0) continue;
        const pe::Rect panel = n->getWorldBoundingBox();
        if (!coversLowerEdge(panel, *s)) continue;
        f.keptPanels.push_back(n);
        // The highest covering panel wins. A character from y 60 to 500 gives 20 to 540 with the
        // margins; a panel up to 90 raises the lower end to 90.
        bottom = std::max(bottom, panel.getMaxY());  // above the tray, its beaded edge left out
    }
    bottom = std::clamp(bottom, 0.0f, window.height);
    // Clamped after `bottom`, which is its lower limit. If a panel ends at 400 and `top` is 340,
    // both become 400, and the empty band leads to the whole window with the panel left out again.
    top = std::clamp(top, bottom, window.height);
    if (top - bottom < 1) return {pe::Rect(0, 0, window.width, window.height), {}};
    f.frame = pe::Rect(0, bottom, window.width, top - bottom);
    return f;
}

namespace {

// `scene` drawn as a photo shows it, and the photo's framing on `subject`;
// an empty picture after a log line.
std::pair<pe::PixelImage, Framing> drawForPhoto(pe::Node* scene, std::span<pe::Node* const> subject,
                                                std::span<pe::Node* const> alsoLeaveOut) {
    const pe::Size window = pe::Director::getInstance()->getWinSize();
    std::vector<pe::Node*> leftOut;
    collectLeftOut(scene, leftOut);
    Framing framing = frame(window, subject, leftOut);
    for (pe::Node* panel : framing.keptPanels) {
        // A kept panel is drawn after all. The first walk stopped at it, so its children have to
        // be walked here or its buttons would be drawn too.
        std::erase(leftOut, panel);
        for (pe::Node* c : panel->getChildren()) collectLeftOut(c, leftOut);  // what stands on it still goes
    }
    // Added after the framing is done, so these nodes have no say in which panels are kept.
    leftOut.insert(leftOut.end(), alsoLeaveOut.begin(), alsoLeaveOut.end());
    pe::PixelImage picture = pe::drawNodeWithout(scene, window, leftOut);
    if (picture.empty()) pe::log("photo: nothing is drawn here (no GL renderer); no picture taken");
    return {std::move(picture), std::move(framing)};
}

// The columns of `picture` (drawn of `window` points) from x `left` to `right`.
pe::PixelImage cropToColumns(const pe::PixelImage& picture, pe::Size window, float left, float right) {
    const double perPoint = picture.width / static_cast<double>(window.width);
    const int from = std::clamp(static_cast<int>(std::lround(left * perPoint)), 0, picture.width);
    const int to = std::clamp(static_cast<int>(std::lround(right * perPoint)), from, picture.width);
    pe::PixelImage columns;
    columns.width = to - from;
    columns.height = picture.height;
    // The kept part of each row is not next to that of the following row in memory, so it is
    // copied row by row, four bytes a pixel.
    for (int y = 0; y < picture.height; ++y)
        columns.rgba.insert(columns.rgba.end(), picture.at(from, y), picture.at(from, y) + static_cast<size_t>(columns.width) * 4);
    return columns;
}

}  // namespace

// The folder is looked up before the costly drawing but created only once the PNG is ready, so a
// failed drawing leaves no empty folder behind.
std::optional<std::filesystem::path> take(pe::Node* scene, std::span<pe::Node* const> subject,
                                          std::span<pe::Node* const> alsoLeaveOut) {
    const std::filesystem::path dir = folder();
    if (dir.empty()) {
        pe::log("photo: no pictures folder here; no picture taken");
        return std::nullopt;
    }
    const pe::Size window = pe::Director::getInstance()->getWinSize();
    const auto [picture, framing] = drawForPhoto(scene, subject, alsoLeaveOut);
    if (picture.empty()) return std::nullopt;
    std::vector<uint8_t> png;
    std::string error;
    if (!pe::encodePng(cropToRows(picture, window, framing.frame), png, error)) {
        pe::log("photo: the picture cannot be encoded (%s); no picture saved", error.c_str());
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        pe::log("photo: cannot make the folder %s (%s); no picture saved", dir.string().c_str(), ec.message().c_str());
        return std::nullopt;
    }
    // The time is read once, so every name tried carries the same second.
    std::optional<std::filesystem::path> file = writeNew(dir, png, GameController::now());
    if (!file) return std::nullopt;
    pe::trace::emit("photo", {{"file", file->string()}});
    GameController::getInstance()->getExtras()->savePhoto(file->string());
    return file;
}

// Only one side grows to reach the aspect, so the margin stays until the window forces a shrink. A
// character of 100 by 200 becomes 140 by 240, then 240 by 240 for aspect 1; in a window 200 wide
// both sides shrink to 200.
pe::Rect cardFrame(pe::Size window, const pe::Rect& character, float aspect) {
    constexpr float kMargin = 20;  // points around the character
    float w = std::min(character.size.width + 2 * kMargin, window.width);
    float h = std::min(character.size.height + 2 * kMargin, window.height);
    if (aspect > 0) {
        // Grown to the card's shape, then shrunk where the window ends.
        if (w / h < aspect) w = h * aspect;
        else h = w / aspect;
        const float fit = std::min({1.0f, window.width / w, window.height / h});
        w *= fit;
        h *= fit;
    }
    // Centred on the character, then pushed back inside: a card 240 wide around x 50 would start
    // at -70 and starts at 0 instead.
    const float x = std::clamp(character.getMidX() - w / 2, 0.0f, window.width - w);
    const float y = std::clamp(character.getMidY() - h / 2, 0.0f, window.height - h);
    return {x, y, w, h};
}

bool writeCard(pe::Node* scene, std::span<pe::Node* const> subject, float aspect, const std::filesystem::path& file) {
    const pe::Size window = pe::Director::getInstance()->getWinSize();
    const auto [picture, framing] = drawForPhoto(scene, subject, {});
    if (picture.empty()) return false;
    // The character's box across, the photo's framing up and down.
    float left = window.width, right = 0;
    // The starting values are the wrong way round on purpose, so that the first box sets both; if
    // no box has a width, `right` stays below `left` and the whole width is used.
    for (const pe::Node* n : subject) {
        const pe::Rect b = n->getWorldBoundingBox();
        if (b.size.width <= 0) continue;
        left = std::min(left, b.getMinX());
        right = std::max(right, b.getMaxX());
    }
    if (right <= left) left = 0, right = window.width;
    const pe::Rect character{left, framing.frame.getMinY(), right - left, framing.frame.size.height};
    const pe::Rect card = cardFrame(window, character, aspect);
    std::vector<uint8_t> png;
    std::string error;
    // Cutting rows keeps the picture's width, which cropToColumns needs for its scale.
    if (!pe::encodePng(cropToColumns(cropToRows(picture, window, card), window, card.getMinX(), card.getMaxX()), png,
                       error)) {
        pe::log("card: the picture cannot be encoded (%s)", error.c_str());
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers them all.
    if (!out.flush()) {
        pe::log("card: cannot write %s", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace photo
