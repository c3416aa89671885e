/*
 * Checks that the Extras facade passes requests to its implementation unchanged, falls back to
 * fixed texts when there is none or it answers null, and traces what it is asked. A recording
 * implementation writes the calls into a vector the test owns, and one shared table of requests
 * drives both the forwarding test and the test without an implementation. The later tests call the
 * desktop implementation directly and watch what reaches the outside: opened addresses, log lines,
 * notes and share requests. Those that need their own settings point the asset root at a file in
 * the temporary directory first and only then reload.
 */
#include <SDL.h>

#include <fstream>
#include <functional>

#include "GameControllerFixture.h"
#include "app/AppSettings.h"
#include "engine/host/OpenUrl.h"
#include "engine/host/Pictures.h"
#include "engine/host/Share.h"
#include "engine/io/Assets.h"
#include "platform/Extras.h"
#include "platform/ExtrasImplAndroid.h"
#include "platform/ExtrasImplDesktop.h"

namespace appcore_test {
namespace {

// Records each call as "name(args)".
class RecordingImpl : public ExtrasImpl {
public:
    // Keeps a reference to the list and the bare pointers to the texts, copying neither. The list
    // must therefore outlive the facade that owns this object, which is why tests declare it
    // before the Extras. Null is accepted for either text, to try the facade's fallback.
    explicit RecordingImpl(std::vector<std::string>& calls, const char* id = "id", const char* version = "v")
        : calls_(calls), id_(id), version_(version) {}
    const char* getUniqueID() override { return id_; }
    const char* getVersion() override { return version_; }
    void doVibrate() override { add("doVibrate()"); }
    void loadAds(int k) override { add("loadAds(" + std::to_string(k) + ")"); }
    void showAds(int k) override { add("showAds(" + std::to_string(k) + ")"); }
    void hideAds(int k) override { add("hideAds(" + std::to_string(k) + ")"); }
    void signInUser() override { add("signInUser()"); }
    void signOutUser() override { add("signOutUser()"); }
    void showAllAchievements() override { add("showAllAchievements()"); }
    void showAllLeaderboards() override { add("showAllLeaderboards()"); }
    void unlockAchievementThis(std::string id) override { add("unlockAchievementThis(" + id + ")"); }
    void incrementAchievementThis(std::string id, int steps) override {
        add("incrementAchievementThis(" + id + "," + std::to_string(steps) + ")");
    }
    // The 64-bit score is written out in full, so a score narrowed on its way through the facade
    // shows up as a different text.
    void updateLeaderboardThis(std::string id, std::int64_t score) override {
        add("updateLeaderboardThis(" + id + "," + std::to_string(score) + ")");
    }
    void showShareContent() override { add("showShareContent()"); }
    void openAppStore() override { add("openAppStore()"); }
    void showFBPage() override { add("showFBPage()"); }
    void showTwitterPage() override { add("showTwitterPage()"); }
    void openMoreGamePage() override { add("openMoreGamePage()"); }
    void savePhoto(std::string path) override { add("savePhoto(" + path + ")"); }
    void sharePhoto(std::string path) override { add("sharePhoto(" + path + ")"); }

private:
    void add(std::string s) { calls_.push_back(std::move(s)); }
    std::vector<std::string>& calls_;
    const char* id_;
    const char* version_;
};

// Pairs one call on the facade with the text it must leave in the list. The call takes the facade
// as a parameter, so the same table serves a facade with or without an implementation.
struct Request {
    const char* expected;  // as the recording implementation writes it
    std::function<void(Extras&)> make;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// arguments are picked to reveal mistakes: -4 shows that the sign survives, and 2^40 + 5 =
// 1099511627781 would come out as 5 if cut to 32 bits. A path with a space must arrive whole.
const std::vector<Request>& everyRequest() {
    static const std::vector<Request> requests = {
        {"doVibrate()", [](Extras& e) { e.doVibrate(); }},
        {"loadAds(2)", [](Extras& e) { e.loadAds(2); }},
        {"showAds(2)", [](Extras& e) { e.showAds(2); }},
        {"hideAds(3)", [](Extras& e) { e.hideAds(3); }},
        {"signInUser()", [](Extras& e) { e.signInUser(); }},
        {"signOutUser()", [](Extras& e) { e.signOutUser(); }},
        {"showAllAchievements()", [](Extras& e) { e.showAllAchievements(); }},
        {"showAllLeaderboards()", [](Extras& e) { e.showAllLeaderboards(); }},
        {"unlockAchievementThis(ach)", [](Extras& e) { e.unlockAchievementThis("ach"); }},
        {"incrementAchievementThis(ach,-4)", [](Extras& e) { e.incrementAchievementThis("ach", -4); }},
        {"updateLeaderboardThis(lb,1099511627781)",
         [](Extras& e) { e.updateLeaderboardThis("lb", (std::int64_t{1} << 40) + 5); }},
        {"showShareContent()", [](Extras& e) { e.showShareContent(); }},
        {"openAppStore()", [](Extras& e) { e.openAppStore(); }},
        {"showFBPage()", [](Extras& e) { e.showFBPage(); }},
        {"showTwitterPage()", [](Extras& e) { e.showTwitterPage(); }},
        {"openMoreGamePage()", [](Extras& e) { e.openMoreGamePage(); }},
        {"savePhoto(/tmp/a b.png)", [](Extras& e) { e.savePhoto("/tmp/a b.png"); }},
        {"sharePhoto(/tmp/a b.png)", [](Extras& e) { e.sharePhoto("/tmp/a b.png"); }},
    };
    return requests;
}

using Facade = AppCoreTest;

TEST_F(Facade, ForwardsEveryRequestWithItsArguments) {
    std::vector<std::string> calls;
    Extras extras;
    extras.setImplementation(std::make_unique<RecordingImpl>(calls));
    for (const Request& r : everyRequest()) {
        // Emptied before each request so that the comparison is with exactly one entry. A request
        // forwarded twice, or together with another, fails as surely as one not forwarded.
        calls.clear();
        r.make(extras);
        EXPECT_EQ(calls, std::vector<std::string>{r.expected});
    }
    EXPECT_STREQ(extras.getUniqueID(), "id");
    EXPECT_STREQ(extras.getVersion(), "v");
}

TEST_F(Facade, WithoutAnImplementationAnswersFixedTextsAndIgnoresTheRest) {
    Extras extras;
    // Nothing is compared here; the loop passes when every request returns normally although there
    // is nothing to forward to.
    for (const Request& r : everyRequest()) r.make(extras);
    EXPECT_STREQ(extras.getUniqueID(), "TOVRIN1234567890");
    EXPECT_STREQ(extras.getVersion(), "1.0.0");
    EXPECT_FALSE(extras.isInternetConnected());
}

TEST_F(Facade, NullAnswersFallBackToTheFixedTexts) {
    std::vector<std::string> calls;
    Extras extras;
    // Both answers are null this time, so an implementation being present is not enough: the
    // facade has to look at each answer before handing it on.
    extras.setImplementation(std::make_unique<RecordingImpl>(calls, nullptr, nullptr));
    EXPECT_STREQ(extras.getUniqueID(), "TOVRIN1234567890");
    EXPECT_STREQ(extras.getVersion(), "1.0.0");
}

TEST_F(Facade, TracesAdsAndHostRequests) {
    // No implementation is installed, so these events come from the facade itself and do not
    // depend on anyone carrying the request out.
    Extras extras;
    extras.showAds(2);
    extras.loadAds(2);
    extras.updateLeaderboardThis("lb", (std::int64_t{1} << 40) + 5);
    extras.openAppStore();
    // Stops the test on a wrong count, since the checks below index up to events[3].
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["ev"], "ad");
    EXPECT_EQ(events[0]["op"], "show");
    EXPECT_EQ(events[0]["kind"], 2);
    EXPECT_EQ(events[1]["op"], "load");
    EXPECT_EQ(events[2]["ev"], "host");
    EXPECT_EQ(events[2]["call"], "updateLeaderboardThis");
    // Compared as parsed JSON: the arguments keep their order and types, with the score a number
    // and not a text. A call without arguments still carries an empty array.
    EXPECT_EQ(events[2]["args"], pe::trace::Object::parse(R"(["lb", 1099511627781])"));
    EXPECT_EQ(events[3]["call"], "openAppStore");
    EXPECT_EQ(events[3]["args"], pe::trace::Object::array());
}

TEST_F(Facade, PlatformFactoryPicksTheDesktopUnlessTheBridgeIsAsked) {
    std::unique_ptr<Extras> extras(Extras::create());
    EXPECT_NE(dynamic_cast<ExtrasImplDesktop*>(extras->getImplementation()), nullptr);

    // Without a Java VM every host lookup fails: the stand-in texts remain.
    setExtrasBackend(ExtrasBackend::Jni);
    // Called on a facade that already has the desktop implementation. The answers below come from
    // the bridge, whose fixed identifier differs from the facade's own, which shows that the new
    // object has replaced the old one. The pointer is only looked at here, not deleted.
    ExtrasImpl* bridge = extras->createObject();
    // Set back before the ASSERT, because a failed ASSERT leaves the test at once and would leave
    // the bridge chosen for later tests.
    setExtrasBackend(ExtrasBackend::Desktop);
    ASSERT_NE(dynamic_cast<ExtrasImplAndroid*>(bridge), nullptr);
    EXPECT_STREQ(extras->getUniqueID(), "1234567890");
    EXPECT_STREQ(extras->getVersion(), "1.0.0");
    extras->openAppStore();
    extras->showAds(2);
    EXPECT_TRUE(logged("getUniqueID"));
}

// --- the desktop implementation -------------------------------------------------------

class DesktopExtras : public AppCoreTest {
protected:
    // The root is reset before the reload; the other way round, the settings would be read from
    // this test's directory again and carried into the next test.
    void TearDown() override {
        pe::setAssetRoot({});
        reloadAppSettings();
        AppCoreTest::TearDown();
    }
    // The body is pasted into the dict as it stands, so callers must pass well-formed key and
    // string pairs.
    void useSettings(const std::string& dictBody) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the reload reads it.
        std::ofstream(tempDir() / "app-settings.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << dictBody
            << "</dict></plist>\n";
        pe::setAssetRoot(tempDir());
        reloadAppSettings();
    }
    ExtrasImplDesktop desktop{nullptr};
};

TEST_F(DesktopExtras, PagesOpenTheAddressesOfTheSettingsFile) {
    useSettings("<key>rateUrl</key><string>https://a.test/rate</string>"
                "<key>facebookUrl</key><string>https://a.test/fb</string>"
                "<key>twitterUrl</key><string>https://a.test/tw</string>"
                "<key>moreGamesUrl</key><string>https://a.test/more</string>"
                "<key>privacyPolicyUrl</key><string>https://a.test/privacy</string>"
                "<key>version</key><string>2.3.4</string>");
    desktop.openAppStore();
    desktop.showFBPage();
    desktop.showTwitterPage();
    desktop.openMoreGamePage();
    // Comparing the whole list checks the order too, and that each page opened exactly one
    // address.
    EXPECT_EQ(openedUrls, (std::vector<std::string>{"https://a.test/rate", "https://a.test/fb",
                                                    "https://a.test/tw", "https://a.test/more"}));
    EXPECT_EQ(appSettings().privacyPolicyUrl, "https://a.test/privacy");
    EXPECT_STREQ(desktop.getVersion(), "2.3.4");
}

TEST_F(DesktopExtras, WithoutSettingsNothingOpensAndTheVersionFallsBack) {
    pe::setAssetRoot(tempDir());  // holds no settings file
    reloadAppSettings();
    desktop.openAppStore();
    desktop.openMoreGamePage();
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_TRUE(logged("app-settings.plist"));
    Extras extras;
    // The version is asked through the facade, whose fixed text also covers a null answer from the
    // implementation.
    extras.setImplementation(std::make_unique<ExtrasImplDesktop>(&extras));
    EXPECT_STREQ(extras.getVersion(), "1.0.0");
}

// The project's own file sets no address a player could be sent to without
// a deployer choosing it: each is empty or real, none a stand-in.
TEST_F(DesktopExtras, TheProjectSettingsHoldNoStandInAddress) {
    // The asset root is left alone here, so this reads the project's file and not one written by a
    // test.
    const AppSettings& s = reloadAppSettings();
    for (const std::string* url : {&s.rateUrl, &s.facebookUrl, &s.twitterUrl, &s.moreGamesUrl, &s.shareUrl})
        EXPECT_TRUE(url->empty() || pe::isWebUrl(*url)) << *url;
    EXPECT_EQ(s.privacyPolicyUrl, "privacy.html") << "the page shipped with the site";
    // Sharing joins the text and the address, so an address inside the text as well would be sent
    // twice.
    EXPECT_EQ(s.shareText.find("://"), std::string::npos) << "the address goes in shareUrl";
    EXPECT_FALSE(s.shareText.empty());
    EXPECT_FALSE(s.version.empty());
}

TEST_F(DesktopExtras, StandInAddressesCountAsNotSet) {
    // Each entry hides a reserved name differently: under a subdomain, in capitals, behind a user
    // name and before a port, as a reserved ending, and bare. The last host has one letter more
    // and must be kept, so matching on a mere part of the name would fail.
    useSettings("<key>rateUrl</key><string>https://pimbrella.example.org/store</string>"
                "<key>facebookUrl</key><string>https://EXAMPLE.com/fb</string>"
                "<key>twitterUrl</key><string>http://user@shop.example:8080/x</string>"
                "<key>moreGamesUrl</key><string>https://games.invalid/</string>"
                "<key>shareUrl</key><string>https://example.net</string>"
                "<key>privacyPolicyUrl</key><string>https://examples.org/privacy</string>");
    const AppSettings& s = appSettings();
    for (const std::string* url : {&s.rateUrl, &s.facebookUrl, &s.twitterUrl, &s.moreGamesUrl, &s.shareUrl})
        EXPECT_TRUE(url->empty()) << *url;
    EXPECT_EQ(s.privacyPolicyUrl, "https://examples.org/privacy") << "a real name that only looks alike";
    EXPECT_TRUE(logged("rateUrl is a stand-in address"));
    desktop.showFBPage();
    EXPECT_TRUE(openedUrls.empty());
}

// Without a store address the grown-up past the gate reads why nothing opens.
TEST_F(DesktopExtras, RateWithoutAStoreAddressSaysSoInANote) {
    // The file exists but has no rateUrl, so the note comes from the missing address and not from
    // a missing file.
    useSettings("<key>version</key><string>1.0</string>");
    std::vector<std::string> notes;
    // The handler refers to the local list and copies each text out of its view. It is cleared
    // right after the call so that it cannot outlive the list.
    pe::setNoteHandler([&notes](std::string_view text) { notes.emplace_back(text); });
    desktop.openAppStore();
    pe::setNoteHandler({});
    EXPECT_TRUE(openedUrls.empty());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("not in an app store"), std::string::npos) << notes[0];
}

TEST_F(DesktopExtras, ShareHandsOnTheTextTheAddressAndTheLastPhoto) {
    useSettings("<key>shareText</key><string>Come and play, é!</string>"
                "<key>shareUrl</key><string>https://a.test/play</string>");
    std::vector<pe::ShareRequest> shared;
    pe::setShareHandler([&shared](const pe::ShareRequest& r) {
        shared.push_back(r);
        return true;
    });
    desktop.showShareContent();
    const std::filesystem::path photo = tempDir() / "photo.png";
    std::ofstream(photo) << "png";
    // This is what makes the photo the last one; the share call itself is given no path.
    ASSERT_TRUE(pe::offerFileToUser(photo));
    desktop.showShareContent();
    // Only the file goes away, with nothing telling the desktop implementation, so the next share
    // has to notice by itself that it is gone.
    std::filesystem::remove(photo);
    desktop.showShareContent();  // a photo no longer there is not sent
    pe::setShareHandler({});
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_EQ(shared[0].text, "Come and play, é!");
    EXPECT_EQ(shared[0].url, "https://a.test/play");
    EXPECT_TRUE(shared[0].file.empty());
    EXPECT_EQ(shared[1].file, photo);
    EXPECT_TRUE(shared[2].file.empty());
}

TEST_F(DesktopExtras, ShareWithoutAShareSheetCopiesTheTextAndAddress) {
    useSettings("<key>shareText</key><string>Come and play, é!</string>"
                "<key>shareUrl</key><string>https://a.test/play</string>");
    // SDL's clipboard belongs to its video subsystem, so that must be running before the share and
    // until the text has been read back.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::vector<std::string> notes;
    pe::setNoteHandler([&notes](std::string_view text) { notes.emplace_back(text); });
    desktop.showShareContent();
    pe::setNoteHandler({});
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Come and play, é! https://a.test/play");
    // SDL allocated this copy, so it goes back through SDL_free and not free or delete.
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Copied to the clipboard: Come and play, é! https://a.test/play");
}

TEST_F(DesktopExtras, AccountAndAdRequestsAreLoggedAndDropped) {
    desktop.showAds(2);
    desktop.loadAds(2);
    desktop.signInUser();
    desktop.updateLeaderboardThis("lb", 5);
    EXPECT_TRUE(openedUrls.empty());
    // An exact count, one line for each of the four requests, so that the fifth line below can
    // only come from doVibrate.
    EXPECT_EQ(logLines.size(), 4u);
    desktop.doVibrate();  // no haptic device on a test machine: one line, no crash
    EXPECT_EQ(logLines.size(), 5u);
}

}  // namespace
}  // namespace appcore_test
