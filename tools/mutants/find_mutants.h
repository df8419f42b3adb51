// The standard operator mutants of one C++ source file, each a change to a
// single line: a relational, arithmetic or logical operator swapped, an
// integer constant moved by one, a condition negated or dropped, a statement
// deleted, a returned value replaced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mutants {

struct LineMutant {
  std::string kind;      // rel, arith, logic, const, neg, drop, del, ret
  int line = 0;          // 0-based
  bool deleted = false;  // the whole line goes (kind del)
  std::string mutated;   // the line as the mutant has it, when not deleted
  std::string from;      // what changes, as written, and what it becomes
  std::string to;
};

// The file's lines, each without its newline.
std::vector<std::string> linesOf(std::string_view source);

std::vector<LineMutant> findMutants(std::string_view source);

}  // namespace mutants
