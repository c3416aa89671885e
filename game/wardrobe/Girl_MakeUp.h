// Girl make-up: earrings, eye shadow, eyelashes, lipstick and cheek glow on
// the girl's face in close-up.
#pragma once

#include "wardrobe/WardrobeScene.h"

class Girl_MakeUp : public wardrobe::WardrobeScene {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row) { return createSceneOf<Girl_MakeUp>(row); }
    Girl_MakeUp();
    // Its backdrop, categories and switches.
    static const wardrobe::WardrobeLayout& layout();
};
