// The contact sheet is a tool of the autoplay demo, not part of the game's
// screens, so it draws on a software picture of the engine (PNG files in,
// PNG out) rather than through the renderer.
#include "autoplay/ContactSheet.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/ImageInfo.h"
#include "engine/render/SoftPicture.h"

namespace autoplay {

namespace {

using Area = pe::SoftPicture::Area;

constexpr pe::Color4B kInk{60, 40, 70, 255};
// Marks the caption of a cell whose picture could not be drawn.
constexpr pe::Color4B kMissingInk{170, 40, 40, 255};
constexpr pe::Color4B kPaper{252, 247, 240, 255};
constexpr pe::Color4B kNoPicture{200, 200, 200, 255};

// The proportions of the first readable picture (portrait 3:4 if none).
double pictureAspect(const std::vector<SheetRow>& rows) {
    // The first PNG with a readable size and a width above 0 sets the shape of all cells; the
    // width test also keeps the division from dividing by zero. A 768 by 1024 shot gives 1.333.
    for (const SheetRow& row : rows)
        for (const SheetCell& cell : row.cells)
            if (auto size = pe::readPngSize(cell.picture); size && size->width > 0)
                return static_cast<double>(size->height) / size->width;
    return 4.0 / 3.0;
}

}  // namespace

bool writeContactSheet(const std::string& heading, const std::vector<SheetRow>& rows,
                       const std::filesystem::path& fontFile, const std::filesystem::path& out, std::string& error,
                       const SheetLayout& layout) {
    // Starts at 1, so a sheet whose rows are all empty still has the width of one column.
    size_t columns = 1;
    for (const SheetRow& row : rows) columns = std::max(columns, row.cells.size());

    // With the default layout and 3:4 shots a cell is 200 high (150 * 1.333 + 0.5, cut to a whole
    // number) and a row 200 + 26 + 8 = 234. Five columns and three rows then make a sheet 190 + 5
    // * 158 + 8 = 988 wide and 54 + 3 * 234 + 8 = 764 high.
    const int cellH = static_cast<int>(layout.cellWidth * pictureAspect(rows) + 0.5);
    const int headingH = layout.fontSize * 3;
    const int rowH = cellH + layout.captionHeight + layout.gap;
    const int width = layout.titleWidth + static_cast<int>(columns) * (layout.cellWidth + layout.gap) + layout.gap;
    const int height = headingH + static_cast<int>(rows.size()) * rowH + layout.gap;

    std::string why;
    std::unique_ptr<pe::SoftPicture> sheet = pe::makeSoftPicture(width, height, why);
    if (!sheet) {
        error = "no surface for the contact sheet: " + why;
        return false;
    }
    // A negative handle means the font did not open. That is logged but does not end the work,
    // since the pictures are still of use without their words.
    const int font = sheet->openFont(fontFile, layout.fontSize);
    const int headingFont = sheet->openFont(fontFile, layout.fontSize * 3 / 2);
    if (font < 0) pe::log("contact sheet: no font %s; the captions are left out", fontFile.string().c_str());

    sheet->fill({0, 0, width, height}, kPaper);
    sheet->drawLine(headingFont, heading, {0, 0, width, headingH}, kInk);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int y = headingH + static_cast<int>(r) * rowH;
        sheet->drawWrapped(font, rows[r].title, {layout.gap, y, layout.titleWidth - 2 * layout.gap, cellH}, kInk);
        for (size_t c = 0; c < rows[r].cells.size(); ++c) {
            const SheetCell& cell = rows[r].cells[c];
            // Columns begin after the title column: by default the first at x = 190, the second at
            // 190 + 158 = 348.
            const int x = layout.titleWidth + static_cast<int>(c) * (layout.cellWidth + layout.gap);
            const Area frame{x, y, layout.cellWidth, cellH};
            const bool drawn = sheet->drawImageFile(cell.picture, frame);
            // Only this cell turns grey; the caption below is drawn either way, so one can tell
            // which picture is lacking.
            if (!drawn) sheet->fill(frame, kNoPicture);
            sheet->drawLine(font, cell.caption, {x, y + cellH, layout.cellWidth, layout.captionHeight},
                            drawn ? kInk : kMissingInk);
        }
    }
    if (sheet->savePng(out, why)) return true;
    error = "the contact sheet could not be written: " + why;  // why names the file
    return false;
}

}  // namespace autoplay
