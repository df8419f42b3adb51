// Moving the player (or the vehicle it is using) to a position and heading.
#pragma once

#include "platform/native.h"

// Places the player at position and turns it to heading. With probeGround it
// first looks for the ground under x and y and lands 2.0 above it.
void teleportPlayer(NativeVector3 position, bool probeGround, float heading);
