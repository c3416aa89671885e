// The services bridge against Java host classes on an embedded VM run with
// -Xcheck:jni: what crosses to the host, what comes back, the hosts that
// lack methods or throw, and that no call leaves local references behind.
#include <cstdint>
#include <functional>
#include <limits>
#include <thread>

#include "JvmFixture.h"
#include "engine/ServicesTestSupport.h"
#include "platform/Extras.h"
#include "platform/ExtrasImplAndroid.h"

using pe::test::JvmEnvironment;
using pe::test::LogCapture;

namespace {

// Three host classes in JNI's slashed spelling: one records its calls and gives set answers, one
// lacks the methods the bridge looks up, and one throws from them.
constexpr const char* kHost = "pimbrella/jnitest/ExtrasHost";
constexpr const char* kBareHost = "pimbrella/jnitest/ExtrasHostBare";
constexpr const char* kThrowingHost = "pimbrella/jnitest/ExtrasHostThrowing";

// Gives each test a recording host with known answers and an empty record, and fails any test that
// leaves a JNI warning in the VM's output.
class ExtrasAndroidTest : public pe::test::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The host is driven through static methods, so its answers outlast a test and are set
        // anew here. The texts mix UTF-8 characters of two, three and four bytes (é, 中, 😀), so a
        // faulty conversion shows.
        setAnswers("device-é中😀", "3.1.4-ß");
        // The result is dropped on purpose: taking empties the record, so calls from an earlier
        // test cannot appear in this one's first comparison.
        takeHostCalls();
        JvmEnvironment::clearVmOutput();
    }
    void TearDown() override {
        // A test that provokes a warning on purpose has to clear the VM output itself before it
        // ends, as TheLeakCheckSeesALeak does.
        EXPECT_EQ(jniWarnings(), "") << "the VM's JNI checks complained";
        JvmTest::TearDown();
    }

    // The VM's -Xcheck:jni complaints since the test began.
    static std::string jniWarnings() {
        std::string out = JvmEnvironment::vmOutput();
        // Output without a warning counts as none. Otherwise the whole text is returned, so that
        // the failure message shows what surrounded the warning.
        return out.find("WARNING") == std::string::npos ? "" : out;
    }

    // The calls the recording host received since the last take, one a line.
    std::string takeHostCalls() {
        // The pop frees the class and string references together, so the helper adds none to those
        // the leak test is looking for. The text is copied into a std::string before that.
        env->PushLocalFrame(8);
        jclass host = env->FindClass(kHost);
        jmethodID take = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
        auto calls = static_cast<jstring>(env->CallStaticObjectMethod(host, take));
        EXPECT_FALSE(env->ExceptionCheck());
        std::string text = pe::jstringToString(env, calls);
        env->PopLocalFrame(nullptr);
        return text;
    }

    void setAnswers(const std::string& id, const std::string& version) {
        // The two strings passed below are never held in variables, so popping this frame is what
        // releases them.
        env->PushLocalFrame(8);
        jclass host = env->FindClass(kHost);
        jmethodID set = env->GetStaticMethodID(host, "setAnswers", "(Ljava/lang/String;Ljava/lang/String;)V");
        env->CallStaticVoidMethod(host, set, pe::newStringUTF(env, id), pe::newStringUTF(env, version));
        EXPECT_FALSE(env->ExceptionCheck());
        env->PopLocalFrame(nullptr);
    }
};

// The call takes the ExtrasImpl interface, so one list drives a bridge built directly as well as
// one reached through the facade.
struct Operation {
    const char* hostRecord;  // what the recording host writes down
    std::function<void(ExtrasImpl&)> call;
};

// Every void operation; texts cross as code points, so [61 e9 ...] is "aé...".
const std::vector<Operation>& everyOperation() {
    // The leaderboard scores catch narrowing: 2^40 + 5 cut to 32 bits would arrive as 5, and 2^53
    // + 1 sent through a double would end in 992 instead of 993. An operation may appear more than
    // once, which matters to the tests that count log lines.
    static const std::vector<Operation> ops = {
        {"doVibratePhone()", [](ExtrasImpl& e) { e.doVibrate(); }},
        {"loadAd(2)", [](ExtrasImpl& e) { e.loadAds(2); }},
        {"showAd(2)", [](ExtrasImpl& e) { e.showAds(2); }},
        {"hideAd(-7)", [](ExtrasImpl& e) { e.hideAds(-7); }},
        {"signInUser()", [](ExtrasImpl& e) { e.signInUser(); }},
        {"signOutUser()", [](ExtrasImpl& e) { e.signOutUser(); }},
        {"showAllAchievements()", [](ExtrasImpl& e) { e.showAllAchievements(); }},
        {"showAllLeaderboards()", [](ExtrasImpl& e) { e.showAllLeaderboards(); }},
        {"unlockAchievementThis([61 e9 4e2d 1f600])", [](ExtrasImpl& e) { e.unlockAchievementThis("aé中😀"); }},
        {"unlockAchievementThis([])", [](ExtrasImpl& e) { e.unlockAchievementThis(""); }},
        {"incrementAchievementThis([69 64],2147483647)",
         [](ExtrasImpl& e) { e.incrementAchievementThis("id", std::numeric_limits<int>::max()); }},
        {"updateLeaderboardThis([6c 62],1099511627781)",
         [](ExtrasImpl& e) { e.updateLeaderboardThis("lb", (std::int64_t{1} << 40) + 5); }},
        {"updateLeaderboardThis([6c 62],9007199254740993)",
         [](ExtrasImpl& e) { e.updateLeaderboardThis("lb", (std::int64_t{1} << 53) + 1); }},
        {"updateLeaderboardThis([6c 62],-9223372036854775808)",
         [](ExtrasImpl& e) { e.updateLeaderboardThis("lb", std::numeric_limits<std::int64_t>::min()); }},
        {"showShareContent()", [](ExtrasImpl& e) { e.showShareContent(); }},
        {"openAppStore()", [](ExtrasImpl& e) { e.openAppStore(); }},
        {"showFBPage()", [](ExtrasImpl& e) { e.showFBPage(); }},
        {"showTwitterPage()", [](ExtrasImpl& e) { e.showTwitterPage(); }},
        {"openMoreGamePage()", [](ExtrasImpl& e) { e.openMoreGamePage(); }},
        {"savePhoto([2f 70 e9 2e 70 6e 67])", [](ExtrasImpl& e) { e.savePhoto("/pé.png"); }},
    };
    return ops;
}

TEST_F(ExtrasAndroidTest, ReadsTheUniqueIdOnceAtConstruction) {
    ExtrasImplAndroid impl(nullptr, kHost);
    // No getter has run yet, so this one call came from the constructor.
    EXPECT_EQ(takeHostCalls(), "getUniqueID()");
    // With the host's answer changed, a bridge that asked again would return "another-id" and
    // leave a new entry in the record.
    setAnswers("another-id", "9");
    EXPECT_STREQ(impl.getUniqueID(), "device-é中😀");
    EXPECT_STREQ(impl.getUniqueID(), "device-é中😀");
    EXPECT_EQ(takeHostCalls(), "");
}

TEST_F(ExtrasAndroidTest, AsksForTheVersionOnEveryCall) {
    ExtrasImplAndroid impl(nullptr, kHost);
    // Drops the constructor's getUniqueID() so that the final comparison holds only the version
    // calls.
    takeHostCalls();
    EXPECT_STREQ(impl.getVersion(), "3.1.4-ß");
    setAnswers("x", "4.0");
    EXPECT_STREQ(impl.getVersion(), "4.0");
    EXPECT_EQ(takeHostCalls(), "getVersion()\ngetVersion()");
}

TEST_F(ExtrasAndroidTest, EachOperationCallsItsHostMethodWithItsArguments) {
    ExtrasImplAndroid impl(nullptr, kHost);
    takeHostCalls();
    for (const Operation& op : everyOperation()) {
        op.call(impl);
        // Taking the record after each operation ties it to that operation: a missing, doubled or
        // misrouted host call fails here under its own entry.
        EXPECT_EQ(takeHostCalls(), op.hostRecord);
    }
}

TEST_F(ExtrasAndroidTest, TheFacadeAnswersWithTheHostsTexts) {
    Extras extras;
    extras.setImplementation(std::make_unique<ExtrasImplAndroid>(&extras, kHost));
    EXPECT_STREQ(extras.getUniqueID(), "device-é中😀");
    EXPECT_STREQ(extras.getVersion(), "3.1.4-ß");
    extras.showAds(2);
    extras.loadAds(2);
    // getUniqueID() stands here once, from the bridge's construction; the facade's own
    // getUniqueID() adds no second host call.
    EXPECT_EQ(takeHostCalls(), "getUniqueID()\ngetVersion()\nshowAd(2)\nloadAd(2)");
}

TEST_F(ExtrasAndroidTest, RepeatedCallsLeaveNoLocalReferences) {
    // More calls than the VM's local reference capacity: a single reference
    // left by any call would make -Xcheck:jni warn (checked in TearDown).
    constexpr int kRounds = 50;
    for (int i = 0; i < kRounds; ++i) {
        // A new bridge each round brings the constructor's lookup and call into the count as well:
        // one reference leaked there would add up to 50.
        ExtrasImplAndroid impl(nullptr, kHost);
        impl.getVersion();
        for (const Operation& op : everyOperation()) op.call(impl);
    }
    // On the bare host the class is found but the method is not, so the class reference has to be
    // released on the failure path too.
    for (int i = 0; i < kRounds; ++i) {
        ExtrasImplAndroid bare(nullptr, kBareHost);
        bare.getVersion();
        bare.loadAds(2);
    }
    // Shows that the rounds did reach the host; a bridge that called nothing would leak nothing
    // either and pass unnoticed.
    EXPECT_FALSE(takeHostCalls().empty());
}

TEST_F(ExtrasAndroidTest, TheLeakCheckSeesALeak) {
    // The same count of references really left behind (on a thread of its
    // own, whose references go when it detaches) does make the VM warn.
    std::thread leaker([] {
        // Asking for the environment attaches this new thread to the VM.
        JNIEnv* threadEnv = pe::jniEnv();
        for (int i = 0; i < 50; ++i) threadEnv->NewStringUTF("leaked");
    });
    leaker.join();
    EXPECT_NE(jniWarnings(), "");
    // The warning was wanted here, so it is removed before TearDown demands clean output.
    JvmEnvironment::clearVmOutput();
}

TEST_F(ExtrasAndroidTest, AHostWithoutTheMethodsGivesTheStandInTexts) {
    // The capture starts before the bridge is built, because the constructor's id lookup already
    // fails and logs.
    LogCapture log;
    Extras extras;
    extras.setImplementation(std::make_unique<ExtrasImplAndroid>(&extras, kBareHost));
    EXPECT_STREQ(extras.getUniqueID(), "1234567890");  // the bridge's, not the facade's own
    EXPECT_STREQ(extras.getVersion(), "1.0.0");
    for (const Operation& op : everyOperation()) op.call(*extras.getImplementation());
    EXPECT_FALSE(env->ExceptionCheck());
    // Each operation accounts for at least one line; the failed id and version lookups add more,
    // hence the lower bound.
    EXPECT_GE(log.count("static method not found"), everyOperation().size());
}

TEST_F(ExtrasAndroidTest, AMissingHostClassIsSkipped) {
    LogCapture log;
    ExtrasImplAndroid impl(nullptr, "pimbrella/jnitest/NoSuchHost");
    EXPECT_STREQ(impl.getUniqueID(), "1234567890");
    EXPECT_STREQ(impl.getVersion(), "1.0.0");
    impl.showShareContent();
    EXPECT_EQ(log.count("class not found"), 3u);
}

TEST_F(ExtrasAndroidTest, AnExceptionFromTheHostIsLoggedAndCleared) {
    LogCapture log;
    ExtrasImplAndroid impl(nullptr, kThrowingHost);
    // The host has already thrown once, when the constructor asked for the id.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_STREQ(impl.getUniqueID(), "1234567890");
    EXPECT_STREQ(impl.getVersion(), "1.0.0");
    for (const Operation& op : everyOperation()) {
        op.call(impl);
        // Stops at the first failure, since most JNI functions must not be called while an
        // exception is pending.
        ASSERT_FALSE(env->ExceptionCheck()) << op.hostRecord;
    }
    EXPECT_EQ(log.count("host broke in loadAd"), 1u);
    // The operation list holds three updateLeaderboardThis entries, one for each score.
    EXPECT_EQ(log.count("host broke in updateLeaderboardThis"), 3u);
    // The two extra lines come from the id read in the constructor and from getVersion().
    EXPECT_EQ(log.count("threw"), everyOperation().size() + 2);

    // The bridge still works for the next host call.
    ExtrasImplAndroid good(nullptr, kHost);
    EXPECT_STREQ(good.getUniqueID(), "device-é中😀");
}

}  // namespace
