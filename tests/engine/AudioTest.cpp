/*
 * Tests the audio engines: a recorder that logs calls and can pass them on to another engine, the
 * silent default behind audio(), and the SDL_mixer engine on SDL's dummy driver. Sounds come from
 * a temporary asset folder, and playing an effect or starting a sound returns an id, where 0 means
 * nothing plays; fading and ducking take that id later. The asset root, the list of missing sounds
 * already reported, the installed engine, the trace sink and SDL_AUDIODRIVER are shared by the
 * whole process, so tests put them back when they finish.
 */
#include <cstdlib>
#include <set>

#include "ServicesTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backends/sdl/SdlMixerAudio.h"
#include "engine/host/Trace.h"
#include "engine/host/TraceEvents.h"
#include "engine/io/Assets.h"

using namespace pe;
using pe::test::LogCapture;
using pe::test::TempDir;

namespace {

// An asset folder with the sound fixtures and one file that only pretends to be a sound.
class SoundAssets {
public:
    // Clearing the list of reported sounds matters as much as setting the root: a name is logged
    // only once, so a report left from an earlier test would swallow the line this test waits for.
    SoundAssets() {
        for (const char* name : {"click.wav", "tune.mp3"})
            std::filesystem::copy_file(pe::test::fixturePath(std::string("sounds/") + name), dir / name);
        // The file exists but holds no playable sound, which exercises a failed decode as opposed
        // to a failed lookup.
        pe::test::writeFile(dir / "broken.wav", "RIFF....WAVEjunk");
        setAssetRoot(dir.path());
        clearMissingAssetsReported();
    }
    // This body runs before the dir member is destroyed, so the asset root no longer points at the
    // folder by then.
    ~SoundAssets() {
        setAssetRoot({});
        clearMissingAssetsReported();
    }
    TempDir dir;
};

// Reduces calls to their operation names, in order, for tests that do not care about the
// arguments.
std::vector<std::string> ops(const std::vector<AudioCall>& calls) {
    std::vector<std::string> out;
    for (const AudioCall& c : calls) out.push_back(c.op);
    return out;
}

}  // namespace

TEST(RecordingAudioTest, RecordsEveryCallUnderItsOperationName) {
    SoundAssets assets;
    RecordingAudio rec;
    std::vector<AudioCall> heard;
    rec.setListener([&](const AudioCall& c) { heard.push_back(c); });

    rec.preloadMusic("tune.mp3");
    rec.preloadEffect("click.wav");
    rec.playMusic("tune.mp3", true);
    rec.playEffect("click.wav", false, 1.0f, 0.0f, 1.0f);
    rec.pauseMusic();
    rec.pauseAllEffects();
    rec.resumeMusic();
    rec.resumeAllEffects();
    rec.stopMusic(false);
    rec.stopAllEffects();

    EXPECT_EQ(ops(rec.calls()),
              (std::vector<std::string>{"preload_bgm", "preload_sfx", "play_bgm", "play_sfx", "pause_bgm", "pause_sfx",
                                        "resume_bgm", "resume_sfx", "stop_bgm", "stop_sfx"}));
    EXPECT_EQ(rec.calls()[2], (AudioCall{"play_bgm", "tune.mp3", true}));
    // After the operation, file and loop flag come the three numbers in the order playEffect takes
    // them.
    EXPECT_EQ(rec.calls()[3], (AudioCall{"play_sfx", "click.wav", false, 1, 0, 1}));
    EXPECT_EQ(heard, rec.calls()) << "the listener hears each call as it is recorded";
}

TEST(RecordingAudioTest, TracksWhetherMusicPlays) {
    SoundAssets assets;
    RecordingAudio rec;
    EXPECT_FALSE(rec.isMusicPlaying());
    // Pause and resume come before any play here, so the recorder cannot simply treat a resume as
    // music playing; it has to know that music was started.
    rec.pauseMusic();
    rec.resumeMusic();
    EXPECT_FALSE(rec.isMusicPlaying()) << "resuming never-started music plays nothing";
    rec.playMusic("tune.mp3", true);
    EXPECT_TRUE(rec.isMusicPlaying());
    rec.pauseMusic();
    EXPECT_FALSE(rec.isMusicPlaying());
    rec.resumeMusic();
    EXPECT_TRUE(rec.isMusicPlaying());
    rec.stopMusic(false);
    EXPECT_FALSE(rec.isMusicPlaying());
}

// A missing sound is still recorded (the trace shows what the game asked
// for), is reported once, and plays nothing.
TEST(RecordingAudioTest, MissingSoundIsReportedOnceAndPlaysNothing) {
    SoundAssets assets;
    RecordingAudio rec;
    LogCapture capture;
    EXPECT_EQ(rec.playEffect("nothere.wav", false, 1, 0, 1), 0u);
    rec.playEffect("nothere.wav", false, 1, 0, 1);
    rec.preloadEffect("nothere.wav");
    EXPECT_NE(rec.playEffect("click.wav", false, 1, 0, 1), 0u);
    // Two missing plays, one missing preload and one real play make four; failing to find the file
    // does not keep a call out of the record.
    EXPECT_EQ(rec.calls().size(), 4u);
    // Three calls named the missing file, yet one line is logged, so plays and preloads share the
    // same once-only report.
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"missing sound: nothere.wav"}));
    EXPECT_EQ(missingAssetsReported(), (std::vector<std::string>{"nothere.wav"}));
}

TEST(RecordingAudioTest, ForwardsEveryCallToTheEngineBehind) {
    SoundAssets assets;
    auto inner = std::make_unique<RecordingAudio>();
    // The pointer is taken before the move, because front then owns the inner engine. It stays
    // usable as long as front lives.
    RecordingAudio* behind = inner.get();
    RecordingAudio front(std::move(inner));
    front.playMusic("tune.mp3", false);
    front.playEffect("click.wav", true, 1.5f, -0.5f, 0.25f);
    front.stopMusic(true);
    front.pauseAllEffects();
    EXPECT_EQ(front.calls(), behind->calls());
    // The three numbers all differ, so two arguments swapped on the way through would show.
    EXPECT_EQ(behind->calls()[1], (AudioCall{"play_sfx", "click.wav", true, 1.5f, -0.5f, 0.25f}));
}

TEST(AudioEngineTest, CurrentEngineIsSilentUntilOneIsInstalled) {
    // Installing null brings back the silent engine, so audio() has an engine to return at any
    // time. Here it also drops whatever an earlier test may have installed.
    setAudioEngine(nullptr);
    EXPECT_NE(dynamic_cast<NullAudio*>(&audio()), nullptr);
    auto rec = std::make_unique<RecordingAudio>();
    RecordingAudio* installed = rec.get();
    setAudioEngine(std::move(rec));
    audio().stopAllEffects();
    EXPECT_EQ(ops(installed->calls()), (std::vector<std::string>{"stop_sfx"}));
    setAudioEngine(nullptr);
    EXPECT_NE(dynamic_cast<NullAudio*>(&audio()), nullptr);
}

// ---- SDL_mixer, through SDL's dummy audio driver ----

class SdlMixerAudioTest : public ::testing::Test {
protected:
    // SDL reads the driver name from the environment when audio is opened, so it is set here,
    // before a test body builds its mixer. The old value is copied into a string because setenv
    // may invalidate the pointer from getenv.
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // An unset variable is removed again and not left as an empty string; the optional keeps the
    // two cases apart.
    void TearDown() override {
        if (savedDriver) setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    std::optional<std::string> savedDriver;
    SoundAssets assets;
};

TEST_F(SdlMixerAudioTest, PlaysPausesAndStopsMusicAndEffects) {
    SdlMixerAudio mixer;
    ASSERT_TRUE(mixer.isOpen()) << "the dummy driver always opens";
    // The capture starts once the device is open, so the empty check at the end covers only the
    // calls in between.
    LogCapture capture;

    mixer.preloadMusic("tune.mp3");
    mixer.playMusic("tune.mp3", true);
    EXPECT_TRUE(mixer.isMusicPlaying()) << "MP3 music decodes";
    mixer.pauseMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.stopMusic(false);
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.playMusic("click.wav", false);
    EXPECT_TRUE(mixer.isMusicPlaying()) << "WAV music decodes";
    // Passing true also releases the loaded music, so the next play has to load the file again;
    // the earlier stop with false did not ask for that.
    mixer.stopMusic(true);
    mixer.playMusic("click.wav", false);
    EXPECT_TRUE(mixer.isMusicPlaying()) << "released music loads again";
    mixer.stopMusic(true);

    mixer.preloadEffect("click.wav");
    unsigned first = mixer.playEffect("click.wav", false, 1, -1, 0.5f);
    unsigned second = mixer.playEffect("tune.mp3", true, 1, 1, 1);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u) << "MP3 effects decode";
    EXPECT_NE(first, second) << "two effects play at once";
    mixer.pauseAllEffects();
    mixer.resumeAllEffects();
    mixer.stopAllEffects();
    // A sound that failed to load would have left a line here, even where no check above looks at
    // the result.
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(SdlMixerAudioTest, MissingOrUndecodableSoundLogsOnceAndPlaysNothing) {
    SdlMixerAudio mixer;
    ASSERT_TRUE(mixer.isOpen());
    LogCapture capture;
    // Repeating each failure shows that it is logged the first time only: nine plays, three lines.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mixer.playEffect("nothere.wav", false, 1, 0, 1), 0u);
        EXPECT_EQ(mixer.playEffect("broken.wav", false, 1, 0, 1), 0u);
        mixer.playMusic("nothere.mp3", true);
        EXPECT_FALSE(mixer.isMusicPlaying());
    }
    EXPECT_EQ(capture.count("missing sound: nothere.wav"), 1u);
    EXPECT_EQ(capture.count("missing sound: broken.wav ("), 1u) << "the decoder's reason follows the name";
    EXPECT_EQ(capture.count("missing sound: nothere.mp3"), 1u);
    EXPECT_EQ(capture.lines.size(), 3u);
}

TEST_F(SdlMixerAudioTest, WithoutADeviceItLogsOnceAndStaysSilent) {
    // Replaces the dummy driver chosen in SetUp and must come before the mixer is built. The
    // capture also starts before the mixer, since the one expected line is written when opening
    // fails. TearDown restores the variable.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture capture;
    SdlMixerAudio mixer;
    EXPECT_FALSE(mixer.isOpen());
    mixer.playMusic("tune.mp3", true);
    EXPECT_FALSE(mixer.isMusicPlaying());
    EXPECT_EQ(mixer.playEffect("click.wav", false, 1, 0, 1), 0u);
    mixer.pauseAllEffects();
    mixer.stopMusic(true);
    // The calls on the closed mixer add no lines of their own, so the log does not fill up on a
    // machine without sound.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("audio off"), std::string::npos);
}

// ---- sounds a caller keeps and fades, and the music's volume ----

TEST(RecordingAudioTest, KeptSoundsGetIdsUntilFadedOrStoppedAndStayOutOfTheTrace) {
    SoundAssets assets;
    RecordingAudio rec;
    LogCapture capture;
    unsigned loop = rec.startSound("click.wav", true, 0.5f, 0.02f);
    unsigned once = rec.startSound("tune.mp3", false, 1, 0);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    EXPECT_EQ(rec.startSound("nothere.wav", true, 1, 0), 0u) << "a missing file plays nothing";
    // The sound that does not loop is kept as well: the recorder plays nothing, so no sound ends
    // by itself, and an id stays until it is faded or stopped.
    EXPECT_EQ(rec.soundsKept(), (std::set<unsigned>{loop, once}));
    // The recorder drops the id at the call itself and does not wait out the 0.08 s.
    rec.fadeOutSound(loop, 0.08f);
    EXPECT_EQ(rec.soundsKept(), (std::set<unsigned>{once}));
    rec.stopAllEffects();
    EXPECT_TRUE(rec.soundsKept().empty()) << "stopping every effect stops kept sounds too";

    // The volume given to startSound lands in the last of the three numbers, with 1 and 0 filling
    // the other two. The id and the fade time are set by name below.
    AudioCall start{"start_sound", "click.wav", true, 1, 0, 0.5f};
    start.id = loop;
    start.seconds = 0.02f;
    EXPECT_EQ(rec.calls()[0], start);
    AudioCall fade{"fade_sound"};
    fade.id = loop;
    fade.seconds = 0.08f;
    // The fade is at index 3 because the start of the missing file was recorded too, at index 2.
    EXPECT_EQ(rec.calls()[3], fade);

    // Their caller traces them: the audio trace says nothing of them.
    std::vector<trace::Object> traced;
    // The sink writes into a local vector, so it is cleared again before the test ends.
    trace::setSink([&](const trace::Object& o) { traced.push_back(o); });
    rec.setListener(trace::emitAudioCall);
    rec.startSound("click.wav", true, 1, 0);
    rec.duckMusicWhile(3, 0.4f);
    rec.fadeOutSound(1, 0.1f);
    rec.playEffect("click.wav", false, 1, 0, 1);
    trace::setSink({});
    // All four calls go through the recorder, but only playEffect yields a trace object.
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["ev"], "sfx");
}

TEST_F(SdlMixerAudioTest, KeptSoundsFadeByIdAndTheMusicDipsWhileAVoicePlays) {
    SdlMixerAudio mixer;
    ASSERT_TRUE(mixer.isOpen());
    LogCapture capture;

    unsigned loop = mixer.startSound("click.wav", true, 1, 0.02f);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(mixer.startSound("tune.mp3", false, 0.5f, 0), loop);
    mixer.fadeOutSound(loop, 0.05f);
    mixer.fadeOutSound(loop, 0.05f);  // already fading: ignored
    // An id that names no sound must be ignored, like the second fade above.
    mixer.fadeOutSound(12345, 0.05f);
    EXPECT_EQ(mixer.startSound("nothere.wav", true, 1, 0), 0u);

    mixer.playMusic("tune.mp3", true);
    EXPECT_FLOAT_EQ(mixer.musicVolumeNow(), 1);
    mixer.setMusicVolume(0.5f);
    EXPECT_NEAR(mixer.musicVolumeNow(), 0.5f, 0.01f);
    // The voice loops so that it cannot run out before the ducked volume is read.
    unsigned voice = mixer.playEffect("tune.mp3", true, 1, 0, 1);
    mixer.duckMusicWhile(voice, 0.5f);
    // The duck multiplies the volume that was set: 0.5 x 0.5 = 0.25. Once the voice ends, the
    // music returns to the 0.5 that was set, not to full volume.
    EXPECT_NEAR(mixer.musicVolumeNow(), 0.25f, 0.01f) << "under the voice: a share of the music's volume";
    mixer.stopAllEffects();  // the voice's channel finishes
    EXPECT_NEAR(mixer.musicVolumeNow(), 0.5f, 0.01f) << "after the voice the music comes back";
    mixer.setMusicVolume(1);
    mixer.stopMusic(false);
    EXPECT_EQ(capture.count("missing sound: nothere.wav"), 1u);
}
