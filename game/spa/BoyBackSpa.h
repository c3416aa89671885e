// The boy's back spa, scene 9: the back spa's ten phases on the boy.
#pragma once

#include "spa/BackSpa.h"

namespace pe {
class Scene;
}

class BoyBackSpa : public spa::BackSpa {
public:
    static pe::Scene* createScene(const scenes::SceneRow& row);
    BoyBackSpa();
};

namespace spa {
const BackSpaParams& boyBackSpaParams();
}  // namespace spa
