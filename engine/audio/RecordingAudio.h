// An audio engine that records every call, for tests and the replay trace,
// and optionally passes each call on to another engine that plays it.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace pe {

struct AudioCall {
    AudioCall() = default;
    AudioCall(std::string op_, std::string name_ = {}, bool loop_ = false, float pitch_ = 1, float pan_ = 0,
              float gain_ = 1)
        : op(std::move(op_)), name(std::move(name_)), loop(loop_), pitch(pitch_), pan(pan_), gain(gain_) {}

    // "play_bgm", "play_sfx", "volume_bgm", "stop_bgm", "stop_sfx", "pause_bgm", "pause_sfx",
    // "resume_bgm", "resume_sfx", "preload_bgm", "preload_sfx", and the kept
    // sounds' "start_sound", "fade_sound" and the music's "duck_music"
    std::string op;
    std::string name;  // the file, for play, start and preload
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;  // play_sfx; gain also start_sound, volume_bgm, duck_music (its share)
    unsigned id = 0;                     // start_sound: the id given; fade_sound, duck_music: the id named
    float seconds = 0;                   // start_sound: the fade in; fade_sound: the fade out
    bool operator==(const AudioCall&) const = default;
};

class RecordingAudio final : public AudioEngine {
public:
    // Without a `forwardTo` engine, missing sound files are reported here
    // (one line per file); with one, that engine reports them.
    explicit RecordingAudio(std::unique_ptr<AudioEngine> forwardTo = nullptr);

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Called after each recorded call.
    void setListener(std::function<void(const AudioCall&)> listener) { listener_ = std::move(listener); }

    void preloadMusic(std::string_view file) override;
    void playMusic(std::string_view file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    void setMusicVolume(float volume) override;
    // The music's volume now (1 until set): 0 is silence, whatever plays.
    float musicVolume() const { return musicVolume_; }
    void preloadEffect(std::string_view file) override;
    unsigned playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    unsigned startSound(std::string_view file, bool loop, float gain, float fadeIn) override;
    void fadeOutSound(unsigned id, float seconds) override;
    void duckMusicWhile(unsigned effectId, float share) override;

    // The kept sounds started and not yet faded out or stopped (as far as
    // calls tell: a sound played once is not known to end).
    const std::set<unsigned>& soundsKept() const { return kept_; }

private:
    void record(AudioCall call);
    // False (reported once) when the file is missing.
    bool checkFile(std::string_view file);

    std::unique_ptr<AudioEngine> forward_;
    std::function<void(const AudioCall&)> listener_;
    std::vector<AudioCall> calls_;
    std::set<std::string, std::less<>> reportedMissing_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    unsigned nextEffectId_ = 1;
    std::set<unsigned> kept_;
};

}  // namespace pe
