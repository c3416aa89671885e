/*
 * Exercises the JNI helpers against a Java host class: looking up static methods, converting text,
 * clearing exceptions, attaching threads and using a class loader. A successful lookup fills a
 * JniMethodInfo with the environment, class and method; the test calls through it, checks for an
 * exception and then deletes the class reference. The helpers share one VM pointer and one class
 * loader, so a test that changes either resets it before it ends.
 */
#include <thread>

#include "JvmFixture.h"
#include "engine/ServicesTestSupport.h"
#include "engine/host/Jni.h"

using namespace pe;
using pe::test::JvmTest;
using pe::test::LogCapture;

namespace {

constexpr const char* kHost = "pimbrella/jnitest/JniTestHost";
constexpr const char* kHostDotted = "pimbrella.jnitest.JniTestHost";

// Reads a static int field of the host class (how many pings it had).
int staticInt(JNIEnv* env, const char* field) {
    jclass cls = env->FindClass(kHost);
    jint v = env->GetStaticIntField(cls, env->GetStaticFieldID(cls, field, "I"));
    env->DeleteLocalRef(cls);
    return v;
}

}  // namespace

class JniBridgeTest : public JvmTest {};

TEST_F(JniBridgeTest, FindsAndCallsAStaticMethodByEitherSpellingOfTheClass) {
    for (const char* className : {kHost, kHostDotted}) {
        int before = staticInt(env, "pings");
        JniMethodInfo info;
        ASSERT_TRUE(jniGetStaticMethodInfo(info, className, "ping", "()V")) << className;
        EXPECT_EQ(info.env, env);
        // Fatal checks, since a call through a null class or method could bring down the VM and
        // the whole run.
        ASSERT_NE(info.classID, nullptr);
        ASSERT_NE(info.methodID, nullptr);
        info.env->CallStaticVoidMethod(info.classID, info.methodID);
        ASSERT_FALSE(env->ExceptionCheck());
        // The class is a local reference that the caller has to release; a method ID is not a
        // reference and needs no release.
        info.env->DeleteLocalRef(info.classID);
        EXPECT_EQ(staticInt(env, "pings"), before + 1) << className;
    }
}

TEST_F(JniBridgeTest, PassesNumbersBothWays) {
    JniMethodInfo info;
    ASSERT_TRUE(jniGetStaticMethodInfo(info, kHost, "add", "(JI)J"));
    // The arguments pass through C varargs, so their types have to match the signature (JI)J
    // exactly. The sum, 1099511627771, does not fit 32 bits, so a shortened value would show.
    jlong sum = info.env->CallStaticLongMethod(info.classID, info.methodID, jlong{1} << 40, jint{-5});
    ASSERT_FALSE(env->ExceptionCheck());
    info.env->DeleteLocalRef(info.classID);
    EXPECT_EQ(sum, (jlong{1} << 40) - 5);
}

// A failed lookup leaves no Java exception behind and names what was missing.
TEST_F(JniBridgeTest, FailedLookupsReturnFalseAndLogOneLine) {
    // Besides a missing class and a missing method, two cases name a method that exists but with
    // the wrong parameters: the signature is part of the lookup.
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
        const char* reason;
    } cases[] = {
        {"pimbrella/jnitest/NoSuchHost", "ping", "()V", "class not found"},
        {kHost, "getVersion", "()Ljava/lang/String;", "static method not found"},
        {kHost, "ping", "(I)V", "static method not found"},
        {kHost, "echo", "()Ljava/lang/String;", "static method not found"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        JniMethodInfo info;
        info.methodID = reinterpret_cast<jmethodID>(1);  // must be cleared
        EXPECT_FALSE(jniGetStaticMethodInfo(info, c.className, c.method, c.signature)) << c.method;
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_EQ(info.methodID, nullptr);
        EXPECT_FALSE(env->ExceptionCheck()) << "the lookup's exception is cleared";
        // Fatal, because the first line is read next; it also holds the lookup to a single line
        // per failure.
        ASSERT_EQ(capture.lines.size(), 1u);
        const std::string& line = capture.lines[0];
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        // The line has to spell out class, method and signature in this form;
        // HostActivityContractTest reads the bridge's lookups back from it.
        EXPECT_NE(line.find(std::string(c.className) + "." + c.method + " " + c.signature), std::string::npos) << line;
    }
}

TEST_F(JniBridgeTest, WithoutAVmEveryLookupFails) {
    // Kept so that it can be put back: later tests use the same VM.
    JavaVM* vm = jniJavaVM();
    jniSetJavaVM(nullptr);
    LogCapture capture;
    JniMethodInfo info;
    bool found = jniGetStaticMethodInfo(info, kHost, "ping", "()V");
    EXPECT_EQ(jniEnv(), nullptr);
    // Restored before the fatal check below, which could otherwise leave the test with no VM set
    // for those that follow.
    jniSetJavaVM(vm);
    EXPECT_FALSE(found);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("no Java VM"), std::string::npos);
    EXPECT_NE(capture.lines[0].find("JniTestHost.ping ()V"), std::string::npos);
}

// Text crosses as UTF-16, so characters beyond the BMP and zero bytes arrive
// whole (JNI's own modified UTF-8 would mangle both).
TEST_F(JniBridgeTest, StringsCrossUnchanged) {
    JniMethodInfo echo, length;
    ASSERT_TRUE(jniGetStaticMethodInfo(echo, kHost, "echo", "(Ljava/lang/String;)Ljava/lang/String;"));
    ASSERT_TRUE(jniGetStaticMethodInfo(length, kHost, "length", "(Ljava/lang/String;)I"));
    // The numbers are UTF-16 lengths as Java counts them: "café" is five bytes but 4 units, and
    // the emoji line is 2 + 1 + 5 = 8. The last text is given its length, as a plain literal would
    // end at the zero byte.
    const std::pair<std::string, int> cases[] = {
        {"", 0},
        {"1234567890", 10},
        {"caf\xc3\xa9", 4},
        {"\xf0\x9f\x98\x80 smile", 8},  // one emoji is two UTF-16 units
        {std::string("a\0b", 3), 3},
    };
    for (const auto& [text, units] : cases) {
        jstring j = newStringUTF(env, text);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(env->CallStaticIntMethod(length.classID, length.methodID, j), units) << text;
        ASSERT_FALSE(env->ExceptionCheck());
        auto back = static_cast<jstring>(env->CallStaticObjectMethod(echo.classID, echo.methodID, j));
        ASSERT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(jstringToString(env, back), text);
        // Released in each round so that references do not pile up over the cases.
        env->DeleteLocalRef(back);
        env->DeleteLocalRef(j);
    }
    env->DeleteLocalRef(echo.classID);
    env->DeleteLocalRef(length.classID);
}

TEST_F(JniBridgeTest, NullAndInvalidTextAreSafe) {
    // A null reference, passed directly or returned by the host as below, reads as empty text.
    EXPECT_EQ(jstringToString(env, nullptr), "");
    JniMethodInfo nothing;
    ASSERT_TRUE(jniGetStaticMethodInfo(nothing, kHost, "nothing", "()Ljava/lang/String;"));
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(nothing.classID, nothing.methodID));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(jstringToString(env, result), "");
    env->DeleteLocalRef(nothing.classID);

    // 0xff can never begin a UTF-8 character, and 0xc3 announces a second byte that does not come;
    // each is replaced by one U+FFFD.
    jstring bad = newStringUTF(env, "\xff ok \xc3");
    EXPECT_EQ(jstringToString(env, bad), "\xef\xbf\xbd ok \xef\xbf\xbd") << "invalid bytes become U+FFFD";
    env->DeleteLocalRef(bad);
}

TEST_F(JniBridgeTest, PendingExceptionIsLoggedAndCleared) {
    JniMethodInfo fail;
    ASSERT_TRUE(jniGetStaticMethodInfo(fail, kHost, "fail", "()V"));
    LogCapture capture;
    // With nothing pending the check returns false and logs nothing, which the single captured
    // line below confirms.
    EXPECT_FALSE(jniCheckAndClearException(env));
    env->CallStaticVoidMethod(fail.classID, fail.methodID);
    EXPECT_TRUE(jniCheckAndClearException(env));
    EXPECT_FALSE(env->ExceptionCheck());
    // The call before has used up the exception, so a second check finds none.
    EXPECT_FALSE(jniCheckAndClearException(env));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("java.lang.IllegalStateException: host failed on purpose"), std::string::npos)
        << capture.lines[0];

    // Left pending by a careless caller, it is cleared by the next lookup,
    // which then works.
    env->CallStaticVoidMethod(fail.classID, fail.methodID);
    JniMethodInfo ping;
    EXPECT_TRUE(jniGetStaticMethodInfo(ping, kHost, "ping", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    // The capture is still the one from above: one line from the explicit check and one from the
    // lookup that cleared the exception.
    EXPECT_EQ(capture.count("host failed on purpose"), 2u);
    env->DeleteLocalRef(ping.classID);
    env->DeleteLocalRef(fail.classID);
}

// A thread the VM did not start gets its own environment and can call the host.
TEST_F(JniBridgeTest, OtherThreadsAreAttachedOnFirstUse) {
    int before = staticInt(env, "pings");
    JNIEnv* threadEnv = nullptr;
    bool called = false;
    // The results leave the thread through captured variables, which are read only after join().
    std::thread worker([&] {
        threadEnv = jniEnv();
        JniMethodInfo info;
        if (threadEnv && jniGetStaticMethodInfo(info, kHost, "ping", "()V")) {
            EXPECT_EQ(info.env, threadEnv);
            info.env->CallStaticVoidMethod(info.classID, info.methodID);
            called = !info.env->ExceptionCheck();
            // A local reference belongs to the thread that made it, so it is released here and not
            // after the join.
            info.env->DeleteLocalRef(info.classID);
        }
        EXPECT_EQ(jniEnv(), threadEnv) << "the same thread keeps its environment";
    });
    worker.join();
    ASSERT_NE(threadEnv, nullptr);
    // A JNIEnv is valid only on its own thread, so the worker must not be handed the test's.
    EXPECT_NE(threadEnv, env);
    EXPECT_TRUE(called);
    EXPECT_EQ(staticInt(env, "pings"), before + 1);
}

TEST_F(JniBridgeTest, ClassesCanComeFromAGivenClassLoader) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID systemLoader = env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallStaticObjectMethod(loaderClass, systemLoader);
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(loader, nullptr);
    jniSetClassLoader(loader);
    // The caller's reference goes at once, so the lookup below also shows that the bridge does not
    // depend on it.
    env->DeleteLocalRef(loader);
    env->DeleteLocalRef(loaderClass);

    JniMethodInfo info;
    EXPECT_TRUE(jniGetStaticMethodInfo(info, kHost, "ping", "()V"));
    // The expectation above does not stop the test, so the class may still be null here.
    if (info.classID) env->DeleteLocalRef(info.classID);
    LogCapture capture;
    // A class the loader cannot find has to end like any other failed lookup: false, one log line
    // and no exception left pending.
    EXPECT_FALSE(jniGetStaticMethodInfo(info, "pimbrella.jnitest.Absent", "ping", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(capture.count("class not found"), 1u);
    // Removes the loader again, so that later tests look up their classes without it.
    jniSetClassLoader(nullptr);
}
