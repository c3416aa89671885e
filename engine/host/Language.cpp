/*
 * Reduces a raw locale or browser tag to a bare lower-case language code, read at each call from
 * the installed source or, while that is empty, from the environment.
 */
#include "engine/host/Language.h"

#include <cctype>
#include <cstdlib>

namespace pe {

namespace {

LanguageSource& source() {
    static LanguageSource s;
    return s;
}

}  // namespace

std::string languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

std::string primaryLanguage(std::string_view tag) {
    std::string code;
    for (char c : tag) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Compared after the cut and the lower-casing, so "C.UTF-8" also ends up as "c" and gives no
    // language.
    if (code == "c" || code == "posix") return {};
    return code;
}

std::string systemLanguage() { return primaryLanguage(source() ? source()() : languageFromEnvironment()); }

void setLanguageSource(LanguageSource s) { source() = std::move(s); }

}  // namespace pe
