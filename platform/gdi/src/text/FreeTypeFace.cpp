// Faces read by FreeType, hinted and rendered with grey anti-aliasing.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <mutex>

#include "text/FontFace.h"

namespace platform::gdi {
namespace {

// FreeType's library object may make or drop one face at a time.
struct Library {
  std::mutex mutex;
  FT_Library handle = nullptr;

  Library() {
    if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
  }
};

Library& TheLibrary() {
  static Library* const library = new Library;
  return *library;
}

LONG Pixels(FT_Pos position) { return static_cast<LONG>((position + 32) >> 6); }
LONG PixelsUp(FT_Pos position) { return static_cast<LONG>((position + 63) >> 6); }

class FreeTypeFace final : public FontFace {
 public:
  explicit FreeTypeFace(FT_Face face) : face_(face) {
    const FT_Size_Metrics& size = face_->size->metrics;
    metrics_.ascent = PixelsUp(size.ascender);
    metrics_.descent = PixelsUp(-size.descender);
    metrics_.internalLeading =
        std::max<LONG>(0, metrics_.ascent + metrics_.descent - static_cast<LONG>(size.y_ppem));
    metrics_.maxWidth = Pixels(size.max_advance);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    metrics_.averageWidth = os2 != nullptr && os2->xAvgCharWidth > 0
                                ? Pixels(FT_MulFix(os2->xAvgCharWidth, size.x_scale))
                                : Advance(U'x');
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  ~FreeTypeFace() override {
    std::lock_guard lock(TheLibrary().mutex);
    FT_Done_Face(face_);
  }

  const FaceMetrics& Metrics() const override { return metrics_; }

  LONG Advance(char32_t character) override {
    if (FT_Load_Char(face_, character, FT_LOAD_DEFAULT) != 0) return 0;
    return Pixels(face_->glyph->advance.x);
  }

  void Render(char32_t character, GlyphImage& image) override {
    image = {};
    if (FT_Load_Char(face_, character, FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    image.left = slot->bitmap_left;
    image.top = slot->bitmap_top;
    image.width = static_cast<LONG>(bitmap.width);
    image.height = static_cast<LONG>(bitmap.rows);
    image.coverage.resize(static_cast<std::size_t>(image.width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      std::memcpy(image.coverage.data() + static_cast<std::size_t>(row) * bitmap.width, from,
                  bitmap.width);
    }
  }

 private:
  FT_Face face_;
  FaceMetrics metrics_ = {};
};

}  // namespace

std::unique_ptr<FontFace> OpenFreeTypeFace(const std::string& path, LONG height) {
  Library& library = TheLibrary();
  FT_Face face = nullptr;
  {
    std::lock_guard lock(library.mutex);
    if (library.handle == nullptr || FT_New_Face(library.handle, path.c_str(), 0, &face) != 0) {
      return nullptr;
    }
  }
  // A positive height is the cell (ascender plus descender), a negative one
  // the em square, as a font's height is asked for.
  FT_Size_RequestRec request = {};
  request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
  request.height = static_cast<FT_Long>(height > 0 ? height : -height) * 64;
  if (!FT_IS_SCALABLE(face) || FT_Request_Size(face, &request) != 0) {
    std::lock_guard lock(library.mutex);
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_unique<FreeTypeFace>(face);
}

}  // namespace platform::gdi
