/*
 * Holds the process-wide profile in a function-local static; setting it replaces the contents in
 * place, so references handed out earlier see the new values.
 */
#include "engine/base/AppProfile.h"

#include <cctype>
#include <utility>

namespace pe {

namespace {
AppProfile& current() {
    static AppProfile profile;
    return profile;
}
}  // namespace

const AppProfile& appProfile() { return current(); }

std::string assetsEnvironmentVariable() {
    std::string name = current().name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + "_ASSETS";
}

void setAppProfile(AppProfile profile) { current() = std::move(profile); }

}  // namespace pe
