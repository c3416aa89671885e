// The application object the engine drives, and the native entry point
// that creates it.
#pragma once

#include <jni.h>

#include "engine/base/AppProfile.h"
#include "engine/host/Application.h"

class GameApp : public pe::Application {
public:
    GameApp() = default;
    ~GameApp() override = default;

    // Asks for 8-bit RGBA, 24-bit depth, 8-bit stencil, no multisampling.
    void initGLContextAttrs() override;
    // Window "Pimbrella", 768 x 1024 design under the fixed-width policy,
    // 60 frames a second, the game controller, then the splash screen.
    bool applicationDidFinishLaunching() override;
    // Only the frame loop stops and restarts; sounds are left as they are.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The names and the screen the engine uses for this game: "pimbrella" (data
// folder, temporary folders, messages, PIMBRELLA_ASSETS), the store
// "UserDefault.xml", the source tree's assets/, a 768 x 1024 screen. The native entry point and the headless hooks install it.
const pe::AppProfile& gameProfile();

// The one GameApp of the process (null before the entry point ran).
GameApp* gameApp();

// The native entry point. The Android start-up code calls it once, with its
// JNI environment, before the engine starts the application; the desktop
// program calls it with null. It installs the game's profile, logs one line under the tag "main" and puts
// a new GameApp in the process-wide holder, destroying an earlier one after
// the new one is in place.
extern "C" void pimbrellaNativeInit(JNIEnv* env);
