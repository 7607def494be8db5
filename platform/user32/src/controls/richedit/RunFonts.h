// The fonts of a rich edit's formatted text: one font per distinct format,
// made when the text is read and deleted with it.
#pragma once

#include <span>
#include <utility>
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

  // Replaces the runs with those of the text read; a format whose font
  // cannot be made is drawn in the first font made, or left out when none is.
  void Make(const std::vector<RtfRun>& runs);
  // Plain text: the window's font draws all of it.
  void Clear();

  // Empty for plain text.
  std::span<const FontRun> Runs() const { return runs_; }

 private:
  std::vector<std::pair<RtfFormat, HFONT>> fonts_;
  std::vector<FontRun> runs_;
};

}  // namespace platform::user32::richedit
