#include "overlays/Photo.h"

#include <array>
#include <cstdio>
#include <ctime>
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

bool isPanelOrButtonPicture(std::string_view image) {
    if (image.find("_btn") != std::string_view::npos) return true;
    for (std::string_view panel : kPanelImages)
        if (image == panel) return true;
    return false;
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

}  // namespace

std::filesystem::path folder() { return pe::picturesFolder(kAppFolder); }

std::filesystem::path freshName(const std::filesystem::path& dir, std::chrono::system_clock::time_point when) {
    const std::string base = stamp(when);
    std::filesystem::path candidate = dir / (base + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = dir / (base + "_" + std::to_string(n) + ".png");
    return candidate;
}

bool shows(const pe::Node* n) {
    if (dynamic_cast<const pe::Menu*>(n) || dynamic_cast<const pe::MenuItem*>(n) ||
        dynamic_cast<const pe::ui::Widget*>(n) || dynamic_cast<const pe::ProgressTimer*>(n) ||
        dynamic_cast<const pe::ParticleSystem*>(n))
        return false;
    if (auto* s = dynamic_cast<const pe::Sprite*>(n)) return !isPanelOrButtonPicture(s->getImageName());
    return true;
}

std::optional<std::filesystem::path> take(pe::Node* scene, std::span<pe::Node* const> alsoLeaveOut) {
    const std::filesystem::path dir = folder();
    if (dir.empty()) {
        pe::log("photo: no pictures folder here; no picture taken");
        return std::nullopt;
    }
    std::vector<pe::Node*> leftOut(alsoLeaveOut.begin(), alsoLeaveOut.end());
    collectLeftOut(scene, leftOut);
    pe::PixelImage picture = pe::drawNodeWithout(scene, pe::Director::getInstance()->getShownSize(), leftOut);
    if (picture.empty()) {
        pe::log("photo: nothing is drawn here (no GL renderer); no picture taken");
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        pe::log("photo: cannot make the folder %s (%s); no picture saved", dir.string().c_str(), ec.message().c_str());
        return std::nullopt;
    }
    const std::filesystem::path file = freshName(dir, GameController::now());
    if (!pe::writePng(file, picture)) return std::nullopt;  // writePng logged why
    pe::trace::emit("photo", {{"file", file.string()}});
    GameController::getInstance()->getExtras()->savePhoto(file.string());
    return file;
}

}  // namespace photo
