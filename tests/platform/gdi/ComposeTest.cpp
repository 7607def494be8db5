// The compositor: premultiplied source-over exact to the formula and equal
// to pixman's, constant alpha, the colour key, regions and z-order.
#include <pixman.h>

#include <random>

#include "platform/gdi/Canvas.h"
#include "compose/BlendRows.h"
#include "platform/GdiCompose.h"

namespace gditest {
namespace {

using ComposeTest = GdiTest;
using platform::gdi::ComposeLayer;
using platform::gdi::ComposeLayers;
using platform::gdi::LayerBlend;

// The layer borrows the canvas's bitmap and the region, so both must outlive the ComposeLayers
// call. The colour key starts at 0; a test that uses kColorKey sets it afterwards.
ComposeLayer LayerOf(const Canvas& canvas, LayerBlend blend, BYTE constantAlpha = 255, LONG x = 0,
                     LONG y = 0, HRGN region = nullptr) {
  return {canvas.bitmap(), x, y, region, blend, constantAlpha, 0};
}

// Rounds x / 255 to the nearest whole number: 127 gives 254 / 255 = 0, while 128 gives 255 / 255 =
// 1. The expected pixels apply it to each product on its own, before adding, because rounding the
// sum once could differ by one.
std::uint32_t Div255(std::uint32_t x) { return (x + 127) / 255; }

TEST_F(ComposeTest, PerPixelAlphaFollowsThePremultipliedFormulaForEveryPair) {
  // Screen pixel (x, y) is x in every channel; the layer's pixel has alpha y
  // and no colour, so every channel d becomes 0 + floor((d * (255 - y) + 127) / 255).
  Canvas screen(256, 256);
  // The multiplication copies x into all four bytes, so the screen's alpha is x as well and is
  // blended like a colour.
  screen.Fill([](LONG x, LONG) { return std::uint32_t(x) * 0x01010101u; });
  Canvas layer(256, 256);
  layer.Fill([](LONG, LONG y) { return std::uint32_t(y) << 24; });
  const ComposeLayer layers[] = {LayerOf(layer, LayerBlend::kPerPixelAlpha)};
  ASSERT_TRUE(ComposeLayers(screen.bitmap(), layers, 1));
  for (std::uint32_t y = 0; y < 256; ++y) {
    for (std::uint32_t x = 0; x < 256; ++x) {
      const std::uint32_t channel = Div255(x * (255 - y));
      // The layer's own alpha is added in the top byte only. For x = 100 and y = 128 the channel
      // is (12700 + 127) / 255 = 50, so the pixel is 0xB2323232. The sum y + channel peaks at 255,
      // at x = 255, and so never carries out of its byte.
      const std::uint32_t expected = (y + channel) << 24 | channel * 0x010101u;
      ASSERT_EQ(screen.at(LONG(x), LONG(y)), expected) << x << "," << y;
    }
  }
}

TEST_F(ComposeTest, ConstantAlphaGivesExactPixels) {
  constexpr std::uint32_t kBeneath = 0xFF204080;
  constexpr std::uint32_t kLayer = 0x00FFC010;  // opaque once composed
  for (const BYTE alpha : {BYTE(200), BYTE(150)}) {
    // The screen is one pixel wider than the layer, so that a write past the layer's edge would
    // show in pixel 1.
    Canvas screen(2, 1);
    screen.Fill([](LONG, LONG) { return kBeneath; });
    Canvas layer(1, 1);
    layer.Fill([](LONG, LONG) { return kLayer; });
    const ComposeLayer layers[] = {LayerOf(layer, LayerBlend::kOpaque, alpha)};
    ASSERT_TRUE(ComposeLayers(screen.bitmap(), layers, 1));
    std::uint32_t expected = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
      // An opaque layer counts as alpha 0xFF whatever its top byte holds, here 0. The constant
      // alpha then scales all four channels, which makes the source premultiplied before it is
      // added.
      const std::uint32_t s = Div255(((kLayer | 0xFF000000) >> shift & 0xFF) * alpha);
      const std::uint32_t d = kBeneath >> shift & 0xFF;
      expected |= (s + Div255(d * (255u - alpha))) << shift;
    }
    EXPECT_EQ(screen.at(0, 0), expected) << int(alpha);
    EXPECT_EQ(screen.at(1, 0), kBeneath) << "outside the layer";
  }
  // Alpha 200 over (0x20, 0x40, 0x80) of 0xFF, 0xC0, 0x10, worked by hand.
  Canvas screen(1, 1);
  screen.Fill([](LONG, LONG) { return kBeneath; });
  Canvas layer(1, 1);
  layer.Fill([](LONG, LONG) { return kLayer; });
  const ComposeLayer layers[] = {LayerOf(layer, LayerBlend::kOpaque, 200)};
  ComposeLayers(screen.bitmap(), layers, 1);
  // Red is 200 + 7 = 0xCF, green 151 + 14 = 0xA5 and blue 13 + 28 = 0x29; alpha is 200 + 55 =
  // 0xFF. Unlike the loop above, this literal doesn't depend on Div255.
  EXPECT_EQ(screen.at(0, 0), 0xFFCFA529u);
}

// Random premultiplied layers over a random screen, in random places and
// regions, against pixman's OVER with the constant alpha as a solid mask.
TEST_F(ComposeTest, SourceOverEqualsPixmans) {
  // The fixed seed repeats the same rounds on each run, so a round number in a failure is enough
  // to find the case again.
  std::mt19937 random(53);
  constexpr LONG kWidth = 40;
  constexpr LONG kHeight = 30;
  for (int round = 0; round < 20; ++round) {
    Canvas screen(kWidth, kHeight);
    screen.Fill([&](LONG, LONG) { return std::uint32_t(random()) | 0xFF000000; });
    Canvas layer(23, 17);
    layer.Fill([&](LONG, LONG) {
      const std::uint32_t alpha = random() % 256;
      const std::uint32_t color = std::uint32_t(random());
      std::uint32_t pixel = alpha << 24;
      for (unsigned shift = 0; shift < 24; shift += 8) {
        // The division rounds down, which keeps each colour at or below its alpha, as
        // premultiplied pixels require.
        pixel |= ((color >> shift & 0xFF) * alpha / 255) << shift;
      }
      return pixel;
    });
    // x runs from -10 to 39 and y from -10 to 29, so a 23 x 17 layer can hang off any side of the
    // 40 x 30 screen.
    const LONG x = LONG(random() % 50) - 10;
    const LONG y = LONG(random() % 40) - 10;
    const BYTE constant = round % 2 == 0 ? 255 : BYTE(random() % 256);
    // The two rectangles join into an L, a region that a single bounding box can't stand in for.
    const HRGN region = CreateRectRgn(2, 1, 20, 9);
    const HRGN foot = CreateRectRgn(2, 9, 8, 16);
    CombineRgn(region, region, foot, RGN_OR);

    // The copy is taken before composing, and pixman draws straight into its storage. The vector
    // must therefore keep its size and outlive the pixman image.
    std::vector<std::uint32_t> expected = screen.Pixels();
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, expected.data(), kWidth * 4);
    pixman_image_t* source = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, 23, 17, reinterpret_cast<std::uint32_t*>(layer.Row(0)), 23 * 4);
    // Multiplying by 257 widens 8 bits to pixman's 16 without loss at either end: 0 stays 0 and
    // 255 becomes 65535.
    const pixman_color_t maskColor = {0, 0, 0, std::uint16_t(constant * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&maskColor);
    pixman_region32_t clip;
    // The same L in pixman's terms: width and height instead of right and bottom edges, and screen
    // coordinates instead of the layer's, hence the added x and y. Edges 2 to 20 become a width of
    // 18.
    pixman_region32_init_rect(&clip, x + 2, y + 1, 18, 8);
    pixman_region32_union_rect(&clip, &clip, x + 2, y + 9, 6, 7);
    pixman_image_set_clip_region32(dest, &clip);
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, dest, 0, 0, 0, 0, x, y, 23, 17);

    const ComposeLayer layers[] = {
        LayerOf(layer, LayerBlend::kPerPixelAlpha, constant, x, y, region)};
    ASSERT_TRUE(ComposeLayers(screen.bitmap(), layers, 1));
    EXPECT_EQ(screen.Pixels(), expected) << "round " << round;

    pixman_region32_fini(&clip);
    pixman_image_unref(mask);
    pixman_image_unref(source);
    pixman_image_unref(dest);
    EXPECT_TRUE(DeleteObject(region));
    EXPECT_TRUE(DeleteObject(foot));
  }
}

TEST_F(ComposeTest, TheColourKeyShowsWhatLiesBeneath) {
  constexpr std::uint32_t kKey = 0x000001;  // RGB(0, 0, 1)
  Canvas screen(3, 1);
  // The product wraps at 32 bits, giving 0xFF101010, 0xFE202020 and 0xFD303030. The differing top
  // bytes show whether a keyed pixel leaves the alpha beneath untouched too.
  screen.Fill([](LONG x, LONG) { return 0xFF101010u * std::uint32_t(x + 1); });
  const std::vector<std::uint32_t> beneath = screen.Pixels();
  Canvas layer(3, 1);
  // The last pixel is the key with a nonzero top byte and must still match, since the key is
  // compared by colour alone.
  const std::uint32_t pixels[] = {kKey, 0x00ABCDEF, kKey | 0x7F000000};
  layer.Fill([&](LONG x, LONG) { return pixels[x]; });
  ComposeLayer keyed = LayerOf(layer, LayerBlend::kColorKey);
  // A COLORREF has blue in its high byte and a pixel has it in the low one, so RGB(0, 0, 1) is
  // 0x010000 but must match pixel 0x000001.
  keyed.key = RGB(0, 0, 1);
  ASSERT_TRUE(ComposeLayers(screen.bitmap(), &keyed, 1));
  EXPECT_EQ(screen.Pixels(), (std::vector<std::uint32_t>{beneath[0], 0xFFABCDEF, beneath[2]}));
}

TEST_F(ComposeTest, LayersStackInOrderClippedByRegionsAndTheScreen) {
  Canvas screen(6, 4);
  Canvas lower(4, 4);
  lower.Fill([](LONG, LONG) { return 0x00FF0000u; });
  Canvas upper(4, 4);
  upper.Fill([](LONG, LONG) { return 0x000000FFu; });
  // The upper window shows only its left column and hangs off the screen.
  const HRGN column = CreateRectRgn(0, 0, 1, 4);
  // The first layer is the lowest. It starts at column -1 and so covers columns 0 to 2; the upper
  // one's region leaves it only screen column 2, from row 1 down. Row 0 of that column stays red,
  // and the rest turns blue.
  const ComposeLayer layers[] = {LayerOf(lower, LayerBlend::kOpaque, 255, -1, 0),
                                 LayerOf(upper, LayerBlend::kOpaque, 255, 2, 1, column)};
  ASSERT_TRUE(ComposeLayers(screen.bitmap(), layers, 2));
  const std::uint32_t r = 0xFFFF0000, b = 0xFF0000FF, o = 0;
  EXPECT_EQ(screen.Pixels(), (std::vector<std::uint32_t>{r, r, r, o, o, o,  //
                                                         r, r, b, o, o, o,  //
                                                         r, r, b, o, o, o,  //
                                                         r, r, b, o, o, o}));
  EXPECT_TRUE(DeleteObject(column));
}

TEST_F(ComposeTest, TheSse2RowsEqualTheirScalarTwinBitForBit) {
  std::mt19937 random(53);
  for (int round = 0; round < 200; ++round) {
    // Any bytes: sources whose colour exceeds their alpha must saturate alike.
    const LONG count = LONG(random() % 37);
    std::vector<BYTE> from(std::size_t(count) * 4), scalar(from.size());
    for (BYTE& byte : from) byte = BYTE(random());
    for (BYTE& byte : scalar) byte = BYTE(random());
    // Both functions blend in place, so the second needs its own copy of the destination, taken
    // before the first one runs.
    std::vector<BYTE> vector = scalar;
    const std::uint32_t constant = round % 3 == 0 ? 255 : random() % 256;
    const std::uint32_t fill = round % 2 == 0 ? 0 : 0xFF000000;
    platform::gdi::blend::BlendRowScalar(from.data(), scalar.data(), count, constant, fill);
    platform::gdi::blend::BlendRowSse2(from.data(), vector.data(), count, constant, fill);
    ASSERT_EQ(vector, scalar) << "round " << round;
  }
}

TEST_F(ComposeTest, BadLayersDrawNothing) {
  Canvas screen(2, 2);
  Canvas layer(2, 2);
  layer.Fill([](LONG, LONG) { return 0x00FFFFFFu; });
  Canvas gray(2, 2, 8);
  // The valid layer comes first, so drawing layers as they are checked would leave white pixels
  // behind. All layers have to pass before the first is drawn.
  const ComposeLayer layers[] = {LayerOf(layer, LayerBlend::kOpaque),
                                 LayerOf(gray, LayerBlend::kOpaque)};
  SetLastError(0);
  EXPECT_FALSE(ComposeLayers(screen.bitmap(), layers, 2));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  ComposeLayer badRegion = LayerOf(layer, LayerBlend::kOpaque);
  // A live handle of the wrong kind, rather than a null one, which other layers use to mean no
  // region.
  badRegion.region = reinterpret_cast<HRGN>(layer.bitmap());
  EXPECT_FALSE(ComposeLayers(screen.bitmap(), &badRegion, 1));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_FALSE(ComposeLayers(reinterpret_cast<HBITMAP>(screen.dc()), layers, 1));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_EQ(screen.InkBox(0), (RECT{0, 0, 0, 0}));
}

}  // namespace
}  // namespace gditest
