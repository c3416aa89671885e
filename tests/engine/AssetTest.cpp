/*
 * Checks how a relative name is turned into a path below the asset root, how missing assets are
 * logged and recorded, and how a PNG's size is read from its header. The asset tests build a small
 * folder tree and set the root to it before each test, then clear the root and the record, since
 * both outlast a test. The PNG tests use no root and pass full paths or raw bytes. A lookup or a
 * size that cannot be had comes back as nullopt.
 */
#include <cstdlib>

#include "ServicesTestSupport.h"
#include "engine/io/Assets.h"
#include "engine/io/ImageInfo.h"

using namespace pe;
using pe::test::LogCapture;
using pe::test::TempDir;

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root.path() / "assets" / "fonts");
        pe::test::writeFile(root.path() / "assets" / "fonts" / "Marker Felt.ttf", "font");
        pe::test::writeFile(root.path() / "assets" / "tap.wav", "wav");
        // This file really exists one level above the asset root, so ../secret.txt would find
        // something if it were followed.
        pe::test::writeFile(root.path() / "secret.txt", "outside the asset folder");
        setAssetRoot(root.path() / "assets");
        clearMissingAssetsReported();
    }
    void TearDown() override {
        setAssetRoot({});
        clearMissingAssetsReported();
    }
    TempDir root;
};

TEST_F(AssetTest, FindsFilesByRelativeName) {
    EXPECT_EQ(findAsset("fonts/Marker Felt.ttf"), root.path() / "assets" / "fonts" / "Marker Felt.ttf");
    // The leading ./ stays in the result. Paths compare element by element, so a tidied path would
    // not be equal.
    EXPECT_EQ(findAsset("./tap.wav"), root.path() / "assets" / "./tap.wav");
    LogCapture capture;
    EXPECT_EQ(findAsset("nothere.png"), std::nullopt);
    EXPECT_EQ(findAsset("fonts"), std::nullopt) << "a folder is not an asset";
    EXPECT_TRUE(capture.lines.empty()) << "an absent asset is the caller's to report";
}

// However the name is written, it cannot reach a file outside the asset folder.
TEST_F(AssetTest, NamesThatLeaveTheAssetFolderAreRefused) {
    std::string absoluteSecret = (root.path() / "secret.txt").string();
    // A name is judged by its form: fonts/.. leads back to the asset folder itself and is refused
    // too. The length 9 keeps the zero byte inside the last name.
    for (const std::string& name : {std::string("../secret.txt"), std::string("fonts/../../secret.txt"),
                                    absoluteSecret, std::string("/etc/passwd"), std::string(".."),
                                    std::string("fonts/.."), std::string(""), std::string("tap.wav\0x", 9)}) {
        LogCapture capture;
        EXPECT_EQ(findAsset(name), std::nullopt) << name;
        EXPECT_EQ(capture.count("asset name refused"), 1u) << name;
    }
}

TEST_F(AssetTest, MissingAssetsAreLoggedAndRecorded) {
    LogCapture capture;
    reportMissingAsset("image", "soap.png");
    reportMissingAsset("sprite sheet", "a.plist", "XML error");
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"missing image: soap.png", "missing sprite sheet: a.plist (XML error)"}));
    // The record holds names only, in order of reporting, while the kind and the reason go to the
    // log.
    EXPECT_EQ(missingAssetsReported(), (std::vector<std::string>{"soap.png", "a.plist"}));
    clearMissingAssetsReported();
    EXPECT_TRUE(missingAssetsReported().empty());
}

TEST_F(AssetTest, DefaultRootComesFromTheEnvironmentElseTheSourceTree) {
    setAssetRoot({});
    // The variable counts only while the root is empty. It is looked up at each call, since
    // removing it changes the next answer.
    setenv("PIMBRELLA_ASSETS", root.path().c_str(), 1);
    EXPECT_EQ(assetRoot(), root.path());
    unsetenv("PIMBRELLA_ASSETS");
    EXPECT_EQ(assetRoot(), std::filesystem::path(PIMBRELLA_SOURCE_DIR) / "assets");
}

// ---- PNG sizes from the header ----

TEST(PngSizeTest, ReadsWidthAndHeightFromTheHeader) {
    EXPECT_EQ(readPngSize(pe::test::fixturePath("images/red_3x2.png")), (Size{3, 2}));
    EXPECT_EQ(readPngSize(pe::test::fixturePath("images/wide_300x17.png")), (Size{300, 17}));
}

TEST(PngSizeTest, RejectsFilesThatAreNotSoundPngs) {
    std::string png = pe::test::readFile(pe::test::fixturePath("images/red_3x2.png"));
    // A PNG opens with 8 bytes of signature, 4 of chunk length and 4 of chunk type, then 4 each
    // for width and height. These 24 bytes keep every edit below in range.
    ASSERT_GE(png.size(), 24u);
    // Offset 1 lies in the signature, 12 is the first letter of IHDR and 16 the high byte of the
    // width. Setting that one to 0x80 turns width 3 into 2147483651, above the limit of
    // 2147483647.
    auto withByte = [&](size_t at, char c) {
        std::string s = png;
        s[at] = c;
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"cut inside the header", png.substr(0, 20)},
        {"bad signature", withByte(1, 'Q')},
        {"first chunk not IHDR", withByte(12, 'X')},
        {"zero width", [&] { std::string s = png; s[16] = s[17] = s[18] = s[19] = 0; return s; }()},
        {"width beyond 2^31-1", withByte(16, '\x80')},
        {"a JPEG", [] {
             // The data holds zero bytes, so its length comes from the array size less the closing
             // zero.
             static const char jpeg[] = "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43";
             return std::string(jpeg, sizeof jpeg - 1);
         }()},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The same bytes go in by path and by span, and both forms must reject them.
        pe::test::writeFile(dir / "x.png", c.bytes);
        EXPECT_EQ(readPngSize(dir / "x.png"), std::nullopt) << c.what;
        auto span = std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(readPngSize(span), std::nullopt) << c.what;
    }
    EXPECT_EQ(readPngSize(dir / "absent.png"), std::nullopt);
}
