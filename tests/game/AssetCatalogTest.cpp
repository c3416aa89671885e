// The asset catalog against the pack in assets/, and the folder check on
// copies of the pack with files removed or damaged.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <zlib.h>

#include "app/ActivityChain.h"
#include "app/AssetCatalog.h"
#include "engine/io/ImageInfo.h"
#include "engine/io/ParticleDescription.h"
#include "engine/io/SpriteSheet.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

// The tests read the pack in the source tree itself; those that remove or damage files do so in a
// PackCopy, so this folder must never be written to. PIMBRELLA_SOURCE_DIR has to come from the
// build as a string.
const fs::path kPack = fs::path(PIMBRELLA_SOURCE_DIR) / "assets";

// The set drops a name listed twice, so a caller that cares about repeats has to compare its size
// with the list's own.
std::set<std::string> catalogNames() {
    std::set<std::string> names;
    for (std::string_view n : allAssetNames()) names.insert(std::string(n));
    return names;
}

// A private copy of the pack, removed again at the end of the test.
class PackCopy : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // fixtures of one process apart: process 4711 gets folders ending in 4711-0, then 4711-1. The
    // contents of the pack land directly in dir, so a catalog name works below dir as it does
    // below kPack.
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("pimbrella-assets-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
        fs::copy(kPack, dir, fs::copy_options::recursive);
    }
    // This also runs after a failed ASSERT in a test body, so a failing case leaves no copy
    // behind.
    void TearDown() override { fs::remove_all(dir); }

    // Truncating makes the given bytes the whole file, and an empty view leaves a file of length
    // zero, which the "empty" case needs. The stream is a temporary: it closes at the end of the
    // statement, so the bytes are written out before the folder is checked.
    void overwrite(const std::string& name, std::string_view bytes) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                            static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir;
};

TEST(AssetCatalog, ThePackHoldsEveryAssetReadably) {
    // The intact pack must give no line at all, because the damage cases expect exactly one and a
    // standing problem would add a second.
    EXPECT_THAT(missingOrUnreadableAssets(kPack), IsEmpty());
}

// Built from kPack, so it must stay below it: objects at this level are initialised in the order
// they are written.
const fs::path kFinePack = kPack / "2x";

TEST(AssetCatalog, ListsExactlyTheFilesOfThePack) {
    // The font's licence travels with the pack but is not an asset the game
    // loads; the finer pictures are the same names again.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kPack)) {
        if (!entry.is_regular_file()) continue;
        // The generic form has forward slashes on every platform, as the catalog's names and the
        // prefixes below do.
        std::string name = fs::relative(entry.path(), kPack).generic_string();
        // rfind with position 0 can match only at the start, so this is a prefix test:
        // "fonts/Marker Felt.ttf" stays in.
        if (name.rfind("fonts/LICENSE-", 0) == 0 || name.rfind("2x/", 0) == 0) continue;
        files.insert(name);
    }
    std::set<std::string> names = catalogNames();
    EXPECT_EQ(names.size(), allAssetNames().size()) << "a name is listed twice";
    EXPECT_THAT(names, UnorderedElementsAreArray(files));
}

// The 2x pack is every picture of the pack (the strip cards too) drawn at
// twice its pixels, and nothing else: a picture redrawn or added without
// its finer copy, or a finer copy left behind, shows here.
TEST(AssetCatalog, TheFinePackHoldsEveryPictureAtTwiceItsPixels) {
    std::set<std::string> pictures, fine;
    // Only the top folder is searched for pictures, while the 2x folder is searched to its depths
    // and for files of every type, so a stray text file or a picture in a subfolder there breaks
    // the match.
    for (const auto& entry : fs::directory_iterator(kPack))
        if (entry.path().extension() == ".png") pictures.insert(entry.path().filename().string());
    for (const auto& entry : fs::recursive_directory_iterator(kFinePack))
        if (entry.is_regular_file()) fine.insert(fs::relative(entry.path(), kFinePack).generic_string());
    EXPECT_THAT(fine, UnorderedElementsAreArray(pictures));
    for (const std::string& name : pictures) {
        std::optional<pe::Size> coarse = pe::readPngSize(kPack / name), finer = pe::readPngSize(kFinePack / name);
        // A size that cannot be read ends the test here, before either optional is dereferenced
        // below.
        ASSERT_TRUE(coarse && finer) << name;
        EXPECT_EQ(*finer, *coarse * 2) << name;
    }
}

// The families of names the scenes build with printf-style formats.
TEST(AssetCatalog, HoldsEveryNameTheScenesBuild) {
    std::set<std::string> names = catalogNames();
    // Both ends of the range count. With arg the format must take a string and then the number,
    // without it the number alone: "%s_thumb_%d.png" with "cap", 1 and 10 checks cap_thumb_1.png
    // to cap_thumb_10.png.
    auto expectFamily = [&](const char* format, int first, int last, const char* arg = nullptr) {
        for (int n = first; n <= last; ++n) {
            char name[128];
            if (arg)
                std::snprintf(name, sizeof name, format, arg, n);
            else
                std::snprintf(name, sizeof name, format, n);
            EXPECT_TRUE(names.count(name)) << name;
        }
    };
    for (const char* category : {"cap", "hire", "shoes", "dress", "necklace", "mackup_psearing", "mackup_pseye",
                                 "mackup_pseyelashes", "mackup_pslips", "mackup_pscheekglow", "hair", "pent",
                                 "t_shirt"}) {
        expectFamily("%s_thumb_%d.png", 1, 10, category);
        expectFamily("%s_%d.png", 1, 10, category);
        EXPECT_TRUE(names.count(std::string(category) + "_btn.png")) << category;
    }
    expectFamily("sound_%d.png", 0, 1);
    expectFamily("music_%d.png", 0, 1);
    expectFamily("eyebrows_%d.png", 1, 8);
    expectFamily("backspa_stone_%d.png", 1, 6);
    expectFamily("Beard_Shave_cut%d.png", 1, 6);
    expectFamily("hire_cut_demo_%d.png", 1, 2);
    for (const activities::Activity& a : activities::chain())
        EXPECT_TRUE(names.count(activities::stripPicture(a))) << a.name;
}

// The particle descriptions and the sprite sheet load as the engine reads
// them, and the textures they name are in the pack and large enough.
TEST(AssetPack, ParticleDescriptionsLoadWithTheirTextures) {
    for (const char* name : {"toolComplete.plist", "PhaseCompleteParticle.plist", "New_pimple.plist",
                             "shower_view1_particle.plist", "drier.plist"}) {
        pe::ParticleConfig cfg = pe::readParticleConfig(kPack / name);
        ASSERT_TRUE(cfg.ok) << name;
        // A description can parse and still show nothing, so the count, lifespan and size must
        // each be above zero.
        EXPECT_GT(cfg.maxParticles, 0) << name;
        EXPECT_GT(cfg.particleLifespan, 0) << name;
        EXPECT_GT(cfg.startParticleSize, 0) << name;
        EXPECT_TRUE(pe::readPngSize(kPack / cfg.textureFileName).has_value()) << name << ": " << cfg.textureFileName;
    }
}

TEST(AssetPack, ShowerSheetFramesLieInsideItsTexture) {
    pe::SpriteSheet sheet = pe::readSpriteSheet(kPack / "Z_waterShowerHead.plist");
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.textureFileName, "Z_waterShowerHead.png");
    std::optional<pe::Size> texture = pe::readPngSize(kPack / sheet.textureFileName);
    ASSERT_TRUE(texture.has_value());
    EXPECT_EQ(sheet.textureSize, *texture);
    // Without this a sheet with no frames would pass, as the loop below would check nothing.
    ASSERT_FALSE(sheet.frames.empty());
    for (const auto& f : sheet.frames) {
        EXPECT_GE(f.rect.getMinX(), 0) << f.name;
        EXPECT_GE(f.rect.getMinY(), 0) << f.name;
        // A frame may end flush with the texture's edge, so equality passes.
        EXPECT_LE(f.rect.getMaxX(), texture->width) << f.name;
        EXPECT_LE(f.rect.getMaxY(), texture->height) << f.name;
    }
}

TEST_F(PackCopy, NamesEveryRemovedFile) {
    const std::vector<std::string> removed = {"body.png", "toolComplete.plist", "tap.wav", "BgM.mp3",
                                              "fonts/Marker Felt.ttf", "boy dressup.png"};
    // fs::remove returns false when there was no such file, so a name that has left the pack stops
    // the test here.
    for (const auto& name : removed) ASSERT_TRUE(fs::remove(dir / name)) << name;

    // The expected lines come from walking the catalog, one for each time a removed name is
    // listed, such as "body.png: missing". The match is exact apart from order, so a line about an
    // untouched file fails too.
    std::vector<std::string> expected;
    for (std::string_view name : allAssetNames())
        for (const auto& r : removed)
            if (name == r) expected.push_back(r + ": missing");
    EXPECT_THAT(missingOrUnreadableAssets(dir), UnorderedElementsAreArray(expected));
}

struct Damage {
    const char* name;
    // A std::string, because many cases hold zero bytes that would end a plain C string.
    std::string bytes;
    const char* problem;
};

class DamagedAsset : public PackCopy, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedAsset, IsNamedWithItsProblem) {
    const Damage& d = GetParam();
    overwrite(d.name, d.bytes);
    // Exactly one line may come back, so the damage must not be blamed on a second file. Only its
    // start is compared, which leaves the details after the problem free.
    EXPECT_THAT(missingOrUnreadableAssets(dir), ElementsAre(StartsWith(std::string(d.name) + ": " + d.problem)));
}

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Reads from kPack and not from a copy: the parameters are built when gtest registers the tests,
// before any SetUp has run.
std::string packBytes(const std::string& name) {
    std::ifstream in(kPack / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string firstPart(const std::string& name, double fraction) {
    std::string b = packBytes(name);
    // The cast rounds down: half of 1001 bytes is 500.
    return b.substr(0, static_cast<size_t>(static_cast<double>(b.size()) * fraction));
}

// Some bytes in the middle changed, the length kept.
std::string garbled(const std::string& name) {
    std::string b = packBytes(name);
    // XOR with a value other than zero changes every byte it touches, whatever it held. The file
    // needs at least 31 bytes for 16 to fit from its middle on.
    for (size_t i = b.size() / 2; i < b.size() / 2 + 16; ++i) b[i] = static_cast<char>(b[i] ^ 0x5a);
    return b;
}

// A PNG whose chunks are all whole and sound, but whose image data stops
// short of the rows its header asks for.
std::string pngWithDataCutShort() {
    // Lays out a chunk as length, type, body and CRC, the numbers with their high byte first. The
    // length counts the body alone: 13 bytes give 00 00 00 0d.
    auto chunk = [](const std::string& type, const std::string& body) {
        std::string c;
        for (int shift : {24, 16, 8, 0}) c += static_cast<char>((body.size() >> shift) & 0xff);
        c += type + body;
        // The CRC covers type and body but not the length, hence the 4 bytes skipped.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), static_cast<uInt>(c.size() - 4));
        for (int shift : {24, 16, 8, 0}) c += static_cast<char>((crc >> shift) & 0xff);
        return c;
    };
    std::string rows(2 * (1 + 3 * 4), '\x7f');  // 3 x 2 RGBA, a filter byte a row
    // compressBound gives room for the worst case. packedSize goes in as that room and comes back
    // as the bytes used, to which the string is then cut.
    std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    // Packs 21 of the 26 bytes: the first row whole and 8 of the second row's 13. The zlib stream
    // itself is complete, so only a comparison with the header's size shows the lack.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size() - 5));
    packed.resize(packedSize);
    // The explicit 13 is needed because the header starts with zero bytes. It reads width 3,
    // height 2, 8 bits a channel, colour type 6 (RGBA).
    return kPngSignature + chunk("IHDR", std::string("\0\0\0\3\0\0\0\2\x08\x06\0\0\0", 13)) + chunk("IDAT", packed) +
           chunk("IEND", "");
}

// Literals with zero bytes carry their length, which must be kept in step when one is edited. A
// file may appear in several cases, since each runs on its own fresh copy.
INSTANTIATE_TEST_SUITE_P(
    AssetCatalog, DamagedAsset,
    ::testing::Values(
        Damage{"whiteBrush.png", "\xff\xd8\xff\xe0 JFIF a picture of another kind", "not a PNG image"},
        Damage{"ftheSpr.png", kPngSignature + std::string("\0\0\0\x0dIHDR\0\0", 10), "not a PNG image"},
        Damage{"showPoint.png", kPngSignature + std::string("\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x10\x08\x06\0\0\0", 21),
               "not a PNG image"},
        Damage{"drier.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>",
               "not a property list"},
        Damage{"New_pimple.plist", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>",
               "property list without a top dictionary"},
        Damage{"tap.wav", std::string(64, '\0'), "not a RIFF/WAVE file"},
        Damage{"tap.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), "no audio data"},
        Damage{"amazing.mp3", "just some text, not audio", "no MP3 audio frame"},
        Damage{"hmmmm.mp3", std::string("ID3\x04\0\0\0\0\0\x02", 10) + "xx" + "not a frame", "no MP3 audio frame"},
        Damage{"fonts/Marker Felt.ttf", "<html>not a font</html>", "not a TrueType/OpenType font"},
        Damage{"PimplePop.mp3", "", "empty"},
        // Cut or garbled past their first bytes: named too, which a look at
        // the header alone let through.
        Damage{"ftheSpr.png", firstPart("ftheSpr.png", 0.5), "a PNG cut short"},
        Damage{"body.png", garbled("body.png"), "a PNG with a damaged 'IDAT' chunk (CRC)"},
        Damage{"showPoint.png", pngWithDataCutShort(), "a PNG whose image data is cut short"},
        Damage{"fonts/Marker Felt.ttf", garbled("fonts/Marker Felt.ttf"), "a garbled font"},
        Damage{"fonts/Marker Felt.ttf", firstPart("fonts/Marker Felt.ttf", 0.7), "a font cut short"},
        Damage{"tap.wav", firstPart("tap.wav", 0.6), "cut short (the audio data says"},
        Damage{"BgM.mp3", firstPart("BgM.mp3", 0.5), "a cut MP3"},
        Damage{"drier.plist",
               "<plist><dict><key>maxParticles</key><integer>2147483647</integer><key>speed</key><real>inf</real>"
               "<key>particleLifespan</key><real>1</real></dict></plist>",
               "a particle description with numbers beyond what the engine draws: maxParticles 2147483647 (now "
               "10000), speed inf (now 100000)"}),
    [](const auto& info) {
        std::string name = info.param.name;
        // gtest takes only letters, digits and underscores in a test name. The index keeps
        // repeated files apart: tap.wav gives tap_wav_5, tap_wav_6 and tap_wav_16, and a case put
        // in earlier shifts these numbers.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name + "_" + std::to_string(info.index);
    });

}  // namespace
