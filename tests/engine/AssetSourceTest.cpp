// Asset readers take their bytes from the installed asset source, the way a
// device reads assets packed into the app, and never from the asset folder.
#include <cstdlib>

#include "EngineFixture.h"
#include "ServicesTestSupport.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/backends/sdl/SdlMixerAudio.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/backends/sdl/SdlAssetSource.h"
#include "engine/io/AssetSource.h"
#include "engine/io/Assets.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "support/MemoryAssetSource.h"

using namespace pe;
using pe::test::fixturePath;
using pe::test::LogCapture;
using pe::test::MemoryAssetSource;
using pe::test::TempDir;

namespace {

// One name serves both as the key in the source and as the path below the real assets folder, and
// the space in it has to survive both uses.
constexpr const char* kFont = "fonts/Marker Felt.ttf";

// A description whose texture is a separate asset (not embedded).
constexpr const char* kDotParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>8</integer>
  <key>particleLifespan</key><real>1</real>
  <key>positionType</key><integer>2</integer>
  <key>textureFileName</key><string>dot.png</string>
</dict></plist>)";

// Builds a source in memory whose keys are the names the tests ask for. A key need not match the
// file behind it: particles/dot.png holds the 3x2 red image, so its size tells which bytes were
// read.
std::shared_ptr<MemoryAssetSource> fixtureAssets() {
    auto assets = std::make_shared<MemoryAssetSource>();
    assets->addFile("images/red_3x2.png", fixturePath("images/red_3x2.png"));
    assets->addFile("sheets/shower_format2.plist", fixturePath("sheets/shower_format2.plist"));
    // The sheet's image, a stand-in whose size tells where it came from.
    assets->addFile("sheets/shower.png", fixturePath("images/wide_300x17.png"));
    assets->addFile("particles/sparkle_embedded.plist", fixturePath("particles/sparkle_embedded.plist"));
    assets->addFile("particles/spark_4x4.png", fixturePath("particles/spark_4x4.png"));
    // The description names its texture as plain dot.png. The texture is found only if that name
    // is taken relative to the description's own folder, which gives particles/dot.png.
    assets->add("particles/dot.plist", kDotParticles);
    assets->addFile("particles/dot.png", fixturePath("images/red_3x2.png"));
    assets->addFile(kFont, std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "assets" / kFont);
    assets->addFile("sounds/click.wav", fixturePath("sounds/click.wav"));
    assets->addFile("sounds/tune.mp3", fixturePath("sounds/tune.mp3"));
    return assets;
}

}  // namespace

// The asset folder holds only a decoy that the source does not have: a
// reader that went to the folder would find nothing it needs, or the decoy.
class InstalledAssetSourceTest : public pe::test::EngineTest {
protected:
    // The root and the source are set for the whole process, so they are put in place before each
    // test, and the record of missing assets is emptied so that a test sees only its own reports.
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::copy_file(fixturePath("images/red_3x2.png"), folder / "decoy.png");
        setAssetRoot(folder.path());
        setAssetSource(assets);
        clearMissingAssetsReported();
    }
    // Clears the source, the root and the record before the base class tears down, since all three
    // live outside the fixture and would otherwise reach the next test.
    void TearDown() override {
        setAssetSource(nullptr);
        setAssetRoot({});
        clearMissingAssetsReported();
        EngineTest::TearDown();
    }
    TempDir folder;
    // Shared ownership lets a test keep asking which names were read after the source has been
    // installed. GoogleTest makes a new fixture object for each test, so that list starts empty
    // every time.
    std::shared_ptr<MemoryAssetSource> assets = fixtureAssets();
};

TEST_F(InstalledAssetSourceTest, EveryReaderTakesItsBytesFromTheSource) {
    Sprite* sprite = Sprite::create("images/red_3x2.png");
    EXPECT_EQ(sprite->getContentSize(), (Size{3, 2}));

    // The sheet must load before its frames can be looked up by name. The ASSERT checks end the
    // test here on failure, because the following lines use the pointers.
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/shower_format2.plist"));
    SpriteFrame* drop = SpriteFrameCache::instance().getSpriteFrameByName("drop_0.png");
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(drop->getTexture(), nullptr);
    EXPECT_EQ(drop->getTexture()->getPixelSize(), (Size{300, 17})) << "the sheet's image beside it in the source";

    ParticleSystemQuad* embedded = ParticleSystemQuad::create("particles/sparkle_embedded.plist");
    EXPECT_TRUE(embedded->isActive());
    ParticleSystemQuad* dots = ParticleSystemQuad::create("particles/dot.plist");
    ASSERT_NE(dots->getTexture(), nullptr);
    // The asset name is the description's folder joined to the bare file name, not the name as
    // written in the plist.
    EXPECT_EQ(dots->getTexture()->getAssetName(), "particles/dot.png");
    EXPECT_EQ(dots->getTexture()->getPixelSize(), (Size{3, 2}));
    // GROUPED comes from the integer 2 given for positionType, which shows that the description's
    // values were taken over and not just its texture.
    EXPECT_EQ(dots->getPositionType(), ParticleSystem::PositionType::GROUPED);

    Label* label = Label::createWithTTF("Hello", kFont, 24);
    EXPECT_GT(label->getContentSize().width, 0) << "the font opened from its bytes";
    EXPECT_GT(label->getContentSize().height, 0);

    // This engine asks whether a sound exists without reading its bytes. The two sounds are
    // therefore absent from the names read below, but would appear as missing if the source did
    // not know them.
    RecordingAudio audio;
    audio.preloadEffect("sounds/click.wav");
    audio.playMusic("sounds/tune.mp3", true);

    EXPECT_TRUE(missingAssetsReported().empty()) << ::testing::PrintToString(missingAssetsReported());
    // The comparison is with the exact set, so a reader that skips the source fails here, and so
    // does one that reads something more.
    EXPECT_EQ(assets->namesRead(),
              (std::set<std::string>{"images/red_3x2.png", "sheets/shower_format2.plist", "sheets/shower.png",
                                     "particles/sparkle_embedded.plist", "particles/spark_4x4.png",
                                     "particles/dot.plist", "particles/dot.png", kFont}));
}

TEST_F(InstalledAssetSourceTest, WhatOnlyTheFolderHoldsIsMissing) {
    LogCapture capture;
    // The decoy does exist in the asset folder, so a size other than empty would mean that the
    // reader had gone there.
    EXPECT_EQ(Sprite::create("decoy.png")->getContentSize(), (Size{}));
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("nosheet.plist"));
    EXPECT_FALSE(ParticleSystemQuad::create("noparticles.plist")->isActive());
    EXPECT_EQ(Label::createWithTTF("Hi", "fonts/none.ttf", 20)->getContentSize(), (Size{}));
    RecordingAudio audio;
    audio.playEffect("sounds/none.wav", false, 1, 0, 1);
    // One name from each kind of reader, in the order they were asked for: image, sheet,
    // particles, font and sound. The comparison is of vectors, so that order counts.
    EXPECT_EQ(missingAssetsReported(), (std::vector<std::string>{"decoy.png", "nosheet.plist", "noparticles.plist",
                                                                 "fonts/none.ttf", "sounds/none.wav"}));
    EXPECT_EQ(capture.count("missing "), 5u);
}

// A font name opened from one source is opened anew from the next: the open
// fonts do not outlive the source their bytes came from.
TEST_F(InstalledAssetSourceTest, AFontIsOpenedAgainFromANewSource) {
    // Opening the font once first matters: the same name and size are asked for again below, and a
    // font kept from this call would give a width there.
    EXPECT_GT(Label::createWithTTF("Hello", kFont, 24)->getContentSize().width, 0);
    auto damaged = std::make_shared<MemoryAssetSource>();
    // The font is present under its usual name but its bytes are no font, so the expected log line
    // says it could not be read, not that it is missing.
    damaged->add(kFont, "not a font at all");
    setAssetSource(damaged);
    LogCapture capture;
    EXPECT_EQ(Label::createWithTTF("Hello", kFont, 24)->getContentSize(), (Size{}));
    EXPECT_EQ(capture.count("font fonts/Marker Felt.ttf could not be read"), 1u);
}

TEST_F(InstalledAssetSourceTest, MixerPlaysSoundsFromTheSourcesBytes) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The value is copied before the variable is changed, because setenv may invalidate the
    // pointer that getenv returned. An empty optional stands for a variable that was not set,
    // which differs from one set to an empty string.
    std::optional<std::string> savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
    // SDL looks at this variable when audio is opened, so it has to be set before the mixer is
    // constructed. The dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The inner block destroys the mixer before the driver variable is put back.
        SdlMixerAudio mixer;
        ASSERT_TRUE(mixer.isOpen());
        LogCapture capture;
        mixer.playMusic("sounds/tune.mp3", true);
        EXPECT_TRUE(mixer.isMusicPlaying());
        EXPECT_NE(mixer.playEffect("sounds/click.wav", false, 1, 0, 1), 0u);
        EXPECT_TRUE(capture.lines.empty()) << ::testing::PrintToString(capture.lines);
        // Unlike the recording engine, the mixer has to decode the sounds, so their names do
        // appear among those read.
        EXPECT_TRUE(assets->namesRead().contains("sounds/tune.mp3"));
        EXPECT_TRUE(assets->namesRead().contains("sounds/click.wav"));
    }
    if (savedDriver) setenv("SDL_AUDIODRIVER", savedDriver->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// However the name is written it cannot leave the assets, whichever source
// is installed, even one that would answer such a name.
TEST(AssetSourceNamesTest, NamesThatLeaveTheAssetsAreRefusedByEverySource) {
    TempDir dir;
    pe::test::writeFile(dir / "secret.txt", "outside the assets");
    std::filesystem::create_directories(dir / "assets");
    MemoryAssetSource memory;
    // These entries make the memory source hold the forbidden names, so a refusal has to come from
    // checking the name and not from a failed lookup.
    memory.add("../secret.txt", "would answer");
    memory.add("/etc/passwd", "would answer");
    FolderAssetSource folder(dir / "assets");
    // This source takes a text prefix, not a path, hence the closing slash.
    SdlAssetSource sdl((dir / "assets").string() + "/");
    const AssetSource* sources[] = {&memory, &folder, &sdl};
    // The names climb out directly, climb out after going down, start at the root, are empty or
    // hold a zero byte. The length 12 keeps that zero byte and the x after it; without it the
    // string would end as plain secret.txt.
    for (const std::string& name : {std::string("../secret.txt"), std::string("sub/../../secret.txt"),
                                    (dir / "secret.txt").string(), std::string("/etc/passwd"), std::string(""),
                                    std::string("secret.txt\0x", 12)}) {
        for (const AssetSource* source : sources) {
            LogCapture capture;
            EXPECT_FALSE(source->exists(name)) << name;
            EXPECT_EQ(source->read(name), std::nullopt) << name;
            // Two refusals are expected because exists and read each log one.
            EXPECT_EQ(capture.count("asset name refused"), 2u) << name;
        }
    }
}

// The folder source (the desktop's) and the RWops source (a device's, here
// reading files by a prefix) answer the same bytes.
TEST(AssetSourceNamesTest, FolderAndRwopsSourcesReadTheSameBytes) {
    std::filesystem::path fixtures = fixturePath("");
    FolderAssetSource folder(fixtures);
    SdlAssetSource sdl(fixtures.string() + "/");
    std::string png = pe::test::readFile(fixturePath("images/red_3x2.png"));
    // The casts give both pointers one common type, without which the braced list has no element
    // type to deduce.
    for (const AssetSource* source : {static_cast<const AssetSource*>(&folder), static_cast<const AssetSource*>(&sdl)}) {
        EXPECT_TRUE(source->exists("images/red_3x2.png"));
        std::optional<std::vector<uint8_t>> bytes = source->read("images/red_3x2.png");
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), png);
        EXPECT_FALSE(source->exists("images/none.png"));
        EXPECT_EQ(source->read("images/none.png"), std::nullopt);
    }
    EXPECT_FALSE(folder.exists("images")) << "a folder is not an asset";
}

TEST(AssetSourceNamesTest, TheDefaultSourceFollowsTheAssetFolder) {
    TempDir a, b;
    pe::test::writeFile(a / "x.txt", "from a");
    pe::test::writeFile(b / "x.txt", "from b");
    setAssetRoot(a.path());
    EXPECT_EQ(readAsset("x.txt"), (std::vector<uint8_t>{'f', 'r', 'o', 'm', ' ', 'a'}));
    // Changing the root takes effect at the next read, with no source installed anew: the same
    // name now gives the other folder's bytes.
    setAssetRoot(b.path());
    EXPECT_EQ(readAsset("x.txt"), (std::vector<uint8_t>{'f', 'r', 'o', 'm', ' ', 'b'}));
    EXPECT_TRUE(assetExists("x.txt"));
    // With an empty root neither folder is searched any more, so the name is unknown although both
    // files still exist.
    setAssetRoot({});
    EXPECT_FALSE(assetExists("x.txt"));
}
