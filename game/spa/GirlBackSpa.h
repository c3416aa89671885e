// The girl's back spa, scene 4: the back spa's ten phases on the girl.
#pragma once

#include "spa/BackSpa.h"

namespace pe {
class Scene;
}

class GirlBackSpa : public spa::BackSpa {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row);
    GirlBackSpa();
};

namespace spa {
// The girl's table; the boy's back spa is written as its differences from it.
const BackSpaParams& girlBackSpaParams();
}  // namespace spa
