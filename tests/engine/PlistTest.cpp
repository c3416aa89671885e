/*
 * Feeds small property lists, written to temporary folders or kept as fixtures, to the readers
 * built on them: raw values, brace strings, Base64, sprite sheets and particle descriptions. The
 * tests expect damaged input to give an empty result, or to lose just the part that cannot be
 * read, with a single log line that names the culprit. Log captures are opened afresh for each
 * damaged case so that the lines can be counted. The list of missing assets outlives a test, so
 * tests that look at it clear it before each case and again at the end.
 */
#include <zlib.h>

#include "ServicesTestSupport.h"
#include "engine/io/Assets.h"
#include "engine/io/Base64.h"
#include "engine/io/ImageInfo.h"
#include "engine/io/ParticleDescription.h"
#include "engine/io/Plist.h"
#include "engine/io/SpriteSheet.h"

using namespace pe;
using pe::test::fixturePath;
using pe::test::LogCapture;
using pe::test::TempDir;
using pe::test::writeFile;

namespace {

// The body goes in as it is, without escaping or checking, so the same helper builds sound and
// broken documents.
std::string plistDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// Converts char by char, so a char of '\xff' becomes 255 even where char is signed.
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

// ---- property-list values ----

TEST(PlistTest, ReadsEveryValueType) {
    std::optional<PlistValue> v = parsePlist(plistDocument(R"(
        <dict>
          <key>name</key><string>a &lt;b&gt; &amp; "c"</string>
          <key>blank</key><string> </string>
          <key>count</key><integer>-42</integer>
          <key>big</key><integer>9007199254740993</integer>
          <key>ratio</key><real>-1.5e2</real>
          <key>yes</key><true/>
          <key>no</key><false/>
          <key>bytes</key><data>
            AAEC
            /w==
          </data>
          <key>when</key><date>2024-05-06T07:08:09Z</date>
          <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
        </dict>)"));
    ASSERT_TRUE(v);
    const PlistValue& d = *v;
    ASSERT_TRUE(d.isDict());
    EXPECT_EQ(d.size(), 10u);
    EXPECT_EQ(d["name"].asString(), "a <b> & \"c\"");
    // Text made only of white space is kept, although white space between elements is skipped.
    EXPECT_EQ(d["blank"].asString(), " ");
    EXPECT_EQ(d["count"].asInt(), -42);
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // give ...992.
    EXPECT_EQ(d["big"].asInteger(), 9007199254740993LL) << "integers keep all 64 bits";
    EXPECT_DOUBLE_EQ(d["ratio"].asReal(), -150.0);
    EXPECT_TRUE(d["yes"].asBool());
    // The default is the opposite of the stored value, so false can only have come from the
    // document.
    EXPECT_FALSE(d["no"].asBool(true));
    // The Base64 text is broken by a line end and indentation. AAEC gives 0, 1, 2 and /w== gives
    // the single byte 0xff.
    EXPECT_EQ(d["bytes"].asData(), (std::vector<uint8_t>{0, 1, 2, 0xff}));
    EXPECT_EQ(d["when"].type(), PlistValue::Type::Date);
    // A date has its own type, but its text is handed out as it was written.
    EXPECT_EQ(d["when"].asString(), "2024-05-06T07:08:09Z");
    const PlistValue& list = d["list"];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[size_t{0}].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_TRUE(list[2].isDict());
    EXPECT_EQ(d.entries().front().first, "name") << "entries keep file order";
}

// Accessors never fail: absent keys, wrong types and indices past the end
// give the caller's default, and numbers convert between kinds.
TEST(PlistTest, AccessorsFallBackToDefaults) {
    std::optional<PlistValue> v = parsePlist(plistDocument(
        "<dict><key>n</key><integer>7</integer><key>r</key><real>2.9</real>"
        "<key>s</key><string>0.25</string><key>word</key><string>abc</string></dict>"));
    ASSERT_TRUE(v);
    const PlistValue& d = *v;
    EXPECT_EQ(d["absent"].asInt(5), 5);
    EXPECT_EQ(d["absent"].asString("x"), "x");
    // A lookup that finds nothing still gives a value that can be asked further, so a whole path
    // may be followed without a check at each step.
    EXPECT_TRUE(d["absent"]["deeper"][3].isNone());
    EXPECT_EQ(d["n"][0].asInt(9), 9) << "an integer is not an array";
    // Conversion goes one way: a string can be read as a number, but a number is not turned into a
    // string.
    EXPECT_EQ(d["n"].asString("x"), "x");
    EXPECT_DOUBLE_EQ(d["n"].asReal(), 7.0);
    EXPECT_EQ(d["r"].asInt(), 2) << "reals truncate to integers";
    EXPECT_FLOAT_EQ(d["s"].asFloat(), 0.25f) << "numbers written as strings still read as numbers";
    // The text is not a number, so the caller's default comes back rather than 0.
    EXPECT_EQ(d["word"].asInt(-1), -1);
    EXPECT_TRUE(d["word"].asData().empty());
    EXPECT_FALSE(d.has("absent"));
    EXPECT_TRUE(d.has("word"));
}

TEST(PlistTest, DamagedDocumentsAreRefusedWithOneLineNamingThem) {
    // Covers failures at different levels: text that is not well-formed XML, well-formed XML that
    // breaks the pairing of keys and values, and contents that do not fit their element.
    const std::pair<const char*, std::string> cases[] = {
        {"not XML", "plain text"},
        {"unclosed", plistDocument("<dict><key>a</key><string>b</string>")},
        {"key without value", plistDocument("<dict><key>a</key></dict>")},
        {"value without key", plistDocument("<dict><string>b</string></dict>")},
        {"bad integer", plistDocument("<dict><key>a</key><integer>ten</integer></dict>")},
        {"bad data", plistDocument("<dict><key>a</key><data>@@@@</data></dict>")},
        {"unknown element", plistDocument("<dict><key>a</key><colour/></dict>")},
        {"empty plist", plistDocument("")},
        {"binary form", "bplist00\x01\x02"},
    };
    TempDir dir;
    for (const auto& [what, text] : cases) {
        writeFile(dir / "broken.plist", text);
        LogCapture capture;
        // Goes through a file rather than parsePlist(), because the log line has to carry the file
        // name.
        EXPECT_EQ(readPlist(dir / "broken.plist"), std::nullopt) << what;
        // Stops the test here when the count is wrong, since the next check reads the first line.
        ASSERT_EQ(capture.lines.size(), 1u) << what;
        EXPECT_NE(capture.lines[0].find("broken.plist"), std::string::npos) << capture.lines[0];
    }
    LogCapture capture;
    EXPECT_EQ(readPlist(dir / "absent.plist"), std::nullopt);
    EXPECT_EQ(capture.count("absent.plist"), 1u);
}

TEST(PlistTest, DeepNestingIsRefusedNotACrash) {
    // The tags balance, so depth is the only ground for refusal. A parser that called itself for
    // each level without a limit could run out of stack at 100000 levels.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    LogCapture capture;
    EXPECT_EQ(parsePlist(plistDocument(deep)), std::nullopt);
    EXPECT_EQ(capture.count("nested too deeply"), 1u);
}

TEST(PlistTest, BraceStrings) {
    EXPECT_EQ(parsePlistPoint("{1,2}"), (Vec2{1, 2}));
    // Spaces inside the braces, signs and exponents are accepted: 2e1 is 20.
    EXPECT_EQ(parsePlistPoint("{ -1.5 , 2e1 }"), (Vec2{-1.5f, 20}));
    EXPECT_EQ(parsePlistSize("{40,60}"), (Size{40, 60}));
    EXPECT_EQ(parsePlistRect("{{2,3},{40,60}}"), (Rect{2, 3, 40, 60}));
    EXPECT_EQ(parsePlistRect("{{2, 3}, {40, 60}}"), (Rect{2, 3, 40, 60}));
    // None of these is a point or a rectangle, so one list serves both parsers. It has too few or
    // too many numbers, letters, a wrong separator, text after the brace, and a rectangle whose
    // second pair is short.
    for (const char* bad : {"", "{}", "{1}", "{1,2,3}", "{a,b}", "{1,,2}x", "{{1,2},{3}}", "{1;2}"}) {
        EXPECT_EQ(parsePlistPoint(bad), std::nullopt) << bad;
        EXPECT_EQ(parsePlistRect(bad), std::nullopt) << bad;
    }
}

TEST(Base64Test, EncodesAndDecodesEveryTailLength) {
    // Lengths 0 to 4 pass through every remainder of a division by three: one byte left over gives
    // two padding signs, two give one. The last case needs its length spelled out because it
    // starts with a zero byte. Its bits 00000000 11111111 11111110 regroup to 0, 15, 63, 62, which
    // is "AP/+", so both symbols outside letters and digits appear.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(encodeBase64(plain), coded);
        EXPECT_EQ(decodeBase64(coded), bytesOf(plain)) << coded;
    }
    // White space may even stand between the two padding signs.
    EXPECT_EQ(decodeBase64("Zm9v\n Yg=\t="), bytesOf("foob")) << "whitespace is ignored";
    EXPECT_EQ(decodeBase64("Zm8"), bytesOf("fo")) << "padding may be left off";
    // One character left over holds only 6 bits, too few for a byte, which rules out "Z" and
    // "Zm9vY". The others have data after padding, a character outside the alphabet, or more
    // padding than a group can take.
    for (const char* bad : {"Z", "Zm9vY", "Zm=9", "Zm9v!", "Zg==Zg==", "Zg==="}) EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
}

// ---- sprite sheets ----

struct SheetCase {
    // Shown with any failure inside the loop, as all cases share one test body.
    const char* what;
    // The entries inside the frame's dictionary only; the test wraps the sheet around them.
    std::string frameDict;
    int format;
    SpriteSheetFrame expected;
};

// One frame in each of the four layouts.
TEST(SpriteSheetTest, ReadsFramesOfEveryFormat) {
    // The layouts differ in their keys: format 0 has separate numbers, 1 and 2 have brace strings,
    // 3 has its own names for the same things. Three rules are easy to miss: a negative original
    // height loses its sign (-34 becomes 34), format 1 stays unrotated even when the flag is set,
    // and without a source size the frame's own size is used, here {20,30}. A rotated frame keeps
    // width and height as written, not swapped.
    const SheetCase cases[] = {
        {"format 0",
         "<key>x</key><integer>4</integer><key>y</key><integer>6</integer>"
         "<key>width</key><integer>20</integer><key>height</key><integer>30</integer>"
         "<key>offsetX</key><real>1.5</real><key>offsetY</key><real>-2</real>"
         "<key>originalWidth</key><integer>24</integer><key>originalHeight</key><integer>-34</integer>",
         0, {"f.png", {4, 6, 20, 30}, false, {1.5f, -2}, {24, 34}}},
        {"format 1",
         "<key>frame</key><string>{{4,6},{20,30}}</string><key>offset</key><string>{1,2}</string>"
         "<key>sourceSize</key><string>{22,32}</string>",
         1, {"f.png", {4, 6, 20, 30}, false, {1, 2}, {22, 32}}},
        {"format 1 ignores a rotated flag",
         "<key>frame</key><string>{{4,6},{20,30}}</string><key>rotated</key><true/>",
         1, {"f.png", {4, 6, 20, 30}, false, {}, {20, 30}}},
        {"format 2",
         "<key>frame</key><string>{{4,6},{20,30}}</string><key>offset</key><string>{0,-1}</string>"
         "<key>rotated</key><true/><key>sourceColorRect</key><string>{{1,1},{20,30}}</string>"
         "<key>sourceSize</key><string>{22,32}</string>",
         2, {"f.png", {4, 6, 20, 30}, true, {0, -1}, {22, 32}}},
        {"format 3",
         "<key>textureRect</key><string>{{4,6},{20,30}}</string><key>spriteSize</key><string>{20,30}</string>"
         "<key>spriteOffset</key><string>{2,3}</string><key>spriteSourceSize</key><string>{26,36}</string>"
         "<key>textureRotated</key><true/>",
         3, {"f.png", {4, 6, 20, 30}, true, {2, 3}, {26, 36}}},
    };
    TempDir dir;
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The metadata holds just the format and no texture name, which forces the image name to
        // be made from the sheet's: sheet.plist gives sheet.png.
        writeFile(dir / "sheet.plist",
                  plistDocument("<dict><key>frames</key><dict><key>f.png</key><dict>" + c.frameDict +
                                "</dict></dict><key>metadata</key><dict><key>format</key><integer>" +
                                std::to_string(c.format) + "</integer></dict></dict>"));
        SpriteSheet sheet = readSpriteSheet(dir / "sheet.plist");
        ASSERT_TRUE(sheet.ok);
        EXPECT_EQ(sheet.format, c.format);
        EXPECT_EQ(sheet.textureFileName, "sheet.png") << "without metadata the image is named after the sheet";
        // Must hold before the first frame is taken below.
        ASSERT_EQ(sheet.frames.size(), 1u);
        const SpriteSheetFrame& f = sheet.frames[0];
        EXPECT_EQ(f.name, c.expected.name);
        EXPECT_EQ(f.rect, c.expected.rect);
        EXPECT_EQ(f.rotated, c.expected.rotated);
        EXPECT_EQ(f.offset, c.expected.offset);
        EXPECT_EQ(f.sourceSize, c.expected.sourceSize);
    }
}

TEST(SpriteSheetTest, ReadsATexturePackerStyleSheet) {
    SpriteSheet sheet = readSpriteSheet(fixturePath("sheets/shower_format2.plist"));
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.textureFileName, "shower.png") << "the real texture name wins over the display name";
    EXPECT_EQ(sheet.textureSize, (Size{128, 64}));
    ASSERT_EQ(sheet.frames.size(), 2u);
    const SpriteSheetFrame* drop1 = sheet.find("drop_1.png");
    // find() answers null for an unknown name, so the pointer is checked before it is used.
    ASSERT_NE(drop1, nullptr);
    EXPECT_EQ(drop1->rect, (Rect{44, 2, 30, 50}));
    EXPECT_TRUE(drop1->rotated);
    EXPECT_EQ(drop1->offset, (Vec2{-1.5f, 2}));
    EXPECT_EQ(drop1->sourceSize, (Size{33, 60}));
    EXPECT_FALSE(sheet.find("drop_0.png")->rotated);
    EXPECT_EQ(sheet.find("drop_2.png"), nullptr);
}

TEST(SpriteSheetTest, AliasesAddFramesOfTheSameRectangle) {
    SpriteSheet sheet = readSpriteSheet(fixturePath("sheets/hair_format3.plist"));
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.textureFileName, "hair.png");
    // One of the two is the frame itself and the other its alias; both can be found by name like
    // any other frame.
    ASSERT_EQ(sheet.frames.size(), 2u);
    const SpriteSheetFrame* alias = sheet.find("cut_1_copy.png");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->rect, (Rect{10, 20, 100, 80}));
    EXPECT_EQ(alias->rect, sheet.find("cut_1.png")->rect);
    // The alias takes over rotation, offset and source size as well, not just the rectangle.
    EXPECT_TRUE(alias->rotated);
    EXPECT_EQ(alias->offset, (Vec2{3, -4}));
    EXPECT_EQ(alias->sourceSize, (Size{110, 90}));
}

TEST(SpriteSheetTest, UnreadableFrameIsSkippedWithALogLine) {
    TempDir dir;
    // The bad frame's rectangle has a single pair, so it fails to parse, while the frame before it
    // is sound.
    writeFile(dir / "s.plist", plistDocument(
                                   "<dict><key>frames</key><dict>"
                                   "<key>good.png</key><dict><key>frame</key><string>{{0,0},{5,5}}</string></dict>"
                                   "<key>bad.png</key><dict><key>frame</key><string>{{0,0}}</string></dict>"
                                   "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict>"));
    LogCapture capture;
    SpriteSheet sheet = readSpriteSheet(dir / "s.plist");
    // One lost frame does not make the sheet a failure; callers still get the rest.
    EXPECT_TRUE(sheet.ok);
    ASSERT_EQ(sheet.frames.size(), 1u);
    EXPECT_EQ(sheet.frames[0].name, "good.png");
    EXPECT_EQ(capture.count("bad.png"), 1u);
}

TEST(SpriteSheetTest, DamagedOrMissingSheetGivesAnEmptyResultAndOneLine) {
    TempDir dir;
    // The last two are sound property lists that are no usable sheets: one lacks the frames
    // dictionary, the other names a format outside 0 to 3.
    const std::pair<const char*, std::string> cases[] = {
        {"absent", ""},
        {"not XML", "<<<"},
        {"no frames", plistDocument("<dict><key>metadata</key><dict/></dict>")},
        {"unknown format", plistDocument("<dict><key>frames</key><dict/><key>metadata</key><dict>"
                                         "<key>format</key><integer>7</integer></dict></dict>")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::path file = dir / "sheet.plist";
        // Clears away the file of the previous round, so the absent case works at any place in the
        // table. Removing a file that is not there is no error.
        std::filesystem::remove(file);
        if (std::string_view(what) != "absent") writeFile(file, text);
        // The list is shared by the whole process; without this, the exact comparison below would
        // see paths left by earlier tests.
        clearMissingAssetsReported();
        LogCapture capture;
        SpriteSheet sheet = readSpriteSheet(file);
        EXPECT_FALSE(sheet.ok);
        EXPECT_TRUE(sheet.frames.empty());
        // A parse error and the report of the unusable sheet must not make two lines: the cause
        // goes into the same line as the path.
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("missing sprite sheet: " + file.string()), std::string::npos)
            << capture.lines[0];
        EXPECT_EQ(missingAssetsReported(), (std::vector<std::string>{file.string()}));
    }
    clearMissingAssetsReported();
}

// ---- particle descriptions ----

TEST(ParticleConfigTest, ReadsEveryFieldAndTheEmbeddedTexture) {
    // The fixture gives most fields values of their own, so two keys mixed up by the reader would
    // show.
    ParticleConfig c = readParticleConfig(fixturePath("particles/sparkle_embedded.plist"));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.maxParticles, 150);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVariance, 11.5f);
    EXPECT_FLOAT_EQ(c.duration, 0.75f);
    EXPECT_EQ(c.blendFunc, (BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}));
    // Each channel differs from the others, which would reveal a swapped order of red, green, blue
    // and alpha.
    EXPECT_EQ(c.startColor, (ParticleColor{0.7f, 0.6f, 0.5f, 1}));
    EXPECT_EQ(c.startColorVariance, (ParticleColor{0.08f, 0.07f, 0.06f, 0.05f}));
    EXPECT_EQ(c.finishColor, (ParticleColor{0.4f, 0.3f, 0.2f, 0.1f}));
    EXPECT_EQ(c.finishColorVariance, (ParticleColor{0.04f, 0.03f, 0.02f, 0.01f}));
    EXPECT_FLOAT_EQ(c.startParticleSize, 32);
    EXPECT_FLOAT_EQ(c.startParticleSizeVariance, 8);
    // A negative size is passed on as read, not clamped to zero.
    EXPECT_FLOAT_EQ(c.finishParticleSize, -1);
    EXPECT_FLOAT_EQ(c.finishParticleSizeVariance, 3);
    EXPECT_EQ(c.sourcePosition, (Vec2{384, 512}));
    EXPECT_EQ(c.sourcePositionVariance, (Vec2{33, 44}));
    EXPECT_FLOAT_EQ(c.speed, 250);
    EXPECT_FLOAT_EQ(c.speedVariance, 60);
    EXPECT_FLOAT_EQ(c.particleLifespan, 1.5f);
    EXPECT_FLOAT_EQ(c.particleLifespanVariance, 0.25f);
    EXPECT_EQ(c.emitterType, ParticleConfig::kGravity);
    EXPECT_EQ(c.gravity, (Vec2{-5, -120}));
    EXPECT_FLOAT_EQ(c.radialAcceleration, -30);
    EXPECT_FLOAT_EQ(c.radialAccelVariance, 7);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 15);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 5);
    EXPECT_FLOAT_EQ(c.rotationStart, 10);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 1);
    EXPECT_FLOAT_EQ(c.rotationEnd, 270);
    EXPECT_FLOAT_EQ(c.rotationEndVariance, 27);
    // The radius and rotation-rate fields are filled although the emitter is of the gravity type;
    // reading does not depend on the type.
    EXPECT_FLOAT_EQ(c.maxRadius, 200);
    EXPECT_FLOAT_EQ(c.maxRadiusVariance, 20);
    EXPECT_FLOAT_EQ(c.minRadius, 4);
    EXPECT_FLOAT_EQ(c.minRadiusVariance, 2);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 45);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 9);
    // Worked out from the values above: 150 particles / 1.5 s = 100 a second.
    EXPECT_FLOAT_EQ(c.emissionRate, 100) << "without a rate: maxParticles per lifespan";
    // The file name is kept beside the embedded image, so a caller has both.
    EXPECT_EQ(c.textureFileName, "spark_4x4.png");
    // The embedded image is the same PNG as the file beside the description.
    EXPECT_EQ(c.textureImageData, bytesOf(pe::test::readFile(fixturePath("particles/spark_4x4.png"))));
    EXPECT_EQ(readPngSize(std::span<const uint8_t>(c.textureImageData)), (Size{4, 4}));
}

namespace {

// Read once at start-up and shared by the tests below as the image that unpacking has to give back
// byte for byte.
const std::string kPng = pe::test::readFile(fixturePath("images/red_3x2.png"));

std::string zlibCompressed(const std::string& bytes) {
    // The largest size the result can have, so that compress() does not run out of room.
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    // `size` goes in as the room available and comes out as the length used.
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    // Drops the unused tail; otherwise zero bytes would follow the compressed stream.
    out.resize(size);
    return out;
}

// Sets no emission rate and no duration, so tests can add them or watch the defaults. Left alone,
// the rate comes to 40 / 2 = 20.
std::string particleFile(const std::string& extraEntries) {
    return plistDocument("<dict><key>maxParticles</key><integer>40</integer>"
                         "<key>particleLifespan</key><real>2</real>"
                         "<key>textureFileName</key><string>spark.png</string>" +
                         extraEntries + "</dict>");
}

// Takes text that is already encoded, which lets a test pass something that is not Base64 at all.
std::string textureEntry(const std::string& base64) {
    return "<key>textureImageData</key><string>" + base64 + "</string>";
}

}  // namespace

// Embedded textures come gzip-compressed, zlib-compressed or as plain PNG bytes.
TEST(ParticleConfigTest, EmbeddedTextureInEveryPacking) {
    TempDir dir;
    // No entry tells the reader which packing was used, so it has to find out from the bytes.
    const std::pair<const char*, std::string> packings[] = {
        {"zlib", zlibCompressed(kPng)},
        {"uncompressed", kPng},
    };
    for (const auto& [what, packed] : packings) {
        writeFile(dir / "p.plist", particleFile(textureEntry(encodeBase64(packed))));
        ParticleConfig c = readParticleConfig(dir / "p.plist");
        ASSERT_TRUE(c.ok) << what;
        EXPECT_EQ(c.textureImageData, bytesOf(kPng)) << what;
    }
}

TEST(ParticleConfigTest, DamagedEmbeddedTextureFallsBackToTheFileName) {
    TempDir dir;
    std::string cut = zlibCompressed(kPng);
    // Half a stream still begins like a compressed one but ends too early, so it fails while being
    // unpacked.
    cut.resize(cut.size() / 2);
    // Each entry fails at a later step: decoding the Base64, unpacking the data, and recognising
    // what was decoded.
    for (const std::string& entry : {textureEntry("not base64 !"), textureEntry(encodeBase64(cut)),
                                     textureEntry(encodeBase64("neither PNG nor compressed"))}) {
        writeFile(dir / "p.plist", particleFile(entry));
        LogCapture capture;
        ParticleConfig c = readParticleConfig(dir / "p.plist");
        // The description stays usable because the texture can still be loaded by its file name.
        EXPECT_TRUE(c.ok);
        EXPECT_TRUE(c.textureImageData.empty());
        EXPECT_EQ(c.textureFileName, "spark.png");
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("p.plist"), std::string::npos);
    }
}

TEST(ParticleConfigTest, DefaultsAndAnExplicitRate) {
    TempDir dir;
    writeFile(dir / "p.plist", particleFile("<key>emissionRate</key><real>12.5</real>"
                                            "<key>radialAccelerationVariance</key><real>3</real>"));
    ParticleConfig c = readParticleConfig(dir / "p.plist");
    ASSERT_TRUE(c.ok);
    // The given rate wins over the 40 / 2 = 20 that would be worked out without it.
    EXPECT_FLOAT_EQ(c.emissionRate, 12.5f);
    EXPECT_FLOAT_EQ(c.radialAccelVariance, 3) << "the long spelling of the key is read too";
    EXPECT_FLOAT_EQ(c.duration, -1) << "no duration: runs until stopped";
    EXPECT_EQ(c.blendFunc, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(c.textureImageData.empty());
}

TEST(ParticleConfigTest, DamagedOrMissingDescriptionGivesAnEmptyResultAndOneLine) {
    TempDir dir;
    // A sound property list of another kind: it parses, but has none of a particle description's
    // entries.
    writeFile(dir / "sheet.plist", plistDocument("<dict><key>frames</key><dict/></dict>"));
    // 60 characters are exactly the XML declaration with its line end (39) and the opening plist
    // tag (21), so the document stops before its dictionary and is never closed.
    writeFile(dir / "cut.plist", particleFile("").substr(0, 60));
    for (const char* name : {"absent.plist", "sheet.plist", "cut.plist"}) {
        clearMissingAssetsReported();
        LogCapture capture;
        ParticleConfig c = readParticleConfig(dir / name);
        EXPECT_FALSE(c.ok) << name;
        // A failed read leaves the fields at their initial values rather than partly filled.
        EXPECT_EQ(c.maxParticles, 0);
        ASSERT_EQ(capture.lines.size(), 1u) << name;
        EXPECT_NE(capture.lines[0].find(std::string("missing particle description: ") + (dir / name).string()),
                  std::string::npos)
            << capture.lines[0];
        EXPECT_EQ(missingAssetsReported().size(), 1u);
    }
    // Leaves the shared list empty for whichever test runs next.
    clearMissingAssetsReported();
}
