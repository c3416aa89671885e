// Scene 0: the logo on white while the stored settings are brought into the
// controller and a few assets are warmed up, one per frame; after at least a
// second it starts the music and hands over to the main screen.
#pragma once

#include <string>
#include <vector>

#include "app/SceneRow.h"
#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"

class SplashScreen : public pe::Layer, public pe::StateReporter {
public:
    // A new scene holding one splash layer; all set-up happens in the layer's
    // constructor. `choices` are the stored choices it brings into the
    // controller (every wardrobe's, from the activity chain).
    static pe::Scene* scene(std::vector<scenes::StoredChoice> choices);

    // Assets to have warm before the first activity, loaded in this order.
    static std::vector<std::string> imageList;  // texture cache
    static std::vector<std::string> plistList;  // sprite-frame cache (sheets)
    static std::vector<std::string> bgmList;    // music preload
    static std::vector<std::string> sfxList;    // effect preload

    // Brings the stored day, wardrobe choices, switches and launch count into
    // the controller, writing each back in its own encoding.
    void loadStoredData();
    // Once a frame: the next asset, or, when all are loaded and the minimum
    // time is over, the hand-over to the main screen.
    void updateLoading(float dt);

    void reportState(pe::trace::Object& state) const override;

private:
    explicit SplashScreen(std::vector<scenes::StoredChoice> choices);
    // Loads entry `index` of the four lists taken end to end; false past the end.
    static bool loadAsset(unsigned index);
    void handOver();

    // Rewritten at launch so that a fresh install holds the first item of each.
    std::vector<scenes::StoredChoice> choices_;
    pe::Size winSize_;
    unsigned nextAssetIndex_ = 0;
};
