/*
 * Turns each AudioEngine call into an AudioCall appended to calls_, tells the listener, and passes
 * the call on to forward_ when there is one. Without forward_ it stands in for a player: checkFile
 * looks the file up, and ids come from nextEffectId_. The music flags and kept_ follow the calls,
 * so a sound that ends by itself does not change them.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/io/Assets.h"

namespace pe {

RecordingAudio::RecordingAudio(std::unique_ptr<AudioEngine> forwardTo) : forward_(std::move(forwardTo)) {}

// The listener gets a reference into calls_, which holds only until the next record() or clear();
// a listener that keeps the call must copy it.
void RecordingAudio::record(AudioCall call) {
    calls_.push_back(std::move(call));
    if (listener_) listener_(calls_.back());
}

bool RecordingAudio::checkFile(std::string_view file) {
    if (forward_) return true;
    // Tested before assetExists, so a file once found missing stays missing for this object, even
    // if it appears later.
    if (reportedMissing_.contains(file)) return false;
    if (assetExists(file)) return true;
    reportedMissing_.emplace(file);
    reportMissingAsset("sound", file);
    return false;
}

void RecordingAudio::preloadMusic(std::string_view file) {
    checkFile(file);
    record({"preload_bgm", std::string(file)});
    if (forward_) forward_->preloadMusic(file);
}

void RecordingAudio::playMusic(std::string_view file, bool loop) {
    checkFile(file);
    musicPlaying_ = true;
    musicPaused_ = false;
    record({"play_bgm", std::string(file), loop});
    if (forward_) forward_->playMusic(file, loop);
}

void RecordingAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    // The volume travels in the gain field; pitch 1 and pan 0 are spelled out only to reach it.
    record({"volume_bgm", {}, false, 1, 0, volume});
    if (forward_) forward_->setMusicVolume(volume);
}

void RecordingAudio::stopMusic(bool releaseData) {
    musicPlaying_ = false;
    musicPaused_ = false;
    record({"stop_bgm"});
    if (forward_) forward_->stopMusic(releaseData);
}

void RecordingAudio::pauseMusic() {
    // Pausing while no music plays leaves the flag false.
    musicPaused_ = musicPlaying_;
    record({"pause_bgm"});
    if (forward_) forward_->pauseMusic();
}

void RecordingAudio::resumeMusic() {
    musicPaused_ = false;
    record({"resume_bgm"});
    if (forward_) forward_->resumeMusic();
}

void RecordingAudio::preloadEffect(std::string_view file) {
    checkFile(file);
    record({"preload_sfx", std::string(file)});
    if (forward_) forward_->preloadEffect(file);
}

unsigned RecordingAudio::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    bool present = checkFile(file);
    record({"play_sfx", std::string(file), loop, pitch, pan, gain});
    if (forward_) return forward_->playEffect(file, loop, pitch, pan, gain);
    // A missing file uses up no id: present, missing, present returns 1, 0, 2.
    return present ? nextEffectId_++ : 0;
}

void RecordingAudio::stopAllEffects() {
    kept_.clear();
    record({"stop_sfx"});
    if (forward_) forward_->stopAllEffects();
}

void RecordingAudio::pauseAllEffects() {
    record({"pause_sfx"});
    if (forward_) forward_->pauseAllEffects();
}

void RecordingAudio::resumeAllEffects() {
    record({"resume_sfx"});
    if (forward_) forward_->resumeAllEffects();
}

unsigned RecordingAudio::startSound(std::string_view file, bool loop, float gain, float fadeIn) {
    bool present = checkFile(file);
    unsigned id = 0;
    // Forwarded before record(), unlike the other calls, because the recorded call must carry the
    // id.
    if (forward_) id = forward_->startSound(file, loop, gain, fadeIn);
    else if (present) id = nextEffectId_++;
    if (id) kept_.insert(id);
    AudioCall call{"start_sound", std::string(file), loop, 1, 0, gain};
    call.id = id;
    call.seconds = fadeIn;
    record(std::move(call));
    return id;
}

void RecordingAudio::fadeOutSound(unsigned id, float seconds) {
    // An unknown id, or 0, erases nothing, yet the call is still recorded and forwarded.
    kept_.erase(id);
    AudioCall call{"fade_sound"};
    call.id = id;
    call.seconds = seconds;
    record(std::move(call));
    if (forward_) forward_->fadeOutSound(id, seconds);
}

void RecordingAudio::duckMusicWhile(unsigned effectId, float share) {
    AudioCall call{"duck_music", {}, false, 1, 0, share};
    call.id = effectId;
    record(std::move(call));
    if (forward_) forward_->duckMusicWhile(effectId, share);
}

}  // namespace pe
