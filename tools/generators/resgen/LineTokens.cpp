/*
 * Cuts a line into tokens in one pass from left to right and turns single words into numbers.
 * TokenizeLine moves one position along the line and hands it to ReadQuoted, which advances it
 * past the closing quote. The first bad quoted text ends the pass with an error, leaving the
 * tokens before it in the result.
 */
#include "resgen/LineTokens.h"

#include <charconv>

namespace resgen {
namespace {

// Counting '\r' as blank keeps the end of a CRLF line out of its last word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads a quoted text whose opening quote is at `pos`; leaves `pos` after the
// closing quote. Returns an error text, empty on success.
std::string ReadQuoted(std::string_view line, std::size_t& pos, std::string& out) {
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return {};
    }
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash as the last character leaves the loop and is reported as an unterminated string.
    if (++pos == line.size()) break;
    switch (line[pos]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      default: return std::string("unknown escape \\") + line[pos] + " in a quoted text";
    }
  }
  return "unterminated string: the quoted text has no closing '\"'";
}

}  // namespace

TokenizedLine TokenizeLine(std::string_view line) {
  TokenizedLine result;
  std::size_t pos = 0;
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  if (pos < line.size() && line[pos] == '#') return result;
  while (pos < line.size()) {
    if (IsBlank(line[pos])) {
      ++pos;
      continue;
    }
    Token token;
    if (line[pos] == '"') {
      token.quoted = true;
      result.error = ReadQuoted(line, pos, token.text);
      if (!result.error.empty()) return result;
    } else {
      // An opening quote also ends a word, so ab"cd" gives two tokens.
      const std::size_t start = pos;
      while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '"') ++pos;
      token.text = std::string(line.substr(start, pos - start));
    }
    result.tokens.push_back(std::move(token));
  }
  return result;
}

std::optional<long long> ParseNumber(std::string_view text) {
  long long value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  std::from_chars_result parsed{};
  // A bare "0x" is read as decimal, stops at the 'x' and is rejected below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    parsed = std::from_chars(first + 2, last, value, 16);
  } else {
    parsed = std::from_chars(first, last, value, 10);
  }
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != last) return std::nullopt;
  if (value < -2147483648LL || value > 4294967295LL) return std::nullopt;
  return value;
}

}  // namespace resgen
