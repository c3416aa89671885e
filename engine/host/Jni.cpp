/*
 * Connects C++ threads to the Java VM, finds static Java methods and converts strings between
 * UTF-8 and UTF-16. jniSetJavaVM() has to come first, since jniEnv() gives null without a VM;
 * jniSetClassLoader() is optional and changes how findClass() looks classes up. The VM pointer and
 * the loader are shared by all threads, while an attachment belongs to one. Failures are mostly
 * logged and returned as null, false or an empty string, with the Java exception cleared, because
 * few JNI calls are allowed while one is pending.
 */
#include "engine/host/Jni.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace pe {

namespace {

std::atomic<JavaVM*> gVm{nullptr};

struct ClassLoaderRef {
    std::mutex mutex;
    jobject loader = nullptr;  // global reference
    jmethodID loadClass = nullptr;
};

ClassLoaderRef& classLoader() {
    static ClassLoaderRef ref;
    return ref;
}

// Detaches a thread that jniEnv() attached, when the thread ends.
struct ThreadAttachment {
    // Stays null on threads that were already attached, such as Java's own; those must not be
    // detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// ---- UTF-8 <-> UTF-16 (JNI's own "modified UTF-8" differs for NUL and
// characters beyond the BMP, so strings cross as UTF-16) ----

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i], advancing i; invalid input gives U+FFFD.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // Continuation bytes and 0xC0 / 0xC1 get length 0: the first cannot start a character, the
    // others could only start an overlong form.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (len == 0 || c > 0xF4) return kReplacement;
    // Keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t cp = c & (0x3F >> (len - 1));
    for (size_t k = 1; k < len; ++k) {
        // A byte that does not continue the sequence is not consumed, so the next call decodes it
        // on its own: E2 41 gives U+FFFD and then "A".
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and
    // surrogates, which UTF-8 may not carry.
    if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

std::vector<jchar> utf8ToUtf16(std::string_view s) {
    std::vector<jchar> out;
    // Enough for any input: every unit uses up at least one byte, and a four-byte character
    // becomes two units.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = nextCodePoint(s, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
    }
    return out;
}

// Expects a valid code point, which utf16ToUtf8() ensures by replacing lone surrogates first.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf16ToUtf8(const jchar* s, jsize n) {
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        char32_t c = s[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as a lone one.
        if (high && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // a lone surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

// FindClass wants java/lang/String and ClassLoader.loadClass wants java.lang.String; with the two
// converters callers may use either spelling.
std::string slashedName(const char* className) {
    std::string name = className ? className : "";
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

std::string dottedName(const char* className) {
    std::string name = className ? className : "";
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    return name;
}

// The class through the app's class loader if one is set, else FindClass.
jclass findClass(JNIEnv* env, const char* className) {
    ClassLoaderRef& ref = classLoader();
    std::unique_lock lock(ref.mutex);
    // On a thread attached from native code, FindClass sees only the system's classes, so the
    // app's own have to come through its loader.
    if (ref.loader) {
        jobject loader = ref.loader;
        jmethodID loadClass = ref.loadClass;
        // Released before calling out: loadClass runs Java code, and a lookup made from there
        // would block on this non-recursive mutex.
        lock.unlock();
        jstring name = newStringUTF(env, dottedName(className));
        if (!name) return nullptr;
        auto cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
        env->DeleteLocalRef(name);
        // The exception stays pending here; jniGetStaticMethodInfo() clears it when it gets null.
        if (env->ExceptionCheck()) return nullptr;
        return cls;
    }
    lock.unlock();
    return env->FindClass(slashedName(className).c_str());
}

void logFailedLookup(const char* what, const char* className, const char* methodName, const char* signature) {
    log("JNI: %s: %s.%s %s", what, className ? className : "(null)", methodName ? methodName : "(null)",
        signature ? signature : "(null)");
}

}  // namespace

void jniSetJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* jniJavaVM() { return gVm.load(); }

JNIEnv* jniEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; any other code, such as an unsupported
    // version, is final.
    if (rc != JNI_EDETACHED) {
        log("JNI: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    // The desktop jni.h takes void**, Android's JNIEnv**.
#ifdef __ANDROID__
    jint attached = vm->AttachCurrentThread(&env, nullptr);
#else
    jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK) {
        log("JNI: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Marks the thread for detaching when it ends. Later calls on it get JNI_OK above and never
    // come this far.
    tAttachment.vm = vm;
    return env;
}

void jniSetClassLoader(jobject loader) {
    JNIEnv* env = jniEnv();
    ClassLoaderRef& ref = classLoader();
    std::lock_guard lock(ref.mutex);
    if (env && ref.loader) env->DeleteGlobalRef(ref.loader);
    // Cleared before anything can fail, so a null loader or a failed lookup leaves findClass() on
    // FindClass, not on a stale loader.
    ref.loader = nullptr;
    ref.loadClass = nullptr;
    if (!env || !loader) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (loaderClass) env->DeleteLocalRef(loaderClass);
    if (!loadClass) {
        env->ExceptionClear();
        log("JNI: java.lang.ClassLoader.loadClass not found; classes are looked up with FindClass");
        return;
    }
    // The reference passed in may be a local one, valid only during the caller's native call; the
    // global one lasts until the next jniSetClassLoader().
    ref.loader = env->NewGlobalRef(loader);
    ref.loadClass = loadClass;
}

bool jniGetStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                            const char* signature) {
    // Emptied first, so after a failure the caller finds no values from an earlier lookup.
    info = {};
    if (!className || !methodName || !signature) {
        logFailedLookup("incomplete method name", className, methodName, signature);
        return false;
    }
    JNIEnv* env = jniEnv();
    if (!env) {
        logFailedLookup("no Java VM", className, methodName, signature);
        return false;
    }
    // An exception left by an earlier host call would make every further JNI
    // call undefined; it ends here, with its log line.
    jniCheckAndClearException(env);
    jclass cls = findClass(env, className);
    if (!cls) {
        env->ExceptionClear();
        logFailedLookup("class not found", className, methodName, signature);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        // A thread attached from native code has no Java frame whose return would free local
        // references, so they are deleted by hand.
        env->DeleteLocalRef(cls);
        logFailedLookup("static method not found", className, methodName, signature);
        return false;
    }
    // The class is a local reference that the caller now has to delete; it and env are good only
    // on this thread.
    info = {env, cls, method};
    return true;
}

std::string jstringToString(JNIEnv* env, jstring s) {
    // With an exception pending, the call that should have made `s` failed.
    if (!env || !s || env->ExceptionCheck()) return {};
    // The characters are not null-terminated, so the length in UTF-16 units has to be asked for
    // separately.
    jsize n = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string out = utf16ToUtf8(chars, n);
    env->ReleaseStringChars(s, chars);
    return out;
}

jstring newStringUTF(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    // NewString may not be called with an exception pending.
    jniCheckAndClearException(env);
    std::vector<jchar> units = utf8ToUtf16(utf8);
    jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!s) jniCheckAndClearException(env);
    return s;
}

bool jniCheckAndClearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    // Taken before the clear, which would lose it; the clear must then come before the lookups
    // below.
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "(no description)";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto description = static_cast<jstring>(env->CallObjectMethod(error, toString));
            if (!env->ExceptionCheck() && description) text = jstringToString(env, description);
            // The exception's own toString() may throw as well; that second exception is dropped
            // and the placeholder text is logged.
            env->ExceptionClear();
            if (description) env->DeleteLocalRef(description);
        }
        env->ExceptionClear();
        if (throwable) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(error);
    }
    log("JNI: Java exception: %s", text.c_str());
    return true;
}

}  // namespace pe
