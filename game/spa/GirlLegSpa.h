// The girl's leg spa, scene 6: the limb spa's seven phases on her leg, whose
// hair goes with the mask.
#pragma once

#include "spa/LimbSpa.h"

namespace pe {
class Scene;
}

class GirlLegSpa : public spa::LimbSpa {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row);
    GirlLegSpa();
};

namespace spa {
const LimbSpaParams& girlLegSpaParams();
}  // namespace spa
