// The grown-ups' corner's words in the languages of the gate's question;
// English for any other language. The privacy page's own words are in the
// site's page, a section for each of these languages.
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
    std::string_view pageLanguage;  // the privacy page's section in this language (its lang="...")
    // About: "{v}" the version; "{n}" pixels a point, "{w}" the design width.
    std::string_view version, pictureScale, packUnreadable;
    std::string_view noAds, androidAds;  // what the builds do not do; the Android host's ad rule
    std::string_view publisherPrivacy;   // "{url}" the deployer's privacy page
};

// The words for `language`, a lower-case primary language code ("fr").
const CornerWords& cornerWords(std::string_view language);
