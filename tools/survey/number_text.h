// Numbers as the position log writes them and the catalogue's CSV files keep
// them: optional minus, digits, optional fraction, optional exponent.
#pragma once

#include <string_view>

// True when text is such a number of finite float value, stored in value.
bool parseNumberText(std::string_view text, float& value);
