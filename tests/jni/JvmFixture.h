// One Java VM for the whole jni_tests process (a process can create only
// one), with the compiled test host classes on its class path. Include this
// header in every JNI test file; the VM is made before the first test runs
// and handed to the engine's bridge.
#pragma once

#include <jni.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/host/Jni.h"

namespace pe::test {

class JvmEnvironment : public ::testing::Environment {
public:
    // The folder of the compiled classes of tests/fixtures/java.
    static std::filesystem::path classPath() { return PIMBRELLA_JNI_TEST_CLASS_PATH; }
    static JavaVM* vm() { return vm_; }
    // What the VM printed since the last clear (-Xcheck:jni warnings among it).
    static std::string vmOutput() {
        std::lock_guard lock(outputMutex_);
        return output_;
    }
    static void clearVmOutput() {
        std::lock_guard lock(outputMutex_);
        output_.clear();
    }

    void SetUp() override {
        if (vm_) return;
        std::string classPathOption = "-Djava.class.path=" + classPath().string();
        JavaVMOption options[] = {
            {const_cast<char*>(classPathOption.c_str()), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},          // leave the process's signals alone
            {const_cast<char*>("-Xcheck:jni"), nullptr},   // report misuse of JNI by the bridge
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        jint rc = JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args);
        ASSERT_EQ(rc, JNI_OK) << "JNI_CreateJavaVM failed";
        jniSetJavaVM(vm_);
    }

private:
    // Keeps the VM's own output for tests to read, and still shows it.
    static jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args) {
        va_list copy;
        va_copy(copy, args);
        char buffer[2048];
        int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
        va_end(copy);
        {
            std::lock_guard lock(outputMutex_);
            output_ += buffer;
        }
        std::fputs(buffer, stderr);
        return n;
    }

    static inline JavaVM* vm_ = nullptr;
    static inline std::mutex outputMutex_;
    static inline std::string output_;
};

inline ::testing::Environment* const kJvmEnvironment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Base of JNI tests: fails at once when there is no VM.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm(), nullptr) << "no Java VM";
        env = jniEnv();
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override {
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
        }
    }
    JNIEnv* env = nullptr;
};

}  // namespace pe::test
