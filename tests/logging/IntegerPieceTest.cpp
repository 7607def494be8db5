/*
 * Formats integers of different types through IntegerPiece and compares the resulting text. The
 * cases cover the limits of each type, then width and format given separately or packed into one
 * word, and last widths far larger than the text can hold.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "logging/IntegerPiece.h"

using logging::IntegerPiece;

namespace {

// Takes a temporary and copies its text out while the piece still exists. The length check makes
// sure that a NUL stands exactly at size().
std::string Text(IntegerPiece&& piece) {
  const std::uint32_t size = piece.size();
  EXPECT_EQ(std::char_traits<char>::length(piece.data()), size);
  return std::string(piece.data(), size);
}

}  // namespace

TEST(IntegerPiece, DecimalOfEveryKind) {
  EXPECT_EQ(Text(IntegerPiece(0)), "0");
  EXPECT_EQ(Text(IntegerPiece(-7)), "-7");
  // The magnitude of the smallest value does not fit its own signed type, so plain negation would
  // overflow.
  EXPECT_EQ(Text(IntegerPiece(INT32_MIN)), "-2147483648");
  EXPECT_EQ(Text(IntegerPiece(UINT32_MAX)), "4294967295");
  EXPECT_EQ(Text(IntegerPiece(INT64_MIN)), "-9223372036854775808");
  EXPECT_EQ(Text(IntegerPiece(UINT64_MAX)), "18446744073709551615");
  EXPECT_EQ(Text(IntegerPiece(static_cast<short>(-300))), "-300");
  EXPECT_EQ(Text(IntegerPiece(static_cast<unsigned char>(200))), "200");
  EXPECT_EQ(Text(IntegerPiece(-1L)), "-1");  // long is 64 bits here and stays signed
}

TEST(IntegerPiece, WidthAndFormat) {
  // In the format, 0x400 selects hexadecimal, 0x100 adds "0x" to it and 0x200 pads with zeros
  // after the sign or prefix. The width is a minimum, and a negative one pads with blanks on the
  // right, where 0x200 has no effect.
  struct Case {
    std::int64_t value;
    // Matters for negative values in hexadecimal: -1 gives 8 digits as a 32-bit value and 16 as a
    // 64-bit one.
    bool narrow;  // formatted as a 32-bit value
    std::int32_t width;
    std::int32_t format;
    const char* expected;
  } const cases[] = {
      {26, true, 8, 0x500, "      0x1a"},
      {26, true, -8, 0x500, "0x1a      "},
      {26, true, 8, 0x700, "0x0000001a"},
      {26, true, -8, 0x700, "0x1a      "},
      {26, true, 0, 0x500, "0x1a"},
      {26, true, 4, 0x400, "  1a"},
      {26, true, 4, 0x600, "001a"},
      {26, true, 4, 0x100, "  26"},  // the prefix needs hexadecimal
      {-5, true, 6, 0x200, "-00005"},
      {-5, true, -6, 0x200, "-5    "},
      {-5, true, 2, 0, "-5"},
      {-1, true, 0, 0x400, "ffffffff"},
      {-1, false, 0, 0x500, "0xffffffffffffffff"},
      {123456, true, 3, 0, "123456"},
  };
  for (const Case& c : cases) {
    const std::string text = c.narrow
                                 ? Text(IntegerPiece(static_cast<int>(c.value), c.width, c.format))
                                 : Text(IntegerPiece(c.value, c.width, c.format));
    EXPECT_EQ(text, c.expected) << c.value << " width " << c.width << " format " << c.format;
  }
}

TEST(IntegerPiece, WidthAndFormatWord) {
  // The low byte is the width, 8, and the bits above it are the format, 0x500.
  EXPECT_EQ(Text(IntegerPiece(26, 0x508)), "      0x1a");
  EXPECT_EQ(Text(IntegerPiece(26, -8)), "26      ");     // negative word: width -8, no format
  EXPECT_EQ(Text(IntegerPiece(26, 0x4F8)), "1a      ");  // low byte 0xF8 is width -8
}

TEST(IntegerPiece, HugeWidthStaysWithinTheText) {
  IntegerPiece wide(7, 100000, 0x700);
  // The width is limited to 128: "0x", 125 zeros and the 7.
  EXPECT_EQ(wide.size(), 128u);
  EXPECT_EQ(std::string(wide.data(), 3), "0x0");
  EXPECT_EQ(wide.data()[127], '7');

  // INT32_MIN has no positive counterpart, so the limit has to hold without simply negating the
  // width.
  IntegerPiece left(7, INT32_MIN, 0);
  EXPECT_EQ(left.size(), 128u);
  EXPECT_EQ(left.data()[0], '7');
  EXPECT_EQ(Text(IntegerPiece(7, -128)), "7" + std::string(127, ' '));
}
