// The contact sheet is a tool of the autoplay demo, not part of the game's
// screens, so it draws on plain SDL surfaces (SDL_image reads and writes the
// PNGs, SDL_ttf writes the captions) rather than through the engine.
#include "autoplay/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/host/Log.h"

namespace autoplay {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using FontPtr = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;

constexpr SDL_Color kInk{60, 40, 70, 255};
constexpr SDL_Color kMissingInk{170, 40, 40, 255};

SurfacePtr rgba(SDL_Surface* s) {
    if (!s) return {nullptr, SDL_FreeSurface};
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return {converted, SDL_FreeSurface};
}

SurfacePtr loadPicture(const std::filesystem::path& png) { return rgba(IMG_Load(png.string().c_str())); }

void fill(SDL_Surface* s, SDL_Rect r, SDL_Color c) { SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a)); }

// Draws `text` into `area`, centred, cut to the area's width.
void drawText(SDL_Surface* sheet, TTF_Font* font, const std::string& text, SDL_Rect area, SDL_Color ink) {
    if (!font || text.empty()) return;
    SurfacePtr line{TTF_RenderUTF8_Blended(font, text.c_str(), ink), SDL_FreeSurface};
    if (!line) return;
    SDL_Rect src{0, 0, std::min(line->w, area.w), std::min(line->h, area.h)};
    SDL_Rect dst{area.x + (area.w - src.w) / 2, area.y + (area.h - src.h) / 2, src.w, src.h};
    SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(line.get(), &src, sheet, &dst);
}

// The row title may take two lines in its column.
void drawTitle(SDL_Surface* sheet, TTF_Font* font, const std::string& text, SDL_Rect area) {
    if (!font || text.empty()) return;
    SurfacePtr block{TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kInk, static_cast<Uint32>(area.w)),
                     SDL_FreeSurface};
    if (!block) return;
    SDL_Rect src{0, 0, std::min(block->w, area.w), std::min(block->h, area.h)};
    SDL_Rect dst{area.x, area.y + (area.h - src.h) / 2, src.w, src.h};
    SDL_SetSurfaceBlendMode(block.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(block.get(), &src, sheet, &dst);
}

// The proportions of the first readable picture (portrait 3:4 if none).
double pictureAspect(const std::vector<SheetRow>& rows) {
    for (const SheetRow& row : rows)
        for (const SheetCell& cell : row.cells)
            if (SurfacePtr p = loadPicture(cell.picture); p && p->w > 0) return static_cast<double>(p->h) / p->w;
    return 4.0 / 3.0;
}

}  // namespace

bool writeContactSheet(const std::string& heading, const std::vector<SheetRow>& rows,
                       const std::filesystem::path& fontFile, const std::filesystem::path& out, std::string& error,
                       const SheetLayout& layout) {
    size_t columns = 1;
    for (const SheetRow& row : rows) columns = std::max(columns, row.cells.size());
    IMG_Init(IMG_INIT_PNG);
    const bool ttf = TTF_Init() == 0;  // counted: paired with TTF_Quit below
    FontPtr font{ttf ? TTF_OpenFont(fontFile.string().c_str(), layout.fontSize) : nullptr, TTF_CloseFont};
    FontPtr headingFont{ttf ? TTF_OpenFont(fontFile.string().c_str(), layout.fontSize * 3 / 2) : nullptr,
                        TTF_CloseFont};
    if (!font) pe::log("contact sheet: no font %s; the captions are left out", fontFile.string().c_str());

    const int cellH = static_cast<int>(layout.cellWidth * pictureAspect(rows) + 0.5);
    const int headingH = layout.fontSize * 3;
    const int rowH = cellH + layout.captionHeight + layout.gap;
    const int width = layout.titleWidth + static_cast<int>(columns) * (layout.cellWidth + layout.gap) + layout.gap;
    const int height = headingH + static_cast<int>(rows.size()) * rowH + layout.gap;

    bool ok = false;
    {
        SurfacePtr sheet{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                         SDL_FreeSurface};
        if (!sheet) {
            error = std::string("no surface for the contact sheet: ") + SDL_GetError();
        } else {
            fill(sheet.get(), {0, 0, width, height}, {252, 247, 240, 255});
            drawText(sheet.get(), headingFont.get(), heading, {0, 0, width, headingH}, kInk);
            for (size_t r = 0; r < rows.size(); ++r) {
                const int y = headingH + static_cast<int>(r) * rowH;
                drawTitle(sheet.get(), font.get(), rows[r].title, {layout.gap, y, layout.titleWidth - 2 * layout.gap, cellH});
                for (size_t c = 0; c < rows[r].cells.size(); ++c) {
                    const SheetCell& cell = rows[r].cells[c];
                    const int x = layout.titleWidth + static_cast<int>(c) * (layout.cellWidth + layout.gap);
                    SDL_Rect frame{x, y, layout.cellWidth, cellH};
                    SurfacePtr picture = loadPicture(cell.picture);
                    if (picture) {
                        SDL_SoftStretchLinear(picture.get(), nullptr, sheet.get(), &frame);
                    } else {
                        fill(sheet.get(), frame, {200, 200, 200, 255});
                    }
                    drawText(sheet.get(), font.get(), cell.caption,
                             {x, y + cellH, layout.cellWidth, layout.captionHeight}, picture ? kInk : kMissingInk);
                }
            }
            ok = IMG_SavePNG(sheet.get(), out.string().c_str()) == 0;
            if (!ok) error = "the contact sheet could not be written to " + out.string() + ": " + IMG_GetError();
        }
    }
    font.reset();
    headingFont.reset();
    if (ttf) TTF_Quit();
    return ok;
}

}  // namespace autoplay
