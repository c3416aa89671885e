/*
 * Turns platform requests into calls of static Java methods, found by name and signature at the
 * moment of the call. Each goes through a HostCall, a short-lived object that looks the method up,
 * makes the call and releases its references when it goes out of scope. A failed lookup skips the
 * call, and an exception from the Java method ends in the log. The unique ID is fetched once in
 * the constructor and kept, while the version is asked for anew each time.
 */
#include "platform/ExtrasImplAndroid.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/host/Jni.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kVersionFallback = "1.0.0";

// One call of a host static method: looks the method up, owns the local
// references the call makes and deletes them at the end, and clears an
// exception the host throws (left pending, it would abort the app at the
// next JNI call or on the return to Java).
class HostCall {
public:
    // The method name is kept as a bare pointer for the log, so it must outlive this object; the
    // names passed here are string literals.
    HostCall(const std::string& hostClass, const char* method, const char* signature) : method_(method) {
        found_ = pe::jniGetStaticMethodInfo(info_, hostClass.c_str(), method, signature);
    }
    // JNI frees local references by itself only when native code returns to Java, so a
    // long-running native loop would pile them up without this. After a failed lookup no call was
    // made and locals_ is empty.
    ~HostCall() {
        if (!found_) return;
        for (jobject ref : locals_) info_.env->DeleteLocalRef(ref);
        info_.env->DeleteLocalRef(info_.classID);
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    bool found() const { return found_; }

    // A Java string of UTF-8 text, deleted with the call; null when the JVM
    // could not make one.
    jstring string(const std::string& utf8) {
        jstring s = pe::newStringUTF(info_.env, utf8);
        if (clearException("making a string for")) return nullptr;
        if (s) locals_.push_back(s);
        return s;
    }

    // This form of the JNI call reads args by position with no check against the signature, so
    // count, order and types must match it. For ()V the list stays empty and nothing is read.
    void callVoid(std::vector<jvalue> args = {}) {
        info_.env->CallStaticVoidMethodA(info_.classID, info_.methodID, args.data());
        clearException("calling");
    }

    std::optional<std::string> callString() {
        jobject result = info_.env->CallStaticObjectMethod(info_.classID, info_.methodID);
        // The exception is tested before the result is touched, as a call that threw has no valid
        // result. A throw and a null answer both give nullopt, so callers need one fallback.
        if (clearException("calling")) return std::nullopt;
        if (!result) return std::nullopt;
        locals_.push_back(result);
        return pe::jstringToString(info_.env, static_cast<jstring>(result));
    }

private:
    bool clearException(const char* doing) {
        if (!info_.env->ExceptionCheck()) return false;
        pe::log("host: %s %s threw; the exception is cleared and the game goes on", doing, method_);
        pe::jniCheckAndClearException(info_.env);  // logs the exception's text
        return true;
    }

    const char* method_;
    pe::JniMethodInfo info_{};
    bool found_ = false;
    std::vector<jobject> locals_;
};

jvalue intArg(int v) {
    jvalue j;
    j.i = static_cast<jint>(v);
    return j;
}

jvalue longArg(std::int64_t v) {
    jvalue j;
    j.j = static_cast<jlong>(v);
    return j;
}

jvalue objectArg(jobject o) {
    jvalue j;
    j.l = o;
    return j;
}

}  // namespace

ExtrasImplAndroid::ExtrasImplAndroid(Extras* owner, std::string hostClass)
    : owner_(owner), hostClass_(std::move(hostClass)) {
    // The lookup uses hostClass_ because the parameter has already been moved from.
    HostCall call(hostClass_, "getUniqueID", "()Ljava/lang/String;");
    if (!call.found()) return;
    // A host that answers nothing (null or a throw) leaves the stand-in ID.
    if (auto id = call.callString()) uniqueID_ = std::move(*id);
}

const char* ExtrasImplAndroid::getUniqueID() { return uniqueID_.c_str(); }

const char* ExtrasImplAndroid::getVersion() {
    HostCall call(hostClass_, "getVersion", "()Ljava/lang/String;");
    if (!call.found()) return kVersionFallback;
    auto version = call.callString();
    if (!version) return kVersionFallback;
    // The member owns the characters handed out, so a later call may invalidate the pointer
    // returned by an earlier one.
    version_ = std::move(*version);
    return version_.c_str();
}

void ExtrasImplAndroid::callVoid(const char* method) {
    HostCall call(hostClass_, method, "()V");
    if (call.found()) call.callVoid();
}

void ExtrasImplAndroid::callVoidWithInt(const char* method, int value) {
    HostCall call(hostClass_, method, "(I)V");
    if (call.found()) call.callVoid({intArg(value)});
}

// Some Java names differ from the C++ ones, doVibratePhone and loadAd for instance, and they are
// matched only at run time: after a rename on the Java side this still compiles, but the call is
// skipped.
void ExtrasImplAndroid::doVibrate() { callVoid("doVibratePhone"); }
void ExtrasImplAndroid::loadAds(int kind) { callVoidWithInt("loadAd", kind); }
void ExtrasImplAndroid::showAds(int kind) { callVoidWithInt("showAd", kind); }
void ExtrasImplAndroid::hideAds(int kind) { callVoidWithInt("hideAd", kind); }
void ExtrasImplAndroid::signInUser() { callVoid("signInUser"); }
void ExtrasImplAndroid::signOutUser() { callVoid("signOutUser"); }
void ExtrasImplAndroid::showAllAchievements() { callVoid("showAllAchievements"); }
void ExtrasImplAndroid::showAllLeaderboards() { callVoid("showAllLeaderboards"); }

void ExtrasImplAndroid::unlockAchievementThis(std::string id) {
    HostCall call(hostClass_, "unlockAchievementThis", "(Ljava/lang/String;)V");
    if (!call.found()) return;
    // Without a Java string the call is dropped rather than made with null. The HostCall owns jid
    // and lives to the end of the method, so the reference stays valid throughout the call.
    if (jstring jid = call.string(id)) call.callVoid({objectArg(jid)});
}

void ExtrasImplAndroid::incrementAchievementThis(std::string id, int steps) {
    HostCall call(hostClass_, "incrementAchievementThis", "(Ljava/lang/String;I)V");
    if (!call.found()) return;
    if (jstring jid = call.string(id)) call.callVoid({objectArg(jid), intArg(steps)});
}

void ExtrasImplAndroid::updateLeaderboardThis(std::string id, std::int64_t score) {
    HostCall call(hostClass_, "updateLeaderboardThis", "(Ljava/lang/String;J)V");
    if (!call.found()) return;
    if (jstring jid = call.string(id)) call.callVoid({objectArg(jid), longArg(score)});
}

void ExtrasImplAndroid::showShareContent() { callVoid("showShareContent"); }
void ExtrasImplAndroid::openAppStore() { callVoid("openAppStore"); }
void ExtrasImplAndroid::showFBPage() { callVoid("showFBPage"); }
void ExtrasImplAndroid::showTwitterPage() { callVoid("showTwitterPage"); }
void ExtrasImplAndroid::openMoreGamePage() { callVoid("openMoreGamePage"); }

void ExtrasImplAndroid::savePhoto(std::string path) { callWithPath("savePhoto", path); }

void ExtrasImplAndroid::sharePhoto(std::string path) { callWithPath("sharePhoto", path); }

void ExtrasImplAndroid::callWithPath(const char* method, const std::string& path) {
    HostCall call(hostClass_, method, "(Ljava/lang/String;)V");
    if (!call.found()) return;
    if (jstring jpath = call.string(path)) call.callVoid({objectArg(jpath)});
}
