// Girl dress-up: cap, hair, shoes, dress and necklace for the girl.
#pragma once

#include "wardrobe/WardrobeScene.h"

class Girl_DressUp : public wardrobe::WardrobeScene {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row) { return createSceneOf<Girl_DressUp>(row); }
    Girl_DressUp();
    // Its backdrop, categories and switches.
    static const wardrobe::WardrobeLayout& layout();
};
