#include "movement/teleport.h"

// Placeholder until the teleport lands.
void teleportPlayer(NativeVector3, bool, float) {}
