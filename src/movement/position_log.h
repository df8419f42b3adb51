// The position log: coordinates.txt, appended on a tap of the log key.
#pragma once

// Polled at least once per frame by whichever loop is running.
void logPositionOnHotKey();
