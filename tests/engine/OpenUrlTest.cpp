/*
 * Checks which URLs count as web pages, how the desktop handler turns others away, and how a
 * replacement handler takes over. The handler is shared by the whole process, so the tests put the
 * desktop one back by setting an empty function.
 */
#include "ServicesTestSupport.h"
#include "engine/host/OpenUrl.h"

using namespace pe;
using pe::test::LogCapture;

TEST(OpenUrlTest, OnlyWebPagesGoToTheBrowser) {
    // The scheme is matched without regard to case, and a query with escapes passes.
    for (const char* url : {"https://example.org/privacy", "http://example.org", "HTTPS://example.org/a?b=c&d=%20"})
        EXPECT_TRUE(isWebUrl(url)) << url;
    // Besides other schemes, this covers an empty host, no scheme at all, a leading space, and a
    // space or line break further in.
    for (const char* url : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org",
                            "mailto:a@example.org", "example.org", " https://example.org", "https://a b.org",
                            "https://example.org/\n--help", "intent://x#Intent;end"})
        EXPECT_FALSE(isWebUrl(url)) << url;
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
    // Gets the raw URL, with no web-page check in front, and its result becomes the answer of
    // openURL().
    setOpenUrlHandler([&](std::string_view url) {
        opened.emplace_back(url);
        return url.starts_with("https://");
    });
    EXPECT_TRUE(openURL("https://example.org/privacy"));
    EXPECT_FALSE(openURL("other:thing"));
    // Must come before `opened` goes out of scope, since the handler refers to it.
    setOpenUrlHandler({});
    LogCapture capture;
    EXPECT_FALSE(openURL("other:again")) << "an empty handler restores the desktop one";
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "other:thing"}));
    EXPECT_EQ(capture.count("refused"), 1u);
}
