/*
 * Checks rotation and mirroring against a small coordinate model. Place computes where a pixel
 * should land, and the tests compare pixel by pixel, for the new image that NImageRotateFlip makes
 * and for the three flips that change an image in place. Both suites run over the same list of
 * formats, with sizes chosen to end rows inside and at the edge of a byte. In-place flips are
 * compared with a clone taken beforehand, because the source is overwritten.
 */
#include <gtest/gtest.h>

#include "NImageOperations.h"
#include "imaging/image/ImageTestSupport.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;
using imagetest::PixelAt;

// One format of every pixel width: 1, 2, 4, 8, 16, 24 and 256 bits, planar,
// indexed.
const NPixelFormat kFormats[] = {NPF_GRAY1,           imagetest::kGray2,  imagetest::kGray4,
                                 NPF_GRAY8,           imagetest::kGray16, NPF_RGB24,
                                 imagetest::kRgba256, NPF_PLANAR_RGB24,   NPF_INDEXED4};

// A position together with the size of the image it lies in, since a quarter turn changes both.
struct Placement {
  NUInt x, y, width, height;
};

// Where pixel (x, y) of a width x height image lands: the quarter turns
// clockwise first, then the left-right mirror, then the top-bottom mirror.
Placement Place(NUInt type, NUInt x, NUInt y, NUInt width, NUInt height) {
  Placement p{x, y, width, height};
  // The low two bits count the turns. In a 3 x 2 image one turn takes (0, 0) to (1, 0) in a 2 x 3
  // image. The braces build the new value completely from the old one before it is assigned.
  for (NUInt turn = 0; turn < (type & 3u); ++turn) p = {p.height - 1 - p.y, p.x, p.height, p.width};
  // The mirrors use the size after the turns, so the order matters: mirroring first would give
  // another result for odd turns.
  if (type & N_ROTATE_FLIP_MIRROR_HORIZONTALLY) p.x = p.width - 1 - p.x;
  if (type & N_ROTATE_FLIP_MIRROR_VERTICALLY) p.y = p.height - 1 - p.y;
  return p;
}

class RotateFlipTest : public ::testing::TestWithParam<NPixelFormat> {};

TEST_P(RotateFlipTest, EveryTypeMovesEveryPixelWhereTheCoordinatesSay) {
  std::mt19937 random(GetParam());
  for (const auto& [width, height] :
       {std::pair{3u, 2u}, std::pair{9u, 5u}, std::pair{16u, 17u}, std::pair{19u, 24u}}) {
    const ImagePtr source = CreateImage(GetParam(), width, height);
    imagetest::FillRandom(source.get(), random);
    for (NUInt type = 0; type <= N_ROTATE_FLIP_MAX; ++type) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << " type " << type);
      HNImage hImage = nullptr;
      ASSERT_EQ(NImageRotateFlip(source.get(), type, &hImage), N_OK);
      const ImagePtr turned(hImage);
      // Called for the size alone; the position it returns is not used.
      const Placement size = Place(type, 0, 0, width, height);
      // One or three quarter turns exchange width and height, and the two resolutions must change
      // places with them.
      const bool swapped = type & 1u;
      EXPECT_EQ(Fields(hImage).width, size.width);
      EXPECT_EQ(Fields(hImage).height, size.height);
      EXPECT_EQ(Fields(hImage).horzResolution, swapped ? 96.0f : 72.0f);
      EXPECT_EQ(Fields(hImage).vertResolution, swapped ? 72.0f : 96.0f);
      EXPECT_EQ(Fields(hImage).pixelFormat, GetParam());
      for (NUInt y = 0; y < height; ++y) {
        for (NUInt x = 0; x < width; ++x) {
          const Placement to = Place(type, x, y, width, height);
          ASSERT_EQ(PixelAt(hImage, to.x, to.y), PixelAt(source.get(), x, y)) << x << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RotateFlipTest, ::testing::ValuesIn(kFormats));

TEST(NImageRotateFlip, ChecksTypeAndOutHandle) {
  const ImagePtr image = CreateImage(NPF_GRAY8, 3, 2);
  HNImage hImage = nullptr;
  // The first value past the range that the loop above covers.
  EXPECT_EQ(NImageRotateFlip(image.get(), 16, &hImage), N_E_ARGUMENT);
  EXPECT_EQ(NImageRotateFlip(image.get(), 1, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageRotateFlip(nullptr, 1, &hImage), N_E_ARGUMENT_NULL);
}

// The mirrors of one image, as a rotate-flip type.
const struct {
  const char* name;
  NResult (*flip)(HNImage);
  NUInt type;
} kFlips[] = {{"Horizontally", NImageFlipHorizontally, N_ROTATE_FLIP_MIRROR_HORIZONTALLY},
              {"Vertically", NImageFlipVertically, N_ROTATE_FLIP_MIRROR_VERTICALLY},
              {"Diagonally", NImageFlipDiagonally,
               N_ROTATE_FLIP_MIRROR_HORIZONTALLY | N_ROTATE_FLIP_MIRROR_VERTICALLY}};

class FlipTest : public ::testing::TestWithParam<NPixelFormat> {};

TEST_P(FlipTest, MirrorsInPlaceAndTwiceIsTheIdentity) {
  std::mt19937 random(GetParam() + 1);
  // Widths 1 to 17 end a 1-bit row at each position within a byte, and also after one and two
  // whole bytes. The heights give a single row, an even count, and an odd count whose middle row
  // stays in place.
  for (NUInt width = 1; width <= 17; ++width) {
    for (NUInt height : {1u, 4u, 5u}) {
      const ImagePtr image = CreateImage(GetParam(), width, height);
      imagetest::FillRandom(image.get(), random);
      const std::vector<NByte> before = imagetest::PlaneBytes(image.get());
      HNImage hOriginal = nullptr;
      ASSERT_EQ(NImageClone(image.get(), &hOriginal), N_OK);
      const ImagePtr original(hOriginal);
      for (const auto& flip : kFlips) {
        SCOPED_TRACE(testing::Message() << flip.name << " " << width << "x" << height);
        ASSERT_EQ(flip.flip(image.get()), N_OK);
        for (NUInt y = 0; y < height; ++y) {
          for (NUInt x = 0; x < width; ++x) {
            const Placement to = Place(flip.type, x, y, width, height);
            ASSERT_EQ(PixelAt(image.get(), to.x, to.y), PixelAt(hOriginal, x, y));
          }
        }
        // The second flip also restores the image for the next entry of kFlips, which is compared
        // with the same clone.
        ASSERT_EQ(flip.flip(image.get()), N_OK);
        ASSERT_EQ(imagetest::PlaneBytes(image.get()), before);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FlipTest, ::testing::ValuesIn(kFormats));

// Only the pixels move: the bits after the last pixel of a row and the
// padding up to the stride stay.
TEST(NImageFlipHorizontally, KeepsTheBitsAfterTheRow) {
  const ImagePtr image = CreateImage(NPF_GRAY1, 3, 1);
  NByte* row = nraster::RowOf(Fields(image.get()), 0, 0);
  const NByte padding[] = {0xAA, 0xBB, 0xCC};
  std::memcpy(row + 1, padding, 3);
  // The three pixels are the top bits, 100, and mirror to 001. The five bits after them, 01011,
  // must stay, which gives 0010'1011.
  row[0] = 0b1000'1011;
  ASSERT_EQ(NImageFlipHorizontally(image.get()), N_OK);
  EXPECT_EQ(row[0], 0b0010'1011);
  EXPECT_EQ(std::memcmp(row + 1, padding, 3), 0);
}

}  // namespace
