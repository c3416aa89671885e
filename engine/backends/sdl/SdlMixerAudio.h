// Implements AudioEngine through SDL_mixer: music (MP3, WAV, OGG) on the
// music stream and effects and kept sounds on mixing channels (kept sounds
// fade in and out with the channels' own fades; the music's dip under a
// voice ends when the voice's channel finishes). When no audio device can be opened (a
// headless machine), it logs once and stays silent.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace pe {

class SdlMixerAudio final : public AudioEngine {
public:
    SdlMixerAudio();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // False when no device could be opened and every call is silent.
    bool isOpen() const { return open_; }

    void preloadMusic(std::string_view file) override;
    void playMusic(std::string_view file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void preloadEffect(std::string_view file) override;
    unsigned playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    unsigned startSound(std::string_view file, bool loop, float gain, float fadeIn) override;
    void fadeOutSound(unsigned id, float seconds) override;
    void duckMusicWhile(unsigned effectId, float share) override;
    // The music's volume as SDL_mixer has it now, 0 .. 1 (the dip included).
    float musicVolumeNow() const;

private:
    _Mix_Music* music(std::string_view file);
    Mix_Chunk* effect(std::string_view file);
    // One log line per file that is missing or cannot be decoded.
    void reportUnplayable(std::string_view file, std::string_view reason);

    bool open_ = false;
    bool audioSubsystem_ = false;
    // SDL_mixer reads music from its bytes while it plays, so they are kept
    // beside it until it is freed.
    struct LoadedMusic {
        _Mix_Music* music = nullptr;
        std::vector<uint8_t> bytes;
    };
    std::map<std::string, LoadedMusic, std::less<>> music_;
    std::map<std::string, Mix_Chunk*, std::less<>> effects_;
    std::set<std::string, std::less<>> unplayable_;
    std::string currentMusic_;
    bool pitchWarned_ = false;

    // A kept sound: the channel it plays on and what it plays there, so that
    // a channel that has moved on to another sound is left alone.
    struct Kept {
        int channel;
        Mix_Chunk* chunk;
    };
    std::map<unsigned, Kept> kept_;
    unsigned nextKeptId_ = 1;
    void applyMusicVolume();
    static void channelFinished(int channel);
    std::atomic<float> musicVolume_ = 1;
    std::atomic<float> duckShare_ = 1;
    std::atomic<int> duckChannel_ = -1;  // the voice's channel, -1 when the music is not dipped
};

}  // namespace pe
