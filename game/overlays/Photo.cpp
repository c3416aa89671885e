#include "overlays/Photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>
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
// How much of a panel that covers the character's lower edge a photo shows, points.
constexpr float kPanelStrip = 40;
// Names tried within one second before a photo gives up.
constexpr int kMaxNamesPerSecond = 1000;

bool isPanelPicture(std::string_view image) {
    return std::find(kPanelImages.begin(), kPanelImages.end(), image) != kPanelImages.end();
}

bool isPanel(const pe::Node* n) {
    auto* s = dynamic_cast<const pe::Sprite*>(n);
    return s && isPanelPicture(s->getImageName());
}

void collectLeftOut(pe::Node* n, std::vector<pe::Node*>& out) {
    if (!shows(n)) {
        out.push_back(n);
        return;
    }
    for (pe::Node* c : n->getChildren()) collectLeftOut(c, out);
}

std::string stamp(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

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

pe::Rect insideWindow(const pe::Rect& r, pe::Size window) {
    float x0 = std::max(r.getMinX(), 0.0f), y0 = std::max(r.getMinY(), 0.0f);
    float x1 = std::min(r.getMaxX(), window.width), y1 = std::min(r.getMaxY(), window.height);
    return pe::Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

// The rows of `picture` (drawn of `window` points) that `frame` spans.
pe::PixelImage cropToRows(const pe::PixelImage& picture, pe::Size window, const pe::Rect& frame) {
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

Framing frame(pe::Size window, std::span<pe::Node* const> subject, std::span<pe::Node* const> leftOut) {
    Framing f{pe::Rect(0, 0, window.width, window.height), {}};
    std::optional<pe::Rect> s = unionOfBoxes(subject);
    if (!s) return f;
    s = insideWindow(*s, window);
    if (s->size.height < 1) return f;
    float bottom = s->getMinY() - kMargin, top = s->getMaxY() + kMargin;
    for (pe::Node* n : leftOut) {
        if (!isPanel(n) || !n->isVisible() || n->getScaleX() == 0) continue;
        const pe::Rect panel = n->getWorldBoundingBox();
        if (!coversLowerEdge(panel, *s)) continue;
        f.keptPanels.push_back(n);
        bottom = std::max(bottom, panel.getMaxY() - kPanelStrip);
    }
    bottom = std::clamp(bottom, 0.0f, window.height);
    top = std::clamp(top, bottom, window.height);
    if (top - bottom < 1) return {pe::Rect(0, 0, window.width, window.height), {}};
    f.frame = pe::Rect(0, bottom, window.width, top - bottom);
    return f;
}

std::optional<std::filesystem::path> take(pe::Node* scene, std::span<pe::Node* const> subject,
                                          std::span<pe::Node* const> alsoLeaveOut) {
    const std::filesystem::path dir = folder();
    if (dir.empty()) {
        pe::log("photo: no pictures folder here; no picture taken");
        return std::nullopt;
    }
    const pe::Size window = pe::Director::getInstance()->getWinSize();
    std::vector<pe::Node*> leftOut;
    collectLeftOut(scene, leftOut);
    const Framing framing = frame(window, subject, leftOut);
    for (pe::Node* panel : framing.keptPanels) {
        std::erase(leftOut, panel);
        for (pe::Node* c : panel->getChildren()) collectLeftOut(c, leftOut);  // what stands on it still goes
    }
    leftOut.insert(leftOut.end(), alsoLeaveOut.begin(), alsoLeaveOut.end());
    pe::PixelImage picture = pe::drawNodeWithout(scene, window, leftOut);
    if (picture.empty()) {
        pe::log("photo: nothing is drawn here (no GL renderer); no picture taken");
        return std::nullopt;
    }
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
    std::optional<std::filesystem::path> file = writeNew(dir, png, GameController::now());
    if (!file) return std::nullopt;
    pe::trace::emit("photo", {{"file", file->string()}});
    GameController::getInstance()->getExtras()->savePhoto(file->string());
    return file;
}

}  // namespace photo
