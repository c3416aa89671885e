// The boy's face spa, scene 11: the face spa's nine phases on the boy.
#pragma once

#include "spa/FaceSpa.h"

namespace pe {
class Scene;
}

class BoyFaceSpa : public spa::FaceSpa {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row);
    BoyFaceSpa();
};

namespace spa {
const FaceSpaParams& boyFaceSpaParams();
}  // namespace spa
