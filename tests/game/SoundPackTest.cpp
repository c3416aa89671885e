// Every sound of the pack, decoded as the game decodes it (SDL_mixer, WAV
// and MP3), held to the mix: voices and effects at one loudness, the music
// below them, no clip more than 3 dB louder than another of its kind, every
// peak at or under -1 dBFS; the game's own sounds present, the finale and
// the jingle short, and a sound that is not a loop starting and ending in
// silence (no click).
//
// Loudness is the loudest 100 ms of a clip (its mean power over any 100 ms;
// a shorter clip counted over 100 ms), in dBFS, the measure the generator
// levels to; the silence a decoder adds before or after changes nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GrownUpSettings.h"
#include "app/Voices.h"
#include "engine/io/Assets.h"
#include "overlays/Sounds.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTargetDb = -18;       // voices and effects
constexpr double kMusicTargetDb = -22;  // the music, under them
constexpr double kTolerance = 1.5;      // either side: no two clips of a kind 3 dB apart
constexpr double kPeakCeilingDb = -1;

enum class Kind { Effect, Voice, Music };
const char* kindName(Kind k) { return k == Kind::Effect ? "effect" : k == Kind::Voice ? "voice" : "music"; }

Kind kindOf(const std::string& name) {
    if (name == "BgM.mp3") return Kind::Music;
    return GrownUpSettings::kindOfEffect(name) == SoundKind::Voices ? Kind::Voice : Kind::Effect;
}

struct Measured {
    double loudnessDb, peakDb, seconds;
    double firstAbs, lastAbs;  // the first and last samples, 0..1
};

class SoundPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static std::optional<Measured> measure(const std::filesystem::path& file) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) return std::nullopt;
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        size_t n = chunk->alen / sizeof(int16_t);
        std::vector<double> x(n);
        for (size_t i = 0; i < n; ++i) x[i] = pcm[i] / 32768.0;
        Mix_FreeChunk(chunk);

        const size_t window = kRate / 10, step = kRate / 200;
        std::vector<double> energy(std::max(n, window) + 1, 0.0);  // running sum of squares, silence after
        for (size_t i = 0; i < n; ++i) energy[i + 1] = energy[i] + x[i] * x[i];
        for (size_t i = n; i + 1 < energy.size(); ++i) energy[i + 1] = energy[i];
        double loudest = 0, peak = 0;
        for (size_t w = 0; w + window < energy.size(); w += step)
            loudest = std::max(loudest, (energy[w + window] - energy[w]) / window);
        for (double v : x) peak = std::max(peak, std::fabs(v));
        return Measured{10 * std::log10(std::max(loudest, 1e-12)), 20 * std::log10(std::max(peak, 1e-9)),
                        static_cast<double>(n) / kRate, n ? std::fabs(x.front()) : 0, n ? std::fabs(x.back()) : 0};
    }

    // Every .wav and .mp3 of the pack, measured.
    static std::map<std::string, Measured> pack() {
        std::map<std::string, Measured> out;
        for (const auto& entry : std::filesystem::directory_iterator(pe::assetRoot())) {
            std::string name = entry.path().filename().string(), ext = entry.path().extension().string();
            if (ext != ".wav" && ext != ".mp3") continue;
            std::optional<Measured> m = measure(entry.path());
            EXPECT_TRUE(m) << name << " does not decode: " << Mix_GetError();
            if (m) out.emplace(name, *m);
        }
        return out;
    }
};

TEST_F(SoundPack, EveryClipIsLevelledToItsKindAndUnderTheCeiling) {
    std::map<std::string, Measured> clips = pack();
    ASSERT_GE(clips.size(), std::size(kPraiseVoices) + sounds::kOwnSounds.size());
    std::map<Kind, std::pair<double, double>> range;  // quietest, loudest
    for (const auto& [name, m] : clips) {
        Kind kind = kindOf(name);
        double target = kind == Kind::Music ? kMusicTargetDb : kTargetDb;
        EXPECT_NEAR(m.loudnessDb, target, kTolerance) << name << " (" << kindName(kind) << ")";
        EXPECT_LE(m.peakDb, kPeakCeilingDb) << name;
        auto [it, first] = range.try_emplace(kind, m.loudnessDb, m.loudnessDb);
        it->second = {std::min(it->second.first, m.loudnessDb), std::max(it->second.second, m.loudnessDb)};
    }
    for (const auto& [kind, r] : range) EXPECT_LE(r.second - r.first, 3.0) << kindName(kind);
}

TEST_F(SoundPack, TheGamesOwnSoundsAreThereShortAndClickFree) {
    std::map<std::string, Measured> clips = pack();
    for (const char* name : sounds::kOwnSounds) {
        auto it = clips.find(name);
        ASSERT_NE(it, clips.end()) << name << " is missing from the pack";
        const Measured& m = it->second;
        bool loop = std::string(name).starts_with("work_");
        EXPECT_LE(m.seconds, 1.5) << name << ": short (the fanfare at most 1.5 s)";
        if (!loop) {
            EXPECT_LT(m.firstAbs, 0.02) << name << " starts with a click";
            EXPECT_LT(m.lastAbs, 0.02) << name << " ends with a click";
        }
    }
    EXPECT_GE(clips.at(sounds::kFanfare).seconds, 0.8) << "a fanfare, not a blip";
}

}  // namespace
