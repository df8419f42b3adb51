#pragma once

// The plugin's script, registered with the host on load. Loads the settings,
// then runs one pass per game frame for ever; never returns.
void runScript();
