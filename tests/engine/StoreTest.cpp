#include <cstdlib>

#include <pugixml.hpp>

#include "ServicesTestSupport.h"
#include "engine/io/Store.h"

using namespace pe;
using pe::test::LogCapture;
using pe::test::readFile;
using pe::test::TempDir;
using pe::test::writeFile;

namespace {

struct Text {
    const char* what;
    std::string text;
};

// Keys and values that XML cannot carry as they are, or that a careless
// writer would mangle.
const Text kAwkwardTexts[] = {
    {"plain", "isSFXEnableTrue"},
    {"empty", ""},
    {"quotes", "say \"hi\" and 'bye'"},
    {"markup", "<entry key=\"x\">&amp;</entry> & < > ]]>"},
    {"newlines", "line 1\nline 2\n"},
    {"carriage return", "a\r\nb\rc"},
    {"tab", "a\tb"},
    {"surrounding blanks", "  padded  "},
    {"blanks only", " \t\n "},
    {"non-ASCII", "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80"},
    {"control character", std::string("a\x01z")},
    {"zero byte", std::string("a\0b", 3)},
    {"invalid UTF-8", "\xff\xfe bad \xc3"},
    {"encoded surrogate", "\xed\xa0\x80"},
    {"U+FFFF", "\xef\xbf\xbf"},
};

}  // namespace

// Every awkward text survives as a value and as a key, through the file.
TEST(StoreTest, KeysAndValuesRoundTripThroughTheFile) {
    TempDir dir;
    const auto file = dir / "UserDefault.xml";
    {
        KeyValueStore store(file);
        for (const Text& t : kAwkwardTexts) {
            store.setString(std::string("value:") + t.what, t.text);
            store.setString(t.text, t.what);
        }
    }
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(file.c_str())) << "the store file stays well-formed XML";

    LogCapture capture;
    KeyValueStore reread(file);
    for (const Text& t : kAwkwardTexts) {
        EXPECT_EQ(reread.get(std::string("value:") + t.what), t.text) << t.what;
        EXPECT_EQ(reread.get(t.text), t.what) << "as a key: " << t.what;
    }
    EXPECT_TRUE(capture.lines.empty());
}

TEST(StoreTest, AbsentKeysGiveTheCallersDefault) {
    TempDir dir;
    KeyValueStore store(dir / "s.xml");
    EXPECT_EQ(store.get("gameCounter"), std::nullopt);
    EXPECT_EQ(store.getString("gameCounter", "0"), "0");
    store.setString("gameCounter", "");
    EXPECT_EQ(store.getString("gameCounter", "0"), "") << "a stored empty text is not absent";
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.xml"));
    KeyValueStore unopened(dir / "absent.xml");
    EXPECT_EQ(unopened.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.xml")) << "reading creates no file";
}

// After each write the file on disk alone holds every value so far, and no
// temporary file is left behind.
TEST(StoreTest, EveryWriteReachesTheFileAtOnce) {
    TempDir dir;
    const auto file = dir / "s.xml";
    KeyValueStore store(file);
    std::vector<std::pair<std::string, std::string>> written;
    const std::pair<std::string, std::string> writes[] = {
        {"isSFXEnable", "isSFXEnabletrue"}, {"gameCounter", "1"}, {"gameCounter", "2"}, {"hair", "7"}};
    for (const auto& [key, value] : writes) {
        store.setString(key, value);
        std::erase_if(written, [&](const auto& kv) { return kv.first == key; });
        written.emplace_back(key, value);

        EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"s.xml"}));
        KeyValueStore fromDisk(file);
        EXPECT_EQ(fromDisk.size(), written.size());
        for (const auto& [k, v] : written) EXPECT_EQ(fromDisk.get(k), v) << k;
    }
}

// The write hook runs after the file has the new value (the replay trace
// reports a write only once it is stored).
TEST(StoreTest, WriteHookSeesTheValueAlreadyOnDisk) {
    TempDir dir;
    KeyValueStore store(dir / "s.xml");
    std::vector<std::string> seen;
    store.onWrite = [&](std::string_view key, std::string_view value) {
        seen.push_back(std::string(key) + "=" + std::string(value));
        EXPECT_EQ(KeyValueStore(dir / "s.xml").get(key), std::string(value));
    };
    store.setString("cap", "3");
    store.setString("cap", "3");
    EXPECT_EQ(seen, (std::vector<std::string>{"cap=3", "cap=3"})) << "every write is reported, even an unchanged one";
}

namespace {

const Text kDamagedFiles[] = {
    {"not XML", "this is not a store"},
    {"cut off mid-file", "<store format=\"1\"><entry key=\"a\">1</entry><entry key=\"b\">2"},
    {"another XML document", "<plist><dict/></plist>"},
    {"bad base64 value", "<store><entry key=\"a\" encoding=\"base64\">!!!</entry></store>"},
    {"entry without key", "<store><entry>1</entry></store>"},
    {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
};

}  // namespace

// A damaged file reads as empty, is kept beside the store as .corrupt with one
// log line, and the next write makes a sound file.
TEST(StoreTest, DamagedFileIsKeptAsideAndTheStoreStartsOver) {
    for (const Text& damaged : kDamagedFiles) {
        SCOPED_TRACE(damaged.what);
        TempDir dir;
        const auto file = dir / "UserDefault.xml";
        writeFile(file, damaged.text);

        LogCapture capture;
        KeyValueStore store(file);
        EXPECT_EQ(store.getString("a", "default"), "default");
        EXPECT_EQ(store.size(), 0u);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("UserDefault.xml.corrupt"), std::string::npos) << capture.lines[0];
        EXPECT_EQ(readFile(dir / "UserDefault.xml.corrupt"), damaged.text);
        EXPECT_FALSE(std::filesystem::exists(file));

        store.setString("a", "1");
        EXPECT_EQ(KeyValueStore(file).get("a"), "1");
        EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"UserDefault.xml", "UserDefault.xml.corrupt"}));
        EXPECT_EQ(capture.lines.size(), 1u);
    }
}

TEST(StoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
    TempDir dir;
    const auto file = dir / "s.xml";
    for (const char* garbage : {"first", "second", "third"}) {
        writeFile(file, garbage);
        LogCapture capture;
        KeyValueStore store(file);
    }
    EXPECT_EQ(readFile(dir / "s.xml.corrupt"), "first");
    EXPECT_EQ(readFile(dir / "s.xml.corrupt.1"), "second");
    EXPECT_EQ(readFile(dir / "s.xml.corrupt.2"), "third");
}

TEST(StoreTest, EmptyFileIsAnEmptyStoreNotDamage) {
    TempDir dir;
    writeFile(dir / "s.xml", "");
    LogCapture capture;
    KeyValueStore store(dir / "s.xml");
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"s.xml"}));
}

// A store that cannot be written keeps working from memory and says why once per write.
TEST(StoreTest, FailedWriteLogsAndKeepsTheValueInMemory) {
    TempDir dir;
    KeyValueStore store(dir / "no-such-folder" / "s.xml");
    LogCapture capture;
    store.setString("music", "on");
    EXPECT_EQ(store.get("music"), "on");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("store not saved"), std::string::npos);
    EXPECT_NE(capture.lines[0].find("no-such-folder"), std::string::npos);
}

// Rewriting a value the file already holds is skipped, but not after a
// failed save: then the file lags behind and the next write, even of the
// same value, must bring it up to date.
TEST(StoreTest, UnchangedValueIsNotRewrittenUnlessTheFileLagsBehind) {
    TempDir dir;
    const auto folder = dir / "later";
    KeyValueStore store(folder / "s.xml");
    LogCapture capture;
    store.setString("music", "on");  // the folder does not exist yet
    std::filesystem::create_directory(folder);
    store.setString("music", "on");
    EXPECT_EQ(KeyValueStore(folder / "s.xml").get("music"), "on") << "the retry after a failed save";

    writeFile(folder / "s.xml", "kept");
    store.setString("music", "on");
    EXPECT_EQ(readFile(folder / "s.xml"), "kept") << "an unchanged value rewrote the file";
    store.setString("music", "off");
    EXPECT_EQ(KeyValueStore(folder / "s.xml").get("music"), "off");
}

TEST(StoreTest, ProcessStoreFollowsTheNamedFile) {
    TempDir dir;
    setUserStoreFile(dir / "a.xml");
    userStore().setString("k", "1");
    setUserStoreFile(dir / "b.xml");
    EXPECT_EQ(userStore().get("k"), std::nullopt);
    userStore().setString("k", "2");
    EXPECT_EQ(KeyValueStore(dir / "a.xml").get("k"), "1");
    EXPECT_EQ(KeyValueStore(dir / "b.xml").get("k"), "2");
}

TEST(StoreTest, DefaultFileLiesInTheUsersDataFolder) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    std::filesystem::path path = defaultStorePath();
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(path.filename(), "UserDefault.xml");
    EXPECT_EQ(std::filesystem::weakly_canonical(path.parent_path()),
              std::filesystem::weakly_canonical(dir / "pimbrella" / "pimbrella"));
    EXPECT_TRUE(std::filesystem::is_directory(path.parent_path()));
}
