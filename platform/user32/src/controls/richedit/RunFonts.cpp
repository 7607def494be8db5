#include "controls/richedit/RunFonts.h"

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
    if (const HFONT font = FontOf(run.format)) runs_.push_back({run.start, font});
  }
  // The painter starts at the first run: text before a run whose font could
  // not be made takes the next one's.
  if (!runs_.empty()) runs_.front().start = 0;
}

HFONT RunFonts::FontOf(const RtfFormat& format) {
  if (const auto known = fonts_.find(format); known != fonts_.end()) {
    return known->second != nullptr ? known->second : first_;
  }
  if (fonts_.size() == kMaxFonts) return first_;
  // Entered before the font is made, so that a failing insertion leaks none.
  HFONT& font = fonts_.emplace(format, nullptr).first->second;
  font = MakeFont(format);
  if (font == nullptr) return first_;
  if (first_ == nullptr) first_ = font;
  return font;
}

void RunFonts::Clear() {
  for (const auto& [format, font] : fonts_) {
    if (font != nullptr) DeleteObject(font);
  }
  fonts_.clear();
  first_ = nullptr;
  runs_.clear();
}

}  // namespace platform::user32::richedit
