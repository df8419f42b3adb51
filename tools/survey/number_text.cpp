#include "number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// The grammar alone; from_chars would also take "inf", "nan" and "5.".
bool isNumberText(std::string_view text) {
  std::size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  std::size_t end = skipDigits(text, at);
  if (end == at) return false;
  if (end < text.size() && text[end] == '.') {
    at = end + 1;
    end = skipDigits(text, at);
    if (end == at) return false;
  }
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    at = end + 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    end = skipDigits(text, at);
    if (end == at) return false;
  }
  return end == text.size();
}

}  // namespace

bool parseNumberText(std::string_view text, float& value) {
  if (!isNumberText(text)) return false;
  // Rounded to the nearest float, as the compiler reads the same text as a literal.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}
