// GetPrivateProfileStringA and GetPrivateProfileIntA on Linux, following the
// rules of the profile functions the plugin meets under Wine, rule by rule, so
// that a settings file reads the same in the testbed as in the game. The
// profile probe in tests/profile checks both against the same golden output.
//
// A null section or key asks for the name lists (the settings checker reads
// them; the plugin never does). Not covered: writing.
// Characters of a Unicode file that code page 1252 lacks become '?', where the
// system may choose a look-alike.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

struct Entry {
  std::string name;
  std::string value;
  bool hasValue;  // false for a line without '=': it reads as missing, yet hides later namesakes
};

struct Section {
  std::string name;
  std::vector<Entry> entries;
};

bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names and values are C strings once trimmed: a NUL inside one ends it.
std::string trimmed(const std::string& text, std::size_t begin, std::size_t end) {
  while (begin < end && isSpace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && isSpace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string result = text.substr(begin, end - begin);
  return result.substr(0, std::strlen(result.c_str()));
}

// Names match without regard to the case of ASCII letters; other bytes exactly.
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lowerAscii(a[k]) != lowerAscii(b[k])) return false;
  return true;
}

// ---- Text encodings. A byte order mark makes the file UTF-8 or UTF-16;
// its text then reaches the caller in the ANSI code page (1252 here).

// Code page 1252 at 0x80..0x9F; 0 where the code page has no character
// (those bytes stand for the control character of the same number).
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ansiFromCodePoint(std::uint32_t point) {
  if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
  for (std::uint32_t k = 0; k < 32; ++k) {
    const std::uint32_t mapped = kCp1252High[k] != 0 ? kCp1252High[k] : 0x80 + k;
    if (mapped == point) return static_cast<char>(0x80 + k);
  }
  return '?';
}

std::string ansiFromUtf16(const std::string& bytes, std::size_t begin, bool bigEndian) {
  std::string text;
  for (std::size_t k = begin; k + 1 < bytes.size(); k += 2) {
    const auto first = static_cast<unsigned char>(bytes[bigEndian ? k : k + 1]);
    const auto second = static_cast<unsigned char>(bytes[bigEndian ? k + 1 : k]);
    const auto unit = static_cast<std::uint32_t>(first << 8 | second);
    // A surrogate, paired or not, has no character in a single-byte code page.
    text += unit >= 0xD800 && unit <= 0xDFFF ? '?' : ansiFromCodePoint(unit);
  }
  return text;
}

// Length of the UTF-8 sequence that lead starts; 0 when it starts none.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

std::string ansiFromUtf8(const std::string& bytes, std::size_t begin) {
  std::string text;
  std::size_t k = begin;
  while (k < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[k]);
    const std::size_t length = utf8Length(lead);
    std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    bool valid = length != 0 && k + length <= bytes.size();
    for (std::size_t n = 1; valid && n < length; ++n) {
      const auto next = static_cast<unsigned char>(bytes[k + n]);
      valid = (next & 0xC0) == 0x80;
      point = point << 6 | (next & 0x3Fu);
    }
    text += valid ? ansiFromCodePoint(point) : '?';  // a bad byte: one replacement
    k += valid ? length : 1;
  }
  return text;
}

std::string ansiText(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return ansiFromUtf8(bytes, 3);
  if (bytes.compare(0, 2, "\xFF\xFE") == 0) return ansiFromUtf16(bytes, 2, false);
  if (bytes.compare(0, 2, "\xFE\xFF") == 0) return ansiFromUtf16(bytes, 2, true);
  return bytes;
}

// ---- The file.

// The testbed's Windows directory: it stands empty, so a file looked up there
// is missing and every answer is the default.
std::string windowsDirectory() {
  static const std::string folder = [] {
    const char* temp = std::getenv("TMPDIR");
    std::string name = temp != nullptr && *temp != '\0' ? temp : "/tmp";
    name += "/trovelyn-testbed-windows";
    mkdir(name.c_str(), 0755);
    return name;
  }();
  return folder;
}

// Backslashes are separators, so ".\trovelyn.ini" names the file in the
// current directory here as on Windows. A bare name, with no folder part at
// all, names a file in the Windows directory, as it does for the Windows
// functions; any folder part, "./" or ".\" too, is read as given.
std::string hostPath(const char* path) {
  std::string result = path;
  const bool bare = result.find_first_of("\\/") == std::string::npos;
  for (char& c : result)
    if (c == '\\') c = '/';
  return bare ? windowsDirectory() + "/" + result : result;
}

enum class FileState { Read, NotFound, Unreadable };

// A file that is simply not there reads as an empty one. One that can't be
// read at all (a folder, a path through a missing folder) gives the default
// as it was passed, quotes and all, as the Windows functions do.
FileState readFile(const char* path, std::string& bytes) {
  const std::string name = hostPath(path);
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) {
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const bool inFolder =
        errno == ENOENT && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return inFolder ? FileState::NotFound : FileState::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) return FileState::Unreadable;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return FileState::Unreadable;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? FileState::Unreadable : FileState::Read;
}

// Where a header that starts at first ends: its last ']', or npos.
std::size_t headerEnd(const std::string& text, std::size_t first, std::size_t end) {
  for (std::size_t k = end; k > first + 1; --k)
    if (text[k - 1] == ']') return k - 1;
  return std::string::npos;
}

// Lines end at CR or LF. Lines before the first header belong to a section
// with the empty name, which always comes first. A header is a line that
// starts with '[' and holds a ']': the name runs to the last ']'. Any other
// line is a key: up to the first '=' the name, after it the value. There are
// no comments as such: ";x=1" is a key named ";x", which no query asks for.
std::vector<Section> parse(const std::string& text) {
  std::vector<Section> sections(1);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::size_t first = start;
    while (first < end && isSpace(static_cast<unsigned char>(text[first]))) ++first;
    if (first < end) {
      const std::size_t close =
          text[first] == '[' ? headerEnd(text, first, end) : std::string::npos;
      std::size_t equals = first;
      while (equals < end && text[equals] != '=') ++equals;
      if (close != std::string::npos)
        sections.push_back({trimmed(text, first + 1, close), {}});
      else if (equals < end)
        sections.back().entries.push_back(
            {trimmed(text, first, equals), trimmed(text, equals + 1, end), true});
      else
        sections.back().entries.push_back({trimmed(text, first, end), {}, false});
    }
    start = end + 1;
  }
  return sections;
}

// The file's sections, parsed once for as long as its bytes stay the same: a
// reader asks for one value at a time, and the settings checker asks dozens
// of times of files of up to a megabyte. Callers hold parseLock.
std::mutex parseLock;
const std::vector<Section>& parsed(const std::string& bytes) {
  static std::string lastBytes;
  static std::vector<Section> lastSections = parse("");
  if (bytes != lastBytes) {
    lastSections = parse(ansiText(bytes));
    lastBytes = bytes;
  }
  return lastSections;
}

// The value of the first key of that name in the first section of that name;
// later sections and keys of the same names are never seen.
const std::string* findValue(const std::vector<Section>& sections, const char* section,
                             const char* key) {
  const std::string sectionName = trimmed(section, 0, std::strlen(section));
  const std::string keyName = trimmed(key, 0, std::strlen(key));
  for (const Section& candidate : sections) {
    if (!sameName(candidate.name, sectionName)) continue;
    for (const Entry& entry : candidate.entries)
      if (sameName(entry.name, keyName)) return entry.hasValue ? &entry.value : nullptr;
    return nullptr;
  }
  return nullptr;
}

// Copies at most size - 1 characters and a NUL. One pair of matching quotes
// around the text is dropped; when the quoted text only just fits, its last
// character goes with the closing quote, as it does under Wine.
DWORD copyValue(const std::string& text, LPSTR buffer, DWORD size) {
  std::size_t begin = 0;
  bool quoted = false;
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
    quoted = true;
    begin = 1;
  }
  const std::size_t length = text.size() - begin;
  std::size_t copied = length < size - 1 ? length : size - 1;
  std::memcpy(buffer, text.data() + begin, copied);
  if (quoted && size >= length && copied > 0) --copied;
  buffer[copied] = '\0';
  return static_cast<DWORD>(copied);
}

// The default loses its trailing spaces, all but a first character.
std::string trimmedDefault(LPCSTR defaultValue) {
  std::string text = defaultValue != nullptr ? defaultValue : "";
  std::size_t end = text.size();
  while (end > 1 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

// ---- The name lists.

// Each name followed by a NUL, then one more NUL. A list that does not fit
// (the last NUL included) ends inside the name that overflows, with a single
// NUL after what fits, and the result is size - 2.
DWORD copyNameList(const std::vector<const std::string*>& names, LPSTR buffer, DWORD size) {
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t at = 0;
  for (const std::string* name : names) {
    if (at + name->size() + 1 >= size - 1) {
      const std::size_t fits = size - 2 - at;
      std::memcpy(buffer + at, name->data(), fits);
      buffer[at + fits] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + at, name->c_str(), name->size() + 1);
    at += name->size() + 1;
  }
  buffer[at] = '\0';
  return static_cast<DWORD>(at);
}

// Every section with a name, in file order, repeated names too.
DWORD listSectionNames(const std::vector<Section>& sections, LPSTR buffer, DWORD size) {
  std::vector<const std::string*> names;
  for (const Section& section : sections)
    if (!section.name.empty()) names.push_back(&section.name);
  return copyNameList(names, buffer, size);
}

// The keys of the first section of that name that have a value; names that
// start with ';' are comments here. An empty list gives the default instead.
DWORD listKeyNames(const std::vector<Section>& sections, const char* section,
                   const std::string& fallback, LPSTR buffer, DWORD size) {
  const std::string sectionName = trimmed(section, 0, std::strlen(section));
  std::vector<const std::string*> names;
  for (const Section& candidate : sections) {
    if (!sameName(candidate.name, sectionName)) continue;
    for (const Entry& entry : candidate.entries)
      if (entry.hasValue && (entry.name.empty() || entry.name[0] != ';'))
        names.push_back(&entry.name);
    break;
  }
  const DWORD copied = copyNameList(names, buffer, size);
  return buffer[0] != '\0' ? copied : copyValue(fallback, buffer, size);
}

// An optional sign, then decimal, or hexadecimal, octal or binary after a
// lower-case 0x, 0o or 0b; the first character that is no digit ends it.
// Leading control characters and spaces are skipped; digits wrap at 32 bits.
UINT parseInt(const char* text) {
  const char* p = text;
  while (*p != '\0' && static_cast<unsigned char>(*p) <= ' ') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::uint32_t base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'o' || p[1] == 'b')) {
    base = p[1] == 'x' ? 16 : p[1] == 'o' ? 8 : 2;
    p += 2;
  }
  std::uint32_t value = 0;
  for (;; ++p) {
    std::uint32_t digit = 0;
    if (*p >= '0' && *p <= '9')
      digit = static_cast<std::uint32_t>(*p - '0');
    else if (*p >= 'a' && *p <= 'f')
      digit = static_cast<std::uint32_t>(*p - 'a' + 10);
    else if (*p >= 'A' && *p <= 'F')
      digit = static_cast<std::uint32_t>(*p - 'A' + 10);
    else
      break;
    if (digit >= base) break;
    value = value * base + digit;
  }
  return negative ? 0u - value : value;
}

// The integer is read as text into a buffer of this size first, so only the
// first 29 characters of a value count.
constexpr DWORD kIntTextSize = 30;

}  // namespace

extern "C" {

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR path) {
  if (buffer == nullptr || size == 0) return 0;
  const std::lock_guard<std::mutex> hold(parseLock);
  static std::string bytes;  // its room kept from call to call
  bytes.clear();
  const FileState state = path != nullptr ? readFile(path, bytes) : FileState::Unreadable;
  if (section == nullptr)
    return listSectionNames(
        state == FileState::Unreadable ? std::vector<Section>(1) : parsed(bytes), buffer, size);
  const std::string fallback = trimmedDefault(defaultValue);
  if (state == FileState::Unreadable) {
    const std::size_t copied = fallback.size() < size - 1 ? fallback.size() : size - 1;
    std::memcpy(buffer, fallback.data(), copied);
    buffer[copied] = '\0';
    return static_cast<DWORD>(copied);
  }
  const std::vector<Section>& sections = parsed(bytes);
  if (key == nullptr) return listKeyNames(sections, section, fallback, buffer, size);
  const std::string* value = findValue(sections, section, key);
  return copyValue(value != nullptr ? *value : fallback, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR path) {
  if (section == nullptr || key == nullptr) return 0;
  char text[kIntTextSize];
  if (GetPrivateProfileStringA(section, key, "", text, kIntTextSize, path) == 0)
    return static_cast<UINT>(defaultValue);
  return parseInt(text);
}

}  // extern "C"
