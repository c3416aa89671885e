// The girl's face spa, scene 3: the face spa's nine phases on the girl.
#pragma once

#include "spa/FaceSpa.h"

namespace pe {
class Scene;
}

class GirlFaceSpa : public spa::FaceSpa {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row);
    GirlFaceSpa();
};

namespace spa {
const FaceSpaParams& girlFaceSpaParams();
}  // namespace spa
