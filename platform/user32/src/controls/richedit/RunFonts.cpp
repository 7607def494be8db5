#include "controls/richedit/RunFonts.h"

#include <algorithm>

#include "platform/GdiText.h"

namespace platform::user32::richedit {

namespace {

// Half points to pixels of the em at 96 pixels per inch, rounded.
LONG EmPixels(int halfPoints) { return (static_cast<LONG>(halfPoints) * 96 + 72) / 144; }

HFONT MakeFont(const RtfFormat& format) {
  return CreateFontW(-EmPixels(format.halfPoints), 0, 0, 0, format.bold ? FW_BOLD : FW_NORMAL,
                     FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, 0, format.face.c_str());
}

}  // namespace

void RunFonts::Make(const std::vector<RtfRun>& runs) {
  Clear();
  runs_.reserve(runs.size());
  for (const RtfRun& run : runs) {
    auto made = std::find_if(fonts_.begin(), fonts_.end(),
                             [&](const auto& font) { return font.first == run.format; });
    if (made == fonts_.end()) {
      const HFONT font = MakeFont(run.format);
      if (font == nullptr) {
        if (!fonts_.empty()) runs_.push_back({run.start, fonts_.front().second});
        continue;
      }
      made = fonts_.insert(fonts_.end(), {run.format, font});
    }
    runs_.push_back({run.start, made->second});
  }
  // The painter starts at the first run: text before a run whose font could
  // not be made takes the next one's.
  if (!runs_.empty()) runs_.front().start = 0;
}

void RunFonts::Clear() {
  for (const auto& font : fonts_) DeleteObject(font.second);
  fonts_.clear();
  runs_.clear();
}

}  // namespace platform::user32::richedit
