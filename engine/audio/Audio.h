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

    // --- sounds a caller keeps and fades (a working loop, a cue) -------------
    // The trace leaves these to their caller, which traces them as its own.
    // Starts `file` once or looping at `gain` (0 .. 1), rising from silence
    // over `fadeIn` seconds so that it never starts with a click. Returns its
    // id, 0 when nothing plays; stopAllEffects stops it too.
    virtual unsigned startSound(std::string_view file, bool loop, float gain, float fadeIn) = 0;
    // Fades the sound out over `seconds` and stops it; an id that has ended,
    // or was never given, is ignored.
    virtual void fadeOutSound(unsigned id, float seconds) = 0;
    // While the effect `effectId` plays (a voice), the music plays at `share`
    // of the volume setMusicVolume gave, then comes back; a later call moves
    // the dip to its effect.
    virtual void duckMusicWhile(unsigned effectId, float share) = 0;
};

// The current engine; a silent one until setAudioEngine installs another.
AudioEngine& audio();
// Replaces (and destroys) the current engine; nullptr restores the silent one.
void setAudioEngine(std::unique_ptr<AudioEngine> engine);

}  // namespace pe
