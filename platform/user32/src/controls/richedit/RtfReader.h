// Reads the text of an RTF stream: paragraphs, line breaks and tabs, the
// characters of \'hh (code page 1252) and \uN escapes, and the character
// formatting the help texts use: bold (\b), size (\fsN), font (\fN from
// the font table, \deffN when none is named) and \plain. Other
// destinations (colour tables, pictures, objects, anything marked \*) are
// skipped, the raw bytes of \binN passed over, and unknown words ignored.
//
// Work is bounded by the input: the text never has more characters than the
// stream has bytes, and groups nest at most kMaxRtfDepth deep, kept in a
// fixed table instead of the call stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::user32::richedit {

inline constexpr int kMaxRtfDepth = 64;

enum class RtfOutcome {
  kComplete,
  kMalformed,  // an unmatched brace, a bad \'hh or a lone backslash; read on
  kTooDeep,    // groups nested deeper than kMaxRtfDepth; reading stopped there
};

// RTF's own defaults: 12 points, the default font, not bold.
inline constexpr int kDefaultHalfPoints = 24;
// Font names are as long as a LOGFONT holds, and sizes at most 200 points.
inline constexpr std::size_t kMaxFaceName = 31;
inline constexpr int kMaxHalfPoints = 400;

struct RtfFormat {
  bool bold = false;
  int halfPoints = kDefaultHalfPoints;
  // The font table's name for the font; empty where the stream names none.
  std::wstring face;

  auto operator<=>(const RtfFormat&) const = default;
};

// The format of the text from `start` up to the next run's start.
struct RtfRun {
  std::size_t start;
  RtfFormat format;
};

struct RtfText {
  // Paragraphs end in "\r\n", as the edit controls keep them; \line is "\n".
  std::wstring text;
  // In order of their starts, the first at 0; none for an empty text.
  std::vector<RtfRun> runs;
  RtfOutcome outcome = RtfOutcome::kComplete;
};

RtfText ReadRtf(std::string_view rtf);

}  // namespace platform::user32::richedit
