/*
 * Chooses the platform implementation: Android builds get the Android one, others follow
 * setExtrasBackend, which is read at each creation, so a switch leaves existing objects unchanged.
 */
#include "platform/ExtrasImpl.h"

#include "platform/ExtrasImplAndroid.h"
#include "platform/ExtrasImplDesktop.h"

namespace {
ExtrasBackend& chosenBackend() {
    static ExtrasBackend backend = ExtrasBackend::Desktop;
    return backend;
}
}  // namespace

void setExtrasBackend(ExtrasBackend backend) { chosenBackend() = backend; }

ExtrasImpl* createExtrasObject(Extras* owner) {
#ifdef __ANDROID__
    return new ExtrasImplAndroid(owner);
#else
    if (chosenBackend() == ExtrasBackend::Jni) return new ExtrasImplAndroid(owner);
    return new ExtrasImplDesktop(owner);
#endif
}
