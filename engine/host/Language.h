// The language the player's system is set to, for the game to pick its words.
// The desktop reads it from the environment; a host that knows better (the
// browser's navigator.language) installs its own source; the replay driver
// fixes it so that a run does not depend on the machine.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pe {

// The primary language of the system as a lower-case code ("fr" for
// "fr_CA.UTF-8" or "fr-CA"); empty when none is set or it is "C"/"POSIX".
std::string systemLanguage();

// Where systemLanguage() reads the raw tag; an empty source restores the
// environment's.
using LanguageSource = std::function<std::string()>;
void setLanguageSource(LanguageSource source);

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as
// the C library orders them for messages.
std::string languageFromEnvironment();
// "fr_CA.UTF-8", "fr-CA", "FR" -> "fr"; "C", "POSIX" and "" -> "".
std::string primaryLanguage(std::string_view tag);

}  // namespace pe
