/*
 * Builds the file names of a face's pictures from its prefix, and looks a face up by name in the
 * generated table, going through it in order.
 */
#include "overlays/FaceArt.h"

#include "engine/base/Log.h"

std::string FaceArt::eyesImage(std::string_view style) const {
    return std::string(name) + "_eyes_" + std::string(style) + ".png";
}

std::string FaceArt::mouthImage(std::string_view style) const {
    return std::string(name) + "_mouth_" + std::string(style) + ".png";
}

std::string FaceArt::pupilsImage() const { return std::string(name) + "_pupils.png"; }

std::string FaceArt::glassesImage() const { return std::string(name) + "_glasses.png"; }

std::string FaceArt::aidsImage() const { return std::string(name) + "_aids.png"; }

const FaceArt* findFaceArt(std::string_view name) {
    for (const FaceArt& f : allFaceArt())
        if (f.name == name) return &f;
    // A string_view need not end in a null, so its length is passed with it for %.*s.
    pe::log("faces: no face \"%.*s\" in the pack; the character keeps its drawn face", static_cast<int>(name.size()),
            name.data());
    return nullptr;
}
