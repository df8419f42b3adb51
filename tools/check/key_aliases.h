// The other names players give keys: "VK_ENTER", "Num 5", "PgUp", "F5".
#pragma once

#include <string>

// The key name that name stands for: a common other name of the key, or a
// key name or a key's label written in other case, with other spaces,
// underscores or hyphens, or with VK_ added or left off; empty for none.
std::string keyNameForAlias(const std::string& name);
