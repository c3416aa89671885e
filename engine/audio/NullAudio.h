// An audio engine that plays nothing and remembers nothing.
#pragma once

#include "engine/audio/Audio.h"

namespace pe {

// Can stand wherever an AudioEngine is needed, since each override returns at once.
class NullAudio final : public AudioEngine {
public:
    void preloadMusic(std::string_view) override {}
    void playMusic(std::string_view, bool) override {}
    void stopMusic(bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    // Stays false even right after playMusic, so code that waits here for music to start would
    // wait forever.
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    void preloadEffect(std::string_view) override {}
    // The interface's id for nothing playing; the name is not looked up, so a missing file goes
    // unreported.
    unsigned playEffect(std::string_view, bool, float, float, float) override { return 0; }
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    unsigned startSound(std::string_view, bool, float, float) override { return 0; }
    void fadeOutSound(unsigned, float) override {}
    void duckMusicWhile(unsigned, float) override {}
};

}  // namespace pe
