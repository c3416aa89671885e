// The SDL backend installed as a whole. installSdlPlatform puts into the
// engine every process-wide service this backend implements:
//   the text rasteriser (SdlTextRasteriser), the software pictures
//   (SdlSoftPicture), PNG files (SdlPngWriter), the device's rumble and clipboard (SdlDevice), the
//   browser opener (SdlOpenUrl), the user's data folder (SdlDataFolder) and
//   the offscreen views of headless sessions that draw (SdlWindowView).
// The window view factory, the audio engine and the asset source stay each
// program's own choice (installWindowViewFactory, SdlMixerAudio, SdlAssetSource).
#pragma once

namespace pe {

// Once at start-up, before the app runs; again is harmless.
void installSdlPlatform();

}  // namespace pe
