// The grown-ups' corner: behind the gate, over the main screen, the few
// things a parent sets or looks at, large and plain, in the gate's
// language: a level for music, effects and voices; the bedtime (wind-down)
// timer; calm mode; the photo album; the privacy text; about the game.
// Traced as {"ev":"corner","op":...} ("open", "page" with "page", "close",
// the album's "photo" with "do": "open", "delete", "share", and "sheet" with
// the sheet of thumbnails turned to, from 1); the dump's state says
// "corner": {"page":...} while it shows ("sheet" past the first, "photo").
// The back key and the close button leave it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"

namespace pe {
class Event;
class Touch;
enum class KeyCode;
}  // namespace pe

class GrownUpsCorner : public pe::Layer, public pe::StateReporter {
public:
    enum class Page { Sound, WindDown, Calm, Photos, Privacy, About };

    // Opens the corner over the running scene (after the gate), on `page`.
    static GrownUpsCorner* open(Page page = Page::Sound);
    static GrownUpsCorner* shown();

    void showPage(Page page);
    void reportState(pe::trace::Object& state) const override;

private:
    struct Button {
        pe::Rect box;
        std::function<void()> act;
    };

    explicit GrownUpsCorner(Page page);
    ~GrownUpsCorner() override;
    void listenForTouchesAndKeys();
    void close();
    // Lays the whole corner out anew (after every change: it is small).
    void layOut();
    void addTabs(float& top);
    void addSoundPage(float top);
    void addWindDownPage(float top);
    void addCalmPage(float top);
    void addPhotosPage(float top);
    void addSheetArrows(size_t sheets);
    void addPhotoOpen(float top);
    void addTextPage(float top, const std::vector<std::string>& paragraphs);
    // A plain button: a coloured box with its words; `chosen` shows darker.
    void addButton(pe::Rect box, const std::string& words, bool chosen, std::function<void()> act);
    // The same with its words at `size` points.
    void addButton(pe::Rect box, const std::string& words, bool chosen, std::function<void()> act, float size);
    float addText(const std::string& text, float size, pe::Vec2 topLeft, float width, bool bold = false);

    Page page_;
    pe::Size win_;
    pe::Node* content_ = nullptr;
    std::vector<Button> buttons_;
    int pressed_ = -1;
    std::filesystem::path openPhoto_;  // the album's photo shown large; empty: the thumbnails
    size_t photoSheet_ = 0;            // which nine thumbnails show, 0 the newest
    bool askingDelete_ = false;
};
