// The running scene's own sprites, for what a dump does not say: the
// adornments laid over a picture and the draw transform it is drawn with.
#pragma once

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"

namespace game_test {

// The first sprite under `n` (depth first) showing `image`; nullptr when none.
inline pe::Sprite* findSprite(pe::Node* n, const std::string& image) {
    if (auto* s = dynamic_cast<pe::Sprite*>(n); s && s->getImageName() == image) return s;
    for (pe::Node* c : n->getChildren())
        if (pe::Sprite* s = findSprite(c, image)) return s;
    return nullptr;
}

inline pe::Sprite* runningSprite(const std::string& image) {
    return findSprite(pe::Director::getInstance()->getRunningScene(), image);
}

inline bool isIdentity(const pe::Affine& t) {
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == 0 && t.ty == 0;
}

}  // namespace game_test
