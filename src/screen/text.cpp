#include "screen/text.h"

#include <string>

#include "platform/native.h"
#include "platform/win32.h"

namespace {

constexpr UINT64 kGetScreenResolution = 0x888D57E407E63624;
constexpr UINT64 kSetTextFont = 0x66E0276CC5F6B9DA;
constexpr UINT64 kSetTextScale = 0x07C837F9A01C34C9;
constexpr UINT64 kSetTextColour = 0xBE6B23FFA53FB442;
constexpr UINT64 kSetTextCentre = 0xC02F4DBFB51D988B;
constexpr UINT64 kSetTextDropShadow = 0x465C84BC39F1C351;
constexpr UINT64 kSetTextEdge = 0x441603240D202FA6;
constexpr UINT64 kBeginTextEntry = 0x25FBB336DF1804CB;
constexpr UINT64 kAddTextString = 0x6C188BE134E074AA;
constexpr UINT64 kDrawTextEntry = 0xCD015E5BB0D96A57;

constexpr std::uint32_t kStatusLifeMs = 2500;
constexpr float kStatusX = 0.4f;
constexpr float kStatusY = 0.85f;
constexpr float kStatusScale = 0.5f;

std::string statusText;
std::uint32_t statusShownAt = 0;
bool statusLive = false;  // cleared once expired, so the age cannot come round again
// Font, scale, colour, the fixed look, the text; inline, to save a call per menu line.
inline void drawText(const char* text, float fx, float fy, float scale, std::int32_t font,
                     Rgba colour) {
  invoke(kSetTextFont, font);
  invoke(kSetTextScale, 0.0f, scale);
  // Channels go to the game as whole numbers, cut toward zero.
  invoke(kSetTextColour, static_cast<std::int32_t>(colour.r), static_cast<std::int32_t>(colour.g),
         static_cast<std::int32_t>(colour.b), static_cast<std::int32_t>(colour.a));
  invoke(kSetTextCentre, 0);
  invoke(kSetTextDropShadow, 5, 5, 5, 5, 5);
  invoke(kSetTextEdge, 0, 0, 0, 0, 0);
  invoke(kBeginTextEntry, "STRING");
  invoke(kAddTextString, text);
  invoke(kDrawTextEntry, fx, fy);
}

}  // namespace

void readScreenResolution(std::int32_t& width, std::int32_t& height) {
  invoke(kGetScreenResolution, &width, &height);
}

// The resolution is read afresh for every line, so the layout follows a
// change of resolution at once.
void drawMenuText(const char* text, std::int32_t x, std::int32_t y, float scale, std::int32_t font,
                  Rgba colour) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  readScreenResolution(width, height);
  const float fx = static_cast<float>(x) / static_cast<float>(width);
  const float fy = static_cast<float>(y) / static_cast<float>(height);
  drawText(text, fx, fy, scale, font, colour);
}

void showStatus(const char* text) {
  statusText = text;
  statusShownAt = GetTickCount();
  statusLive = true;
}

// Live for 2500 ms, judged by the status line's age so that it survives the
// tick counter's wrap.
void drawStatusLine() {
  if (!statusLive) return;
  if (GetTickCount() - statusShownAt >= kStatusLifeMs) {
    statusLive = false;
    return;
  }
  drawText(statusText.c_str(), kStatusX, kStatusY, kStatusScale, 0, kWhite);
}
