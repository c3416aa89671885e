// The application's callbacks, as a platform calls them: context attributes
// before the view exists, launch finished, and leaving / returning to the
// screen. One application object per process.
#pragma once

namespace pe {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or nullptr.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace pe
