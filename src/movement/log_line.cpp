#include "movement/log_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 6;
constexpr std::size_t kExponentDigits = 3;

// General notation, 6 significant digits, as %g in the "C" locale prints
// it; to_chars is locale-free and never allocates. The C runtimes disagree
// on the exponent's width (two digits or three), so it is widened to three.
char* writeValue(char* out, char* end, float value) {
  const auto [last, error] = std::to_chars(out, end, static_cast<double>(value),
                                           std::chars_format::general, kSignificantDigits);
  if (error != std::errc()) return out;
  char* e = static_cast<char*>(std::memchr(out, 'e', static_cast<std::size_t>(last - out)));
  if (!e) return last;
  char* digits = e + 2;  // past the exponent's sign
  const auto width = static_cast<std::size_t>(last - digits);
  if (width >= kExponentDigits) return last;
  const std::size_t pad = kExponentDigits - width;
  if (static_cast<std::size_t>(end - last) < pad) return last;
  std::memmove(digits + pad, digits, width);
  std::memset(digits, '0', pad);
  return last + pad;
}

char* writeText(char* out, char* end, std::string_view text) {
  if (static_cast<std::size_t>(end - out) < text.size()) return out;
  return std::copy(text.begin(), text.end(), out);
}

}  // namespace

std::size_t formatLogLine(char (&line)[kLogLineCapacity], std::uint32_t n, float x, float y,
                          float z, float heading) {
  char* const end = line + kLogLineCapacity;
  char* out = std::to_chars(line, end, n).ptr;
  const float values[] = {x, y, z, heading};
  for (const float value : values) {
    out = writeText(out, end, ", ");
    out = writeValue(out, end, value);
    out = writeText(out, end, "f");
  }
  out = writeText(out, end, "\n");
  return static_cast<std::size_t>(out - line);
}
