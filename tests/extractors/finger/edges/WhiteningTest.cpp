/*
 * Checks that whitening sets a pixel to 255 exactly where bit 7 of the second image is set, leaves
 * the others as they were, and refuses a null pixel pointer for either image.
 */
#include <gtest/gtest.h>

#include "extractors/finger/TestImages.h"
#include "finger/edges/Whitening.h"

namespace fingertest {
namespace {

TEST(Whitening, OnlyUnusablePixelsTurnWhite) {
  const TestImage original = RandomImage(9, 7, 4);
  TestImage image(original);
  // The remainder stays below 128, so bit 7 is clear everywhere and nothing may change.
  const TestImage usable = MakeImage(9, 7, [](NInt x, NInt y) { return (x * 7 + y) % 128; });
  ASSERT_EQ(nfe::NfeWhitenBackground(image.Image(), usable.Image()), N_OK);
  EXPECT_EQ(image.Pixels(), original.Pixels());

  // Above the diagonal bit 7 is set: (3, 1) holds 0x83, (1, 3) just 1.
  const TestImage marked = MakeImage(9, 7, [](NInt x, NInt y) { return x > y ? 0x80 | x : x; });
  ASSERT_EQ(nfe::NfeWhitenBackground(image.Image(), marked.Image()), N_OK);
  for (NUInt y = 0; y < 7; ++y) {
    for (NUInt x = 0; x < 9; ++x) EXPECT_EQ(image.At(x, y), x > y ? 255 : original.At(x, y));
  }
  EXPECT_EQ(nfe::NfeWhitenBackground({9, 7, nullptr}, marked.Image()), N_E_ARGUMENT_NULL);
  EXPECT_EQ(nfe::NfeWhitenBackground(image.Image(), {9, 7, nullptr}), N_E_ARGUMENT_NULL);
}

}  // namespace
}  // namespace fingertest
