/*
 * Turns raw bytes into printable text, and reads values and name lists through
 * GetPrivateProfileStringA. sameName and folded share one ASCII-only folding, so they agree on
 * which names are equal, and listed searches with sameName. readNames keeps its buffer size in a
 * static that later calls start from.
 */
#include "report_parts.h"

#include <cstdio>

std::string shown(const std::string& text) {
  std::string result;
  for (const char c : text) {
    // A plain char may be signed; without the cast a byte such as 0xE9 could go negative and print
    // as more than two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      result += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      result += hex;
    }
  }
  return result;
}

namespace {

char foldedChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string folded(std::string text) {
  for (char& c : text) c = foldedChar(c);
  return text;
}

// Without a copy: a few names are looked for among all of a file's keys.
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (foldedChar(a[k]) != foldedChar(b[k])) return false;
  return true;
}

std::string trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  // Text that is empty or all blanks stops here, as substr would throw on npos.
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string readString(const char* section, const char* key, const char* defaultValue, DWORD size,
                       const std::string& path) {
  std::vector<char> buffer(size, '\0');
  const DWORD got =
      GetPrivateProfileStringA(section, key, defaultValue, buffer.data(), size, path.c_str());
  return std::string(buffer.data(), got);
}

// A list that did not fit comes back as size - 2: try again with more room,
// starting from the room the last list took.
std::vector<std::string> readNames(const char* section, const std::string& path) {
  static std::size_t room = 4096;
  std::vector<char> buffer(room);
  DWORD got = 0;
  for (;;) {
    const auto size = static_cast<DWORD>(buffer.size());
    got = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, path.c_str());
    // With 4096 bytes a cut list gives 4094, and 4094 + 2 is not below 4096, so the buffer doubles
    // to 8192 and the read repeats.
    if (got + 2 < size) break;
    buffer.resize(buffer.size() * 2);
  }
  room = buffer.size();
  std::vector<std::string> names;
  // Each step passes a name and its NUL: A, NUL, BC, NUL gives k = 0, 2, 5.
  for (std::size_t k = 0; k < got; k += names.back().size() + 1)
    names.emplace_back(buffer.data() + k);
  return names;
}

std::string keyShown(const std::string& key) {
  return (key.empty() ? "(no name)" : shown(key)) + "=";
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& candidate : names)
    if (sameName(candidate, name)) return true;
  return false;
}

std::string withCommas(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so positions still to come don't shift: 1234567 becomes 1234,567, then
  // 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string firstFewAndMore(const std::vector<std::string>& firstFew, std::size_t count) {
  std::string text;
  for (std::size_t k = 0; k < firstFew.size(); ++k) text += (k > 0 ? ", " : "") + firstFew[k];
  // count includes the names in firstFew and must not be less than their number, or the unsigned
  // subtraction wraps.
  return text + " and " + withCommas(count - firstFew.size()) + " more";
}
