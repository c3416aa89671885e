// The faces the asset pack draws over its bodies: for each, its body picture,
// where its eyes' and its mouth's pictures lie on that body, how far its
// pupils may look aside, whose face it is and where the glasses and hearing
// aids a look puts on lie. The table is generated with the pictures
// (FaceArtTable.cpp, from tools/art_faces.py).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/base/Types.h"
#include "overlays/Look.h"

struct FaceArt {
    std::string_view name;  // the pictures' prefix
    std::string_view host;  // the body picture the face lies on
    pe::Vec2 eyes;          // centre of the eyes' pictures, points from the body's lower left
    pe::Vec2 mouth;         // centre of the mouth's pictures
    float pupilReach;       // points the pupils may move off centre
    bool mouths;            // false where make-up paints the lips: the mouth stays as drawn
    Child child;
    pe::Vec2 glasses;       // centre of the glasses' picture
    pe::Vec2 aids;          // centre of the hearing aids' picture

    // "<name>_eyes_<style>.png", "<name>_mouth_<style>.png", "<name>_pupils.png",
    // "<name>_glasses.png", "<name>_aids.png"
    std::string eyesImage(std::string_view style) const;
    std::string mouthImage(std::string_view style) const;
    std::string pupilsImage() const;
    std::string glassesImage() const;
    std::string aidsImage() const;
};

std::span<const FaceArt> allFaceArt();
// The face named so; nullptr (and a log line) when the pack has none.
const FaceArt* findFaceArt(std::string_view name);
