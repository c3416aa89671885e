// The girl's hand spa, scene 5: the limb spa's seven phases on her hand.
#pragma once

#include "spa/LimbSpa.h"

namespace pe {
class Scene;
}

class GirlHandSpa : public spa::LimbSpa {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row);
    GirlHandSpa();
};

namespace spa {
const LimbSpaParams& girlHandSpaParams();
}  // namespace spa
