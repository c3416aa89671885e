// The game's own sounds over the scenes: a held tool's working sound while
// it makes progress, and the pokes that make a character giggle.
//
// They go through the game controller's own sounds (GameController::
// playFeel, startWorking, stopWorking): silenced by the sound-effects switch,
// traced as "feel", timed by the game clock alone (no random number), so
// that no rule, trace event or dump field of the scenes changes.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "overlays/CharacterFace.h"

namespace feel {

// A tool's working sound: a loop that plays while the tool makes progress,
// or a single sound at each step of progress (a stone set down).
struct ToolSound {
    int tool;           // the scene's active-tool value
    const char* sound;  // the pack's file
    bool loops = true;
};

// The working sound of the held tool. A scene tells it each move that made
// progress; the loop starts with the first, goes on while they keep coming,
// and fades out once kQuietGap passes without one, or the finger lifts, so
// that it is silent within kQuietGap + a frame + GameController::kWorkingFade
// (under 0.15 s) of the last progress.
class WorkingSound {
public:
    static constexpr double kQuietGap = 0.04;

    explicit WorkingSound(std::span<const ToolSound> table) : table_(table) {}
    // The tool `tool` made progress at game time `now`.
    void worked(int tool, double now);
    // Every frame: fades the loop once no progress came for kQuietGap.
    void tick(double now);
    // The finger lifted, or the scene goes.
    void stop();
    // The tool's entry in the table, or null.
    const ToolSound* soundOf(int tool) const;

private:
    std::span<const ToolSound> table_;
    double lastWork_ = 0;
    bool playing_ = false;
};

// One character's answer to a tap: its sound and a reaction, at most once
// every kGap seconds.
class Poke {
public:
    static constexpr double kGap = 0.6;

    // `who`: the faces that react (a face, and the one moving a picture it shares).
    Poke(std::initializer_list<CharacterFace*> who, const char* sound, const Reaction& how)
        : who_(who), sound_(sound), how_(how) {}
    Poke(CharacterFace* who, const char* sound, const Reaction& how) : Poke({who}, sound, how) {}
    // Answers a tap at game time `now`; false when the last answer was too recent.
    bool poke(double now);

private:
    std::vector<CharacterFace*> who_;
    const char* sound_;
    Reaction how_;
    double last_ = -kGap;
};

}  // namespace feel
