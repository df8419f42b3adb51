#include "movement/position_log.h"

// Placeholder until the position log lands.
void logPositionOnHotKey() {}
