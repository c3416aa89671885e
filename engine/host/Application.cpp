#include "engine/host/Application.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pe {

namespace {
Application* gApplication = nullptr;
}  // namespace

// The newest application is the running one.
Application::Application() { gApplication = this; }

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

Application* Application::getInstance() { return gApplication; }

// Left to itself glibc raises its mapping threshold to the size of each
// mapped block freed, so after the first dropped picture the later ones land
// in the heap between smaller blocks, and their memory stays there. A fixed
// threshold keeps that from ever happening.
void keepLargeBlocksApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace pe
