#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>

#include <pugixml.hpp>

#include "ServicesTestSupport.h"
#include "engine/io/Store.h"
#include "support/FileSizeLimit.h"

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

// The writes of a frame reach the file together when it is flushed: not
// before, and then the file on disk alone holds every value so far, with no
// temporary file left behind. A flush with nothing new writes nothing.
TEST(StoreTest, WritesReachTheFileTogetherAtFlush) {
    TempDir dir;
    const auto file = dir / "s.xml";
    KeyValueStore store(file);
    int saves = 0;
    store.onSaved = [&] { ++saves; };
    std::map<std::string, std::string> written;
    const std::vector<std::pair<std::string, std::string>> frames[] = {
        {{"isSFXEnable", "isSFXEnabletrue"}, {"gameCounter", "1"}, {"gameCounter", "2"}}, {{"hair", "7"}}, {}};
    for (const auto& frame : frames) {
        const std::string before = std::filesystem::exists(file) ? readFile(file) : "";
        for (const auto& [key, value] : frame) {
            store.setString(key, value);
            written[key] = value;
        }
        EXPECT_EQ(std::filesystem::exists(file) ? readFile(file) : "", before) << "written before the flush";
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"s.xml", "s.xml.lock"}));
        KeyValueStore fromDisk(file);
        EXPECT_EQ(fromDisk.size(), written.size());
        for (const auto& [k, v] : written) EXPECT_EQ(fromDisk.get(k), v) << k;
    }
    EXPECT_EQ(saves, 2) << "one save for each frame that changed a value";
}

// Every write is reported to the hook (the replay trace), even an unchanged one.
TEST(StoreTest, WriteHookSeesEveryWrite) {
    TempDir dir;
    KeyValueStore store(dir / "s.xml");
    std::vector<std::string> seen;
    store.onWrite = [&](std::string_view key, std::string_view value) {
        seen.push_back(std::string(key) + "=" + std::string(value));
    };
    store.setString("cap", "3");
    store.setString("cap", "3");
    EXPECT_EQ(seen, (std::vector<std::string>{"cap=3", "cap=3"}));
}

// What was not flushed yet reaches the file when the store closes (exit, or
// the process store moving to another file).
TEST(StoreTest, ClosingTheStoreSavesWhatWasNotFlushed) {
    TempDir dir;
    { KeyValueStore(dir / "s.xml").setString("dress", "4"); }
    EXPECT_EQ(KeyValueStore(dir / "s.xml").get("dress"), "4");
}

namespace {

struct DamagedFile {
    const char* what;
    std::string text;
    std::map<std::string, std::string> kept;
    size_t lost;
};

const std::string kTwoEntries = "<store format=\"1\">\n  <entry key=\"a\">1</entry>\n  <entry key=\"b\">2</entry>\n";

const DamagedFile kDamagedFiles[] = {
    {"not XML", "this is not a store", {}, 0},
    {"another XML document", "<plist><dict/></plist>", {}, 0},
    {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}, 0},
    {"cut inside the last entry's text", kTwoEntries + "  <entry key=\"c\">3", {{"a", "1"}, {"b", "2"}}, 1},
    {"cut inside a start tag", kTwoEntries + "  <entry ke", {{"a", "1"}, {"b", "2"}}, 1},
    {"cut after an entry", kTwoEntries, {{"a", "1"}, {"b", "2"}}, 0},
    {"garbage between entries",
     "<store><entry key=\"a\">1</entry><entry key=\"b\">2</entr\x01<<entry key=\"c\" encoding=\"base64\">Mw==</entry>"
     "<entry key=\"empty\"/></store>",
     {{"a", "1"}, {"c", "3"}, {"empty", ""}},
     1},
    {"bad base64 among sound entries",
     "<store><entry key=\"a\" encoding=\"base64\">!!!</entry><entry key=\"b\">2</entry></store>", {{"b", "2"}}, 1},
    {"entry without key", "<store><entry>1</entry><entry key=\"gameCounter\">41</entry></store>",
     {{"gameCounter", "41"}}, 1},
};

std::map<std::string, std::string> valuesOf(const KeyValueStore& store, const std::vector<std::string>& keys) {
    std::map<std::string, std::string> out;
    for (const auto& key : keys)
        if (auto v = store.get(key)) out[key] = *v;
    return out;
}

}  // namespace

// A damaged file keeps every entry that can still be read (damage costs only
// the entries it touches), is kept beside the store as .corrupt with one log
// line that counts what was kept and lost, and what was kept is on disk at once.
TEST(StoreTest, DamagedFileKeepsItsReadableEntriesAndIsKeptAside) {
    const std::vector<std::string> keys = {"a", "b", "c", "empty", "gameCounter"};
    for (const DamagedFile& damaged : kDamagedFiles) {
        SCOPED_TRACE(damaged.what);
        TempDir dir;
        const auto file = dir / "UserDefault.xml";
        writeFile(file, damaged.text);

        LogCapture capture;
        KeyValueStore store(file);
        EXPECT_EQ(valuesOf(store, keys), damaged.kept);
        EXPECT_EQ(store.size(), damaged.kept.size());
        ASSERT_EQ(capture.lines.size(), 1u);
        const std::string counts =
            "kept " + std::to_string(damaged.kept.size()) + " entries, lost " + std::to_string(damaged.lost);
        EXPECT_NE(capture.lines[0].find(counts), std::string::npos) << capture.lines[0];
        EXPECT_NE(capture.lines[0].find("UserDefault.xml.corrupt"), std::string::npos) << capture.lines[0];
        EXPECT_EQ(readFile(dir / "UserDefault.xml.corrupt"), damaged.text);
        EXPECT_EQ(valuesOf(KeyValueStore(file), keys), damaged.kept) << "what was kept is on disk before any write";

        store.setString("a", "9");
        store.flush();
        EXPECT_EQ(KeyValueStore(file).get("a"), "9");
        EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"UserDefault.xml", "UserDefault.xml.corrupt", "UserDefault.xml.lock"}));
        EXPECT_EQ(capture.lines.size(), 1u);
    }
}

// Paths where no store can be kept: nothing there is moved, replaced or
// opened for writing (a FIFO is never opened at all, so it cannot hang the
// start); the store runs in memory and says so once.
TEST(StoreTest, PathThatIsNoStoreFileIsLeftAloneAndTheStoreRunsInMemory) {
    struct Case {
        const char* what;
        std::function<std::filesystem::path(const TempDir&)> make;
        const char* why;  // in the one log line
    };
    const Case kCases[] = {
        {"a folder", [](const TempDir& d) { std::filesystem::create_directory(d / "s.xml"); return d / "s.xml"; },
         "is a folder"},
        {"a FIFO", [](const TempDir& d) { EXPECT_EQ(mkfifo((d / "s.xml").c_str(), 0644), 0); return d / "s.xml"; },
         "is a FIFO"},
        {"a device", [](const TempDir&) { return std::filesystem::path("/dev/null"); }, "is a device"},
        {"a link to a device",
         [](const TempDir& d) { std::filesystem::create_symlink("/dev/zero", d / "s.xml"); return d / "s.xml"; },
         "is a device"},
        {"a loop of links",
         [](const TempDir& d) {
             std::filesystem::create_symlink("t.xml", d / "s.xml");
             std::filesystem::create_symlink("s.xml", d / "t.xml");
             return d / "s.xml";
         },
         "loop"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path path = c.make(dir);
        const std::vector<std::string> before = dir.fileNames();
        alarm(30);  // a blocking open would hang here: end the test instead
        LogCapture capture;
        KeyValueStore store(path);
        store.setString("music", "on");
        alarm(0);
        EXPECT_FALSE(store.savesToFile());
        EXPECT_EQ(store.get("music"), "on") << "the run goes on with the value in memory";
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find(c.why), std::string::npos) << capture.lines[0];
        EXPECT_NE(capture.lines[0].find("nothing will be saved"), std::string::npos) << capture.lines[0];
        EXPECT_EQ(dir.fileNames(), before) << "nothing moved aside, replaced or added";
    }
}

// Not as root, which reads any file.
TEST(StoreTest, UnreadableFileIsLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    TempDir dir;
    writeFile(dir / "s.xml", "<store><entry key=\"a\">1</entry></store>");
    std::filesystem::permissions(dir / "s.xml", std::filesystem::perms::none);
    LogCapture capture;
    KeyValueStore store(dir / "s.xml");
    store.setString("a", "2");
    EXPECT_FALSE(store.savesToFile());
    EXPECT_EQ(capture.count("nothing will be saved"), 1u);
    std::filesystem::permissions(dir / "s.xml", std::filesystem::perms::owner_read);
    EXPECT_EQ(readFile(dir / "s.xml"), "<store><entry key=\"a\">1</entry></store>");
}

// A read-only store is read, and stays as it is: writes live in memory.
TEST(StoreTest, ReadOnlyFileIsReadButNeverReplaced) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        TempDir dir;
        const std::string text =
            std::string("<store><entry key=\"a\">1</entry><entry key=\"b\">2</entry>") + (damaged ? "<entry" : "</store>");
        writeFile(dir / "s.xml", text);
        std::filesystem::permissions(dir / "s.xml", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        LogCapture capture;
        KeyValueStore store(dir / "s.xml");
        EXPECT_EQ(store.get("a"), "1");
        EXPECT_EQ(store.get("b"), "2");
        store.setString("a", "3");
        store.setString("c", "4");
        EXPECT_EQ(store.get("a"), "3");
        EXPECT_FALSE(store.savesToFile());
        EXPECT_EQ(readFile(dir / "s.xml"), text);
        EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"s.xml"}));
        EXPECT_EQ(capture.count("read-only"), 1u);
        EXPECT_EQ(capture.count("is damaged"), damaged ? 1u : 0u);
        EXPECT_EQ(capture.lines.size(), damaged ? 2u : 1u);
    }
}

// A store path that is a symbolic link (even to a file not made yet, or
// through a chain of links) keeps writing through to its target; damage is
// kept aside beside the target, and the links stay links.
TEST(StoreTest, LinkedStoreWritesThroughToItsTarget) {
    for (const char* kind : {"existing", "not yet made", "chain", "damaged"}) {
        SCOPED_TRACE(kind);
        TempDir dir;
        std::filesystem::create_directory(dir / "real");
        const auto target = dir / "real" / "UserDefault.xml";
        const std::string k = kind;
        if (k == "existing" || k == "chain") writeFile(target, "<store><entry key=\"a\">1</entry></store>");
        if (k == "damaged") writeFile(target, "<store><entry key=\"a\">1</entry><entr");
        std::filesystem::create_symlink("real/UserDefault.xml", dir / "link.xml");
        std::filesystem::path path = dir / "link.xml";
        if (k == "chain") {
            std::filesystem::create_symlink(dir / "link.xml", dir / "outer.xml");
            path = dir / "outer.xml";
        }
        LogCapture capture;
        KeyValueStore store(path);
        EXPECT_EQ(store.get("a"), k == "not yet made" ? std::nullopt : std::optional<std::string>("1"));
        store.setString("b", "2");
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(store.savesToFile());
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.xml"));
        EXPECT_EQ(KeyValueStore(target).get("b"), "2");
        EXPECT_EQ(std::filesystem::exists(dir / "real" / "UserDefault.xml.corrupt"), k == "damaged");
        EXPECT_EQ(capture.lines.size(), k == "damaged" ? 1u : 0u);
    }
}

// An empty path names no file: it is refused once, and nothing in the
// working folder is touched (it used to delete a ".tmp" there).
TEST(StoreTest, EmptyPathIsRefusedAndTouchesNothing) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    writeFile(dir / ".tmp", "someone else's");
    {
        LogCapture capture;
        KeyValueStore store("");
        store.setString("a", "1");
        EXPECT_EQ(store.get("a"), "1");
        EXPECT_FALSE(store.savesToFile());
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("path is empty"), std::string::npos) << capture.lines[0];
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{".tmp"}));
    EXPECT_EQ(readFile(dir / ".tmp"), "someone else's");
}

// A store holds at most kMaxFileBytes. A larger file is read a window at a
// time: no entry is lost to a large one before it, and what is kept leaves
// room for the app's own writes (the largest entries go first); a write that
// would pass the bound is refused, and the file stays valid.
TEST(StoreTest, StoreSizeIsBounded) {
    TempDir dir;
    const auto file = dir / "s.xml";
    std::string big = "<store>\n<entry key=\"a-foreign\">" + std::string(2 * KeyValueStore::kMaxFileBytes, 'f') +
                      "</entry>\n<entry key=\"gameCounter\">7</entry>\n";
    for (int i = 0; big.size() < 3 * KeyValueStore::kMaxFileBytes; ++i)
        big += "<entry key=\"x" + std::to_string(i) + "\">" + std::string(1000, 'x') + "</entry>\n";
    big += "<entry key=\"late\">beyond the bound</entry>\n</store>\n";
    writeFile(file, big);
    {
        LogCapture capture;
        KeyValueStore store(file);
        EXPECT_EQ(store.get("gameCounter"), "7") << "lost to the large entry before it";
        EXPECT_EQ(store.get("late"), "beyond the bound");
        EXPECT_EQ(store.get("a-foreign"), std::nullopt);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("more than the 1048576 a store may hold"), std::string::npos) << capture.lines[0];
        EXPECT_EQ(readFile(dir / "s.xml.corrupt"), big) << "the large file is kept aside whole";
    }
    EXPECT_LE(std::filesystem::file_size(file), KeyValueStore::kMaxRecoveredBytes);

    KeyValueStore store(file);
    LogCapture capture;
    store.setString("huge", std::string(KeyValueStore::kMaxFileBytes, 'h'));
    EXPECT_EQ(store.get("huge"), std::nullopt);
    store.setString("gameCounter", std::string(KeyValueStore::kMaxFileBytes, '8'));
    EXPECT_EQ(store.get("gameCounter"), "7") << "a refused write keeps the old value";
    EXPECT_EQ(capture.count("is not stored"), 2u);
    for (int i = 0; i < 40; ++i) store.setString("game" + std::to_string(i), std::string(1000, 'g'));
    store.setString("gameCounter", "8");
    EXPECT_EQ(capture.count("is not stored"), 2u) << "no room left for the app's own writes";
    store.flush();
    EXPECT_EQ(KeyValueStore(file).get("gameCounter"), "8");
    EXPECT_LE(std::filesystem::file_size(file), KeyValueStore::kMaxFileBytes);
}

// A file within the bound but damaged in one entry was rewritten several
// times larger (each ">" escaped anew, control characters as base64) and
// past the bound; what is
// written back stays within kMaxRecoveredBytes.
TEST(StoreTest, RecoveredEntriesStayWithinTheBound) {
    TempDir dir;
    const auto file = dir / "s.xml";
    std::string text = "<store>";
    for (int i = 0; text.size() < KeyValueStore::kMaxFileBytes * 9 / 10; ++i)
        text += "<entry key=\"k" + std::to_string(i) + "\">" + std::string(200, i % 2 ? '>' : '\x01') + "</entry>";
    text += "<entry key=\"gameCounter\">3</entry><entry key=\"bad\" encoding=\"base64\">!</entry></store>";
    writeFile(file, text);
    LogCapture capture;
    KeyValueStore store(file);
    EXPECT_EQ(store.get("gameCounter"), "3");
    EXPECT_LE(std::filesystem::file_size(file), KeyValueStore::kMaxRecoveredBytes);
    EXPECT_EQ(KeyValueStore(file).get("gameCounter"), "3");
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
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"s.xml", "s.xml.lock"}));
}

// A store that cannot be written keeps working from memory and says why,
// once for each cause however often it is flushed; a cause that went away
// and came back is said again.
TEST(StoreTest, FailedWriteLogsOnceAndKeepsTheValueInMemory) {
    TempDir dir;
    const auto folder = dir / "no-such-folder";
    KeyValueStore store(folder / "s.xml");
    LogCapture capture;
    for (const char* value : {"on", "off", "on"}) {
        store.setString("music", value);
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(store.get("music"), "on");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("store not saved"), std::string::npos);
    EXPECT_NE(capture.lines[0].find("no-such-folder"), std::string::npos);

    std::filesystem::create_directory(folder);
    store.setString("music", "off");
    EXPECT_TRUE(store.flush());
    std::filesystem::remove_all(folder);
    store.setString("music", "on");
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(capture.count("store not saved"), 2u);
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
    store.flush();
    std::filesystem::create_directory(folder);
    store.setString("music", "on");
    store.flush();
    EXPECT_EQ(KeyValueStore(folder / "s.xml").get("music"), "on") << "the retry after a failed save";

    writeFile(folder / "s.xml", "kept");
    store.setString("music", "on");
    store.flush();
    EXPECT_EQ(readFile(folder / "s.xml"), "kept") << "an unchanged value rewrote the file";
    store.setString("music", "off");
    store.flush();
    EXPECT_EQ(KeyValueStore(folder / "s.xml").get("music"), "off");
}

TEST(StoreTest, ProcessStoreFollowsTheNamedFile) {
    TempDir dir;
    setUserStoreFile(dir / "a.xml");
    userStore().setString("k", "1");
    setUserStoreFile(dir / "b.xml");
    EXPECT_EQ(userStore().get("k"), std::nullopt);
    userStore().setString("k", "2");
    flushUserStore();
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

// A save that failed on a full disk stayed failed: once space came back
// nothing was written until another value changed, and the store kept
// saying 1 after dress 2 was picked. The failed save is pending; every
// flush point (end of frame, background, exit) tries it again.
TEST(StoreTest, SaveThatFailedOnAFullDiskLandsAtTheNextFlush) {
    TempDir dir;
    const auto file = dir / "s.xml";
    KeyValueStore store(file);
    store.setString("dress", "1");
    ASSERT_TRUE(store.flush());
    LogCapture capture;
    {
        test_support::FileSizeLimit fullDisk(16);
        store.setString("dress", "2");
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush()) << "still full";
    }
    EXPECT_EQ(capture.count("store not saved"), 1u);
    EXPECT_EQ(KeyValueStore(file).get("dress"), "1");
    EXPECT_TRUE(store.flush()) << "space came back";
    EXPECT_EQ(KeyValueStore(file).get("dress"), "2");
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"s.xml", "s.xml.lock"}));
}

// A well-formed store near the bound refused the app's own keys for good:
// one foreign value of 1,048,200 characters, or 57,000 empty entries
// (compact in the file, 1.48 MB as this store writes them). What the app
// has not read or written goes first, the largest first, with one line.
TEST(StoreTest, TheAppsOwnKeysAlwaysFitBesideForeignEntries) {
    std::string manyEmpty = "<store format=\"1\"><entry key=\"gameCounter\">4</entry>";
    for (int i = 0; manyEmpty.size() < 1'000'000; ++i) manyEmpty += "<entry key=\"k" + std::to_string(i) + "\"/>";
    manyEmpty += "</store>";
    const Text kCases[] = {
        {"one large foreign value", "<store format=\"1\"><entry key=\"gameCounter\">4</entry><entry key=\"x\">" +
                                        std::string(1'048'200, 'x') + "</entry></store>"},
        {"57,000 empty entries", manyEmpty},
    };
    for (const Text& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.text.size(), KeyValueStore::kMaxFileBytes) << "a well-formed store within the bound";
        TempDir dir;
        const auto file = dir / "s.xml";
        writeFile(file, c.text);
        LogCapture capture;
        {
            KeyValueStore store(file);
            EXPECT_EQ(store.get("gameCounter"), "4");
            for (const char* key : {"cap", "hire", "shoes", "dress", "necklace", "hair", "pent", "t_shirt",
                                    "isSFXEnable", "isBGMEnable"})
                store.setString(key, "2");
            EXPECT_TRUE(store.flush());
        }
        EXPECT_EQ(capture.count("is not stored"), 0u);
        EXPECT_EQ(capture.count("does not use were dropped, the largest first"), 1u);
        EXPECT_LE(std::filesystem::file_size(file), KeyValueStore::kMaxFileBytes);
        KeyValueStore kept(file);
        EXPECT_EQ(kept.get("gameCounter"), "4") << "a key the app read is its own";
        for (const char* key : {"cap", "t_shirt", "isBGMEnable"}) EXPECT_EQ(kept.get(key), "2") << key;
    }
}

// Two copies of the app on one store: the last writer silently undid the
// other's saves. The first to open it writes it; a second process reads
// the same values and keeps its own writes in memory, and says so.
TEST(StoreTest, ASecondProcessOnTheStoreKeepsItsWritesInMemory) {
    TempDir dir;
    const auto file = dir / "s.xml";
    writeFile(file, "<store format=\"1\"><entry key=\"dress\">3</entry></store>");
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        setLogToStderr(false);
        KeyValueStore first(file);
        first.setString("dress", "4");
        char c = first.flush() ? 'y' : 'n';
        if (write(toParent[1], &c, 1) != 1) std::_Exit(2);
        if (read(toChild[0], &c, 1) < 0) std::_Exit(3);  // until the parent has tried
        std::_Exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    char saved = 0;
    ASSERT_EQ(read(toParent[0], &saved, 1), 1);
    EXPECT_EQ(saved, 'y');
    {
        LogCapture capture;
        KeyValueStore second(file);
        EXPECT_EQ(second.get("dress"), "4") << "the values are read";
        EXPECT_FALSE(second.savesToFile());
        EXPECT_EQ(capture.count("another copy of the app is using it"), 1u);
        second.setString("dress", "9");
        EXPECT_FALSE(second.flush());
        EXPECT_EQ(second.get("dress"), "9");
    }
    EXPECT_EQ(KeyValueStore(file).get("dress"), "4") << "the first copy's save stands";
    close(toChild[1]);
    close(toParent[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    KeyValueStore after(file);
    EXPECT_TRUE(after.savesToFile()) << "the lock went with its process";
    after.setString("dress", "5");
    EXPECT_TRUE(after.flush());
}
