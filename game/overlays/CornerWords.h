// The grown-ups' corner's words in the languages of the gate's question;
// English for any other language.
#pragma once

#include <string_view>

struct CornerWords {
    std::string_view entry;      // the main screen's way in
    std::string_view title;
    std::string_view sound, windDown, calm, photos, privacy, about;  // the pages
    std::string_view music, effects, voices;
    std::string_view off, on;
    std::string_view minutes;    // "{n} min"
    std::string_view windDownSays;  // what the timer does
    std::string_view calmSays;      // what calm mode does
    std::string_view noPhotos;
    std::string_view open, share, remove, removeAsk, yes, no, back;
    std::string_view goodnight;  // over the sleeping children
};

// The words for `language`, a lower-case primary language code ("fr").
const CornerWords& cornerWords(std::string_view language);
