/*
 * Checks the image list functions in two ways: by their return values as a list grows, shrinks and
 * is destroyed, and by the pixels they draw. Small bitmaps of one colour and a mask with its left
 * half set serve as images. Canvas supplies a surface whose memory can be read directly, so a test
 * draws through the DC and then looks at single pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/CommCtrl.h"
#include "platform/GdiDrawing.h"

namespace {

// At 8 pixels a row of the mask fits in one byte; LeftHalfMask counts on that.
constexpr int kSize = 8;

// A kSize x kSize 32-bit bitmap of one colour.
HBITMAP Solid(COLORREF colour) {
  // A COLORREF is 0x00BBGGRR and the bitmap wants 0x00RRGGBB, so red and blue change places: kRed,
  // 0x0000FF, becomes 0xFF0000. The caller deletes the bitmap.
  const DWORD pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  const std::vector<DWORD> pixels(kSize * kSize, pixel);
  return CreateBitmap(kSize, kSize, 1, 32, pixels.data());
}

// A monochrome mask whose left half is set (transparent).
HBITMAP LeftHalfMask() {
  // Rows of 8 pixels padded to 2 bytes; the high bit is the leftmost pixel.
  std::vector<BYTE> bits(kSize * 2, 0);
  // 0xF0 is 11110000 in binary, so columns 0 to 3 are set. The second byte of each row is padding,
  // hence the step of 2.
  for (int y = 0; y < kSize; ++y) bits[static_cast<std::size_t>(y) * 2] = 0xF0;
  return CreateBitmap(kSize, kSize, 1, 1, bits.data());
}

// A 32-bit surface to draw on, filled with one colour.
struct Canvas {
  explicit Canvas(COLORREF fill) {
    BITMAPINFO info{};
    // Two images wide. The negative height makes the rows run from the top down, which lets At
    // find a pixel at y * 16 + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2 * kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits),
                              nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
    const HBRUSH brush = CreateSolidBrush(fill);
    const RECT all{0, 0, 2 * kSize, kSize};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    // The bitmap has to leave the DC before it can be deleted. Its pixels go with it, so bits is
    // valid only as long as the Canvas.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  COLORREF At(int x, int y) const {
    const DWORD pixel = bits[y * 2 * kSize + x];
    return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
  }
  HBITMAP bitmap = nullptr;
  DWORD* bits = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previous = nullptr;
};

constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

TEST(ImageListTest, AListGrowsAndRefusesIndicesOutsideIt) {
  const HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_NE(list, nullptr);
  const HBITMAP red = Solid(kRed);
  for (int expected : {0, 1, 2}) EXPECT_EQ(ImageList_Add(list, red, nullptr), expected);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);

  // The face list page sets the count first and then replaces each image.
  EXPECT_TRUE(ImageList_SetImageCount(list, 5));
  EXPECT_EQ(ImageList_GetImageCount(list), 5);
  // With a count of 5 the last index is 4, so 5 is the first one outside.
  for (int index : {-1, 5, 99}) EXPECT_FALSE(ImageList_Replace(list, index, red, nullptr)) << index;
  EXPECT_TRUE(ImageList_Replace(list, 4, red, nullptr));
  EXPECT_FALSE(ImageList_Replace(list, 0, nullptr, nullptr));
  EXPECT_TRUE(ImageList_Remove(list, 0));
  // Index 4 was good until the removal above left four images.
  EXPECT_FALSE(ImageList_Remove(list, 4));
  EXPECT_EQ(ImageList_GetImageCount(list), 4);

  int cx = 0;
  int cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, kSize);
  EXPECT_EQ(cy, kSize);
  EXPECT_FALSE(ImageList_GetIconSize(list, nullptr, &cy));
  // An index of -1 removes all images.
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);

  EXPECT_TRUE(ImageList_Destroy(list));
  // The handle names nothing now, and nothing follows it.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_Add(list, red, nullptr), -1);
  EXPECT_EQ(ImageList_Create(0, kSize, ILC_COLOR32, 1, 1), nullptr);
  // That is 2 to the power of 40 pixels, a product that would wrap to 0 in 32 bits.
  EXPECT_EQ(ImageList_Create(1 << 20, 1 << 20, ILC_COLOR32, 1, 1), nullptr)
      << "far too many pixels";
  DeleteObject(red);
}

TEST(ImageListTest, AMaskLeavesWhatIsBeneathAndAnImageWithoutOneCoversAll) {
  const HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, 2, 1);
  const HBITMAP red = Solid(kRed);
  const HBITMAP blue = Solid(kBlue);
  const HBITMAP mask = LeftHalfMask();
  ASSERT_EQ(ImageList_Add(list, red, mask), 0);
  ASSERT_EQ(ImageList_Add(list, blue, nullptr), 1);

  // Image 0 goes to columns 0 to 7 and image 1 to columns 8 to 15. The white fill differs from
  // both, so it shows where the mask kept the drawing away.
  Canvas canvas(kWhite);
  EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc, kSize, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, 2, canvas.dc, 0, 0, ILD_NORMAL));
  // The first and the last row together show that the full height was drawn.
  for (int y : {0, kSize - 1}) {
    EXPECT_EQ(canvas.At(1, y), kWhite) << "masked";
    EXPECT_EQ(canvas.At(kSize - 1, y), kRed);
    EXPECT_EQ(canvas.At(kSize, y), kBlue);
    EXPECT_EQ(canvas.At(2 * kSize - 1, y), kBlue);
  }
  ImageList_Destroy(list);
  for (HBITMAP bitmap : {red, blue, mask}) DeleteObject(bitmap);
}

}  // namespace
