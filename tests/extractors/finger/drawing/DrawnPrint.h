// Skeleton and binary fixtures drawn as ASCII art, so that each rule's case
// is a few lines of drawing: '#' ridge, '.' background, 'x' background
// outside the usable area. A margin of background can be put round the
// drawing for the rules that keep away from the image edge.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "extractors/finger/TestImages.h"

namespace fingertest {

struct DrawnPrint {
  // 0 ridge, 255 background: the binary image, and the skeleton when the
  // drawing is one pixel wide.
  TestImage binary;
  // The given ridge orientation everywhere, bit 7 set at 'x'.
  TestImage orientations;
  // The drawing's offset inside the images.
  NInt margin;

  // Image coordinates of a drawing coordinate.
  NInt X(NInt column) const { return column + margin; }
  NInt Y(NInt row) const { return row + margin; }
};

inline DrawnPrint Draw(std::initializer_list<std::string_view> rows, NInt margin = 0, NByte orientation = 0) {
  const NUInt width = static_cast<NUInt>(rows.begin()->size()) + 2 * static_cast<NUInt>(margin);
  const NUInt height = static_cast<NUInt>(rows.size()) + 2 * static_cast<NUInt>(margin);
  DrawnPrint print{TestImage(width, height, 255), TestImage(width, height, orientation), margin};
  NUInt y = static_cast<NUInt>(margin);
  for (const std::string_view row : rows) {
    EXPECT_EQ(row.size() + 2 * static_cast<std::size_t>(margin), width) << "rows of a drawing differ in length";
    for (std::size_t column = 0; column < row.size(); ++column) {
      const NUInt x = static_cast<NUInt>(column) + static_cast<NUInt>(margin);
      if (row[column] == '#') print.binary.At(x, y) = 0;
      if (row[column] == 'x') print.orientations.At(x, y) = static_cast<NByte>(orientation | 0x80);
    }
    ++y;
  }
  return print;
}

// The image as a drawing, for comparisons that show the difference.
inline std::string Drawing(const TestImage& image) {
  std::string text;
  for (NUInt y = 0; y < image.Height(); ++y) {
    for (NUInt x = 0; x < image.Width(); ++x) text += image.At(x, y) == 0 ? '#' : '.';
    text += '\n';
  }
  return text;
}

// The drawing of the rows given, with the same margin of background.
inline std::string Drawing(std::initializer_list<std::string_view> rows, NInt margin = 0) {
  return Drawing(Draw(rows, margin).binary);
}

}  // namespace fingertest
