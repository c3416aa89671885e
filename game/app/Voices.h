// The spoken clips of the game: the nine praise voices, drawn with
// GameController::getRandom(0, 8). The sound levels count them as voices.
#pragma once

inline constexpr const char* kPraiseVoices[9] = {
    "amazing.mp3", "hmmmm.mp3",  "euuuuuwww.mp3", "itisamazing.mp3", "greatjob.mp3",
    "xcelent.mp3", "loveit.mp3", "thanku.mp3",    "itsgreat.mp3",
};
