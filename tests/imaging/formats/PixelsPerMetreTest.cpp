// Resolutions as BMP and PNG headers store them. The two formats have always
// rounded a few values differently; files written and read before must keep
// their values, so the cases pin both.
#include <gtest/gtest.h>

#include "formats/PixelsPerMetre.h"

namespace {

using nraster::kCentimetresPerInch;
using nraster::kCentimetresPerInchSingle;
using nraster::PixelsPerMetreFromResolution;
using nraster::ResolutionFromPixelsPerMetre;

TEST(PixelsPerMetre, FromResolutionRoundsHalfUpWithEachWritersConstant) {
  struct Case {
    float pixelsPerInch;
    NUInt bmp;
    NUInt png;
  };
  const Case cases[] = {
      {0.0f, 0, 0},
      {96.0f, 3780, 3780},
      {300.0f, 11811, 11811},
      // 2847.5 pixels per metre: the float nearest 2.54 tips it over.
      {72.3265f, 2847, 2848},
      // Beyond 31 bits.
      {1e8f, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelsPerMetreFromResolution(c.pixelsPerInch, kCentimetresPerInch), c.bmp)
        << c.pixelsPerInch;
    EXPECT_EQ(PixelsPerMetreFromResolution(c.pixelsPerInch, kCentimetresPerInchSingle), c.png)
        << c.pixelsPerInch;
  }
}

TEST(PixelsPerMetre, ResolutionKeepsHundredthsOfAnInch) {
  struct Case {
    NULong pixelsPerMetre;
    float inFloat;
    float inDouble;
  };
  const Case cases[] = {
      {0, 0.0f, 0.0f},
      {3780, 96.01f, 96.01f},
      {3937, 100.0f, 100.0f},
      // Hundredths beyond the float's 24 bits round once in double, twice in
      // float.
      {6605210, 167772.3125f, 167772.328125f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolutionFromPixelsPerMetre<float>(c.pixelsPerMetre), c.inFloat) << c.pixelsPerMetre;
    EXPECT_EQ(ResolutionFromPixelsPerMetre<double>(c.pixelsPerMetre), c.inDouble)
        << c.pixelsPerMetre;
  }
}

}  // namespace
