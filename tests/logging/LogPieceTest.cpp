#include <gtest/gtest.h>

#include "logging/LogPiece.h"

using logging::LazyPieceLength;
using logging::ResolvePieceLength;

TEST(LogPiece, ResolvedLengths) {
  static const char kWithNul[] = {'a', 'b', '\0', 'c', 'd'};
  static const char kNoNul[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  struct Case {
    const char* text;
    std::int32_t length;
    std::uint32_t expected;
  } const cases[] = {
      {"xyz", 2, 2},  // a given length is kept
      {"xyz", 0, 0},
      {"xyz", -1, 3},  // measured
      {nullptr, -1, 0},
      {"xyz", static_cast<std::int32_t>(0xC0000000u), 3},
      {kWithNul, LazyPieceLength(0, 5), 2},  // first NUL in [0, 5)
      {kWithNul, LazyPieceLength(3, 5), 5},  // none in [3, 5): the end
      {kWithNul, LazyPieceLength(4, 1), 2},  // tests 4, 3, 2
      {kWithNul, LazyPieceLength(4, 2), 4},  // tests 4, 3: none, so the start
      {kNoNul, LazyPieceLength(2, 2), 2},
      {nullptr, LazyPieceLength(0, 5), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolvePieceLength(c.text, c.length), c.expected) << std::hex << c.length;
  }
}

TEST(LogPiece, LazyLengthEncoding) {
  EXPECT_EQ(static_cast<std::uint32_t>(LazyPieceLength(3, 5)), 0x80000000u | (5u << 15) | 3u);
  // Indices are kept to 15 bits each and never set the measure bit.
  EXPECT_EQ(static_cast<std::uint32_t>(LazyPieceLength(0x18001, 0xFFFF)), 0xBFFF8001u);
}

TEST(LogPiece, NullTexts) {
  EXPECT_EQ(logging::LogPieceLength(nullptr), 0u);
  EXPECT_STREQ(logging::LogPieceText(nullptr), "");
  EXPECT_EQ(logging::LogPieceLength("four"), 4u);
}
