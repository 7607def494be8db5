// Faces read by FreeType, hinted and rendered with grey anti-aliasing.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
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

std::int64_t WindowsCell(const TT_OS2& os2) {
  return std::int64_t{os2.usWinAscent} + os2.usWinDescent;
}

// The table of Windows metrics, or null for a face without one (the
// version 0xFFFF marks a table FreeType could not read).
const TT_OS2* WindowsMetrics(FT_Face face) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  return os2 != nullptr && os2->version != 0xFFFF ? os2 : nullptr;
}

class FreeTypeFace final : public FontFace {
 public:
  // `cell` is the cell height asked for, 0 when the em size was asked for.
  FreeTypeFace(FT_Face face, const TT_OS2* os2, LONG cell) : face_(face) {
    const FT_Size_Metrics& size = face_->size->metrics;
    if (os2 != nullptr && WindowsCell(*os2) > 0) {
      // The Windows ascent and descent make the cell, as the system measures
      // a face; a face's typographic values can be far smaller (some faces
      // leave out a fifth of the cell).
      if (cell > 0) {
        metrics_.ascent = static_cast<LONG>(
            (std::int64_t{cell} * os2->usWinAscent + WindowsCell(*os2) / 2) / WindowsCell(*os2));
        metrics_.descent = cell - metrics_.ascent;
      } else {
        metrics_.ascent = PixelsUp(FT_MulFix(os2->usWinAscent, size.y_scale));
        metrics_.descent = PixelsUp(FT_MulFix(os2->usWinDescent, size.y_scale));
      }
    } else {
      metrics_.ascent = PixelsUp(size.ascender);
      metrics_.descent = PixelsUp(-size.descender);
    }
    metrics_.internalLeading =
        std::max<LONG>(0, metrics_.ascent + metrics_.descent - static_cast<LONG>(size.y_ppem));
    metrics_.maxWidth = Pixels(size.max_advance);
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
  // A negative height is the em square. A positive one is the cell, which
  // the system measures from the face's Windows ascent and descent; a face
  // without them falls back on its typographic ones.
  const TT_OS2* os2 = WindowsMetrics(face);
  const LONG cell = height > 0 ? height : 0;
  FT_Size_RequestRec request = {};
  request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  request.height = static_cast<FT_Long>(height > 0 ? height : -height) * 64;
  if (cell > 0 && os2 != nullptr && WindowsCell(*os2) > 0) {
    request.height = static_cast<FT_Long>(std::int64_t{request.height} * face->units_per_EM /
                                          WindowsCell(*os2));
  } else if (cell > 0) {
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
  }
  if (!FT_IS_SCALABLE(face) || FT_Request_Size(face, &request) != 0) {
    std::lock_guard lock(library.mutex);
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_unique<FreeTypeFace>(face, os2, cell);
}

}  // namespace platform::gdi
