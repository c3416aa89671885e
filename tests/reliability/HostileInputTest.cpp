// What an attack from outside found (damaged stores and asset folders,
// hostile replay scripts, odd screens), one case each, run under the
// sanitizers. The store's own cases are in tests/engine/StoreTest.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameHooks.h"
#include "engine/host/Headless.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/ReplayCommandLine.h"
#include "engine/base/Log.h"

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
    Replay r = replay(dir, "set hair \xff\xfe" "7\nshot bad\xc3.png\nframes 1\ndump\n", {"--store", store});
    EXPECT_EQ(r.status, 0);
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
TEST(Findings, DrawingOffSaysWhyAndShotsSayThat) {
    ScratchFolder dir;
    Replay r = replay(dir, "frames 2\nshot big.png\n", {"--render", "--screen", "40000x40000"});
    EXPECT_EQ(r.status, 0);
    std::string off, shot;
    for (const Json& e : r.of("log")) {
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

}  // namespace
