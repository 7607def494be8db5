// A face at one size: its metrics, the advance of each character and the
// grey coverage of its glyph. The glyph cache (GlyphCache.h) asks here once
// per character; nothing else does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace platform::gdi {

struct FaceMetrics {
  LONG ascent;
  LONG descent;
  // The part of the cell above the em square: cell height minus em size.
  LONG internalLeading;
  LONG averageWidth;
  LONG maxWidth;
};

// Coverage 0 to 255 per pixel, rows from the top; the first row lies `top`
// pixels above the baseline and the first column `left` pixels right of the
// pen position.
struct GlyphImage {
  LONG left = 0;
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  std::vector<BYTE> coverage;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual const FaceMetrics& Metrics() const = 0;
  virtual LONG Advance(char32_t character) = 0;
  virtual void Render(char32_t character, GlyphImage& image) = 0;
};

// The bitmap font that needs no file.
std::unique_ptr<FontFace> NewBuiltinFace();

// The face of a font file at the height (positive: cell height, negative:
// em size, pixels); nothing when the file cannot be read as a font.
std::unique_ptr<FontFace> OpenFreeTypeFace(const std::string& path, LONG height);

}  // namespace platform::gdi
