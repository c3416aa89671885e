/*
 * A scene request records the scene numbers, sees to the ads, and only then builds the scene and
 * hands it to the director. Preferences pass through text encodings into the user's store. Sounds
 * pass a switch and a level before they reach the audio engine. The switches start off and follow
 * their setters alone, so a stored switch takes effect only once a caller reads it and sets it.
 * The replaceable clock feeds the first random seed, the millisecond time and the last-played day
 * alike.
 */
#include "app/GameController.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/SceneRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/Trace.h"
#include "engine/io/Store.h"
#include "overlays/Goodnight.h"
#include "platform/Extras.h"

namespace {

// The host decides what ad kind 2 is; the game asks for no other.
constexpr int kAdKind = 2;
constexpr float kMainSceneFadeSeconds = 0.5f;
constexpr int kMaxExclusionDraws = 99;

// A static inside a function is built on first use, so the clock can be set or read even while
// other statics are being initialised.
GameController::Clock& clockFunction() {
    static GameController::Clock clock;
    return clock;
}

// The first snprintf only measures and the second writes; the extra 1 is the terminator, for which
// the string already has room. 0.5 with "%f" measures 8 and gives "0.500000". A failed measure is
// negative and becomes an empty text.
std::string formatted(const char* fmt, double v) {
    int n = std::snprintf(nullptr, 0, fmt, v);
    std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, fmt, v);
    return text;
}

// The key is part of the stored text: isSFXEnable switched on is kept as "isSFXEnabletrue". A
// change to this form would make existing stores read as false.
std::string encodedBool(const char* key, bool v) { return std::string(key) + (v ? "true" : "false"); }

// Decimal text as the C library reads it (leading blanks, a sign, digits,
// anything after ignored; 0 without digits), saturated to 32 bits so that a
// long number has a defined value.
int parseInt(const std::string& text) {
    // "99999999999" fits in 64 bits and is clamped to 2147483647; text too long even for 64 bits
    // is saturated by strtoll first.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

struct LocalDate {
    int year;   // since 1900
    int month;  // 0..11
    int mday;   // 1..31
};

// The day is that of the local time zone, and it follows a clock given to setClock.
LocalDate today() {
    std::time_t t = std::chrono::system_clock::to_time_t(GameController::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year, tm.tm_mon, tm.tm_mday};
}

pe::KeyValueStore& store() { return pe::userStore(); }

}  // namespace

// --- the shared instance and the clock ------------------------------------

GameController* GameController::gameObject = nullptr;

GameController* GameController::getInstance() {
    if (!gameObject) {
        gameObject = new GameController();
        // Creation seeds the generator, so a replay must call seedRandom after the first
        // getInstance, or its seed is overwritten here.
        std::srand(static_cast<unsigned>(std::chrono::system_clock::to_time_t(now())));
    }
    return gameObject;
}

void GameController::seedRandom(unsigned seed) {
    // Some C libraries (glibc) seed 0 as 1; there seed 0 skips one number,
    // so that it plays otherwise than seed 1.
    static const bool zeroSeedsAsOne = [] {
        // The probe reseeds the generator itself, so it has to come before the real srand below;
        // being static, it runs on the first call only.
        std::srand(0);
        int first = std::rand();
        std::srand(1);
        return first == std::rand();
    }();
    std::srand(seed);
    if (seed == 0 && zeroSeedsAsOne) (void)std::rand();
}

// Pointers from getInstance and getExtras dangle after this. The clock lives outside the object
// and stays as set.
void GameController::resetInstance() {
    delete gameObject;
    gameObject = nullptr;
}

void GameController::setClock(Clock clock) { clockFunction() = std::move(clock); }

std::chrono::system_clock::time_point GameController::now() {
    const Clock& clock = clockFunction();
    return clock ? clock() : std::chrono::system_clock::now();
}

GameController::GameController() = default;
GameController::~GameController() = default;

// --- scene router ------------------------------------------------------------

void GameController::createScene(int sceneNumber, int, int) {
    // Both numbers change before the range test and before the scene is built. Going from 5 to 7
    // leaves previous 5 and current 7 for the new scene's construction to read, and a request that
    // ends up showing nothing changes them too.
    previousScene_ = currentScene_;
    currentScene_ = sceneNumber;
    pe::trace::emit("scene", {{"n", sceneNumber}, {"prev", previousScene_}});
    goodnight::sceneChanged();

    // The splash and main screens only preload the next ad; every other
    // screen shows one first. Both before the new scene is built.
    if (sceneNumber != scenes::kSplash && sceneNumber != scenes::kMain)
        getInstance()->getExtras()->showAds(kAdKind);
    getInstance()->getExtras()->loadAds(kAdKind);

    if (sceneNumber < scenes::kFirst || sceneNumber > scenes::lastScene()) return;
    showScene(sceneNumber);
}

void GameController::showScene(int sceneNumber) {
    pe::Scene* scene = scenes::makeScene(sceneNumber);
    if (!scene) {
        pe::log("router: scene %d is not available; the running scene stays", sceneNumber);
        return;
    }
    pe::Director* director = pe::Director::getInstance();
    // GameApp asks for the splash at launch, as its first scene, so it is run; later scenes
    // replace the running one.
    if (sceneNumber == scenes::kSplash)
        director->runWithScene(scene);
    else if (sceneNumber == scenes::kMain)
        director->replaceScene(pe::TransitionFade::create(kMainSceneFadeSeconds, scene));
    else
        director->replaceScene(scene);
}

// --- switches --------------------------------------------------------------------

void GameController::setSFXEnabled(bool on) {
    // The switch is tested only when a sound starts, so a working loop already playing would go on
    // without this. Effects begun by playSFX or playFeel are left to play out.
    if (!on) stopWorking();
    sfxEnabled_ = on;
    setBoolForKey("isSFXEnable", on);
}

// Music already playing is not touched; the switch acts on later calls of playBGM, pauseSounds and
// resumeSounds.
void GameController::setBGMEnabled(bool on) {
    bgmEnabled_ = on;
    setBoolForKey("isBGMEnable", on);
}

void GameController::seVibrateEnabled(bool on) {
    vibrateEnabled_ = on;
    setBoolForKey("isVibrateEnable", on);
}

// --- stored preferences ----------------------------------------------------------
// Every read hands the store the caller's default in the stored encoding, so
// an absent key and a stored default read alike.

void GameController::setBoolForKey(const char* key, bool value) { store().setString(key, encodedBool(key, value)); }

// The default counts only for an absent key. Any stored text other than the exact encoding of true
// reads as false, even when def is true.
bool GameController::getBoolForKey(const char* key, bool def) {
    return store().getString(key, encodedBool(key, def)) == encodedBool(key, true);
}

void GameController::setIntegerForKey(const char* key, int value) { store().setString(key, std::to_string(value)); }

int GameController::getIntegerForKey(const char* key, int def) {
    return parseInt(store().getString(key, std::to_string(def)));
}

int GameController::getChoiceForKey(const char* key, int items) {
    constexpr int kFirst = 1;
    const int value = getIntegerForKey(key, kFirst);
    // With 5 items, 5 is accepted and 6 reads as 1. The store is not corrected, so a bad value is
    // logged again at each read.
    if (value >= kFirst && value <= items) return value;
    pe::log("store: %s holds \"%.32s\", not a choice from %d to %d; the first is worn", key,
            store().getString(key).c_str(), kFirst, items);
    return kFirst;
}

// "%f" keeps six decimals, so 0.0000001 reads back as 0. Defaults take the same path in the
// getters and are rounded alike.
void GameController::setFloatForKey(const char* key, float value) { store().setString(key, formatted("%f", value)); }

float GameController::getFloatForKey(const char* key, float def) {
    return static_cast<float>(std::atof(store().getString(key, formatted("%f", def)).c_str()));
}

void GameController::setDoubleForKey(const char* key, double value) { store().setString(key, formatted("%f", value)); }

double GameController::getDoubleForKey(const char* key, double def) {
    return std::atof(store().getString(key, formatted("%f", def)).c_str());
}

void GameController::setStringForKey(const char* key, std::string value) { store().setString(key, value); }

std::string GameController::getStringForKey(const char* key, std::string def) { return store().getString(key, def); }

// --- sound --------------------------------------------------------------------------

void GameController::playSFX(const char* name) {
    if (!sfxEnabled_) return;
    const SoundKind kind = GrownUpSettings::kindOfEffect(name);
    const float gain = grownUps_.gain(kind);
    if (gain <= 0) return;
    unsigned id = pe::audio().playEffect(name, false, 1.0f, 0.0f, gain);
    // An id of 0 is taken as nothing playing, so the music does not dip for a voice that never
    // started.
    if (kind == SoundKind::Voices && id) pe::audio().duckMusicWhile(id, kMusicUnderVoice);
}

void GameController::playBGM(const char* name, bool loop) {
    if (!bgmEnabled_ || grownUps_.level(SoundKind::Music) == 0) return;
    // Set before the music starts, so that it begins at its proper volume. Without an argument the
    // share is 1, which also ends a smaller share asked for earlier.
    applyMusicVolume();
    pe::audio().playMusic(name, loop);
}

void GameController::applyMusicVolume(float musicShare) {
    const float volume = grownUps_.gain(SoundKind::Music) * musicShare;
    // With a gain of 0.5 and a share of 0.5 the engine is told 0.25, and a second such call sends
    // nothing. This works only while every change of the music's volume goes through here.
    if (volume == musicVolume_) return;
    musicVolume_ = volume;
    pe::audio().setMusicVolume(volume);
}

// Not gated: whatever plays stops, even after a switch went off.
void GameController::stopSounds() {
    pe::audio().stopMusic(false);
    pe::audio().stopAllEffects();
    // The working loop is silenced with the effects, so its name must be forgotten; otherwise
    // startWorking would take the same loop as still playing and return early.
    working_.clear();
    workingId_ = 0;
}

// --- the game's own sounds ------------------------------------------------------------

namespace {
// A loop rises this fast from silence, so that it never starts with a click.
constexpr float kWorkingFadeIn = 0.02f;

void traceFeel(const char* name, const char* op) { pe::trace::emit("feel", {{"name", name}, {"op", op}}); }
}  // namespace

void GameController::playFeel(const char* name) {
    const float gain = grownUps_.gain(SoundKind::Effects);
    if (!sfxEnabled_ || gain <= 0) return;
    pe::audio().startSound(name, false, gain, 0);
    traceFeel(name, "play");
}

void GameController::startWorking(const char* name) {
    const float gain = grownUps_.gain(SoundKind::Effects);
    // A caller may ask for the same loop again and again without restarting it, since the names
    // are compared by content.
    if (!sfxEnabled_ || gain <= 0 || working_ == name) return;
    stopWorking();
    workingId_ = pe::audio().startSound(name, true, gain, kWorkingFadeIn);
    // Set only after stopWorking, which clears the name of the loop before.
    working_ = name;
    traceFeel(name, "start");
}

void GameController::stopWorking() {
    if (working_.empty()) return;
    pe::audio().fadeOutSound(workingId_, kWorkingFade);
    // Traced before the name is cleared, as the trace needs it.
    traceFeel(working_.c_str(), "stop");
    working_.clear();
    workingId_ = 0;
}

void GameController::pauseSounds() {
    if (bgmEnabled_) pe::audio().pauseMusic();
    if (sfxEnabled_) pe::audio().pauseAllEffects();
}

void GameController::resumeSounds() {
    if (bgmEnabled_) pe::audio().resumeMusic();
    if (sfxEnabled_) pe::audio().resumeAllEffects();
}

// --- platform -------------------------------------------------------------------------

void GameController::doVibrate() {
    if (vibrateEnabled_) getInstance()->getExtras()->doVibrate();
}

Extras* GameController::getExtras() {
    // The controller owns the facade; callers borrow the pointer and must not delete it.
    if (!extras_) extras_.reset(Extras::create());
    return extras_.get();
}

// --- time and random numbers ------------------------------------------------------------

std::int64_t GameController::currentTimeMillis() {
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now().time_since_epoch()).count();
    return static_cast<std::int64_t>(micros / 1000);
}

// The + 1 makes both ends reachable: for 1..6 the remainder is 0..5, then 1 is added. max must not
// be below min; at min - 1 the divisor would be 0.
int GameController::getRandom(int min, int max) { return std::rand() % (max - min + 1) + min; }

// The first and last multiples of `step` inside min..max (ceiling and floor
// of the quotients, which for the game's non-negative ranges are the
// truncated quotient plus one on a remainder, and the truncated quotient).
int GameController::getRandom(int min, int max, int step) {
    // For 7..20 by 5, first is 1 + 1 = 2 and last is 4, so the result is 10, 15 or 20. The range
    // must hold a multiple of step: 6..9 by 5 gives first 2 and last 1, and a divisor of 0.
    int first = min / step + ((min % step != 0 && min > 0) ? 1 : 0);
    int last = max / step - ((max % step != 0 && max < 0) ? 1 : 0);
    return (first + std::rand() % (last - first + 1)) * step;
}

int GameController::getRandom(int min, int max, std::vector<int> excluded) {
    // The limit ends the search when the list excludes the whole range. A range that itself
    // contains -1 cannot tell that value from failure.
    for (int draw = 0; draw < kMaxExclusionDraws; ++draw) {
        int v = getRandom(min, max);
        if (std::find(excluded.begin(), excluded.end(), v) == excluded.end()) return v;
    }
    return -1;
}

// --- last played day ---------------------------------------------------------------------

void GameController::initLastDay() {
    LocalDate now = today();
    // With nothing stored, the last day becomes this date a year ago, so isDayHasPassed is true on
    // a first run. Nothing is written to the store here.
    lastYear_ = getIntegerForKey("lastYear", now.year - 1);
    lastMonth_ = getIntegerForKey("lastMonth", now.month);
    lastMDay_ = getIntegerForKey("lastMDay", now.mday);
}

void GameController::setTodayAsLastDay() {
    // The date is read once, so that the three numbers belong to one day even around midnight.
    // Store and members are both updated, so isDayHasPassed needs no new initLastDay.
    LocalDate now = today();
    setIntegerForKey("lastYear", now.year);
    setIntegerForKey("lastMonth", now.month);
    setIntegerForKey("lastMDay", now.mday);
    lastYear_ = now.year;
    lastMonth_ = now.month;
    lastMDay_ = now.mday;
}

bool GameController::isDayHasPassed() const {
    LocalDate now = today();
    // The largest unit that differs decides: 1 January follows 31 December because the year
    // settles it before month 0 meets month 11. The same day, or a clock set back to an earlier
    // one, gives false.
    if (now.year != lastYear_) return now.year > lastYear_;
    if (now.month != lastMonth_) return now.month > lastMonth_;
    return now.mday > lastMDay_;
}
