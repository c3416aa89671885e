// The bridge to static methods of the app's Java classes. On Android the
// platform's start-up code hands over the Java VM; on the desktop a test
// creates one.
//
// Every lookup that fails (no VM, class or method not found) logs one line
// naming class, method and signature, clears the Java exception the lookup
// raised, and returns false, so that a caller can simply skip the call.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace pe {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

void jniSetJavaVM(JavaVM* vm);
JavaVM* jniJavaVM();
// The calling thread's environment, attaching the thread to the VM when it
// is not yet attached (it is detached again when the thread ends). nullptr
// without a VM.
JNIEnv* jniEnv();

// Classes are found through this class loader (a global reference is kept)
// when one is set; Android needs the app's loader for threads that the VM
// did not start. nullptr goes back to the environment's FindClass.
void jniSetClassLoader(jobject classLoader);

// className with '/' or '.' separators: "org/example/App" or "org.example.App".
// A Java exception still pending from an earlier call is logged and cleared first.
bool jniGetStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                            const char* signature);

// UTF-8 text of a Java string; "" for null or while an exception is pending.
std::string jstringToString(JNIEnv* env, jstring s);
// A new local Java string from UTF-8 text (the text need not end in a zero
// byte; invalid bytes become U+FFFD). A pending exception is logged and cleared first.
jstring newStringUTF(JNIEnv* env, std::string_view utf8);

// True if a Java exception was pending; it is logged and cleared.
bool jniCheckAndClearException(JNIEnv* env);

}  // namespace pe
