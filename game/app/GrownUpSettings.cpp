/*
 * Holds the grown-ups' choices in memory in front of the controller's key store. The first getter
 * or setter called runs load(), which reads every key in one go; from then on getters answer from
 * the members, and each setter changes its member and its key together. Sorting a file into a kind
 * and turning a level into a gain are static and touch neither.
 */
#include "app/GrownUpSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/GameController.h"
#include "app/Voices.h"
#include "overlays/CharacterFace.h"

namespace {

// In the order of SoundKind: index(kind) picks both the key here and the slot in levels_, so
// reordering one alone would swap the stored levels.
constexpr const char* kLevelKeys[] = {"musicLevel", "effectsLevel", "voicesLevel"};
constexpr const char* kWindDownKey = "windDownMinutes";
constexpr const char* kCalmKey = "calmMode";
constexpr const char* kGoodnightKey = "goodnightAt";
// Each level about twice as loud as the one below it, to the ear.
constexpr float kGains[GrownUpSettings::kLevels] = {0, 0.2f, 0.4f, 0.7f, 1};

int index(SoundKind kind) { return static_cast<int>(kind); }

}  // namespace

// Compares the whole name, so a praise clip given with a folder in front counts as an effect.
// Music is never returned.
SoundKind GrownUpSettings::kindOfEffect(std::string_view file) {
    for (const char* voice : kPraiseVoices)
        if (file == voice) return SoundKind::Voices;
    return SoundKind::Effects;
}

float GrownUpSettings::gainOf(int level) { return kGains[std::clamp(level, 0, kFullLevel)]; }

// Stored texts out of range read as the nearest choice; unreadable ones as the default.
void GrownUpSettings::load() {
    if (loaded_) return;
    loaded_ = true;
    GameController* gc = GameController::getInstance();
    for (int k = 0; k < 3; ++k) levels_[k] = std::clamp(gc->getIntegerForKey(kLevelKeys[k], kFullLevel), 0, kFullLevel);
    int minutes = gc->getIntegerForKey(kWindDownKey, 0);
    // A number that is not one of the choices turns the timer off instead of moving to the
    // nearest: 20 stays 20, 15 becomes 0.
    windDown_ = std::find(kWindDownChoices.begin(), kWindDownChoices.end(), minutes) != kWindDownChoices.end() ? minutes : 0;
    const std::string calm = gc->getStringForKey(kCalmKey, "");
    // An empty text means nothing was chosen, and calm_ stays -1. Reading the bool regardless
    // would turn that into a firm "off".
    if (!calm.empty()) calm_ = gc->getBoolForKey(kCalmKey, false) ? 1 : 0;
    goodnightAt_ = std::atoll(gc->getStringForKey(kGoodnightKey, "0").c_str());
}

int GrownUpSettings::level(SoundKind kind) {
    load();
    return levels_[index(kind)];
}

void GrownUpSettings::setLevel(SoundKind kind, int level) {
    load();
    levels_[index(kind)] = std::clamp(level, 0, kFullLevel);
    GameController::getInstance()->setIntegerForKey(kLevelKeys[index(kind)], levels_[index(kind)]);
}

int GrownUpSettings::windDownMinutes() {
    load();
    return windDown_;
}

void GrownUpSettings::setWindDownMinutes(int minutes) {
    load();
    windDown_ = minutes;
    GameController::getInstance()->setIntegerForKey(kWindDownKey, minutes);
}

bool GrownUpSettings::calm() {
    load();
    // While calm_ is -1 the preference is asked for on every call, so a change in it shows at
    // once; setCalm ends that.
    return calm_ < 0 ? hostOrAppReducesMotion() : calm_ == 1;
}

void GrownUpSettings::setCalm(bool on) {
    load();
    calm_ = on ? 1 : 0;
    GameController::getInstance()->setBoolForKey(kCalmKey, on);
}

long long GrownUpSettings::goodnightAt() {
    load();
    return goodnightAt_;
}

void GrownUpSettings::setGoodnightAt(long long seconds) {
    load();
    goodnightAt_ = seconds;
    GameController::getInstance()->setStringForKey(kGoodnightKey, std::to_string(seconds));
}
