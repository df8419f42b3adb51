// On-screen text: one line of menu text per call, and the status line.
#pragma once

#include <cstdint>

struct Rgba {
  float r, g, b, a;  // each 0 to 255
};

constexpr Rgba kWhite{255.0f, 255.0f, 255.0f, 255.0f};
constexpr Rgba kHighlight{246.0f, 156.0f, 8.0f, 255.0f};

// The screen's resolution in pixels, as the game reports it now.
void readScreenResolution(std::int32_t& width, std::int32_t& height);
// Draws text now at pixel (x, y) of the current resolution. Takes a C string
// so that drawing a frame's rows never allocates.
void drawMenuText(const char* text, std::int32_t x, std::int32_t y, float scale, std::int32_t font,
                  Rgba colour);
// Puts text on the status line for the next 2500 ms.
void showStatus(const char* text);
// Draws the status line while it is live; called every frame by every loop.
void drawStatusLine();
