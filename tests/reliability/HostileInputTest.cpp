// What an attack from outside found (damaged stores and asset folders,
// hostile replay scripts, odd screens), one case each, run under the
// sanitizers. The store's own cases are in tests/engine/StoreTest.cpp.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameHooks.h"
#include "engine/host/Headless.h"
#include "app/CheckAssets.h"
#include "app/GameController.h"
#include "engine/base/Log.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/host/ReplayScript.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Store.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pe-hostile-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The replay driver run as the program runs it; its status and its trace,
// one parsed object a line (a line that is not JSON fails the test).
struct Replay {
    int status = -1;
    std::vector<Json> events;

    std::vector<Json> of(const std::string& ev) const {
        std::vector<Json> out;
        for (const Json& e : events)
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    bool logged(const std::string& text) const {
        for (const Json& e : of("log"))
            if (e["text"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
};

Replay replay(const ScratchFolder& dir, const std::string& script, std::vector<std::string> extra = {}) {
    std::ofstream(dir / "script.txt", std::ios::binary) << script;
    std::vector<std::string> args = {"--headless", "--script", (dir / "script.txt").string(), "--trace",
                                     (dir / "trace.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    Replay r;
    pe::setLogToStderr(false);
    r.status = pe::runReplayCommandLine(args, gameHeadlessHooks());
    pe::setLogToStderr(true);
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        try {
            r.events.push_back(Json::parse(line));
        } catch (const Json::exception& e) {
            ADD_FAILURE() << "not a JSON line (" << e.what() << "): " << line;
        }
    }
    return r;
}

// Bytes that are not UTF-8 in a stored value, a shot's name and a store path
// made the JSON writer throw, which ended the run (release build included).
// They reach the trace replaced; what is stored keeps its own bytes.
TEST(Findings, TextThatIsNotUtf8ReachesTheTraceReplaced) {
    ScratchFolder dir;
    const std::string store = (dir / "st\xff" / "s.xml").string();  // a folder that is not there: a log line
    Replay r = replay(dir, "set hair \xff\xfe" "7\nframes 1\ndump\nshot bad\xc3.png\n", {"--store", store});
    EXPECT_EQ(r.status, 1) << "the shot could not be taken (no --render)";
    bool valueReplaced = false;
    for (const Json& e : r.of("store"))
        valueReplaced |= e["key"] == "hair" && e["value"] == std::string(kReplacement) + kReplacement + "7";
    EXPECT_TRUE(valueReplaced);
    EXPECT_TRUE(r.logged(std::string("shot bad") + kReplacement + ".png"));
    EXPECT_TRUE(r.logged(std::string("st") + kReplacement));
    EXPECT_EQ(r.of("dump").size(), 1u);
}

// An --assets folder that does not exist gave one log line per missing
// file, hundreds of them, none saying why; now one line names the folder.
TEST(Findings, AnAssetFolderThatIsNotThereIsSaidOnce) {
    ScratchFolder dir;
    const std::string folder = (dir / "no-such-assets").string();
    Replay r = replay(dir, "wait 2\nroute 4\nwait 1\nroute 8\nwait 1\n", {"--assets", folder});
    EXPECT_EQ(r.status, 0);
    size_t folderLines = 0, missingLines = 0;
    for (const Json& e : r.of("log")) {
        const std::string text = e["text"];
        folderLines += text.find("asset folder " + folder + " does not exist") != std::string::npos;
        missingLines += text.find("missing") != std::string::npos || text.find("could not be read") != std::string::npos;
    }
    EXPECT_EQ(folderLines, 1u);
    EXPECT_EQ(missingLines, 0u);
    EXPECT_EQ(r.of("scene").back()["n"], 8) << "the game goes on without its assets";
}

// A damaged store was told on stderr only: the trace's reader never saw why
// the choices were gone. Now the line is a "log" event, and what could be
// read of the store is kept.
TEST(Findings, TheDamagedStoreLineReachesTheTrace) {
    ScratchFolder dir;
    const std::filesystem::path store = dir / "UserDefault.xml";
    std::ofstream(store) << "<store format=\"1\">\n  <entry key=\"dress\">5</entry>\n  <entry key=\"gameCounter\">41</entr";
    Replay r = replay(dir, "frames 1\n", {"--store", store.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.logged("is damaged")) << "no log event for the damaged store";
    std::string dress, counter;
    for (const Json& e : r.of("store")) {
        if (e["key"] == "dress") dress = e["value"];
        if (e["key"] == "gameCounter") counter = e["value"];
    }
    EXPECT_EQ(dress, "5") << "a choice stored before the damage is kept";
    EXPECT_EQ(counter, "1") << "the cut entry is lost, and only it";
}

// The driver's url event said nothing of what happened to the address; it
// now says whether it was opened, by the rule the platforms apply (web
// addresses only).
TEST(Findings, TheUrlEventSaysWhetherTheAddressWasOpened) {
    pe::HeadlessOptions options;
    options.echoLogToStderr = false;
    pe::HeadlessSession session(options, {});
    session.start();
    const std::pair<const char*, bool> kUrls[] = {
        {"https://example.org/privacy", true}, {"HTTP://example.org", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},         {"https://a b", false},       {"", false}};
    for (const auto& [url, opened] : kUrls) EXPECT_EQ(pe::openURL(url), opened) << url;
    std::vector<pe::trace::Object> events = session.eventsOf("url");
    ASSERT_EQ(events.size(), std::size(kUrls));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["url"], kUrls[i].first);
        EXPECT_EQ(events[i]["opened"], kUrls[i].second) << kUrls[i].first;
    }
}

// A rejected script truncated the trace file of an earlier run; a trace
// that could not be written (a full disk) went unnoticed, with status 0.
TEST(Findings, TheTraceFileIsLeftAloneOnARejectedScriptAndAFailedWriteFailsTheRun) {
    ScratchFolder dir;
    std::ofstream(dir / "trace.jsonl") << "{\"ev\":\"earlier run\"}\n";
    Replay rejected = replay(dir, "frames 1\nbogus\n");
    EXPECT_EQ(rejected.status, 2);
    EXPECT_EQ(fileText(dir / "trace.jsonl"), "{\"ev\":\"earlier run\"}\n");

    std::ofstream(dir / "script.txt") << "frames 2\ndump\n";
    pe::setLogToStderr(false);
    int status = pe::runReplayCommandLine(
        {"--headless", "--script", (dir / "script.txt").string(), "--trace", "/dev/full"}, gameHeadlessHooks());
    pe::setLogToStderr(true);
    EXPECT_EQ(status, 1);
}

// A screen larger than the GPU holds turned drawing off with "no GL view
// could be made", and every shot then asked for --render, which was given.
// (--screen refuses such a screen now; a session can still be asked for one.)
TEST(Findings, DrawingOffSaysWhyAndShotsSayThat) {
    pe::HeadlessOptions options;
    options.echoLogToStderr = false;
    options.render = true;
    options.screen = pe::Size{40000, 40000};
    pe::HeadlessSession session(options, gameHeadlessHooks());
    session.start();
    session.frames(2);
    EXPECT_FALSE(session.shot("big.png"));
    std::string off, shot;
    for (const pe::trace::Object& e : session.eventsOf("log")) {
        const std::string text = e["text"];
        if (text.find("drawing is off") != std::string::npos) (text.rfind("shot ", 0) == 0 ? shot : off) = text;
        EXPECT_EQ(text.find("needs the GL renderer"), std::string::npos) << text;
    }
    EXPECT_NE(off.find("40000x40000"), std::string::npos) << off;
    EXPECT_NE(off.find("too large"), std::string::npos) << "the backend's reason: " << off;
    EXPECT_NE(shot.find("big.png"), std::string::npos) << shot;
    EXPECT_FALSE(std::filesystem::exists("big.png"));
}

// A private copy of the asset pack.
class AssetCopy {
public:
    explicit AssetCopy(const ScratchFolder& dir) : root_(dir / "assets") {
        std::filesystem::copy(PIMBRELLA_SOURCE_DIR "/assets", root_, std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& root() const { return root_; }
    std::vector<std::string> particleDescriptions() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root_))
            if (e.path().extension() == ".plist" && fileText(e.path()).find("<key>maxParticles</key>") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }
    // Gives `key` the number text `value` in the description `name`.
    void setNumber(const std::string& name, const std::string& key, const std::string& value) const {
        std::string text = fileText(root_ / name);
        size_t at = text.find("<key>" + key + "</key>");
        ASSERT_NE(at, std::string::npos) << name << " has no " << key;
        size_t open = text.find('<', at + key.size() + 11), close = text.find("</", open);
        size_t valueStart = text.find('>', open) + 1;
        text.replace(valueStart, close - valueStart, value);
        std::ofstream(root_ / name, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path root_;
};

// A particle description asking for 2147483647 particles ended the game as a
// scene using it began (the pool was reserved whole); others asked for
// speeds and sizes past what a float holds. Numbers are bounded to what the
// engine draws, with one line for each description, and the scenes go on.
TEST(Findings, AbsurdParticleNumbersAreBoundedAndTheScenesGoOn) {
    ScratchFolder dir;
    AssetCopy assets(dir);
    const std::vector<std::string> descriptions = assets.particleDescriptions();
    ASSERT_GE(descriptions.size(), 4u);
    for (const std::string& name : descriptions) {
        assets.setNumber(name, "maxParticles", "2147483647");
        assets.setNumber(name, "emissionRate", "1e30");
        assets.setNumber(name, "particleLifespan", "1e300");
        assets.setNumber(name, "speed", "-3e38");
        assets.setNumber(name, "startParticleSize", "nan");
        assets.setNumber(name, "gravityy", "inf");
    }
    // The back spa uses four of them from its start, the wardrobe the fifth.
    Replay r = replay(dir, "wait 2\nroute 4\nwait 2\ndrag 300 500 400 600 30\nroute 8\nwait 2\ndump\n",
                      {"--assets", assets.root().string(), "--seed", "3"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.of("scene").back()["n"], 8);
    for (const std::string& name : {std::string("shower_view1_particle.plist"), std::string("toolComplete.plist")}) {
        size_t lines = 0;
        for (const Json& e : r.of("log")) {
            const std::string text = e["text"];
            if (text.find(name) == std::string::npos || text.find("bounded") == std::string::npos) continue;
            ++lines;
            for (const char* field : {"maxParticles", "emissionRate", "particleLifespan", "speed", "startParticleSize",
                                      "gravityy"})
                EXPECT_NE(text.find(field), std::string::npos) << field << " in: " << text;
        }
        EXPECT_EQ(lines, 1u) << name << ": one line, however often the description is used";
    }
}

// --- round two: the environment, the store's temporary file, endless scripts ---

// Sets an environment variable (or unsets it, for nullopt) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// With TMPDIR naming a missing folder, or set and empty, and no --store, the
// replay driver and the autoplay ended on an uncaught exception; the
// temporary store now goes to /tmp.
TEST(Findings, AReplayWithoutAUsableTmpdirStillRuns) {
    ScratchFolder dir;
    for (const char* tmpdir : {"/no/such/folder", ""}) {
        SCOPED_TRACE(std::string("TMPDIR=") + tmpdir);
        ScopedEnv env("TMPDIR", tmpdir);
        Replay r = replay(dir, "wait 2\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.of("store").empty()) << "the splash's values are stored as ever";
    }
}

// A symbolic link at "<store>.tmp" was followed, and the file it named
// overwritten with the store; a FIFO there blocked the first write for ever.
// Every write makes a temporary file of its own, anew, and the link, the
// FIFO and what the link names are left alone.
TEST(Findings, TheStoresTemporaryFileIsNeverALinkOrAFifo) {
    for (const char* planted : {"link", "fifo"}) {
        SCOPED_TRACE(planted);
        ScratchFolder dir;
        const std::filesystem::path store = dir / "UserDefault.xml", victim = dir / "victim.txt";
        std::ofstream(victim) << "precious";
        const std::filesystem::path at = dir / "UserDefault.xml.tmp";
        if (std::string(planted) == "link") std::filesystem::create_symlink(victim, at);
        else ASSERT_EQ(mkfifo(at.c_str(), 0644), 0);
        alarm(30);  // a blocking open would hang here: end the test instead
        bool saved = false;
        {
            pe::KeyValueStore kv(store);
            kv.setString("hair", "3");
            saved = kv.flush();
        }
        alarm(0);
        EXPECT_TRUE(saved);
        EXPECT_EQ(pe::KeyValueStore(store).get("hair"), "3");
        EXPECT_EQ(fileText(victim), "precious");
        EXPECT_TRUE(std::filesystem::is_symlink(at) || std::filesystem::is_fifo(at)) << "the planted file was removed";
    }
}

// Two processes on one store shared its one temporary name, and 159 and 175
// of their 400 saves failed; later each save landed whole, but the last
// writer silently undid the other's 150 saves. Now the first copy to open
// the store writes it and every one of its saves lands; a second copy
// started beside it says the store is in use and keeps its own writes in
// memory, so nothing either reports as saved is undone.
TEST(Findings, TwoProcessesOnOneStoreNeverUndoEachOthersSaves) {
    constexpr int kSaves = 200;
    ScratchFolder dir;
    const std::filesystem::path store = dir / "UserDefault.xml";
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            pe::setLogToStderr(false);
            bool inUse = false;
            int sink = pe::addLogSink([&](std::string_view line) { inUse |= line.find("is using it") != line.npos; });
            pe::KeyValueStore kv(store);
            int failed = 0;
            for (int i = 1; i <= kSaves; ++i) {
                kv.setString("writer" + std::to_string(w), std::to_string(i));
                kv.setString("last", std::to_string(w) + ":" + std::to_string(i));
                failed += kv.flush() ? 0 : 1;
            }
            pe::removeLogSink(sink);
            // 0: every save landed; 1: the store was in use, said so, and none did.
            std::_Exit(failed == 0 ? 0 : inUse && failed == kSaves && !kv.savesToFile() ? 1 : 2);
        }
    }
    int landed = -1, inMemory = 0;
    for (int w = 0; w < 2; ++w) {
        int status = 0;
        ASSERT_EQ(waitpid(writers[w], &status, 0), writers[w]);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_LE(WEXITSTATUS(status), 1) << "writer " << w << " lost saves it reported, or said nothing";
        if (WEXITSTATUS(status) == 0) landed = w;
        else ++inMemory;
    }
    ASSERT_GE(landed, 0) << "neither copy could write the store";
    std::vector<std::string> lines;
    pe::setLogToStderr(false);
    int sink = pe::addLogSink([&](std::string_view line) { lines.emplace_back(line); });
    pe::KeyValueStore kv(store);
    pe::removeLogSink(sink);
    pe::setLogToStderr(true);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(kv.get("writer" + std::to_string(landed)), "200") << "a save that reported success was undone";
    if (inMemory == 0) {
        // One copy ended before the other opened the store: the later one's saves are the file's.
        std::optional<std::string> last = kv.get("last");
        ASSERT_TRUE(last == "0:200" || last == "1:200") << last.value_or("(none)");
    } else {
        EXPECT_EQ(kv.get("last"), std::to_string(landed) + ":200");
        EXPECT_EQ(kv.get("writer" + std::to_string(1 - landed)), std::nullopt);
    }
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(store.parent_path()))
        files += e.is_regular_file() && e.path().extension() != ".lock";
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
}

// Scripts the parser took could run for hours ("wait 1e30", "frames
// 2147483647", a drag of 2147483647 steps). Counts and durations are
// bounded; past the bounds a line is refused as any bad line is.
TEST(Findings, ScriptsAskingForEndlessWorkAreRefused) {
    const std::pair<const char*, const char*> kRefused[] = {
        {"wait 1e30", "wait needs a time from 0 to 3600 seconds"},
        {"wait 3600.5", "wait needs a time from 0 to 3600 seconds"},
        {"frames 2147483647", "frames needs a whole number from 0 to 216000"},
        {"frames 216001", "frames needs a whole number from 0 to 216000"},
        {"drag 0 0 1 1 2147483647", "drag needs a whole number of moves from 1 to 10000"},
        {"drag 0 0 1 1 10001", "drag needs a whole number of moves from 1 to 10000"},
    };
    for (const auto& [line, why] : kRefused) {
        std::istringstream in(std::string("frames 1\n") + line + "\n");
        std::string error;
        EXPECT_FALSE(pe::parseScript(in, error)) << line;
        EXPECT_EQ(error.rfind(std::string("line 2: ") + why, 0), 0u) << error;
    }
    std::istringstream atTheBounds("wait 3600\nframes 216000\ndrag 0 0 1 1 10000\n");
    std::string error;
    EXPECT_TRUE(pe::parseScript(atTheBounds, error)) << error;

    ScratchFolder dir;
    EXPECT_EQ(replay(dir, "frames 1\nwait 1e30\n").status, 2);
}

// "--script /dev/zero" (one endless line) took gigabytes in seconds, a 20 MB
// line came back whole in the message, escape codes included; a folder as
// script ran nothing and said nothing, with status 0. A line is bounded and
// quoted as a short escaped excerpt; a folder is an error.
TEST(Findings, EndlessLinesAndFoldersAreRefusedAndBadLinesQuotedShort) {
    std::string error;
    std::istringstream junk("frames 1\n\x1b[2J" + std::string(20 << 20, '\xff') + "\n");
    EXPECT_FALSE(pe::parseScript(junk, error));
    EXPECT_EQ(error.rfind("line 2: longer than 4096 bytes: '\\x1b[2J\\xff", 0), 0u) << error.substr(0, 200);
    EXPECT_LT(error.size(), 400u);
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << "an escape code went out raw";

    std::istringstream bad("bogus \x1b]0;title\x07 \xc3(\n");
    EXPECT_FALSE(pe::parseScript(bad, error));
    EXPECT_EQ(error, "line 1: unknown command: 'bogus \\x1b]0;title\\x07 \\xc3('");

    pe::setLogToStderr(false);
    alarm(30);
    EXPECT_EQ(pe::runReplayCommandLine({"--headless", "--script", "/dev/zero"}, gameHeadlessHooks()), 2);
    alarm(0);
    ScratchFolder dir;
    std::filesystem::create_directory(dir / "folder");
    testing::internal::CaptureStderr();
    int status = pe::runReplayCommandLine({"--headless", "--script", (dir / "folder").string()}, gameHeadlessHooks());
    std::string said = testing::internal::GetCapturedStderr();
    pe::setLogToStderr(true);
    EXPECT_EQ(status, 2);
    EXPECT_NE(said.find("is a folder"), std::string::npos) << said;
}

// The replay driver kept every traced event: 20 thousand dumps took over
// 400 MB. With keepEvents off (as the command line runs) the events go out
// through the callback and none is kept.
TEST(Findings, TheTraceIsStreamedNotKept) {
    pe::HeadlessOptions options;
    options.echoLogToStderr = false;
    options.keepEvents = false;
    pe::HeadlessSession session(options, gameHeadlessHooks());
    size_t seen = 0;
    session.clearEvents();
    session.setEventCallback([&](const pe::trace::Object&) { ++seen; });
    session.start();
    for (int i = 0; i < 200; ++i) session.dump();
    EXPECT_GE(seen, 200u);
    EXPECT_TRUE(session.events().empty()) << session.events().size() << " events kept";
}

// --screen 1x2796203 and taller overflowed a float-to-int conversion in the
// spa framework. Sides are bounded to 8192 pixels, and the most extreme
// screens within the bounds play a spa scene clean.
TEST(Findings, ScreenSizesAreBoundedAndTheExtremesPlay) {
    for (const char* screen : {"1x2796203", "8193x100", "0x100", "100x-1", "40000x40000"}) {
        std::vector<std::string> args = {"--screen", screen};
        size_t i = 0;
        pe::HeadlessOptions o;
        std::string error;
        EXPECT_FALSE(pe::parseHeadlessOption(args, i, o, error)) << screen;
    }
    ScratchFolder dir;
    for (const char* screen : {"1x8192", "8192x1"}) {
        SCOPED_TRACE(screen);
        Replay r = replay(dir, "wait 2\nroute 4\nwait 1\ndrag 300 500 400 600 20\nroute 10\nwait 1\ndump\n",
                          {"--screen", screen});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.of("dump").size(), 1u);
    }
}

// "route 99999" traced a change of scene and set the scene number while the
// old screen stayed; a shot that was not saved ended the run with status 0;
// "frames 0x10" ran 16 frames. A number that names no screen is refused
// with a log line, a failed shot ends the run with status 1, and numbers
// are decimal.
TEST(Findings, RoutesToNoScreenFailedShotsAndHexNumbersAreRefused) {
    ScratchFolder dir;
    Replay routed = replay(dir, "wait 2\nroute 99999\nroute -1\nroute 2147483647\nframes 1\ndump\n");
    EXPECT_EQ(routed.status, 0);
    for (const Json& e : routed.of("scene")) EXPECT_LE(e["n"].get<int>(), 1) << e.dump();
    EXPECT_TRUE(routed.logged("route 99999: no screen has that number"));
    EXPECT_TRUE(routed.logged("route -1: no screen has that number"));
    ASSERT_EQ(routed.of("dump").size(), 1u);
    EXPECT_EQ(routed.of("dump")[0]["n"], 1) << "the main screen stays, and so does its number";

    Replay shot = replay(dir, "frames 1\nshot " + (dir / "x.png").string() + "\nframes 1\ndump\n");
    EXPECT_EQ(shot.status, 1);
    EXPECT_TRUE(shot.of("dump").empty()) << "the script went on after the failed shot";

    for (const char* line : {"frames 0x10", "wait inf", "wait nan", "down 0x1p3 5", "frames .",
                             "wait 1e", "frames 16abc", "frames --1"}) {
        std::istringstream in(std::string("frames 1\n") + line + "\n");
        std::string error;
        EXPECT_FALSE(pe::parseScript(in, error)) << line;
        EXPECT_NE(error.find("line 2: bad number"), std::string::npos) << line << ": " << error;
    }
    std::istringstream decimal("frames 16\nwait 0.5\nwait 1e1\ndown -3.25 +4\nframes 016\n");
    std::string error;
    EXPECT_TRUE(pe::parseScript(decimal, error)) << error;
}

// --seed wrapped past 32 bits (4294967296 played as 0, " -1" and 2^64 as
// 4294967295), and seeds 0 and 1 played alike (the C library seeds 0 as 1).
TEST(Findings, SeedsOutOfRangeAreRefusedAndDistinctSeedsDiffer) {
    for (const char* text : {"4294967296", " -1", "-1", "18446744073709551616", "+3", "3 ", "", "0x10", "1e3"})
        EXPECT_EQ(pe::parseSeed(text), std::nullopt) << "'" << text << "'";
    EXPECT_EQ(pe::parseSeed("0"), 0u);
    EXPECT_EQ(pe::parseSeed("4294967295"), 4294967295u);

    auto draws = [](unsigned seed) {
        GameController::seedRandom(seed);
        std::vector<int> out;
        for (int i = 0; i < 16; ++i) out.push_back(GameController::getRandom(0, 8));
        return out;
    };
    EXPECT_NE(draws(0), draws(1));
    EXPECT_NE(draws(1), draws(2));
    EXPECT_EQ(draws(0), draws(0)) << "a seed repeats";
}

// --check-assets FILE said the folder "does not exist"; extra arguments
// were ignored.
TEST(Findings, CheckAssetsSaysAFileIsNotAFolderAndRefusesExtraArguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    ScratchFolder dir;
    const std::string file = (dir / "a-file").string();
    std::ofstream(file) << "not a folder";
    const Case kCases[] = {
        {{"--check-assets", file}, 1, "is not a folder"},
        {{"--check-assets", "/no/such/folder"}, 1, "asset folder /no/such/folder does not exist"},
        {{"--check-assets", PIMBRELLA_SOURCE_DIR "/assets", "extra"}, 2, "at most one folder, not also extra"},
    };
    for (const Case& c : kCases) {
        testing::internal::CaptureStderr();
        int status = runCheckAssetsCommandLine(c.args);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

// With HOME and XDG_DATA_HOME set but empty the desktop kept its store in
// /pimbrella/pimbrella/, and a relative XDG_DATA_HOME counted from the
// working folder. Empty or relative values are ignored, as the XDG rule
// says, and the log line says where the store is instead.
TEST(Findings, TheDataFolderFollowsTheXdgRule) {
    ScratchFolder dir;
    const std::string home = (dir / "home").string();
    struct Case {
        std::optional<std::string> xdg, home;
        std::string folder;  // "" for the working folder
        const char* says;    // in a log line
    };
    const Case kCases[] = {
        {(dir / "data").string(), home, (dir / "data" / "pimbrella" / "pimbrella").string(), ""},
        {"", home, home + "/.local/share/pimbrella/pimbrella", "XDG_DATA_HOME is empty: ignored"},
        {"rel/data", home, home + "/.local/share/pimbrella/pimbrella", "XDG_DATA_HOME is relative"},
        {"", "", "", "keeping preferences in the working folder, as /"},
        {std::nullopt, "relative-home", "", "HOME is relative"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), homeVar("HOME", c.home);
        std::vector<std::string> lines;
        pe::setLogToStderr(false);
        int sink = pe::addLogSink([&](std::string_view line) { lines.emplace_back(line); });
        std::filesystem::path store = pe::defaultStorePath();
        pe::removeLogSink(sink);
        pe::setLogToStderr(true);
        EXPECT_EQ(store.parent_path().string(), c.folder);
        bool said = std::string(c.says).empty();
        for (const std::string& line : lines) said |= line.find(c.says) != std::string::npos;
        EXPECT_TRUE(said) << (lines.empty() ? "(no log line)" : lines.front());
    }
}

// A store that could not be saved logged "store not saved" on every write;
// a missing particle description was logged again in every scene;
// maxParticles 1e20 was logged as "9.2e+18". Each once, as the file has it.
TEST(Findings, EachCauseIsLoggedOnceWithTheValueAsRead) {
    ScratchFolder dir;
    AssetCopy assets(dir);
    for (const std::string& name : assets.particleDescriptions()) assets.setNumber(name, "maxParticles", "1e20");
    std::filesystem::remove(assets.root() / "toolComplete.plist");
    const std::string store = (dir / "no-such-folder" / "UserDefault.xml").string();
    Replay r = replay(dir, "wait 2\nroute 4\nwait 1\nroute 3\nwait 1\nroute 4\nwait 1\nset hair 2\nframes 3\n",
                      {"--assets", assets.root().string(), "--store", store});
    ASSERT_EQ(r.status, 0);
    size_t notSaved = 0, missing = 0;
    std::map<std::string, size_t> bounded;  // lines for each description
    for (const Json& e : r.of("log")) {
        const std::string text = e["text"];
        notSaved += text.find("store not saved") != std::string::npos;
        missing += text.find("missing particle description: toolComplete.plist") != std::string::npos;
        if (text.find("were bounded") == std::string::npos) continue;
        ++bounded[text.substr(0, text.find(':'))];
        EXPECT_NE(text.find("maxParticles 1e20 (now"), std::string::npos) << text;
    }
    EXPECT_EQ(notSaved, 1u);
    EXPECT_EQ(missing, 1u);
    EXPECT_FALSE(bounded.empty());
    for (const auto& [description, lines] : bounded) EXPECT_EQ(lines, 1u) << description;
}

// Recovering a damaged store skipped the bound: a 0.92 MB store with one
// bad entry was rewritten as 3.6 MB, every later write was refused and the
// next start cut the file, losing a value; a 3 MiB store was kept to the
// last byte of the bound, leaving no room for the game's writes, and lost
// the game's keys behind a large foreign value.
TEST(Findings, ARecoveredStoreKeepsTheGamesKeysAndRoomForItsWrites) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string escaped = "<store format=\"1\">\n  <entry key=\"dress\">5</entry>\n";
    for (int i = 0; escaped.size() < 920'000; ++i)
        escaped += "  <entry key=\"f" + std::to_string(i) + "\">" + std::string(400, '>') + "</entry>\n";
    escaped += "  <entry key=\"bad\" encoding=\"base64\">!</entry>\n</store>\n";
    const std::string oversized = "<store format=\"1\">\n  <entry key=\"a-foreign\">" +
                                  std::string(3 << 20, 'f') + "</entry>\n  <entry key=\"dress\">5</entry>\n</store>\n";
    const Case kCases[] = {{"0.92 MB, one bad entry", escaped}, {"3 MiB, a large foreign value first", oversized}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::filesystem::path store = dir / "UserDefault.xml";
        std::ofstream(store, std::ios::binary) << c.text;
        Replay first = replay(dir, "wait 2\n", {"--store", store.string()});
        ASSERT_EQ(first.status, 0);
        EXPECT_TRUE(first.logged("is damaged"));
        EXPECT_FALSE(first.logged("is not stored")) << "a write of the game was refused";
        EXPECT_LE(std::filesystem::file_size(store), pe::KeyValueStore::kMaxFileBytes);

        Replay next = replay(dir, "wait 2\n", {"--store", store.string()});
        ASSERT_EQ(next.status, 0);
        EXPECT_FALSE(next.logged("is damaged")) << "the store written back was not sound";
        pe::KeyValueStore kept(store);
        EXPECT_EQ(kept.get("dress"), "5");
        EXPECT_EQ(kept.get("gameCounter"), "2") << "both launches were counted";
    }
}

}  // namespace
