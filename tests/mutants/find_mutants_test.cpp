// The mutants found in small sources: every one expected, and none where the
// text is a comment, a literal, a directive, a template's brackets or a
// declaration.
#include "find_mutants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One small source with the full list of mutants it must give. A mutant missing from the list
// fails the test just as one that was not found does.
struct SourceCase {
  // Printed on a failure to tell which source it was.
  const char* name;
  const char* source;
  // "kind: the line as the mutant has it", or "del: the line deleted", trimmed.
  std::vector<std::string> expected;
};

// Each source mixes code that must change with look-alikes that must not. A number moves one up
// and one down, so 3 gives 4 and 2, but 0 gives only 1. An if is negated and also replaced by
// false, while a while is only negated. Expected texts are whole lines, so when two statements
// share a line the unchanged one appears too. The call spread over two lines gives no mutant, and
// neither does the number with a digit separator.
const SourceCase kSources[] = {
    {"relational and its return",
     "bool f(int n) {\n"
     "  return n < 3;\n"
     "}\n"
     "bool g(bool ok) { return !ok; }\n",
     {"rel: return n <= 3;", "const: return n < 4;", "const: return n < 2;",
      "ret: return !(n < 3);", "ret: bool g(bool ok) { return !(!ok); }"}},
    {"comments, strings, characters and digit separators",
     "int f() {\n"
     "  // if (a < b) x = 1;\n"
     "  /* n + 1; if (c) */\n"
     "  const char* s = \"a < b && c\";\n"
     "  const char* r = R\"x(a)\" > b && c )x\";\n"
     "  char c = '<';\n"
     "  long big = 1'000;\n"
     "  return 0;\n"
     "}\n",
     {"const: return 1;"}},
    {"templates and casts",
     "void f(std::vector<int>& v, long x) {\n"
     "  auto n = static_cast<int>(x);\n"
     "  std::map<int, std::vector<int>> m;\n"
     "  if (v.size() > 2) v.push_back(n);\n"
     "}\n",
     {"rel: if (v.size() >= 2) v.push_back(n);", "const: if (v.size() > 3) v.push_back(n);",
      "const: if (v.size() > 1) v.push_back(n);", "neg: if (!(v.size() > 2)) v.push_back(n);",
      "drop: if (false) v.push_back(n);"}},
    {"directives and includes",
     "#include <vector>\n"
     "#define LIMIT (1 + 2)\n"
     "#if LIMIT > 2 && \\\n"
     "    LIMIT < 9\n"
     "int x = 1;\n"
     "#endif\n",
     {"const: int x = 2;", "const: int x = 0;"}},
    {"code only Windows builds",
     "#ifdef _WIN32\n"
     "int a = 1;\n"
     "#else\n"
     "int b = 2;\n"
     "#endif\n"
     "#ifndef _WIN32\n"
     "int c = 3;\n"
     "#endif\n",
     {"const: int b = 3;", "const: int b = 1;", "const: int c = 4;", "const: int c = 2;"}},
    {"arrows, shifts and increments",
     "void f(Node* p, std::ostream& out) {\n"
     "  out << p->value << 1;\n"
     "  p->count++;\n"
     "  --p->left;\n"
     "  int a = p->x >> 2;\n"
     "}\n",
     {"const: out << p->value << 2;", "const: out << p->value << 0;", "del: out << p->value << 1;",
      "del: p->count++;", "del: --p->left;", "const: int a = p->x >> 3;",
      "const: int a = p->x >> 1;"}},
    {"lambdas",
     "void f(std::vector<int>& v) {\n"
     "  auto twice = [](int x) { return x * 2; };\n"
     "  std::sort(v.begin(), v.end(), [&](int a, int b) { return a > b; });\n"
     "}\n",
     {"arith: auto twice = [](int x) { return x / 2; };",
      "const: auto twice = [](int x) { return x * 3; };",
      "const: auto twice = [](int x) { return x * 1; };",
      "rel: std::sort(v.begin(), v.end(), [&](int a, int b) { return a >= b; });",
      "ret: std::sort(v.begin(), v.end(), [&](int a, int b) { return !(a > b); });",
      "del: std::sort(v.begin(), v.end(), [&](int a, int b) { return a > b; });"}},
    {"an operator's declaration",
     "bool operator<(const A& a, const A& b) { return a.n < b.n; }\n",
     {"rel: bool operator<(const A& a, const A& b) { return a.n <= b.n; }",
      "ret: bool operator<(const A& a, const A& b) { return !(a.n < b.n); }"}},
    {"arithmetic and logic",
     "void f(int& a, int b, bool c, bool d) {\n"
     "  a += b * 2;\n"
     "  if (c && !d) a = a - b;\n"
     "  std::string s = \"n\" + name;\n"
     "  std::string t = std::string(\"[\") + name;\n"
     "  bool e = c && d && (a || b);\n"
     "}\n",
     {"arith: a -= b * 2;", "arith: a += b / 2;", "const: a += b * 3;", "const: a += b * 1;",
      "del: a += b * 2;", "logic: if (c || !d) a = a - b;", "neg: if (!(c && !d)) a = a - b;",
      "drop: if (false) a = a - b;", "arith: if (c && !d) a = a + b;",
      "logic: bool e = c && d && (a && b);"}},
    {"declarations, multi-line statements and returns",
     "std::string name(int n) {\n"
     "  std::string s = \"x\";\n"
     "  std::lock_guard<std::mutex> lock(m);\n"
     "  std::string* p = &s;\n"
     "  s.append(\"y\");\n"
     "  call(s,\n"
     "       p);\n"
     "  if (n == 0)\n"
     "    return s;\n"
     "  return \"\";\n"
     "}\n",
     {"del: s.append(\"y\");", "rel: if (n != 0)", "const: if (n == 1)", "neg: if (!(n == 0))",
      "drop: if (false)", "ret: return {};"}},
    {"conditions, bodies on the next line and case labels",
     "bool f(bool a, int n) {\n"
     "  if (a) return true;\n"
     "  while (a) a = g();\n"
     "  if (a)\n"
     "    g();\n"
     "  if (std::lock_guard<std::mutex> lock(m); a) g();\n"
     "  switch (n) {\n"
     "    case 4:\n"
     "      g();\n"
     "      break;\n"
     "  }\n"
     "  return false;\n"
     "}\n",
     {"neg: if (!(a)) return true;", "drop: if (false) return true;", "ret: if (a) return false;",
      "neg: while (!(a)) a = g();", "neg: if (!(a))", "drop: if (false)", "del: g();",
      "ret: return true;"}},
    {"namespace and class scope",
     "namespace n {\n"
     "struct S {\n"
     "  S();\n"
     "  void run();\n"
     "};\n"
     "constexpr int kMost = 8;\n"
     "}  // namespace n\n",
     {"const: constexpr int kMost = 9;", "const: constexpr int kMost = 7;"}},
};

// Strips leading spaces only, so expected texts need no indentation; spaces at the end still
// count. A line that is empty or all spaces gives an empty string, since substr would throw if
// handed npos.
std::string trimmed(const std::string& line) {
  const std::size_t begin = line.find_first_not_of(' ');
  return begin == std::string::npos ? "" : line.substr(begin);
}

TEST(FindMutants, FindsEachMutantOfASourceAndNoOther) {
  for (const SourceCase& c : kSources) {
    // Split by the mutants library's own function, because m.line below is used as an index into
    // this list and both must number the lines alike.
    const std::vector<std::string> lines = mutants::linesOf(c.source);
    std::vector<std::string> found;
    // A deleted line has no new text to show, so the original is looked up and reported. In the
    // arrows source, p->count++; becomes "del: p->count++;", while a changed line shows its
    // mutated form.
    for (const mutants::LineMutant& m : mutants::findMutants(c.source))
      found.push_back(m.kind + ": " + trimmed(m.deleted ? lines[m.line] : m.mutated));
    // A copy, because the table is const and sorting needs a list it can reorder.
    std::vector<std::string> expected = c.expected;
    // Sorting both sides makes the order of discovery irrelevant, yet duplicates still count: in
    // the source with case labels, "del: g();" is expected once although g(); stands alone on two
    // lines, so deleting the one under the case as well would fail.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    // EXPECT rather than ASSERT, so one failing source does not keep the later ones from being
    // tried.
    EXPECT_EQ(found, expected) << c.name;
  }
}

}  // namespace
