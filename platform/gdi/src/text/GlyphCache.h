// The glyphs of one font, kept once they are made: advances as soon as text
// is measured, coverage only when a glyph is drawn inside the clip.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "text/FontFace.h"

namespace platform::gdi {

class GlyphCache {
 public:
  explicit GlyphCache(std::unique_ptr<FontFace> face) : face_(std::move(face)) {}

  const FaceMetrics& Metrics() const { return face_->Metrics(); }
  LONG Advance(char32_t character);
  const GlyphImage& Image(char32_t character);

 private:
  struct Entry {
    bool hasAdvance = false;
    bool hasImage = false;
    LONG advance = 0;
    GlyphImage image;
  };

  Entry& EntryOf(char32_t character);

  std::unique_ptr<FontFace> face_;
  // Latin-1 covers nearly all text; the rest goes to the map.
  std::array<Entry, 256> latin1_;
  std::unordered_map<char32_t, Entry> others_;
};

}  // namespace platform::gdi
