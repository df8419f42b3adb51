#include "menu/text.h"

// Placeholders until text drawing lands.
void drawMenuText(std::string, std::int32_t, std::int32_t, float, std::int32_t, Rgba) {}
void showStatus(const std::string&) {}
void drawStatusLine() {}
