// The grown-ups' gate's question in the languages the game's font can draw,
// its factors in words; English for any other language.
#pragma once

#include <string>
#include <string_view>

// The question for a × b (both 3..9) in `language`, a lower-case primary
// language code such as "fr" (pe::systemLanguage()).
std::string gateQuestion(std::string_view language, int a, int b);
