/*
 * Keeps one maker of software pictures and forwards requests to it; until one is installed,
 * makeSoftPicture() returns null and sets `error`.
 */
#include "engine/render/SoftPicture.h"

namespace pe {

namespace {
SoftPictureMaker& maker() {
    static SoftPictureMaker m;
    return m;
}
}  // namespace

void setSoftPictureMaker(SoftPictureMaker m) { maker() = std::move(m); }

std::unique_ptr<SoftPicture> makeSoftPicture(int width, int height, std::string& error) {
    if (!maker()) {
        error = "no software pictures on this platform";
        return nullptr;
    }
    return maker()(width, height, error);
}

}  // namespace pe
