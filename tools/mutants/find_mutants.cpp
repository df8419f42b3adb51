/*
 * Proposes small faults in C++ source, each confined to one line, by looking at tokens instead of
 * parsing. readFile tokenizes, pairs brackets and labels each token with its surrounding braces;
 * findMutants then offers every token to five Finder methods, which append to one list. Their
 * early returns drop places where a change would probably not compile or would tell little. Token
 * lines and columns index the strings from linesOf, so both must come from the same bytes.
 */
#include "find_mutants.h"

#include <cctype>
#include <cstddef>
#include <set>
#include <string>

#include "tokens.h"

namespace mutants {

namespace {

// What a brace opens: a function's body (or a lambda's with its return type
// written), a lambda's with the type left to the compiler, a block inside
// either, or anything else (namespace, class, initializer).
enum class Brace { Function, Lambda, Block, Other };

// First words that keep deleteStatement away from a line: control flow, and declarations whose
// loss would leave names undeclared.
const std::set<std::string> kNotStatements = {
    "return",    "if",       "while",        "for",       "switch",  "case",     "default",
    "break",     "continue", "goto",         "do",        "else",    "using",    "typedef",
    "namespace", "static",   "const",        "constexpr", "auto",    "struct",   "class",
    "enum",      "union",    "template",     "throw",     "delete",  "new",      "static_assert",
    "extern",    "inline",   "unsigned",     "signed",    "int",     "char",     "bool",
    "float",     "double",   "long",         "short",     "void",    "try",      "catch",
    "public",    "private",  "protected",    "friend",    "virtual", "explicit", "operator",
    "typename",  "volatile", "thread_local", "mutable",   "sizeof",  "co_return"};

const std::set<std::string> kAssignments = {
    "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="};

// The four vectors run in parallel: index i means the same token in each.
struct File {
  std::vector<Token> tokens;
  std::vector<int> match;        // the index of each bracket's partner, -1 for others
  std::vector<Brace> enclosing;  // the innermost brace around each token
  std::vector<Brace> owner;      // the innermost function or lambda around each token
};

// Out-of-range indexes give false, so callers may ask about i - 1 or i + 1 at either end.
bool is(const File& f, int i, const char* text) {
  return i >= 0 && i < static_cast<int>(f.tokens.size()) && f.tokens[i].text == text;
}

// A binary operator as the tree's format writes one: blanks on both sides.
// This keeps out template brackets (std::vector<int>), pointers and
// references (const char* p, T&& t), unary signs (-1) and the operators
// that a declaration names (operator<(, template <typename T>).
bool spaced(const Token& t) { return t.spaceBefore && t.spaceAfter; }

// Pairs a closer with the latest opener whatever their kinds, so it relies on source whose
// brackets balance; leftovers keep -1.
std::vector<int> matchBrackets(const std::vector<Token>& tokens) {
  std::vector<int> match(tokens.size(), -1);
  std::vector<int> open;
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const std::string& t = tokens[i].text;
    if (t == "(" || t == "[" || t == "{") {
      open.push_back(i);
    } else if ((t == ")" || t == "]" || t == "}") && !open.empty()) {
      match[i] = open.back();
      match[open.back()] = i;
      open.pop_back();
    }
  }
  return match;
}

// Judges a brace by what stands before it, and needs match filled in. In if (x) { that is a )
// whose partner follows if: a Block. In [&](int x) { the partner follows ]: a Lambda. In f() { it
// follows another name: a Function.
Brace braceAt(const File& f, int i) {
  const int before = i - 1;
  if (before < 0) return Brace::Other;
  const Token& p = f.tokens[before];
  if (p.text == "]" || p.text == "mutable") return Brace::Lambda;
  if (p.text == "else" || p.text == "do" || p.text == "try") return Brace::Block;
  if (p.text == "const" || p.text == "override" || p.text == "noexcept" || p.text == "final")
    return Brace::Function;
  if (p.text == ")") {
    const int open = f.match[before];
    // -1 is an unpaired bracket and 0 has no token before it, so open - 1 must not be read.
    if (open <= 0) return Brace::Function;
    const std::string& word = f.tokens[open - 1].text;
    if (word == "if" || word == "while" || word == "for" || word == "switch" || word == "catch")
      return Brace::Block;
    return word == "]" ? Brace::Lambda : Brace::Function;
  }
  // A trailing return type: [](int x) -> bool {, auto f() -> T {.
  for (int j = before; j >= 0; --j) {
    const Token& t = f.tokens[j];
    if (t.text == "->") return Brace::Function;
    // Walks back only over tokens a type can be made of; anything else ends the search before an
    // unrelated -> is met.
    if (t.kind != TokenKind::Name && t.text != "::" && t.text != "<" && t.text != ">" &&
        t.text != "*" && t.text != "&" && t.text != ",")
      break;
  }
  return Brace::Other;
}

File readFile(std::string_view source) {
  File f;
  f.tokens = tokenize(source);
  f.match = matchBrackets(f.tokens);
  std::vector<Brace> braces;
  std::vector<Brace> owners;
  for (int i = 0; i < static_cast<int>(f.tokens.size()); ++i) {
    const std::string& t = f.tokens[i].text;
    // A closing brace is popped before its labels are stored and an opening one pushed after, so
    // both carry the labels of the code outside them.
    if (t == "}" && !braces.empty()) {
      if (braces.back() == Brace::Function || braces.back() == Brace::Lambda) owners.pop_back();
      braces.pop_back();
    }
    f.enclosing.push_back(braces.empty() ? Brace::Other : braces.back());
    f.owner.push_back(owners.empty() ? Brace::Other : owners.back());
    if (t == "{") {
      const Brace kind = braceAt(f, i);
      braces.push_back(kind);
      // owners skips Blocks: in void f() { if (x) { y(); } } the token y has enclosing Block and
      // owner Function.
      if (kind == Brace::Function || kind == Brace::Lambda) owners.push_back(kind);
    }
  }
  return f;
}

// Both labels are needed: inside a struct or initializer within a function, owner is Function but
// enclosing is Other.
bool inCode(const File& f, int i) {
  return f.enclosing[i] != Brace::Other && f.owner[i] != Brace::Other;
}

// The first ';' at the statement's own depth from i on, or -1.
int statementEnd(const File& f, int i) {
  for (int j = i; j < static_cast<int>(f.tokens.size()); ++j) {
    const std::string& t = f.tokens[j].text;
    if (t == ";") return j;
    // Jumps over a nested group, so semicolons in a lambda's body don't end the statement.
    if ((t == "(" || t == "[" || t == "{") && f.match[j] > j) {
      j = f.match[j];
    } else if (t == ")" || t == "]" || t == "}") {
      // A closer met here belongs to a bracket opened before i, so the statement has no end of its
      // own.
      return -1;
    }
  }
  return -1;
}

bool lastOnLine(const File& f, int i) {
  return i + 1 == static_cast<int>(f.tokens.size()) || f.tokens[i + 1].line != f.tokens[i].line;
}
bool firstOnLine(const File& f, int i) {
  return i == 0 || f.tokens[i - 1].line != f.tokens[i].line;
}

struct Finder {
  const File& f;
  const std::vector<std::string>& lines;
  std::vector<LineMutant> found;

  // Replaces tokens first..last (on one line) with text.
  void replace(const char* kind, int first, int last, const std::string& text) {
    const Token& a = f.tokens[first];
    const Token& b = f.tokens[last];
    if (a.line != b.line) return;
    const std::string& line = lines[a.line];
    const std::size_t begin = a.column;
    const std::size_t end = b.column + b.text.size();
    if (end > line.size()) return;  // a literal that runs over lines
    // For a < b with the operator at column 2, the new line joins the text before it, <= and the
    // text after it; the last two fields keep the old and new operator.
    LineMutant m{kind,
                 a.line,
                 false,
                 line.substr(0, begin) + text + line.substr(end),
                 line.substr(begin, end - begin),
                 text};
    found.push_back(m);
  }

  void swapOperator(int i) {
    static const char* const kRelational[][2] = {{"<", "<="}, {"<=", "<"},  {">", ">="},
                                                 {">=", ">"}, {"==", "!="}, {"!=", "=="}};
    static const char* const kArithmetic[][2] = {{"+", "-"},   {"-", "+"},   {"*", "/"},
                                                 {"/", "*"},   {"+=", "-="}, {"-=", "+="},
                                                 {"*=", "/="}, {"/=", "*="}};
    const Token& t = f.tokens[i];
    if (i == 0 || t.kind != TokenKind::Punct || !spaced(t)) return;
    for (const auto& pair : kRelational)
      if (t.text == pair[0]) replace("rel", i, i, pair[1]);
    for (const auto& pair : kArithmetic) {
      // "text" + name and std::string("[") + name build a string; their '-'
      // would not compile.
      const Token& left = f.tokens[i - 1];
      // Covers a literal on either side, and a call on the left whose name is string.
      const bool nextToText =
          left.kind == TokenKind::Literal ||
          (left.text == ")" && f.match[i - 1] > 0 &&
           f.tokens[f.match[i - 1] - 1].text == "string") ||
          (i + 1 < static_cast<int>(f.tokens.size()) && f.tokens[i + 1].kind == TokenKind::Literal);
      if (t.text == pair[0] && !nextToText) replace("arith", i, i, pair[1]);
    }
    const std::string other = t.text == "&&" ? "||" : "&&";
    if ((t.text == "&&" || t.text == "||") && !mixesLogic(i, -1, t.text) &&
        !mixesLogic(i, 1, t.text))
      replace("logic", i, i, other);
  }

  // Whether the expression around i, looking one way (step -1 or 1) up to its
  // bracket, comma or semicolon, has the operator op too: a || b && c would
  // not build (-Wparentheses), so a && b && c keeps its operators.
  bool mixesLogic(int i, int step, const std::string& op) {
    for (int j = i + step; j >= 0 && j < static_cast<int>(f.tokens.size()); j += step) {
      const std::string& u = f.tokens[j].text;
      const bool nested =
          step < 0 ? (u == ")" || u == "]" || u == "}") : (u == "(" || u == "[" || u == "{");
      if (nested && f.match[j] >= 0) {
        // match works both ways, so this lands on the far bracket and the loop's step then leaves
        // the group.
        j = f.match[j];
      } else if (u == "(" || u == "[" || u == "{" || u == ")" || u == "]" || u == "}" || u == ";" ||
                 u == ",") {
        return false;
      } else if (u == op && spaced(f.tokens[j])) {
        return true;
      }
    }
    return false;
  }

  void moveConstant(int i) {
    const Token& t = f.tokens[i];
    if (t.kind != TokenKind::Number) return;
    std::size_t digits = 0;
    while (digits < t.text.size() && std::isdigit(static_cast<unsigned char>(t.text[digits])))
      ++digits;
    const std::string suffix = t.text.substr(digits);
    // Text such as 1.5 or 0x1F leaves .5 or x1F after the digits and is rejected. At most 18
    // digits keeps stoll and n + 1 inside long long.
    if (digits == 0 || digits > 18 || suffix.find_first_not_of("uUlL") != std::string::npos) return;
    if (digits > 1 && t.text[0] == '0') return;  // octal
    // Two case labels of one value would not compile.
    if (is(f, i - 1, "case") || (is(f, i - 1, "-") && is(f, i - 2, "case"))) return;
    if (lines[t.line].find("static_assert") != std::string::npos) return;
    const long long n = std::stoll(t.text.substr(0, digits));
    replace("const", i, i, std::to_string(n + 1) + suffix);
    // 10u gives 11u and 9u, while 0 only goes up.
    if (n > 0) replace("const", i, i, std::to_string(n - 1) + suffix);
  }

  void condition(int i) {
    const Token& t = f.tokens[i];
    if (t.kind != TokenKind::Name || (t.text != "if" && t.text != "while")) return;
    if (!is(f, i + 1, "(")) return;  // if constexpr
    const int close = f.match[i + 1];
    if (close < 0 || f.tokens[close].line != t.line || close == i + 2) return;
    for (int j = i + 2; j < close; ++j) {
      const std::string& u = f.tokens[j].text;
      if ((u == "(" || u == "[" || u == "{") && f.match[j] > j) j = f.match[j];
      // An init-statement or a declaration: if (auto x = f(); x), if (T* p = q).
      else if (u == ";" || u == "=")
        return;
    }
    const std::string& line = lines[t.line];
    const std::size_t begin = f.tokens[i + 2].column;
    const std::size_t end = f.tokens[close].column;
    const std::string c = line.substr(begin, end - begin);
    // The brackets make ! cover the whole condition: a || b becomes !(a || b), not !a || b.
    replace("neg", i + 2, close - 1, "!(" + c + ")");
    // Dropped to false, as if the check were never written: the slip the
    // hand-written faults are full of. true would make loops endless.
    if (t.text == "if" && c != "true" && c != "false") replace("drop", i + 2, close - 1, "false");
  }

  // Two names side by side, as in Foo x, mark a declaration, which deleteStatement must keep since
  // later lines may use the name. A plain call or assignment reaches its bracket or = first and
  // gives false.
  bool declaration(int first, int end) {
    for (int j = first; j + 1 < end; ++j) {
      const Token& t = f.tokens[j];
      const Token& next = f.tokens[j + 1];
      if (t.text == "(" || t.text == "{" || t.text == "[" || t.text == "." || t.text == "->" ||
          kAssignments.count(t.text) != 0)
        return false;
      if (t.text == "<" && !t.spaceBefore) {
        // Template arguments: std::lock_guard<std::mutex> lock(m);
        int depth = 0;
        for (; j < end; ++j) {
          if (f.tokens[j].text == "<") ++depth;
          if (f.tokens[j].text == ">" && --depth == 0) break;
          // >> closes two levels: in std::map<int, std::vector<int>> m the depth goes 1, 2, 0, and
          // the name m after it makes this a declaration.
          if (f.tokens[j].text == ">>" && (depth -= 2) <= 0) break;
        }
        if (j + 1 < end && f.tokens[j + 1].kind == TokenKind::Name) return true;
        continue;
      }
      // T* p has no blank before the star, a * b does; j > first leaves out a leading *p = 1,
      // which is a dereference.
      const bool typeEnd = t.kind == TokenKind::Name || t.text == ">" ||
                           ((t.text == "*" || t.text == "&") && !t.spaceBefore && j > first);
      if (typeEnd && next.kind == TokenKind::Name) return true;
    }
    return false;
  }

  void deleteStatement(int i) {
    const Token& t = f.tokens[i];
    if (!firstOnLine(f, i) || !inCode(f, i)) return;
    // After anything else the line continues an expression or is the unbraced body of an if or
    // else; deleting that body would put the next statement in its place.
    if (i > 0 && !is(f, i - 1, ";") && !is(f, i - 1, "{") && !is(f, i - 1, "}") &&
        !is(f, i - 1, ":"))
      return;
    if (t.kind == TokenKind::Name ? kNotStatements.count(t.text) != 0
                                  : t.text != "++" && t.text != "--" && t.text != "*")
      return;
    const int end = statementEnd(f, i);
    if (end < 0 || f.tokens[end].line != t.line || !lastOnLine(f, end)) return;
    if (declaration(i, end)) return;
    // Deleting is worth a mutant only if the statement may have an effect: a call, a step, an
    // assignment or <<.
    bool acts = false;
    for (int j = i; j < end; ++j) {
      const std::string& u = f.tokens[j].text;
      acts = acts || u == "(" || u == "++" || u == "--" || u == "<<" || kAssignments.count(u);
    }
    if (!acts) return;
    const std::string& line = lines[t.line];
    found.push_back({"del", t.line, true, "", line.substr(t.column), ""});
  }

  void replaceReturn(int i) {
    const Token& t = f.tokens[i];
    if (t.text != "return" || !inCode(f, i) || is(f, i + 1, ";")) return;
    const int end = statementEnd(f, i + 1);
    if (end < 0 || f.tokens[end].line != t.line) return;
    const std::string& line = lines[t.line];
    const std::size_t begin = f.tokens[i + 1].column;
    const std::size_t stop = f.tokens[end - 1].column + f.tokens[end - 1].text.size();
    if (stop > line.size()) return;
    const std::string value = line.substr(begin, stop - begin);
    if (value == "true" || value == "false") {
      replace("ret", i + 1, end - 1, value == "true" ? "false" : "true");
      return;
    }
    // Guesses that the value is a bool from a leading ! or a spaced comparison or logic operator
    // outside nested brackets, so f(a < b) doesn't count.
    bool boolean = f.tokens[i + 1].text == "!";
    for (int j = i + 1; j < end; ++j) {
      const Token& u = f.tokens[j];
      if ((u.text == "(" || u.text == "[" || u.text == "{") && f.match[j] > j) {
        j = f.match[j];
      } else if (u.text == "?") {
        // A conditional yields one of its branches, so the comparison before ? says nothing about
        // the type.
        boolean = false;
        break;
      } else if (spaced(u) &&
                 (u.text == "<" || u.text == ">" || u.text == "<=" || u.text == ">=" ||
                  u.text == "==" || u.text == "!=" || u.text == "&&" || u.text == "||")) {
        boolean = true;
      }
    }
    if (boolean) {
      replace("ret", i + 1, end - 1, "!(" + value + ")");
      return;
    }
    // A lambda's deduced type cannot be read from {}; the other values are
    // what {} would make already.
    static const std::set<std::string> kEmpty = {"{}", "0", "0u", "nullptr", "\"\"", "*this"};
    if (f.owner[i] == Brace::Lambda || kEmpty.count(value) != 0) return;
    // return count + 1; becomes return {};, an empty value of the declared return type.
    replace("ret", i + 1, end - 1, "{}");
  }
};

}  // namespace

// Keeps a CR on its line, so a diff built from these strings matches a CR LF file's bytes; no
// extra line follows a final LF.
std::vector<std::string> linesOf(std::string_view source) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    lines.emplace_back(source.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<LineMutant> findMutants(std::string_view source) {
  const File f = readFile(source);
  const std::vector<std::string> lines = linesOf(source);
  Finder finder{f, lines, {}};
  // Results come in token order, and fileMutants counts identical changes in that order, so
  // scanning another way would swap the ids of twins.
  for (int i = 0; i < static_cast<int>(f.tokens.size()); ++i) {
    finder.swapOperator(i);
    finder.moveConstant(i);
    finder.condition(i);
    finder.deleteStatement(i);
    finder.replaceReturn(i);
  }
  return finder.found;
}

}  // namespace mutants
