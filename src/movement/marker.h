// Teleporting to the marker that the player has set on the map.
#pragma once

// The teleport menu's "Teleport to Marker" row: lands on the marker with
// ground probing, or shows "No marker set."; false always, so the menu stays.
bool teleportToWaypoint();
