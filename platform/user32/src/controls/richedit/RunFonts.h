// The fonts of a rich edit's formatted text: one font per distinct format,
// made when the text is read and deleted with it.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <vector>

#include "controls/richedit/RichTextPainter.h"
#include "controls/richedit/RtfReader.h"

namespace platform::user32::richedit {

class RunFonts {
 public:
  RunFonts() = default;
  ~RunFonts() { Clear(); }
  RunFonts(const RunFonts&) = delete;
  RunFonts& operator=(const RunFonts&) = delete;

  // A stream may name a new format every few bytes; past this many, a
  // format takes the first font instead of one of its own.
  static constexpr std::size_t kMaxFonts = 64;

  // Replaces the runs with those of the text read; a format whose font
  // cannot be made, or one past kMaxFonts, is drawn in the first font made,
  // or left out when none is.
  void Make(const std::vector<RtfRun>& runs);
  // Plain text: the window's font draws all of it.
  void Clear();

  // Empty for plain text.
  std::span<const FontRun> Runs() const { return runs_; }

 private:
  // The font of the format; the first font made (null before that) for
  // one past the cap or one whose font cannot be made.
  HFONT FontOf(const RtfFormat& format);

  // Null for a format whose font could not be made, so that it is tried once.
  std::map<RtfFormat, HFONT> fonts_;
  HFONT first_ = nullptr;
  std::vector<FontRun> runs_;
};

}  // namespace platform::user32::richedit
