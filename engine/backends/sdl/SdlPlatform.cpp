#include "engine/backends/sdl/SdlPlatform.h"

#include "engine/backends/sdl/SdlDataFolder.h"
#include "engine/backends/sdl/SdlDevice.h"
#include "engine/backends/sdl/SdlOpenUrl.h"
#include "engine/backends/sdl/SdlPngWriter.h"
#include "engine/backends/sdl/SdlSoftPicture.h"
#include "engine/backends/sdl/SdlTextRasteriser.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/host/Device.h"
#include "engine/host/Headless.h"
#include "engine/host/OpenUrl.h"
#include "engine/io/DataFolder.h"
#include "engine/render/Snapshot.h"
#include "engine/render/SoftPicture.h"
#include "engine/render/TextRasteriser.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pe {

namespace {

// Pictures, pictures of the frame and the software GL's buffers are large
// blocks, freed at every scene change. glibc raises its threshold for giving
// a block a mapping of its own to the largest block freed so far, so from the
// first picture dropped on, later ones are carved from the heap, whose freed
// room mostly stays with the process and raises its peak. A fixed threshold
// keeps each large block mapped on its own and hands it back when freed.
void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

void installSdlPlatform() {
    // A second install would close every font labels hold and forget the haptic device.
    static bool installed = false;
    if (installed) return;
    installed = true;
    returnLargeBlocksWhenFreed();
    setTextRasteriser(makeSdlTextRasteriser());
    setSoftPictureMaker(makeSdlSoftPicture);
    setPngEncoder(encodePngWithSdl);
    setDevice(makeSdlDevice());
    setBrowserOpener(openUrlWithSdl);
    setDataFolderFinder(sdlDataFolder);
    setOffscreenViewMaker([](const std::string& title, Size pixels, std::string& whyNot) -> GLView* {
        return SdlWindowView::create(title, pixels, false, &whyNot);
    });
}

}  // namespace pe
