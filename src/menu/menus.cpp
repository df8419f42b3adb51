#include "menu/menus.h"

// Placeholders until the menus land.
void runRootMenu() {}
bool runTeleportMenu() { return false; }
bool runBlipMenu() { return false; }
