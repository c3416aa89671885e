// Boy dress-up: hair, trousers and T-shirt for the boy.
#pragma once

#include "wardrobe/WardrobeScene.h"

class Boy_DressUp : public wardrobe::WardrobeScene {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row) { return createSceneOf<Boy_DressUp>(row); }
    Boy_DressUp();
    // Its backdrop, categories and switches.
    static const wardrobe::WardrobeLayout& layout();
};
