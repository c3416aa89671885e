#include "screens/SplashScreen.h"

#include <climits>
#include <utility>

#include "app/GameController.h"
#include "app/SceneRow.h"
#include "engine/audio/Audio.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "overlays/Look.h"

namespace {

constexpr const char* kLogo = "quindlemoor_logo.png";
constexpr const char* kMusic = "BgM.mp3";
constexpr float kMinimumSeconds = 1.0f;
const std::string kLoadingKey = "updateLoading";

}  // namespace

std::vector<std::string> SplashScreen::imageList = {"Z_waterShowerHead.png"};
std::vector<std::string> SplashScreen::plistList = {"Z_waterShowerHead.plist"};
std::vector<std::string> SplashScreen::bgmList = {};
std::vector<std::string> SplashScreen::sfxList = {};

pe::Scene* SplashScreen::scene(std::vector<scenes::StoredChoice> choices) {
    pe::Scene* scene = pe::Scene::create();
    scene->addChild(pe::autoreleased(new SplashScreen(std::move(choices))));
    return scene;
}

SplashScreen::SplashScreen(std::vector<scenes::StoredChoice> choices) : choices_(std::move(choices)) {
    winSize_ = pe::Director::getInstance()->getWinSize();
    addChild(pe::LayerColor::create({255, 255, 255, 255}));

    pe::Sprite* logo = pe::Sprite::create(kLogo);
    logo->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(logo);

    nextAssetIndex_ = 0;
    loadStoredData();
    schedule([this](float dt) { updateLoading(dt); }, kLoadingKey);
    // Does nothing visible: while it runs the splash stays up.
    runAction(pe::DelayTime::create(kMinimumSeconds));
}

void SplashScreen::loadStoredData() {
    GameController* gc = GameController::getInstance();
    gc->initLastDay();
    // A choice out of range or not a number would show nothing: the first item is stored instead.
    for (const scenes::StoredChoice& c : choices_) {
        const char* key = c.key.c_str();
        gc->setIntegerForKey(key, gc->getChoiceForKey(key, c.count));
    }
    gc->setSFXEnabled(gc->getBoolForKey("isSFXEnable", true));
    gc->setBGMEnabled(gc->getBoolForKey("isBGMEnable", true));
    gc->seVibrateEnabled(gc->getBoolForKey("isVibrateEnable", true));
    // The counter stays at its top rather than overflow after 2^31 - 1 launches.
    int launches = gc->getIntegerForKey("gameCounter", 0);
    gc->setIntegerForKey("gameCounter", launches < INT_MAX ? launches + 1 : INT_MAX);
    Looks::instance().restore();
}

bool SplashScreen::loadAsset(unsigned index) {
    size_t i = index;
    if (i < imageList.size()) {
        pe::TextureCache::instance().addImage(imageList[i]);
        return true;
    }
    i -= imageList.size();
    if (i < plistList.size()) {
        pe::SpriteFrameCache::instance().addSpriteFramesWithFile(plistList[i]);
        return true;
    }
    i -= plistList.size();
    if (i < bgmList.size()) {
        pe::audio().preloadMusic(bgmList[i]);
        return true;
    }
    i -= bgmList.size();
    if (i < sfxList.size()) {
        pe::audio().preloadEffect(sfxList[i]);
        return true;
    }
    return false;
}

void SplashScreen::updateLoading(float) {
    // The index also counts the waiting frames; it only has to be past the lists.
    if (!loadAsset(nextAssetIndex_) && getNumberOfRunningActions() == 0) handOver();
    ++nextAssetIndex_;
}

void SplashScreen::handOver() {
    GameController* gc = GameController::getInstance();
    // The music switch alone is not enough: with the effects off the game starts silent.
    if (gc->isSFXEnabled()) gc->playBGM(kMusic, true);
    unschedule(kLoadingKey);
    gc->createScene(scenes::kMain, 0, 0);
}

void SplashScreen::reportState(pe::trace::Object& state) const {
    state["nextAssetIndex"] = nextAssetIndex_;
}
