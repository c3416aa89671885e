// What a grown-up sets in the grown-ups' corner, kept in the store: a level
// for each kind of sound, the wind-down timer and calm mode. Read from the
// store on first use; every change is stored at once. With nothing stored
// every level is full, the timer off and calm mode follows the app setting
// and the host's preference (reducedMotion, prefers-reduced-motion).
#pragma once

#include <array>
#include <string_view>

enum class SoundKind { Music, Effects, Voices };

class GrownUpSettings {
public:
    static constexpr int kLevels = 5;        // 0 (off) .. 4 (full)
    static constexpr int kFullLevel = kLevels - 1;
    static constexpr std::array<int, 4> kWindDownChoices = {0, 10, 20, 30};  // minutes; 0 off

    // The kind a sound file is: music is what plays as the background music;
    // the praise voices are voices; everything else is an effect.
    static SoundKind kindOfEffect(std::string_view file);
    // The gain a level gives, 0 (silence) .. 1.
    static float gainOf(int level);

    int level(SoundKind kind);
    void setLevel(SoundKind kind, int level);
    float gain(SoundKind kind) { return gainOf(level(kind)); }

    int windDownMinutes();
    void setWindDownMinutes(int minutes);

    bool calm();
    void setCalm(bool on);

    // When the goodnight screen last showed (seconds since 1970, wall
    // clock); 0: never.
    long long goodnightAt();
    void setGoodnightAt(long long seconds);

private:
    void load();

    bool loaded_ = false;
    std::array<int, 3> levels_{kFullLevel, kFullLevel, kFullLevel};
    int windDown_ = 0;
    int calm_ = -1;  // -1: not set here, the app setting and the host decide
    long long goodnightAt_ = 0;
};
