#include "engine/host/Application.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pe {

namespace {
Application* gApplication = nullptr;

// Large blocks (decoded pictures, a software GPU's copies of them) get
// mappings of their own, so the memory of a dropped picture goes back to the
// system at once. Left to itself glibc raises this threshold after the first
// large free, and later pictures stay in the heap between smaller blocks.
void keepLargeBlocksApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
}  // namespace

// The newest application is the running one.
Application::Application() {
    keepLargeBlocksApart();
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

}  // namespace pe
