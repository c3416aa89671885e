#include "engine/host/Application.h"

namespace pe {

namespace {
Application* gApplication = nullptr;
}

// The newest application is the running one.
Application::Application() { gApplication = this; }

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

}  // namespace pe
