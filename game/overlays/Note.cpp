#include "overlays/Note.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/host/Trace.h"
#include "engine/render/Label.h"

namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf";
// Above the grown-ups' gate, so that a touch on the gate also takes it away.
constexpr int kNoteZ = 100001;
// The band the note stands in: from the left edge to short of the settings
// column (whose buttons stand 100 points from the right edge), with its top
// under the title.
constexpr float kLeft = 24, kRightClear = 180, kTopClear = 270;
constexpr float kPadding = 18;
constexpr float kLargest = 30, kSmallest = 14, kStep = 2;
constexpr pe::Color4B kPaper{255, 255, 255, 255};
constexpr uint8_t kPaperOpacity = 242;
constexpr pe::Color4B kInk{107, 42, 82, 255};

Note*& current() {
    static Note* note = nullptr;
    return note;
}

float widthOf(const std::string& text, float fontSize) {
    pe::Label* probe = pe::Label::createWithTTF(text, kFont, fontSize);
    return probe->getTextSize().width;
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

std::vector<std::string> Note::breakIntoLines(std::string_view text, float fontSize, float width) {
    std::vector<std::string> lines;
    for (const std::string& word : wordsOf(text)) {
        if (widthOf(word, fontSize) > width) return {};
        if (!lines.empty() && widthOf(lines.back() + " " + word, fontSize) <= width) lines.back() += " " + word;
        else lines.push_back(word);
    }
    return lines;
}

void Note::show(std::string_view text) {
    pe::log("note: %.*s", static_cast<int>(text.size()), text.data());
    pe::Scene* scene = pe::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (Note* old = current()) old->goAway();
    auto* note = pe::autoreleased(new Note(std::string(text)));
    scene->addChild(note, kNoteZ);
    pe::trace::emit("note", {{"text", note->text_}});
}

Note* Note::shown() { return current(); }

Note::Note(std::string text) : text_(std::move(text)) {
    current() = this;
    layOut();
    auto* touches = pe::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](pe::Touch*, pe::Event*) {
        goAway();
        return false;  // the touch is the screen's as well
    };
    pe::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
}

Note::~Note() {
    if (current() == this) current() = nullptr;
}

// The largest size at which every word fits a line; the smallest otherwise
// (a line may then be cut by the renderer, never a word broken by the note).
void Note::layOut() {
    const pe::Size win = pe::Director::getInstance()->getShownSize();
    const float width = win.width - kLeft - kRightClear - 2 * kPadding;
    float size = kLargest;
    std::vector<std::string> lines;
    for (; size >= kSmallest; size -= kStep) {
        lines = breakIntoLines(text_, size, width);
        if (!lines.empty()) break;
    }
    if (lines.empty()) lines = {text_}, size = kSmallest;
    std::string joined;
    for (const std::string& l : lines) joined += (joined.empty() ? "" : "\n") + l;
    pe::Label* label = pe::Label::createWithTTF(joined, kFont, size, {}, pe::TextHAlignment::CENTER);
    label->setTextColor(kInk);
    const pe::Size text = label->getTextSize();
    const pe::Size box{width + 2 * kPadding, text.height + 2 * kPadding};
    auto* paper = pe::LayerColor::create(kPaper, box.width, box.height);
    paper->setOpacity(kPaperOpacity);
    paper->setPosition(kLeft, win.height - kTopClear - box.height);
    addChild(paper);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(box.width / 2, box.height / 2);
    paper->addChild(label);
}

void Note::goAway() {
    if (going_) return;
    going_ = true;
    if (current() == this) current() = nullptr;
    // Hidden at once, removed at the next frame: it may be inside its own listener now.
    setVisible(false);
    runAction(pe::RemoveSelf::create());
}

void Note::reportState(pe::trace::Object& state) const {
    if (!going_) state["note"] = text_;
}
