// The game on a damaged asset folder: empty, with truncated images, with
// garbage property lists, with every file garbage. Every screen builds and
// survives random play; each failure is told in log lines of one line, and
// told once: a screen left alone logs nothing more.
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/host/Headless.h"
#include "engine/io/Assets.h"
#include "reliability/RandomPlay.h"
#include "support/GameSession.h"

namespace fs = std::filesystem;

namespace {

using Damage = std::function<void(const fs::path& file, std::mt19937_64& rng)>;

std::string randomBytes(std::mt19937_64& rng, size_t n) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

void overwrite(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cut anywhere: inside the signature, after the header, inside the data.
void truncateImage(const fs::path& file, std::mt19937_64& rng) {
    if (file.extension() != ".png") return;
    auto size = fs::file_size(file);
    fs::resize_file(file, std::uniform_int_distribution<std::uintmax_t>(0, size ? size - 1 : 0)(rng));
}

// Each property list becomes one of the ways such files go bad.
void garblePlist(const fs::path& file, std::mt19937_64& rng) {
    if (file.extension() != ".plist") return;
    std::string text = readAll(file);
    switch (rng() % 6) {
        case 0: overwrite(file, ""); break;
        case 1: overwrite(file, text.substr(0, text.size() / 2)); break;
        case 2: overwrite(file, randomBytes(rng, 1 + rng() % 4000)); break;
        case 3: overwrite(file, "<plist version=\"1.0\"><array><string>x</string></array></plist>"); break;
        case 4: {
            std::string deep = "<plist><dict>";
            for (int i = 0; i < 5000; ++i) deep += "<key>k</key><dict>";
            overwrite(file, deep);
            break;
        }
        default: {  // the right keys with values of the wrong kind
            std::string wrong = text;
            for (const char* tag : {"<real>", "<integer>", "<string>"})
                for (size_t at = wrong.find(tag); at != std::string::npos; at = wrong.find(tag, at + 1))
                    wrong.replace(at, std::string(tag).size(), "<data>");
            overwrite(file, wrong);
        }
    }
}

void garbleEverything(const fs::path& file, std::mt19937_64& rng) { overwrite(file, randomBytes(rng, rng() % 3000)); }

struct DamageCase {
    const char* name;
    Damage damage;       // null: an empty folder
    bool render;         // draw with GL, so that images are decoded too
    std::uint64_t events;  // of random play (PIMBRELLA_DAMAGED_EVENTS for all)
};

const DamageCase kCases[] = {
    {"EmptyFolder", nullptr, false, 10000},
    {"TruncatedImages", truncateImage, true, 1000},
    {"GarbagePropertyLists", garblePlist, false, 10000},
    {"EveryFileGarbage", garbleEverything, false, 10000},
};

// The GL driver is unloaded at exit before the leak check runs, and the
// memory it still holds then looks unreachable. Pinning the libraries loaded
// so far (the driver among them) keeps that memory reachable, so the check
// reports only real leaks.
void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

fs::path damagedCopy(const DamageCase& c) {
    fs::path dir = fs::temp_directory_path() / ("pimbrella-damaged-" + std::string(c.name) + "-" +
                                                std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!c.damage) return dir;
    // The pack the game reads at its default screen: not the 2x pictures.
    for (const auto& entry : fs::directory_iterator(PIMBRELLA_SOURCE_DIR "/assets"))
        if (entry.path().filename() != "2x")
            fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
    std::mt19937_64 rng(42);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) c.damage(entry.path(), rng);
    return dir;
}

class DamagedAssetsTest : public game_test::GameTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    void TearDown() override {
        GameTest::TearDown();
        pe::setAssetRoot({});  // the session set it; later tests read the real assets
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    // The log lines since the last call.
    std::vector<std::string> takeLog() {
        std::vector<std::string> lines;
        for (const auto& e : game().events())
            if (e.value("ev", "") == "log") lines.push_back(e.value("text", ""));
        game().clearEvents();
        return lines;
    }
    fs::path folder_;
};

}  // namespace

TEST_P(DamagedAssetsTest, EveryScreenBuildsTellsEachFailureOnceAndSurvivesRandomPlay) {
    const DamageCase& c = GetParam();
    folder_ = damagedCopy(c);
    pe::HeadlessOptions options;
    options.assets = folder_;
    options.seed = 5;
    options.render = c.render;
    startGame(options);
    if (c.render) {
        game().frames(1);
        pinLoadedLibraries();
    }

    int failuresTold = 0;
    for (int n = 0; n < reliability::screenCount(); ++n) {
        game().route(n);
        game().wait(1.5);
        std::vector<std::string> told = takeLog();
        // Left alone, a screen tells nothing twice: a failure is told once,
        // not every frame (a picture that first comes into view meanwhile
        // may still tell its own failure).
        game().wait(2.0);
        for (const std::string& line : takeLog()) {
            EXPECT_EQ(std::count(told.begin(), told.end(), line), 0) << "screen " << n << " tells again: " << line;
            told.push_back(line);
        }
        for (const std::string& line : told) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << "a log line of several lines: " << line;
            failuresTold += line.rfind("missing ", 0) == 0 || line.find("could not") != std::string::npos;
        }
    }
    EXPECT_GT(failuresTold, 0) << "the damage went unnoticed";

    const char* override = std::getenv("PIMBRELLA_DAMAGED_EVENTS");
    const std::uint64_t events = override ? std::strtoull(override, nullptr, 10) : c.events;
    reliability::RandomPlayOptions play{.seed = 5, .events = events};
    reliability::RandomPlayReport report = reliability::RandomPlay(game(), play).run();
    std::cout << c.name << ": " << report.events << " events of random play, " << failuresTold
              << " failures told while the screens were built\n";
    EXPECT_EQ(report.finding, "") << "replay with --assets on a folder damaged the same way";
}

INSTANTIATE_TEST_SUITE_P(Assets, DamagedAssetsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
