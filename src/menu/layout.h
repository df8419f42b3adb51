// Where and how every menu draws: the title at the top left, rows below it.
// Pixels of the current resolution.
#pragma once

#include <cstdint>

constexpr std::int32_t kTitleX = 40;
constexpr std::int32_t kTitleY = 20;
constexpr float kTitleScale = 0.9f;
constexpr std::int32_t kTitleFont = 1;

constexpr std::int32_t kRowX = 60;
constexpr std::int32_t kRowTop = 60;    // y of the first row
constexpr std::int32_t kRowPitch = 20;  // y from one row to the next
constexpr float kRowScale = 0.45f;
constexpr std::int32_t kRowFont = 0;

// y of the k-th row drawn, counting from the top row.
constexpr std::int32_t rowY(std::int32_t k) { return kRowTop + kRowPitch * k; }

void drawMenuTitle(const char* title);
// Draws a row in the highlight colour when it holds the selection, else white.
void drawMenuRow(const char* text, std::int32_t y, bool selected);
