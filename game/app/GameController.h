// The one game-wide service object: the stored preferences, music and
// effects behind the player's switches, vibration, random numbers, the
// last-played day, and the scene router with the two scene numbers it keeps.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GrownUpSettings.h"
#include "app/Voices.h"

namespace pe {
class Scene;
}
class Extras;


class GameController {
public:
    // The shared controller, created on first use; creating it seeds the C
    // library's random generator with the current time in seconds.
    static GameController* getInstance();
    static GameController* gameObject;
    // Replaces the random seed (a replay's --seed): distinct seeds give
    // distinct numbers, 0 and 1 included.
    static void seedRandom(unsigned seed);
    // Drops the shared controller (and its services facade), so that the
    // next getInstance() starts afresh: for hosts that start the game more
    // than once in a process, and tests. The game itself never calls it.
    static void resetInstance();

    // Wall-clock time for seeding, currentTimeMillis and the day tracking.
    // An empty function restores the system clock.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void setClock(Clock clock);
    static std::chrono::system_clock::time_point now();

    GameController();
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // --- scene router ----------------------------------------------------
    // Records the numbers, asks for the ads, then builds scene `sceneNumber`
    // and hands it to the director. The two other arguments are unused.
    void createScene(int sceneNumber, int, int);
    int getCurrentSceneNumber() const { return currentScene_; }
    int getPreviousSceneNumber() const { return previousScene_; }

    // --- switches ----------------------------------------------------------
    void setSFXEnabled(bool on);
    void setBGMEnabled(bool on);
    void seVibrateEnabled(bool on);
    bool isSFXEnabled() const { return sfxEnabled_; }
    bool isBGMEnabled() const { return bgmEnabled_; }
    bool isVibrateEnabled() const { return vibrateEnabled_; }

    // --- stored preferences (text encodings over the key-value store) ------
    void setBoolForKey(const char* key, bool value);
    bool getBoolForKey(const char* key, bool def);
    void setIntegerForKey(const char* key, int value);
    // Numbers beyond the 32-bit range read as INT_MAX / INT_MIN.
    int getIntegerForKey(const char* key, int def);
    // A stored wardrobe choice read as an int, 1..items; anything else (0,
    // -1, 99999, "abc", "") reads as the first item, with one log line.
    int getChoiceForKey(const char* key, int items);
    void setFloatForKey(const char* key, float value);
    float getFloatForKey(const char* key, float def);
    void setDoubleForKey(const char* key, double value);
    double getDoubleForKey(const char* key, double def);
    void setStringForKey(const char* key, std::string value);
    std::string getStringForKey(const char* key, std::string def);

    // --- sound ---------------------------------------------------------------
    // Every sound passes the switches, then the grown-up's level of its kind
    // (GrownUpSettings): level 0 plays nothing, the others scale the gain.
    void playSFX(const char* name);
    void playBGM(const char* name, bool loop);
    void stopSounds();
    void pauseSounds();
    void resumeSounds();
    // The music's volume: its level's gain times `musicShare` (1 unless
    // something asks the music to make way); the engine is told only of changes.
    void applyMusicVolume(float musicShare = 1);
    GrownUpSettings& grownUps() { return grownUps_; }

    // While a voice plays the music dips to this share of its volume (the
    // engine brings it back as the voice ends), whatever its level.
    static constexpr float kMusicUnderVoice = 0.45f;

    // --- the game's own sounds (working sounds, pokes, fanfares) ------------------
    // Silenced by the sound-effects switch as playSFX is and played at the
    // effects' level (level 0 plays nothing), traced as "feel" {name, op} and never as "sfx"; they draw no
    // random number. Once: op "play".
    void playFeel(const char* name);
    // The working loop `name` plays (op "start"): the one playing goes on
    // when it is the same sound, else it fades out first; never two at once.
    void startWorking(const char* name);
    // The working loop fades out over kWorkingFade seconds (op "stop").
    static constexpr float kWorkingFade = 0.08f;
    void stopWorking();
    // The working loop playing now ("" for none).
    const std::string& workingSound() const { return working_; }

    // --- platform --------------------------------------------------------------
    void doVibrate();
    // The services facade, created on first need and kept.
    Extras* getExtras();
    // The game time (the director's seconds) before which the grown-ups'
    // gate stays shut: it rests a moment after a wrong answer.
    double gateShutUntil() const { return gateShutUntil_; }
    void shutGateUntil(double gameTime) { gateShutUntil_ = gameTime; }
    // Wrong answers given at the gate since its last right one (each rests
    // it longer); a right answer forgets them.
    int gateWrongAnswers() const { return gateWrongAnswers_; }
    void countGateWrongAnswer() { ++gateWrongAnswers_; }
    void forgetGateWrongAnswers() { gateWrongAnswers_ = 0; }

    // --- time and random numbers ---------------------------------------------
    static std::int64_t currentTimeMillis();
    // Uniform over min..max inclusive.
    static int getRandom(int min, int max);
    // A random multiple of `step` inside min..max.
    static int getRandom(int min, int max, int step);
    // As getRandom(min, max), redrawn while the value is excluded; -1 when 99
    // draws in a row were all excluded.
    static int getRandom(int min, int max, std::vector<int> excluded);

    // --- last played day -------------------------------------------------------
    void initLastDay();
    void setTodayAsLastDay();
    bool isDayHasPassed() const;
    int getLastYear() const { return lastYear_; }    // years since 1900
    int getLastMonth() const { return lastMonth_; }  // 0..11
    int getLastMDay() const { return lastMDay_; }    // 1..31

private:
    void showScene(int sceneNumber);

    std::string working_;
    unsigned workingId_ = 0;

    int currentScene_ = 0;
    int previousScene_ = 0;
    bool sfxEnabled_ = false;
    bool bgmEnabled_ = false;
    bool vibrateEnabled_ = false;
    std::unique_ptr<Extras> extras_;
    double gateShutUntil_ = 0;
    int gateWrongAnswers_ = 0;
    GrownUpSettings grownUps_;
    float musicVolume_ = 1;  // what the engine was last told
    int lastMDay_ = 0;
    int lastMonth_ = 0;
    int lastYear_ = 0;
};
