// Splits one line of a resource source file into words and quoted texts.
// Words are separated by blanks; a quoted text runs to the next unescaped
// double quote and knows the escapes \n, \t, \" and \\. A line whose first
// non-blank character is '#' is a comment (a '#' elsewhere belongs to its
// word, as in the colour #2C2C58).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resgen {

struct Token {
  std::string text;  // the word, or the quoted text with its escapes resolved (UTF-8)
  bool quoted = false;
};

struct TokenizedLine {
  std::vector<Token> tokens;
  std::string error;  // empty when the line split cleanly
};

TokenizedLine TokenizeLine(std::string_view line);

// The whole of `text` as a number: decimal, or hexadecimal after "0x", with
// an optional leading '-' for decimal; nothing when it is not one or does
// not fit in 32 bits signed or unsigned.
std::optional<long long> ParseNumber(std::string_view text);

}  // namespace resgen
