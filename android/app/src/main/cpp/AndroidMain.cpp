// The Android start-up of the native library (libpimbrella.so):
//   - PimbrellaActivity.nativeInit, called from the activity's onCreate on
//     the UI thread: hands the Java VM and the app's class loader to the
//     engine's JNI bridge and calls the game's native entry point;
//   - SDL_main, which SDL's Java glue runs on its own thread once the
//     surface exists: the same start-up as the desktop window (context
//     attributes, launch finished, then the SDL event and frame loop, which
//     also takes SDL's app events for pause / resume as background /
//     foreground), with SDL_mixer for sound.
// Everything from SDL_main on runs on that one thread.
#include <jni.h>

#include <SDL.h>

#include <memory>

#include "app/GameApp.h"
#include "engine/audio/Audio.h"
#include "engine/backends/sdl/SdlMixerAudio.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/host/Application.h"
#include "engine/backends/sdl/DesktopLoop.h"
#include "engine/host/Jni.h"
#include "engine/base/Log.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/backends/sdl/SdlAssetSource.h"
#include "engine/host/Pictures.h"
#include "engine/io/AssetSource.h"
#include "engine/io/Assets.h"

namespace {
// The window fills the screen whatever is asked; this is only the size SDL
// is asked for.
constexpr pe::Size kRequestedPixels{768, 1024};
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_org_pimbrella_app_PimbrellaActivity_nativeInit(JNIEnv* env, jclass,
                                                                                      jobject appClassLoader) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) == JNI_OK) {
        pe::jniSetJavaVM(vm);
        // The game thread finds the host class through the app's loader,
        // not the system one.
        pe::jniSetClassLoader(appClassLoader);
    } else {
        pe::log("android: no Java VM from the JNI environment; host services are skipped");
    }
    pimbrellaNativeInit(env);
}

int SDL_main(int, char*[]) {
    pe::Application* app = pe::Application::getInstance();
    if (!app) {
        // onCreate did not reach nativeInit (it logged why); start without host services.
        pe::log("android: the native entry point did not run before SDL_main; running it now");
        pimbrellaNativeInit(pe::jniEnv());
        app = pe::Application::getInstance();
    }
    pe::installSdlPlatform();
    // The assets are packed in the APK, not files: SDL's RWops reach them.
    pe::setAssetSource(std::make_shared<pe::SdlAssetSource>());
    pe::setAudioEngine(std::make_unique<pe::SdlMixerAudio>());
    // Photos are written into the app's own storage; the host's savePhoto
    // copies each into the gallery.
    if (const char* own = SDL_AndroidGetInternalStoragePath())
        pe::setPicturesFolder(std::filesystem::path(own) / "photos");
    pe::installWindowViewFactory(kRequestedPixels, true);
    app->initGLContextAttrs();
    int status = app->applicationDidFinishLaunching() ? pe::runDesktopLoop() : 1;
    pe::setAudioEngine(nullptr);  // closes the device before SDL's Java side goes
    return status;
}
