// The game as the headless driver starts and steers it: the platform's
// start-up (native entry, context attributes, launch finished), the router,
// the seed and the background / foreground callbacks. Installs the game's
// profile (gameProfile) at once, as the session reads it when it is made.
#pragma once

#include "engine/host/Headless.h"

pe::HeadlessHooks gameHeadlessHooks();
