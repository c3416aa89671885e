/*
 * Plays music and sound effects through SDL_mixer, decoding each asset on first use and caching it
 * by file name. Every play call goes through music() or effect(), which return null for a file
 * that failed before, so a bad file is read and reported a single time. While open_ is false the
 * playback calls do nothing. playEffect hands back a channel number plus one, whereas startSound
 * gives ids from its own counter and remembers them in kept_. The music volume and its dip under a
 * voice are atomics, because SDL_mixer's channel callback uses them on its own thread.
 */
#include "engine/backends/sdl/SdlMixerAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"
#include "engine/io/Assets.h"

namespace pe {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kChannels = 32;
// The one open mixer: SDL_mixer tells a finished channel to a plain function.
SdlMixerAudio* openMixer = nullptr;

// Rounds to the nearest millisecond and turns negative times into 0: 0.25 gives 250, -1 gives 0.
int milliseconds(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * 1000))); }
// Maps 0 .. 1 onto SDL_mixer's 0 .. 128, so 0.5 gives 64. The clamp also keeps negatives out,
// which SDL_mixer would take as a query that changes nothing.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlMixerAudio::SdlMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio off: %s", SDL_GetError());
        return;
    }
    // Noted apart from open_, so that the destructor still shuts the subsystem down when the mixer
    // itself fails to open.
    audioSubsystem_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        log("audio off: %s", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    openMixer = this;
    Mix_ChannelFinished(&SdlMixerAudio::channelFinished);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        // Unhooked first, since halting the channels below would otherwise call channelFinished
        // during teardown. Playback stops before the chunks and music it reads are freed, and they
        // are freed before the mixer closes.
        Mix_ChannelFinished(nullptr);
        if (openMixer == this) openMixer = nullptr;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, chunk] : effects_) Mix_FreeChunk(chunk);
        for (auto& [name, m] : music_) Mix_FreeMusic(m.music);
        Mix_CloseAudio();
    }
    if (audioSubsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixerAudio::reportUnplayable(std::string_view file, std::string_view reason) {
    if (unplayable_.contains(file)) return;
    unplayable_.emplace(file);
    reportMissingAsset("sound", file, reason);
}

namespace {

SDL_RWops* readerOf(const std::vector<uint8_t>& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

_Mix_Music* SdlMixerAudio::music(std::string_view file) {
    if (auto it = music_.find(file); it != music_.end()) return it->second.music;
    if (unplayable_.contains(file)) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = readAsset(file);
    if (!bytes) {
        reportUnplayable(file, {});
        return nullptr;
    }
    LoadedMusic loaded{nullptr, std::move(*bytes)};
    // Freeing the music closes the reader; the bytes move with their buffer.
    loaded.music = Mix_LoadMUS_RW(readerOf(loaded.bytes), 1);
    if (!loaded.music) {
        reportUnplayable(file, Mix_GetError());
        return nullptr;
    }
    return music_.emplace(std::string(file), std::move(loaded)).first->second.music;
}

Mix_Chunk* SdlMixerAudio::effect(std::string_view file) {
    if (auto it = effects_.find(file); it != effects_.end()) return it->second;
    if (unplayable_.contains(file)) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = readAsset(file);
    if (!bytes) {
        reportUnplayable(file, {});
        return nullptr;
    }
    // An effect is decoded whole; its bytes are not needed afterwards.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(readerOf(*bytes), 1);
    if (!chunk) {
        reportUnplayable(file, Mix_GetError());
        return nullptr;
    }
    // The map owns the chunk until the destructor, so the pointers in kept_ stay good to compare.
    effects_.emplace(std::string(file), chunk);
    return chunk;
}

void SdlMixerAudio::preloadMusic(std::string_view file) {
    if (open_) music(file);
}

void SdlMixerAudio::playMusic(std::string_view file, bool loop) {
    if (!open_) return;
    Mix_Music* m = music(file);
    if (!m) return;
    // -1 repeats without end; 1 plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("cannot play music %.*s: %s", static_cast<int>(file.size()), file.data(), Mix_GetError());
        return;
    }
    // Set only once playback has started; stopMusic looks up the music to free by this name.
    currentMusic_ = file;
}

void SdlMixerAudio::stopMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData && !currentMusic_.empty()) {
        if (auto it = music_.find(currentMusic_); it != music_.end()) {
            Mix_FreeMusic(it->second.music);
            music_.erase(it);
        }
    }
    currentMusic_.clear();
}

void SdlMixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlMixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlMixerAudio::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlMixerAudio::preloadEffect(std::string_view file) {
    if (open_) effect(file);
}

unsigned SdlMixerAudio::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    if (!open_) return 0;
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return 0;
    if (pitch != 1 && !pitchWarned_) {
        pitchWarned_ = true;
        log("audio: effect pitch is not supported by this backend; playing at pitch 1");
    }
    // Unlike the music call, this one counts extra repeats, so 0 plays the effect once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    Mix_Volume(channel, mixVolume(gain));
    // Balance: the far side fades as the pan moves away from it; at the centre
    // both stay full (255/255 also removes the panning effect from the channel).
    float p = std::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives left 128 (127.5 rounded) and right 255; a pan of -1 gives left 255 and
    // right 0.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    // Shifted by one so that 0 can mean nothing was played; duckMusicWhile shifts it back.
    return static_cast<unsigned>(channel) + 1;
}

void SdlMixerAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

unsigned SdlMixerAudio::startSound(std::string_view file, bool loop, float gain, float fadeIn) {
    if (!open_) return 0;
    Mix_Chunk* chunk = effect(file);
    if (!chunk) return 0;
    int channel = Mix_FadeInChannel(-1, chunk, loop ? -1 : 0, milliseconds(fadeIn));
    if (channel < 0) return 0;
    Mix_Volume(channel, mixVolume(gain));
    Mix_SetPanning(channel, 255, 255);
    // Ids of sounds long over are dropped as new ones come.
    std::erase_if(kept_, [](const auto& k) { return Mix_GetChunk(k.second.channel) != k.second.chunk; });
    unsigned id = nextKeptId_++;
    kept_[id] = {channel, chunk};
    return id;
}

void SdlMixerAudio::fadeOutSound(unsigned id, float seconds) {
    auto it = kept_.find(id);
    if (!open_ || it == kept_.end()) return;
    Kept k = it->second;
    // The id is spent here whatever follows, so fading it a second time does nothing.
    kept_.erase(it);
    if (!Mix_Playing(k.channel) || Mix_GetChunk(k.channel) != k.chunk) return;
    if (milliseconds(seconds) > 0) Mix_FadeOutChannel(k.channel, milliseconds(seconds));
    else Mix_HaltChannel(k.channel);
}

void SdlMixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyMusicVolume();
}

void SdlMixerAudio::duckMusicWhile(unsigned effectId, float share) {
    if (!open_ || effectId == 0) return;
    // Undoes playEffect's shift, so the id must come from playEffect: startSound's ids are not
    // channel numbers.
    int channel = static_cast<int>(effectId) - 1;
    // Stored before the channel, because a channel of 0 or more is what makes applyMusicVolume use
    // the share.
    duckShare_ = std::clamp(share, 0.0f, 1.0f);
    duckChannel_ = channel;
    applyMusicVolume();
    // The voice may have ended on the mixer's thread before its channel was
    // marked: then the music comes back at once.
    if (!Mix_Playing(channel) && duckChannel_.exchange(-1) == channel) applyMusicVolume();
}

void SdlMixerAudio::applyMusicVolume() {
    // With volume 0.8 and share 0.25 the dipped music gets 0.2, which is 26 of 128; without a dip
    // it gets 102.
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_.load() * (duckChannel_.load() >= 0 ? duckShare_.load() : 1.0f)));
}

float SdlMixerAudio::musicVolumeNow() const {
    return open_ ? static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME : 0;
}

// Runs on the mixer's thread with its lock held (or inside a halt on ours).
void SdlMixerAudio::channelFinished(int channel) {
    SdlMixerAudio* mixer = openMixer;
    // The exchange succeeds only when the finished channel is the ducked one, so other effects
    // ending leave the dip alone. A failed exchange overwrites its expected value, hence the copy.
    int ducked = channel;
    if (!mixer || !mixer->duckChannel_.compare_exchange_strong(ducked, -1)) return;
    mixer->applyMusicVolume();
}

}  // namespace pe
