// The root menu, and below it the teleport and blip menus.
#pragma once

// Called by the script's main loop once it has consumed the open key's tap;
// returns when the player has left the menus.
void runRootMenu();
