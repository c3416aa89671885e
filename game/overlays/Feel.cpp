/*
 * Keeps a held tool's sound going with its progress and answers taps with a sound and a reaction,
 * on the caller's game time.
 */
#include "overlays/Feel.h"

#include "app/GameController.h"

namespace feel {

const ToolSound* WorkingSound::soundOf(int tool) const {
    for (const ToolSound& s : table_)
        if (s.tool == tool) return &s;
    return nullptr;
}

void WorkingSound::worked(int tool, double now) {
    const ToolSound* s = soundOf(tool);
    if (!s) return;
    GameController* gc = GameController::getInstance();
    if (!s->loops) {
        gc->playFeel(s->sound);
        return;
    }
    gc->startWorking(s->sound);
    playing_ = true;
    lastWork_ = now;
}

void WorkingSound::tick(double now) {
    // The 1e-9 lets a gap that rounding left a hair short of 0.04 count as full.
    if (playing_ && now - lastWork_ >= kQuietGap - 1e-9) stop();
}

void WorkingSound::stop() {
    if (!playing_) return;
    playing_ = false;
    GameController::getInstance()->stopWorking();
}

bool Poke::poke(double now) {
    // A refused tap leaves last_ alone: after an answer at 1.0, a tap at 1.5 is refused and one at
    // 1.6 answered.
    if (now - last_ < kGap - 1e-9) return false;
    last_ = now;
    GameController::getInstance()->playFeel(sound_);
    for (CharacterFace* face : who_)
        if (face) face->react(how_);
    return true;
}

}  // namespace feel
