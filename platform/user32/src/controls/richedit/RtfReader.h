// Reads the text of an RTF stream: paragraphs, line breaks and tabs, and
// the characters of \'hh (code page 1252) and \uN escapes. Formatting is not
// kept: the control shows plain wrapped paragraphs. Destinations (font and
// colour tables, pictures, objects, anything marked \*) are skipped, the
// raw bytes of \binN passed over, and unknown control words ignored.
//
// Work is bounded by the input: the text never has more characters than the
// stream has bytes, and groups nest at most kMaxRtfDepth deep, kept in a
// fixed table instead of the call stack.
#pragma once

#include <string>
#include <string_view>

namespace platform::user32::richedit {

inline constexpr int kMaxRtfDepth = 64;

enum class RtfOutcome {
  kComplete,
  kMalformed,  // an unmatched brace, a bad \'hh or a lone backslash; read on
  kTooDeep,    // groups nested deeper than kMaxRtfDepth; reading stopped there
};

struct RtfText {
  // Paragraphs end in "\r\n", as the edit controls keep them; \line is "\n".
  std::wstring text;
  RtfOutcome outcome = RtfOutcome::kComplete;
};

RtfText ReadRtf(std::string_view rtf);

}  // namespace platform::user32::richedit
