// C++ source split into the tokens that a mutant can touch: names, numbers,
// literals and punctuation, each with its line and whether blanks stand on
// either side of it. Comments and preprocessor lines (an #include's <...>
// too) leave no tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mutants {

enum class TokenKind { Name, Number, Literal, Punct };

struct Token {
  TokenKind kind;
  std::string text;
  int line = 0;    // 0-based line of its first character
  int column = 0;  // its first character's byte offset in that line
  bool spaceBefore = false;
  bool spaceAfter = false;
};

std::vector<Token> tokenize(std::string_view source);

}  // namespace mutants
