// Implements Device with SDL: the first haptic device rumbles (opened on the
// first vibration, closed with this object), and SDL's clipboard takes the
// text (it needs the video subsystem; headless it may be absent).
#pragma once

#include <memory>

#include "engine/host/Device.h"

namespace pe {

std::unique_ptr<Device> makeSdlDevice();

}  // namespace pe
