/*
 * Walks the source once from front to back and cuts it into tokens. tokenize looks at the next
 * character, decides what kind of piece begins there, finds its end and moves the Scanner to it,
 * which keeps the line number and line start right on the way. Comments and directives are passed
 * over, but directives also update a stack of open conditionals. A token is kept only while no
 * entry of that stack marks Windows-only code.
 */
#include "tokens.h"

#include <cctype>
#include <cstddef>

namespace mutants {

namespace {

// Longest first, so that "<<=" is never read as "<" and "<=".
const char* const kPuncts[] = {"<=>", "<<=", ">>=", "...", "->*", "::", "->", "++", "--",
                               "<<",  ">>",  "<=",  ">=",  "==",  "!=", "&&", "||", "+=",
                               "-=",  "*=",  "/=",  "%=",  "&=",  "|=", "^=", ".*", "##"};

// The cast matters: isalnum is undefined for a negative value, which a byte of non-ASCII text can
// be where char is signed.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A position in text that the scanner doesn't own. It must move through advance, or line and
// lineStart would miss a newline.
struct Scanner {
  std::string_view text;
  std::size_t at = 0;
  int line = 0;
  std::size_t lineStart = 0;

  // Past the end this gives a null character, so callers can look ahead without a bounds check.
  char peek(std::size_t ahead = 0) const {
    return at + ahead < text.size() ? text[at + ahead] : '\0';
  }
  void advance() {
    if (text[at] == '\n') {
      ++line;
      lineStart = at + 1;
    }
    ++at;
  }
  void advanceTo(std::size_t end) {
    while (at < end && at < text.size()) advance();
  }
};

// From an opening quote to just past its closing one, over escapes.
std::size_t quotedEnd(std::string_view text, std::size_t open) {
  const char quote = text[open];
  // A backslash takes the character after it along, so an escaped quote doesn't close the literal.
  std::size_t i = open + 1;
  while (i < text.size() && text[i] != quote && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
  // A backslash as the very last character carries i one past the end, so the result is held to
  // the text's size.
  return i < text.size() ? i + 1 : text.size();
}

// From R"delim( to just past )delim".
std::size_t rawEnd(std::string_view text, std::size_t quote) {
  const std::size_t paren = text.find('(', quote);
  if (paren == std::string_view::npos) return text.size();
  // For R"x(a)x" the delimiter is x and the search is for )x", so a lone quote or parenthesis
  // inside doesn't end the string.
  const std::string close = ")" + std::string(text.substr(quote + 1, paren - quote - 1)) + "\"";
  const std::size_t end = text.find(close, paren);
  return end == std::string_view::npos ? text.size() : end + close.size();
}

// A preprocessor line runs to its first newline not escaped by a backslash;
// a comment in it ends with it too.
std::size_t directiveEnd(std::string_view text, std::size_t hash) {
  std::size_t i = hash;
  while (i < text.size() && text[i] != '\n') {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;
  }
  return i;
}

// Code that only the Windows build compiles (#ifdef _WIN32 and its #else of
// #ifndef _WIN32) is left out: no Linux test could see a fault in it.
void followDirective(std::string_view line, std::vector<int>& windows) {
  // Blanks and # are dropped, so that "# ifdef _WIN32" and "#ifdef _WIN32" both read ifdef_WIN32.
  std::string words;
  for (const char c : line)
    if (!isBlank(c) && c != '#') words += c;
  if (words.rfind("ifdef_WIN32", 0) == 0 || words.rfind("ifdefined(_WIN32)", 0) == 0) {
    windows.push_back(1);
  } else if (words.rfind("ifndef_WIN32", 0) == 0 || words.rfind("if!defined(_WIN32)", 0) == 0) {
    windows.push_back(0);
  } else if (words.rfind("if", 0) == 0) {
    // Other conditions are pushed too, so that their #endif pops their own entry and not an outer
    // one.
    windows.push_back(-1);
  } else if ((words.rfind("else", 0) == 0 || words.rfind("elif", 0) == 0) && !windows.empty()) {
    // #else turns 0 into 1 and 1 into 0. #elif makes the entry -1, and -1 stays so through a later
    // #else.
    if (windows.back() >= 0) windows.back() = words.rfind("else", 0) == 0 ? 1 - windows.back() : -1;
  } else if (words.rfind("endif", 0) == 0 && !windows.empty()) {
    windows.pop_back();
  }
}

bool windowsOnly(const std::vector<int>& windows) {
  // One enclosing Windows-only branch is enough, whatever is nested inside it.
  for (const int open : windows)
    if (open == 1) return true;
  return false;
}

}  // namespace

std::vector<Token> tokenize(std::string_view source) {
  std::vector<Token> tokens;
  Scanner s{source};
  std::vector<int> windows;   // each open #if: 1 inside Windows-only code, 0 not, -1 either way
  bool lineHasToken = false;  // anything but blanks since the line began
  int lastLine = -1;
  while (s.at < source.size()) {
    const char c = s.peek();
    if (s.line != lastLine) {
      lineHasToken = false;
      lastLine = s.line;
    }
    if (isBlank(c)) {
      s.advance();
      continue;
    }
    if (c == '/' && s.peek(1) == '/') {
      const std::size_t end = source.find('\n', s.at);
      s.advanceTo(end == std::string_view::npos ? source.size() : end);
      continue;
    }
    if (c == '/' && s.peek(1) == '*') {
      const std::size_t end = source.find("*/", s.at + 2);
      s.advanceTo(end == std::string_view::npos ? source.size() : end + 2);
      continue;
    }
    // Only a # that comes first on its line starts a directive; a comment before it doesn't count
    // as a token.
    if (c == '#' && !lineHasToken) {
      const std::size_t end = directiveEnd(source, s.at);
      followDirective(source.substr(s.at, end - s.at), windows);
      s.advanceTo(end);
      continue;
    }
    lineHasToken = true;
    Token token{TokenKind::Punct, "", s.line, static_cast<int>(s.at - s.lineStart)};
    token.spaceBefore = s.at == 0 || isBlank(source[s.at - 1]);
    const std::size_t begin = s.at;
    std::size_t end = begin + 1;
    if (isNameChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
      while (end < source.size() && isNameChar(source[end])) ++end;
      const std::string_view name = source.substr(begin, end - begin);
      const bool rawPrefix =
          name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR";
      const bool prefix = name == "u8" || name == "u" || name == "U" || name == "L";
      if (end < source.size() && source[end] == '"' && rawPrefix) {
        token.kind = TokenKind::Literal;
        end = rawEnd(source, end);
      } else if (end < source.size() && (source[end] == '"' || source[end] == '\'') && prefix) {
        token.kind = TokenKind::Literal;
        end = quotedEnd(source, end);
      } else {
        token.kind = TokenKind::Name;
      }
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && std::isdigit(static_cast<unsigned char>(s.peek(1))))) {
      // A pp-number: digits, letters, dots, digit separators and exponent signs.
      token.kind = TokenKind::Number;
      // 1'000 and 1e-5 are one token each; in 1e-5+x the plus follows a 5, not an e, and ends the
      // number.
      while (end < source.size()) {
        const char d = source[end];
        const char before = source[end - 1];
        if (isNameChar(d) || d == '.' ||
            (d == '\'' && end + 1 < source.size() && isNameChar(source[end + 1]))) {
          ++end;
        } else if ((d == '+' || d == '-') &&
                   (before == 'e' || before == 'E' || before == 'p' || before == 'P')) {
          ++end;
        } else {
          break;
        }
      }
    } else if (c == '"' || c == '\'') {
      token.kind = TokenKind::Literal;
      end = quotedEnd(source, begin);
    } else {
      for (const char* punct : kPuncts) {
        if (source.substr(begin).rfind(punct, 0) == 0) {
          end = begin + std::char_traits<char>::length(punct);
          break;
        }
      }
    }
    token.text = std::string(source.substr(begin, end - begin));
    token.spaceAfter = end >= source.size() || isBlank(source[end]);
    // Windows-only text is still scanned, as its #else or #endif must be found; just its tokens
    // are dropped.
    if (!windowsOnly(windows)) tokens.push_back(token);
    s.advanceTo(end);
  }
  return tokens;
}

}  // namespace mutants
