// The sounds of the game's own over the care, the wardrobes and the title
// (working loops, pokes, fanfares), each named once here.
#pragma once

#include <array>

namespace sounds {

// Working loops: they play while a tool makes progress.
inline constexpr const char* kSquish = "work_squish.wav";   // soap and its foam
inline constexpr const char* kWater = "work_water.wav";     // the shower
inline constexpr const char* kRub = "work_rub.wav";         // a towel
inline constexpr const char* kBrush = "work_brush.wav";     // a mask brush, a shaving brush
inline constexpr const char* kSteam = "work_steam.wav";     // the steamer: a soft hiss
inline constexpr const char* kBuzz = "work_buzz.wav";       // the salon's trimmer
inline constexpr const char* kRazor = "work_razor.wav";     // the razor through the foam
// Single sounds of a tool's work.
inline constexpr const char* kClack = "stone_clack.wav";    // a hot stone set down
inline constexpr const char* kSquirt = "foam_squirt.wav";   // shaving foam from the tubes
inline constexpr const char* kSnip = "snip.wav";            // the scissors through a tuft
inline constexpr const char* kWhoosh = "whoosh.wav";        // a wardrobe item flying
inline constexpr const char* kSparkle = "sparkle.wav";      // ... and landing
// Pokes and endings.
inline constexpr const char* kGiggleGirl = "giggle_girl.wav";
inline constexpr const char* kGiggleBoy = "giggle_boy.wav";
inline constexpr const char* kBoing = "boing.wav";          // a jester on its spring
inline constexpr const char* kFanfare = "fanfare.wav";      // an activity's end burst
inline constexpr const char* kJingle = "jingle.wav";        // the title screen, first shown
inline constexpr const char* kBubble = "bubble.wav";        // a bubble popped in the title's sky
inline constexpr const char* kDotPop = "dot_pop.wav";       // a step dot filling

// Every sound above, for the catalog and the pack's checks.
inline constexpr std::array<const char*, 19> kOwnSounds = {
    kSquish, kWater,  kRub,     kBrush,   kSteam,      kBuzz,      kRazor, kClack,   kSquirt, kSnip,
    kWhoosh, kSparkle, kGiggleGirl, kGiggleBoy, kBoing, kFanfare, kJingle, kBubble, kDotPop,
};

}  // namespace sounds
