#include "ServicesTestSupport.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/ReplayScript.h"

#include <fstream>

using namespace pe;
using pe::test::LogCapture;

namespace {

struct AddressCase {
    std::string url;
    bool web = false;
    bool standIn = false;
};

// "\n", "\t", "\r", "\s" (a space), "\\" and "\xHH" as the bytes they name.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        // Both hex digits must be present: "\x41" gives "A", while a cut-off "\x4" falls to the
        // branch below and gives "x4". That branch keeps an unknown escaped character as itself,
        // which also turns a doubled backslash into one.
        if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
        }
    }
    return out;
}

// The table the Android host's test reads too: one rule on both sides.
std::vector<AddressCase> addressTable() {
    std::ifstream in(pe::test::fixturePath("addresses/web_addresses.tsv"));
    std::vector<AddressCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with('#')) continue;
        size_t a = line.find('\t'), b = line.find('\t', a + 1);
        // For "u<tab>yes<tab>no", a is 1 and b is 5, so the middle column is the 3 characters from
        // 2. Only an exact "yes" counts as true.
        cases.push_back({unescaped(line.substr(0, a)), line.substr(a + 1, b - a - 1) == "yes", line.substr(b + 1) == "yes"});
    }
    return cases;
}

}  // namespace

TEST(OpenUrlTest, OnlyWebPagesGoToTheBrowserAndStandInsAreKnown) {
    std::vector<AddressCase> cases = addressTable();
    // A table that cannot be opened yields no cases, and the loop below would then pass without
    // checking anything.
    ASSERT_FALSE(cases.empty());
    for (const AddressCase& c : cases) {
        EXPECT_EQ(isWebUrl(c.url), c.web) << pe::quotedExcerpt(c.url);
        EXPECT_EQ(isStandInAddress(c.url), c.standIn) << pe::quotedExcerpt(c.url);
    }
}

// Refused URLs never reach the system; the refusal says which URL it was.
TEST(OpenUrlTest, DesktopHandlerRefusesOtherSchemesWithALogLine) {
    setOpenUrlHandler({});
    LogCapture capture;
    EXPECT_FALSE(openURL("file:///etc/passwd"));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("refused"), std::string::npos);
    EXPECT_NE(capture.lines[0].find("file:///etc/passwd"), std::string::npos);
}

TEST(OpenUrlTest, ReplacedHandlerGetsEveryUrlAndAnswersForIt) {
    std::vector<std::string> opened;
    setOpenUrlHandler([&](std::string_view url) {
        opened.emplace_back(url);
        return url.starts_with("https://");
    });
    EXPECT_TRUE(openURL("https://example.org/privacy"));
    EXPECT_FALSE(openURL("other:thing"));
    // Also drops the lambda, which refers to the local vector, before that vector goes away.
    setOpenUrlHandler({});
    LogCapture capture;
    EXPECT_FALSE(openURL("other:again")) << "an empty handler restores the desktop one";
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "other:thing"}));
    EXPECT_EQ(capture.count("refused"), 1u);
}
