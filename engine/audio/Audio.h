// The audio engine: one background music track and any number of effects.
// Names are asset names ("BgM.mp3", "tap.wav"). Backends:
//   SdlMixerAudio  - plays through SDL_mixer (WAV, MP3), in engine/backends/sdl
//   RecordingAudio - records every call (tests, the replay trace)
//   NullAudio      - plays nothing
#pragma once

#include <memory>
#include <string_view>

namespace pe {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadMusic(std::string_view file) = 0;
    virtual void playMusic(std::string_view file, bool loop) = 0;
    // releaseData false keeps the decoded music for the next play.
    virtual void stopMusic(bool releaseData = false) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music plays and is not paused.
    virtual bool isMusicPlaying() const = 0;
    // The music's volume from now on, 0 (silent) .. 1 (as recorded, the start).
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(std::string_view file) = 0;
    // pitch 1 is unchanged; pan -1 (left) .. 1 (right); gain 0 .. 1.
    // Returns an id for the playing effect, 0 when nothing plays.
    virtual unsigned playEffect(std::string_view file, bool loop = false, float pitch = 1, float pan = 0,
                                float gain = 1) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

// The current engine; a silent one until setAudioEngine installs another.
AudioEngine& audio();
// Replaces (and destroys) the current engine; nullptr restores the silent one.
void setAudioEngine(std::unique_ptr<AudioEngine> engine);

}  // namespace pe
