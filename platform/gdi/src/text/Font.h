// Fonts: what the caller asked for and the glyphs of the face it was given.
#pragma once

#include <memory>
#include <mutex>

#include "objects/ObjectTable.h"
#include "platform/GdiText.h"
#include "text/GlyphCache.h"

namespace platform::gdi {

class Font : public GdiObject {
 public:
  Font(const LOGFONTW& description, std::unique_ptr<FontFace> face)
      : description_(description), glyphs_(std::move(face)) {}

  const LOGFONTW& Describe() const { return description_; }

  // The glyphs, for as long as the lock is held: a font can be drawn with
  // from several threads.
  class Glyphs {
   public:
    explicit Glyphs(Font& font) : lock_(font.mutex_), cache_(font.glyphs_) {}
    GlyphCache& operator*() const { return cache_; }
    GlyphCache* operator->() const { return &cache_; }

   private:
    std::unique_lock<std::mutex> lock_;
    GlyphCache& cache_;
  };

 private:
  LOGFONTW description_;
  std::mutex mutex_;
  GlyphCache glyphs_;
};

// The built-in font that new contexts hold.
std::shared_ptr<Font> StockFont();

}  // namespace platform::gdi
