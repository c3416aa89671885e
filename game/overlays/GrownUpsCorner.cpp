/*
 * Shows the grown-ups' settings, album and texts as one layer of tabbed pages over the running
 * scene. layOut builds whatever page_, photoSheet_, openPhoto_ and askingDelete_ describe, and
 * fills buttons_ with the boxes that touches are tested against. An action that changes a setting
 * or one of these fields then calls layOut again, so the screen is rebuilt and not patched in
 * place. A static pointer names the corner that shows; once close() has cleared it, new touches
 * and keys pass the corner by.
 */
#include "overlays/GrownUpsCorner.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/GameController.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/io/ImageInfo.h"
#include "engine/host/Language.h"
#include "engine/host/Trace.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "overlays/Album.h"
#include "overlays/CornerWords.h"
#include "overlays/Goodnight.h"
#include "overlays/CornerTexts.h"

namespace {

using pe::Rect;
using pe::Vec2;
using Page = GrownUpsCorner::Page;

// Above the scene and its bursts, below the gate (which may open over it).
constexpr int kCornerZ = 90000;
constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr const char* kCloseImage = "gate_close_btn.png";

constexpr pe::Color4B kPaper{253, 241, 247, 255};
constexpr pe::Color4B kInk{107, 42, 82, 255};
constexpr pe::Color4B kButton{255, 214, 232, 255};
constexpr pe::Color4B kChosen{224, 87, 151, 255};
constexpr pe::Color4B kChosenInk{255, 255, 255, 255};

constexpr float kMargin = 36;
constexpr float kTitleSize = 40, kButtonSize = 30, kTextSize = 24, kSmallTextSize = 20;
constexpr float kArrowSize = 64;  // the album's arrows, glyphs smaller than letters
constexpr float kTabHeight = 76, kTabGap = 14, kRowGap = 26, kButtonHeight = 80;
constexpr int kTabsPerRow = 3;
constexpr int kThumbsPerRow = 3, kThumbRows = 3;
constexpr size_t kThumbsPerSheet = kThumbsPerRow * kThumbRows;

// One tab. The rows' order is the order of the tabs, and the member pointer picks the label from
// whichever language's words are current when the tabs are laid out.
struct PageRow {
    Page page;
    const char* name;  // as traced
    std::string_view CornerWords::*words;
};
constexpr PageRow kPages[] = {
    {Page::Sound, "sound", &CornerWords::sound},       {Page::WindDown, "winddown", &CornerWords::windDown},
    {Page::Calm, "calm", &CornerWords::calm},          {Page::Photos, "photos", &CornerWords::photos},
    {Page::Privacy, "privacy", &CornerWords::privacy}, {Page::About, "about", &CornerWords::about},
};

struct SoundRow {
    SoundKind kind;
    std::string_view CornerWords::*words;
};
constexpr SoundRow kSoundRows[] = {
    {SoundKind::Music, &CornerWords::music},
    {SoundKind::Effects, &CornerWords::effects},
    {SoundKind::Voices, &CornerWords::voices},
};

// Null when no corner shows. close() clears it while the old node may still be in the scene, so a
// non-null pointer means an open corner, not merely a living one.
GrownUpsCorner*& current() {
    static GrownUpsCorner* corner = nullptr;
    return corner;
}

const CornerWords& words() { return cornerWords(pe::systemLanguage()); }

const char* pageName(Page page) {
    for (const PageRow& r : kPages)
        if (r.page == page) return r.name;
    return "";
}

// A photo of the album (a file, not an asset); an empty sprite when it
// cannot be read.
pe::Sprite* photoSprite(const std::filesystem::path& file) {
    // The size is needed before the texture can be made, and a file without a readable one ends
    // here. Callers test the sprite's size before they divide by it.
    std::optional<pe::Size> size = pe::readPngSize(file);
    if (!size) return pe::Sprite::create();
    auto* texture = pe::Texture::createFromFile(file.string(), file, *size);
    pe::SpriteFrame* frame = pe::SpriteFrame::create(texture, pe::Rect(0, 0, size->width, size->height));
    frame->setName(file.string());
    return pe::Sprite::createWithSpriteFrame(frame);
}

// The text wrapped at `width`, anchored at its top left.
pe::Label* makeText(const std::string& text, float size, float width, bool bold) {
    pe::Label* label = pe::Label::createWithTTF(text, kFont, size, {width, 0});
    label->setTextColor(bold ? kChosen : kInk);
    label->setAnchorPoint({0, 1});
    return label;
}

std::string minutesText(int minutes) {
    std::string text(words().minutes);
    // The 3 is the length of "{n}": "{n} min" becomes "10 min". Each language's text must hold the
    // slot, since replace throws std::out_of_range when find comes back with npos.
    text.replace(text.find("{n}"), 3, std::to_string(minutes));
    return text;
}

}  // namespace

// Turns the page of a corner that already shows instead of laying a second one over it. The result
// is null when no scene runs.
GrownUpsCorner* GrownUpsCorner::open(Page page) {
    if (current()) {
        current()->showPage(page);
        return current();
    }
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    auto* corner = pe::autoreleased(new GrownUpsCorner(page));
    scene->addChild(corner, kCornerZ);
    pe::trace::emit("corner", {{"op", "open"}, {"page", pageName(page)}});
    return corner;
}

GrownUpsCorner* GrownUpsCorner::shown() { return current(); }

GrownUpsCorner::GrownUpsCorner(Page page) : page_(page) {
    current() = this;
    win_ = pe::Director::getInstance()->getShownSize();
    auto* paper = pe::LayerColor::create(kPaper, win_.width, win_.height);
    // The paper hangs on the corner itself, not on content_, so it stays when layOut throws the
    // content away.
    addChild(paper);
    layOut();
    listenForTouchesAndKeys();
}

GrownUpsCorner::~GrownUpsCorner() {
    // After close() a new corner may open before this one is destroyed; the test keeps the new
    // one's pointer.
    if (current() == this) current() = nullptr;
}

void GrownUpsCorner::showPage(Page page) {
    page_ = page;
    openPhoto_.clear();
    photoSheet_ = 0;
    askingDelete_ = false;
    pe::trace::emit("corner", {{"op", "page"}, {"page", pageName(page)}});
    layOut();
}

void GrownUpsCorner::close() {
    if (current() != this) return;
    current() = nullptr;
    pe::trace::emit("corner", {{"op", "close"}});
    setVisible(false);
    runAction(pe::RemoveSelf::create());  // it may be inside its own listener now
}

// Every touch and key is the corner's while it shows; a button acts when the
// finger that pressed it lifts on it.
void GrownUpsCorner::listenForTouchesAndKeys() {
    auto* dispatcher = pe::Director::getInstance()->getEventDispatcher();
    auto* touches = pe::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    auto buttonAt = [this](Vec2 p) {
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i].box.containsPoint(p)) return static_cast<int>(i);
        return -1;
    };
    touches->onTouchBegan = [this, buttonAt](pe::Touch* t, pe::Event*) {
        if (current() != this) return false;
        // A touch beside the buttons is taken as well, with -1, so that it does not reach the
        // scene below.
        pressed_ = buttonAt(t->getLocation());
        return true;
    };
    touches->onTouchEnded = [this, buttonAt](pe::Touch* t, pe::Event*) {
        const int button = pressed_;
        pressed_ = -1;
        if (button >= 0 && buttonAt(t->getLocation()) == button) {
            // A copy, because the action may call layOut, which clears buttons_ and would destroy
            // the function while it runs.
            std::function<void()> act = buttons_[static_cast<size_t>(button)].act;
            act();  // may lay the corner out anew
        }
    };
    touches->onTouchCancelled = [this](pe::Touch*, pe::Event*) { pressed_ = -1; };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = pe::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pe::KeyCode key, pe::Event* e) {
        if (current() != this) return;
        e->stopPropagation();
        if (key == pe::KeyCode::BACK || key == pe::KeyCode::ESCAPE) {
            // Back goes one level up: from an open photo, even with the delete question showing,
            // to its sheet, and otherwise out of the corner.
            if (!openPhoto_.empty()) {
                openPhoto_.clear();
                askingDelete_ = false;
                layOut();
            } else {
                close();
            }
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

// Drops the old content and builds the page anew. y grows upwards: top starts below the upper
// margin and each part lowers it by its height, so that the next one hangs beneath.
void GrownUpsCorner::layOut() {
    if (content_) content_->removeFromParent();
    content_ = pe::Node::create();
    addChild(content_);
    // The old boxes must go with the old nodes, and the pressed index with them, or a finger
    // lifted later could set off whatever new button has its number.
    buttons_.clear();
    pressed_ = -1;

    float top = win_.height - kMargin;
    top -= addText(std::string(words().title), kTitleSize, {kMargin, top}, win_.width - 2 * kMargin - 100, true);
    pe::Sprite* closeButton = pe::Sprite::create(kCloseImage);
    closeButton->setPosition(win_.width - kMargin - 40, win_.height - kMargin - 30);
    content_->addChild(closeButton);
    // Touches are compared in world coordinates. The other boxes are given in content_'s own, so
    // the corner and content_ have to stay at the origin, unscaled.
    buttons_.push_back({closeButton->getWorldBoundingBox(), [this] { close(); }});
    top -= kRowGap;
    addTabs(top);
    switch (page_) {
        case Page::Sound: addSoundPage(top); break;
        case Page::WindDown: addWindDownPage(top); break;
        case Page::Calm: addCalmPage(top); break;
        case Page::Photos: openPhoto_.empty() ? addPhotosPage(top) : addPhotoOpen(top); break;
        case Page::Privacy: addTextPage(top, privacyParagraphs()); break;
        case Page::About: addTextPage(top, aboutParagraphs()); break;
    }
}

void GrownUpsCorner::addTabs(float& top) {
    // Three columns with two gaps: in a window 820 wide, (820 - 72 - 28) / 3 = 240 each.
    const float width = (win_.width - 2 * kMargin - (kTabsPerRow - 1) * kTabGap) / kTabsPerRow;
    int i = 0;
    for (const PageRow& r : kPages) {
        const int row = i / kTabsPerRow, column = i % kTabsPerRow;
        // A box starts at its lower left. From a top of 900 the first row lies at 824 and the
        // second at 900 - 152 - 14 = 734.
        const Rect box(kMargin + column * (width + kTabGap), top - (row + 1) * kTabHeight - row * kTabGap, width,
                       kTabHeight);
        const Page page = r.page;
        addButton(box, std::string(words().*r.words), page == page_, [this, page] { showPage(page); });
        ++i;
    }
    // Rounded up, so a last row that is not full counts: six tabs make 2 rows, seven would make 3.
    // With 2 rows top falls by 152 + 14 + 52 = 218.
    const int rows = (i + kTabsPerRow - 1) / kTabsPerRow;
    top -= rows * kTabHeight + (rows - 1) * kTabGap + 2 * kRowGap;
}

// Three rows, off and four levels each.
void GrownUpsCorner::addSoundPage(float top) {
    GrownUpSettings& settings = GameController::getInstance()->grownUps();
    const float labelWidth = 190;
    const float gap = 12;
    const float width = (win_.width - 2 * kMargin - labelWidth - (GrownUpSettings::kLevels - 1) * gap) /
                        GrownUpSettings::kLevels;
    for (const SoundRow& r : kSoundRows) {
        addText(std::string(words().*r.words), kButtonSize, {kMargin, top - 18}, labelWidth);
        for (int level = 0; level < GrownUpSettings::kLevels; ++level) {
            const Rect box(kMargin + labelWidth + level * (width + gap), top - kButtonHeight, width, kButtonHeight);
            const std::string text = level == 0 ? std::string(words().off) : std::to_string(level);
            const SoundKind kind = r.kind;
            addButton(box, text, settings.level(kind) == level, [this, kind, level] {
                GameController* gc = GameController::getInstance();
                gc->grownUps().setLevel(kind, level);
                // The music may be playing already, so its new level is applied here and now.
                if (kind == SoundKind::Music) gc->applyMusicVolume();
                layOut();
            });
        }
        top -= kButtonHeight + kRowGap;
    }
}

void GrownUpsCorner::addWindDownPage(float top) {
    GrownUpSettings& settings = GameController::getInstance()->grownUps();
    const auto& choices = GrownUpSettings::kWindDownChoices;
    const float gap = 14;
    // The table must not be empty, as its size divides here. Four choices in 820 points would be
    // (820 - 72 - 42) / 4 = 176.5 wide.
    const float width = (win_.width - 2 * kMargin - (choices.size() - 1) * gap) / choices.size();
    for (size_t i = 0; i < choices.size(); ++i) {
        const int minutes = choices[i];
        const Rect box(kMargin + i * (width + gap), top - kButtonHeight, width, kButtonHeight);
        addButton(box, minutes == 0 ? std::string(words().off) : minutesText(minutes),
                  settings.windDownMinutes() == minutes, [this, minutes] {
                      GameController::getInstance()->grownUps().setWindDownMinutes(minutes);
                      goodnight::startClock();  // the time counts from the setting
                      layOut();
                  });
    }
    addText(std::string(words().windDownSays), kTextSize, {kMargin, top - kButtonHeight - kRowGap},
            win_.width - 2 * kMargin);
}

void GrownUpsCorner::addCalmPage(float top) {
    GrownUpSettings& settings = GameController::getInstance()->grownUps();
    const float width = (win_.width - 2 * kMargin - 14) / 2;
    // false comes first: off stands on the left, on to its right after a gap of 14.
    for (bool on : {false, true}) {
        const Rect box(kMargin + (on ? width + 14 : 0), top - kButtonHeight, width, kButtonHeight);
        addButton(box, std::string(on ? words().on : words().off), settings.calm() == on, [this, on] {
            GameController::getInstance()->grownUps().setCalm(on);
            layOut();
        });
    }
    addText(std::string(words().calmSays), kTextSize, {kMargin, top - kButtonHeight - kRowGap},
            win_.width - 2 * kMargin);
}

// The photos as thumbnails, newest first, three a row and nine a sheet; a
// touch opens one large. Beyond nine, arrows at the bottom turn the sheets.
void GrownUpsCorner::addPhotosPage(float top) {
    // Read anew at each layout, so a photo deleted since is gone from the sheets.
    const std::vector<std::filesystem::path> photos = album::photos();
    if (photos.empty()) {
        addText(std::string(words().noPhotos), kTextSize, {kMargin, top}, win_.width - 2 * kMargin);
        // The early return also keeps sheets - 1 below from wrapping round at zero.
        return;
    }
    // Rounded up: 9 photos fill 1 sheet, 10 need 2.
    const size_t sheets = (photos.size() + kThumbsPerSheet - 1) / kThumbsPerSheet;
    // Deleting the tenth photo from the second sheet leaves one sheet, so index 1 is drawn back to
    // 0.
    photoSheet_ = std::min(photoSheet_, sheets - 1);
    const float bottom = sheets > 1 ? kMargin + kButtonHeight + kRowGap : kMargin;
    const float gap = 16;
    // The largest square that fits both ways. At 824 wide, with top at 800 and a single sheet, the
    // width allows (824 - 72 - 32) / 3 = 240 and the height (800 - 36 - 32) / 3 = 244, so the cell
    // is 240.
    const float cell = std::min((win_.width - 2 * kMargin - (kThumbsPerRow - 1) * gap) / kThumbsPerRow,
                                (top - bottom - (kThumbRows - 1) * gap) / kThumbRows);
    const float left = (win_.width - kThumbsPerRow * cell - (kThumbsPerRow - 1) * gap) / 2;
    const size_t first = photoSheet_ * kThumbsPerSheet;
    for (size_t i = first; i < std::min(photos.size(), first + kThumbsPerSheet); ++i) {
        // Counted from the sheet's first photo: index 13 on the second sheet is 13 - 9 = 4, so row
        // 1, column 1.
        const int row = static_cast<int>(i - first) / kThumbsPerRow, column = static_cast<int>(i - first) % kThumbsPerRow;
        const Rect box(left + column * (cell + gap), top - (row + 1) * cell - row * gap, cell, cell);
        pe::Sprite* thumb = photoSprite(photos[i]);
        const pe::Size s = thumb->getContentSize();
        // An unreadable photo has no size to divide by. Its cell stays blank but still opens, so
        // the photo can be deleted.
        if (s.width > 0 && s.height > 0) thumb->setScale(std::min(cell / s.width, cell / s.height));
        thumb->setPosition(box.getMidX(), box.getMidY());
        content_->addChild(thumb);
        // The action outlives the local vector, so it keeps its own path.
        const std::filesystem::path photo = photos[i];
        buttons_.push_back({box, [this, photo] {
                                openPhoto_ = photo;
                                pe::trace::emit("corner", {{"op", "photo"}, {"do", "open"}, {"file", photo.filename().string()}});
                                layOut();
                            }});
    }
    if (sheets > 1) addSheetArrows(sheets);
}

// "‹ 2 / 3 ›": the newer sheet, which sheet this is, the older sheet.
void GrownUpsCorner::addSheetArrows(size_t sheets) {
    const float width = (win_.width - 2 * kMargin) / 3;
    // Makes the action for an arrow, with the sheet fixed now. Traced and shown numbers start at
    // 1, photoSheet_ at 0.
    auto turnTo = [this](size_t sheet) {
        return [this, sheet] {
            photoSheet_ = sheet;
            pe::trace::emit("corner", {{"op", "sheet"}, {"sheet", static_cast<int>(sheet) + 1}});
            layOut();
        };
    };
    // photoSheet_ is unsigned, so it may be lowered only when above 0. The first and the last
    // sheet thus show one arrow.
    if (photoSheet_ > 0)
        addButton(Rect(kMargin, kMargin, width, kButtonHeight), "\u2039", false, turnTo(photoSheet_ - 1), kArrowSize);
    if (photoSheet_ + 1 < sheets)
        addButton(Rect(win_.width - kMargin - width, kMargin, width, kButtonHeight), "\u203a", false,
                  turnTo(photoSheet_ + 1), kArrowSize);
    const std::string which = std::to_string(photoSheet_ + 1) + " / " + std::to_string(sheets);
    pe::Label* label = pe::Label::createWithTTF(which, kFont, kButtonSize, {width, kButtonHeight},
                                                pe::TextHAlignment::CENTER, pe::TextVAlignment::CENTER);
    label->setTextColor(kInk);
    label->setPosition(win_.width / 2, kMargin + kButtonHeight / 2);
    content_->addChild(label);
}

// One photo large, with back, share and delete; delete asks first.
void GrownUpsCorner::addPhotoOpen(float top) {
    const float rowTop = kMargin + kButtonHeight;
    // The room between the button row and the tabs. With top at 800, rowTop is 116, the height 800
    // - 116 - 26 = 658 and the picture's centre 116 + 26 + 329 = 471.
    const float height = top - rowTop - kRowGap;
    pe::Sprite* picture = photoSprite(openPhoto_);
    const pe::Size s = picture->getContentSize();
    // The smaller ratio keeps the whole picture in view in its own proportions; a small one is
    // enlarged.
    if (s.width > 0 && s.height > 0) picture->setScale(std::min((win_.width - 2 * kMargin) / s.width, height / s.height));
    picture->setPosition(win_.width / 2, rowTop + kRowGap + height / 2);
    content_->addChild(picture);

    const float gap = 14;
    const float width = (win_.width - 2 * kMargin - 2 * gap) / 3;
    auto box = [&](int i) { return Rect(kMargin + i * (width + gap), kMargin, width, kButtonHeight); };
    const std::string file = openPhoto_.filename().string();
    // While the question shows, it and its two answers take the place of back, share and delete.
    if (askingDelete_) {
        addText(std::string(words().removeAsk), kButtonSize, {kMargin, rowTop + kRowGap + 44}, win_.width - 2 * kMargin);
        addButton(box(0), std::string(words().no), false, [this] {
            askingDelete_ = false;
            layOut();
        });
        addButton(box(2), std::string(words().yes), true, [this, file] {
            album::remove(openPhoto_);
            pe::trace::emit("corner", {{"op", "photo"}, {"do", "delete"}, {"file", file}});
            openPhoto_.clear();
            askingDelete_ = false;
            layOut();
        });
        return;
    }
    addButton(box(0), std::string(words().back), false, [this] {
        openPhoto_.clear();
        layOut();
    });
    addButton(box(1), std::string(words().share), false, [this, file] {
        pe::trace::emit("corner", {{"op", "photo"}, {"do", "share"}, {"file", file}});
        album::share(openPhoto_);
    });
    addButton(box(2), std::string(words().remove), false, [this] {
        askingDelete_ = true;
        layOut();
    });
}

// The paragraphs in a column that a finger scrolls when they are longer
// than the room below the tabs (in a landscape window, or a longer page).
void GrownUpsCorner::addTextPage(float top, const std::vector<std::string>& paragraphs) {
    const float width = win_.width - 2 * kMargin;
    auto* column = pe::ui::ListView::create();
    column->setDirection(pe::ui::ListView::Direction::VERTICAL);
    column->setBounceEnabled(false);
    // Whether the previous paragraph was a heading; true at the start, so a page's opening heading
    // gets the narrow gap of 4.
    bool heading = true;
    for (const std::string& p : paragraphs) {
        // A paragraph of a few words is a heading.
        const bool isHeading = p.size() < 60 && p.find('.') == std::string::npos;
        pe::Label* text = makeText(p, isHeading ? kTextSize : kSmallTextSize, width, isHeading);
        const float height = text->getContentSize().height + (heading && isHeading ? 4 : 10);
        auto* item = pe::ui::Widget::create();
        item->setContentSize({width, height});
        // The label hangs from its top left, so it is set at the item's upper edge and the spare 4
        // or 10 points fall below it.
        text->setPosition(0, height);
        item->addChild(text);
        column->pushBackCustomItem(item);
        heading = isHeading;
    }
    column->setContentSize({width, top - kMargin});
    column->setPosition(kMargin, kMargin);
    content_->addChild(column);
}

void GrownUpsCorner::addButton(Rect box, const std::string& text, bool chosen, std::function<void()> act) {
    addButton(box, text, chosen, std::move(act), kButtonSize);
}

// Draws the button and registers its box with the action. Boxes should not overlap, as a touch
// goes to the first one that holds it.
void GrownUpsCorner::addButton(Rect box, const std::string& text, bool chosen, std::function<void()> act, float size) {
    auto* face = pe::LayerColor::create(chosen ? kChosen : kButton, box.size.width, box.size.height);
    face->setPosition(box.origin);
    content_->addChild(face);
    pe::Label* label = pe::Label::createWithTTF(text, kFont, size, box.size, pe::TextHAlignment::CENTER,
                                                pe::TextVAlignment::CENTER);
    label->setTextColor(chosen ? kChosenInk : kInk);
    label->setPosition(box.size.width / 2, box.size.height / 2);
    face->addChild(label);
    buttons_.push_back({box, std::move(act)});
}

// The text's top left at `topLeft`, wrapped at `width`; its height.
float GrownUpsCorner::addText(const std::string& text, float size, Vec2 topLeft, float width, bool bold) {
    pe::Label* label = makeText(text, size, width, bold);
    label->setPosition(topLeft);
    content_->addChild(label);
    return label->getContentSize().height;
}

void GrownUpsCorner::reportState(pe::trace::Object& state) const {
    // A closed corner that is still waiting for its removal must not report.
    if (current() != this) return;
    pe::trace::Object corner = {{"page", pageName(page_)}};
    // Numbered from 1 and left out on the first sheet: photoSheet_ 1 is reported as 2.
    if (page_ == Page::Photos && photoSheet_ > 0) corner["sheet"] = static_cast<int>(photoSheet_) + 1;
    if (!openPhoto_.empty()) corner["photo"] = openPhoto_.filename().string();
    if (askingDelete_) corner["asking"] = "delete";
    state["corner"] = corner;
}
