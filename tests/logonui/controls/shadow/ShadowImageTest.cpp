// The shadow's picture from the dialog's rows alone: a hard band for the
// wizard pages, a glow around the tile, a shape followed row by row, and no
// write outside the image whatever the parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "controls/shadow/ShadowImage.h"

namespace logonuitest {
namespace {

using zandrel::RowSpan;
using zandrel::ShadowImage;
using zandrel::ShadowParameters;

constexpr COLORREF kDarkBlue = RGB(44, 44, 88);

// An image with a fence of marked pixels around it, so that a write outside
// it shows.
class FencedImage {
 public:
  static constexpr std::uint32_t kFence = 0xDEADBEEF;
  static constexpr int kMargin = 64;

  FencedImage(int width, int height)
      : width_(width), height_(height), stride_(width + 2 * kMargin),
        store_(static_cast<std::size_t>(stride_) * (height + 2 * kMargin), kFence) {}

  zandrel::ShadowPixels Pixels() {
    return {store_.data() + static_cast<std::size_t>(kMargin) * stride_ + kMargin, stride_};
  }
  std::uint32_t At(int x, int y) const {
    return store_[static_cast<std::size_t>(y + kMargin) * stride_ + x + kMargin];
  }
  std::uint32_t Alpha(int x, int y) const { return At(x, y) >> 24; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  bool FenceIntact() const {
    for (int y = -kMargin; y < height_ + kMargin; ++y)
      for (int x = -kMargin; x < width_ + kMargin; ++x) {
        const bool inside = x >= 0 && x < width_ && y >= 0 && y < height_;
        if (!inside && At(x, y) != kFence) return false;
      }
    return true;
  }

 private:
  int width_, height_, stride_;
  std::vector<std::uint32_t> store_;
};

std::vector<RowSpan> Rectangle(int width, int height) {
  return std::vector<RowSpan>(height, RowSpan{0, width});
}

FencedImage Render(const std::vector<RowSpan>& rows, int width, const ShadowParameters& p) {
  FencedImage image(ShadowImage::ImageWidth(width, p),
                    ShadowImage::ImageHeight(static_cast<int>(rows.size()), p));
  ShadowImage().Render(rows, width, p, image.Pixels());
  return image;
}

TEST(ShadowImageTest, WizardShadowIsAHardBandRightOfAndBelowTheDialog) {
  const ShadowParameters wizard{1, 0, 0, 70, 7, 7, kDarkBlue};
  const int width = 60, height = 40;
  const FencedImage image = Render(Rectangle(width, height), width, wizard);
  ASSERT_EQ(image.Width(), width);
  ASSERT_EQ(image.Height(), height);
  // The image lies 7 pixels right and down; the dialog covers all but its
  // last 7 columns and rows.
  const std::uint32_t solid = 70u << 24 | (44 * 70 / 255) << 16 | (44 * 70 / 255) << 8 | 88 * 70 / 255;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool band = x >= width - 7 || y >= height - 7;
      ASSERT_EQ(image.At(x, y), band ? solid : 0u) << x << "," << y;
    }
  EXPECT_TRUE(image.FenceIntact());
}

TEST(ShadowImageTest, TileGlowFadesOutwardAndLeavesTheDialogClear) {
  const ShadowParameters tile{1, 20, 20, 200, 0, 0, RGB(255, 255, 255)};
  const int width = 80, height = 60;
  const FencedImage image = Render(Rectangle(width, height), width, tile);
  const int middleY = 20 + height / 2, middleX = 20 + width / 2;
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE(k);
    const std::uint32_t expected = static_cast<std::uint32_t>((1.0 - k / 21.0) * 200);
    EXPECT_EQ(image.Alpha(20 - k, middleY), expected);              // left side
    EXPECT_EQ(image.Alpha(20 + width - 1 + k, middleY), expected);  // right side
    EXPECT_EQ(image.Alpha(middleX, 20 - k), expected);              // top
    EXPECT_EQ(image.Alpha(middleX, 20 + height - 1 + k), expected); // bottom
  }
  EXPECT_EQ(image.Alpha(19, middleY), 190u);
  EXPECT_EQ(image.Alpha(0, middleY), 9u);
  for (int y = 20; y < 20 + height; ++y)
    for (int x = 20; x < 20 + width; ++x) ASSERT_EQ(image.At(x, y), 0u) << x << "," << y;
  // White premultiplied by its alpha.
  EXPECT_EQ(image.At(19, middleY), 190u << 24 | 190u << 16 | 190u << 8 | 190u);
  EXPECT_TRUE(image.FenceIntact());
}

TEST(ShadowImageTest, ARegionIsFollowedRowByRow) {
  // A step: the upper half is half as wide as the lower.
  const int width = 40, height = 20;
  std::vector<RowSpan> rows = Rectangle(width, height);
  for (int y = 0; y < height / 2; ++y) rows[y] = {0, width / 2};
  const ShadowParameters wizard{1, 0, 0, 70, 7, 7, kDarkBlue};
  const FencedImage image = Render(rows, width, wizard);
  // Right of the narrow rows the band follows their end; beyond it nothing,
  // since the shape itself does not reach there.
  for (int y = 0; y < height / 2 - 7; ++y) {
    EXPECT_EQ(image.Alpha(width / 2 - 7, y), 70u) << y;
    EXPECT_EQ(image.Alpha(width / 2 - 8, y), 0u) << y;
    EXPECT_EQ(image.Alpha(width / 2, y), 0u) << y;
  }
  // The wide rows' band lies at the image's right end, where the narrow
  // rows cast nothing.
  EXPECT_EQ(image.Alpha(width - 3, height / 2 + 2), 70u);
  EXPECT_EQ(image.Alpha(width - 3, 0), 0u);
  EXPECT_TRUE(image.FenceIntact());
}

TEST(ShadowImageTest, NoParametersWriteOutsideTheImage) {
  const ShadowParameters cases[] = {
      {1, -20, 30, 255, -100, 100, kDarkBlue}, {1, 0, 255, 255, 127, -128, kDarkBlue},
      {1, 50, 0, 255, -128, 127, kDarkBlue},   {1, 3, 200, 10, 0, 0, kDarkBlue},
  };
  std::vector<RowSpan> rows = Rectangle(30, 25);
  rows[3] = {};            // an empty row inside
  rows[10] = {12, 14};     // a narrow one
  for (const ShadowParameters& p : cases) {
    SCOPED_TRACE(testing::Message() << int{p.size} << " " << int{p.sharpness} << " "
                                    << int{p.xOffset} << " " << int{p.yOffset});
    EXPECT_TRUE(Render(rows, 30, p).FenceIntact());
  }
}

TEST(ShadowImageTest, AReusedRendererGivesTheSameImage) {
  const ShadowParameters tile{1, 20, 20, 200, 0, 0, RGB(255, 255, 255)};
  const ShadowParameters wizard{1, 0, 0, 70, 7, 7, kDarkBlue};
  const std::vector<RowSpan> rows = Rectangle(50, 30);
  ShadowImage renderer;
  FencedImage scratch(ShadowImage::ImageWidth(50, tile), ShadowImage::ImageHeight(30, tile));
  renderer.Render(rows, 50, wizard, scratch.Pixels());
  FencedImage reused(ShadowImage::ImageWidth(50, tile), ShadowImage::ImageHeight(30, tile));
  renderer.Render(rows, 50, tile, reused.Pixels());
  const FencedImage fresh = Render(rows, 50, tile);
  for (int y = 0; y < fresh.Height(); ++y)
    for (int x = 0; x < fresh.Width(); ++x) ASSERT_EQ(reused.At(x, y), fresh.At(x, y));
}

}  // namespace
}  // namespace logonuitest
