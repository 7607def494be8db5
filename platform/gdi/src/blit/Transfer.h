// Moving pixels between surfaces: from one format to another and through a
// raster operation. Every copy of the layer (DIB rows in and out, BitBlt)
// goes through here.
#pragma once

#include "bitmaps/Surface.h"

namespace platform::gdi {

// How source pixel values become destination values.
class ValueMap {
 public:
  // Through the colours; unchanged when the formats agree.
  static ValueMap Between(const PixelFormat& from, const PixelFormat& to);
  // A monochrome source: 0 bits take the text colour, 1 bits the background.
  static ValueMap FromMonochrome(const PixelFormat& to, COLORREF text, COLORREF background);
  // A monochrome destination: 1 where the source has the background colour.
  static ValueMap ToMonochrome(const PixelFormat& from, COLORREF background);

  void Apply(const std::uint32_t* in, std::uint32_t* out, LONG count) const;
  // Whether source values pass unchanged, so that stored bytes may be copied.
  bool KeepsValues() const { return kind_ == Kind::kSame; }

 private:
  enum class Kind { kSame, kColors, kFromMonochrome, kToMonochrome };

  ValueMap(Kind kind, const PixelFormat& from, const PixelFormat& to)
      : kind_(kind), from_(&from), to_(&to) {}

  Kind kind_;
  const PixelFormat* from_;
  const PixelFormat* to_;
  // The values of 0 and 1 bits (kFromMonochrome) or the background (kToMonochrome).
  std::uint32_t zero_ = 0;
  std::uint32_t one_ = 0;
  Rgb background_ = 0;
};

// A ternary raster operation (bits 16 to 23 of a ROP code) and the pattern's
// value in the destination format.
struct RasterOp {
  BYTE code;
  std::uint32_t pattern;

  bool ReadsSource() const { return ((code >> 2 ^ code) & 0x33) != 0; }
};

inline constexpr RasterOp kSourceCopy = {0xCC, 0};

// Rectangles already clipped to both surfaces.
struct Placement {
  LONG destX;
  LONG destY;
  LONG sourceX;
  LONG sourceY;
  LONG width;
  LONG height;
};

// The source may be NULL when the operation does not read it, and may be the
// destination itself. A plain copy between like formats whose rows start and
// end on whole bytes moves the stored bytes; anything else goes value by value.
void Transfer(Surface& dest, const Surface* source, const Placement& placement, const ValueMap& map,
              RasterOp op);

}  // namespace platform::gdi
