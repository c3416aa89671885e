// The wardrobe scenes driven by touches: helpers to pick a category, bring
// a thumbnail into the column's viewport and choose it.
#pragma once

#include <string>

#include "support/GameSession.h"
#include "wardrobe/WardrobeScene.h"

namespace game_test {

class WardrobeTest : public GameTest {
protected:
    // Enters scene `n` and waits until the column has glided to its top.
    void enterWardrobe(int n) {
        enterScene(n);
        game().wait(wardrobe::kGlideSeconds);
    }

    void tapImage(const std::string& image) { game().tap(at(node(image))); }

    // Taps the category's button and waits for the column's glide.
    void chooseCategory(const std::string& name) {
        tapImage(name + "_btn.png");
        game().wait(wardrobe::kGlideSeconds);
    }

    static std::string thumbnail(const std::string& name, int item) {
        return name + "_thumb_" + std::to_string(item) + ".png";
    }
    static std::string worn(const std::string& name, int item) { return name + "_" + std::to_string(item) + ".png"; }

    pe::Rect listBox() {
        const Json d = dump();
        for (const Json& n : d["nodes"])
            if (n["kind"] == "list") return box(n);
        ADD_FAILURE() << "no list view in the scene";
        return {};
    }

    // How far the column's inner container stands above the viewport's
    // lower edge (its first child follows the list in a dump).
    float innerOffset() {
        const Json d = dump();
        const Json& nodes = d["nodes"];
        for (size_t i = 0; i + 1 < nodes.size(); ++i)
            if (nodes[i]["kind"] == "list") return box(nodes[i + 1]).getMinY() - box(nodes[i]).getMinY();
        ADD_FAILURE() << "no list view in the scene";
        return 0;
    }

    // Drags the column slowly until the thumbnail's centre lies inside the
    // viewport; false when it never comes into view.
    bool revealThumbnail(const std::string& image) {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const pe::Rect view = listBox();
            const pe::Vec2 p = at(node(image));
            if (p.y > view.getMinY() + 10 && p.y < view.getMaxY() - 10) return true;
            const float step = p.y < view.getMidY() ? 120.0f : -120.0f;  // content up brings lower items in
            const pe::Vec2 from{view.getMidX(), view.getMidY() - step / 2};
            game().drag(from, from + pe::Vec2{0, step}, 30);
            game().wait(1.0);
        }
        return false;
    }

    // Brings the thumbnail into view, taps it and waits until the item has landed.
    void chooseThumbnail(const std::string& name, int item) {
        const std::string image = thumbnail(name, item);
        ASSERT_TRUE(revealThumbnail(image)) << image << " never came into view";
        tapImage(image);
        game().wait(wardrobe::kFlightSeconds + 0.1);
    }

    std::string wornImage(const std::string& name) { return state()["worn"][name].get<std::string>(); }
};

}  // namespace game_test
