// A short note for the grown-up, over whatever screen runs: what happened
// after a way out that opens nothing here (no store page, no share sheet, an
// address the platform refuses). It stands in the upper left of the window,
// clear of the play button at the bottom and of the settings column and the
// navigation at the sides; its lines break between words, and a word too
// long for a line (an address) makes the text smaller rather than being cut.
// The first touch anywhere takes it away (the touch goes on to the screen).
// Traced as {"ev":"note","text":...}; the dump's state says "note" while it
// shows. A new note takes the place of the one before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/host/StateReport.h"

class Note : public pe::Layer, public pe::StateReporter {
public:
    // Shows `text` over the running scene (a log line where none runs).
    static void show(std::string_view text);
    // The note over the running scene, or null.
    static Note* shown();

    // `text` broken into lines of at most `width` points at `fontSize`,
    // only between words; empty when a single word is wider than that.
    static std::vector<std::string> breakIntoLines(std::string_view text, float fontSize, float width);

    const std::string& text() const { return text_; }
    void reportState(pe::trace::Object& state) const override;

private:
    explicit Note(std::string text);
    ~Note() override;
    void layOut();
    void goAway();

    std::string text_;
    bool going_ = false;
};
