/*
 * Registers the SDL implementations of the engine's process-wide services, as plain functions or
 * as objects made on the spot. A static flag makes the first call the only one that takes effect.
 */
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

namespace pe {

void installSdlPlatform() {
    // A second install would close every font labels hold and forget the haptic device.
    static bool installed = false;
    if (installed) return;
    installed = true;
    setTextRasteriser(makeSdlTextRasteriser());
    setSoftPictureMaker(makeSdlSoftPicture);
    setPngEncoder(encodePngWithSdl);
    setDevice(makeSdlDevice());
    setBrowserOpener(openUrlWithSdl);
    setDataFolderFinder(sdlDataFolder);
    // Adapts SdlWindowView::create to the maker's signature: the engine passes whyNot by
    // reference, and its address goes on so that create can report into the caller's string.
    setOffscreenViewMaker([](const std::string& title, Size pixels, std::string& whyNot) -> GLView* {
        return SdlWindowView::create(title, pixels, false, &whyNot);
    });
}

}  // namespace pe
