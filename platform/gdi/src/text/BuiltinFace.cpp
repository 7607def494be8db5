// The built-in font: a 6 x 12 cell, two rows for accents, seven for the
// letters' bodies and three below the baseline.
#include "text/BuiltinGlyphs.h"
#include "text/FontFace.h"

namespace platform::gdi {
namespace {

constexpr LONG kCellWidth = 6;
constexpr LONG kCellHeight = 12;
constexpr LONG kAscent = 9;
constexpr LONG kAccentRows = 2;
constexpr LONG kShapeWidth = 5;

// What characters without a shape of their own show.
constexpr builtin::Shape kMissing = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00, 0x00};

const builtin::Shape& ShapeOfBase(char base) {
  if (base == '\x01') return builtin::kDotlessI;
  return builtin::kAscii[static_cast<unsigned char>(base) - 0x20];
}

// The cell's rows, each 5 bits wide.
std::array<std::uint8_t, kCellHeight> CellRows(char32_t character) {
  std::array<std::uint8_t, kCellHeight> rows = {};
  const auto place = [&rows](const builtin::Shape& shape) {
    for (std::size_t row = 0; row < shape.size(); ++row) rows[kAccentRows + row] |= shape[row];
  };
  if (character >= 0x20 && character <= 0x7E) {
    place(builtin::kAscii[character - 0x20]);
  } else if (character >= 0xA0 && character <= 0xBF) {
    place(builtin::kLatin1Symbols[character - 0xA0]);
  } else if (character >= 0xC0 && character <= 0xFF) {
    const builtin::Letter& letter = builtin::kLatin1Letters[character - 0xC0];
    if (letter.base == 0) {
      place(letter.own);
    } else {
      const builtin::Shape& base = ShapeOfBase(letter.base);
      // Capitals carry their accent in the two rows above the cell's body;
      // small letters one row higher than their own top, so that a row
      // stays free between accent and letter.
      const bool small = base[0] == 0 && base[1] == 0;
      place(base);
      const auto& accent = builtin::kAccentRows[static_cast<std::size_t>(letter.accent)];
      const std::size_t at = small ? 1 : 0;
      rows[at] |= accent[0];
      rows[at + 1] |= accent[1];
      if (letter.accent == builtin::Accent::kCedilla) {
        rows[kAccentRows + 7] |= 0x04;
        rows[kAccentRows + 8] |= 0x08;
      }
    }
  } else {
    place(kMissing);
  }
  return rows;
}

class BuiltinFace final : public FontFace {
 public:
  const FaceMetrics& Metrics() const override { return metrics_; }

  LONG Advance(char32_t) override { return kCellWidth; }

  void Render(char32_t character, GlyphImage& image) override {
    const auto rows = CellRows(character);
    image.left = 0;
    image.top = kAscent;
    image.width = kShapeWidth;
    image.height = kCellHeight;
    image.coverage.assign(static_cast<std::size_t>(kShapeWidth * kCellHeight), 0);
    for (LONG y = 0; y < kCellHeight; ++y) {
      for (LONG x = 0; x < kShapeWidth; ++x) {
        if ((rows[y] >> (kShapeWidth - 1 - x) & 1) != 0) image.coverage[y * kShapeWidth + x] = 255;
      }
    }
  }

 private:
  FaceMetrics metrics_ = {kAscent, kCellHeight - kAscent, kAccentRows, kCellWidth, kCellWidth};
};

}  // namespace

std::unique_ptr<FontFace> NewBuiltinFace() { return std::make_unique<BuiltinFace>(); }

}  // namespace platform::gdi
