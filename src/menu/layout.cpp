/*
 * Hands titles and rows to drawMenuText with the fixed layout constants; callers choose a row's y
 * and highlight.
 */
#include "menu/layout.h"

#include "screen/text.h"

void drawMenuTitle(const char* title) {
  drawMenuText(title, kTitleX, kTitleY, kTitleScale, kTitleFont, kWhite);
}

void drawMenuRow(const char* text, std::int32_t y, bool selected) {
  drawMenuText(text, kRowX, y, kRowScale, kRowFont, selected ? kHighlight : kWhite);
}
