// The contact sheet: many screenshots on one picture, in a grid with a
// title per row and a caption under each picture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace autoplay {

struct SheetCell {
    std::filesystem::path picture;
    std::string caption;
};

struct SheetRow {
    std::string title;
    std::vector<SheetCell> cells;
};

struct SheetLayout {
    int cellWidth = 150;     // pixels of a picture scaled down; the height keeps the shots' proportions
    int titleWidth = 190;    // the column of row titles
    int captionHeight = 26;
    int gap = 8;
    int fontSize = 18;
};

// Writes `out` as a PNG; false with `error` set when nothing could be made.
// A picture that cannot be read leaves its cell grey with its caption.
bool writeContactSheet(const std::string& heading, const std::vector<SheetRow>& rows,
                       const std::filesystem::path& font, const std::filesystem::path& out, std::string& error,
                       const SheetLayout& layout = {});

}  // namespace autoplay
