#include <array>

#include "platform/user32/UserTest.h"
#include "platform/WinError.h"
#include "platform/WinResources.h"

namespace {

// A packed DIB of 2 x 2 pixels at 24 bits, bottom-up: blue and green in the
// bottom row, red and white in the top one, each row padded to 8 bytes.
constexpr std::array<unsigned char, 56> kSquare{
    40,  0, 0,   0,   2,   0,   0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
    0,   0, 0,   0,   16,  0,   0, 0,                           // size, width, height, planes, bits
    0,   0, 0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  // resolution, colours
    255, 0, 0,   0,   255, 0,   0, 0,                           // bottom row
    0,   0, 255, 255, 255, 255, 0, 0,                           // top row
};
constexpr std::array<platform::ResourceEntry, 2> kBitmaps{{
    {kResourceTypeBitmap, 165, kSquare.data(), kSquare.size()},
    {kResourceTypeBitmap, 166, kSquare.data(), kSquare.size() - 1},  // a row cut short
}};

class BitmapResourceTest : public UserTest {
 protected:
  BitmapResourceTest() {
    EXPECT_TRUE(
        platform::RegisterModuleResources(nullptr, platform::ModuleResources{{}, kBitmaps}));
  }
  ~BitmapResourceTest() override { platform::UnregisterModuleResources(nullptr); }
};

TEST_F(BitmapResourceTest, LoadsAPackedDibAndRefusesOneCutShort) {
  const HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(165));
  ASSERT_NE(bitmap, nullptr);
  BITMAP description{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof(description), &description),
            static_cast<int>(sizeof(description)));
  EXPECT_EQ(description.bmWidth, 2);
  EXPECT_EQ(description.bmHeight, 2);
  const HDC context = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(context, bitmap);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::array<unsigned char, 16> pixels{};
  SelectObject(context, previous);
  ASSERT_EQ(GetDIBits(context, bitmap, 0, 2, pixels.data(), &info, DIB_RGB_COLORS), 2);
  DeleteDC(context);
  // Top-down now: red, white, then blue, green (blue, green, red, unused).
  EXPECT_EQ((std::array<unsigned char, 4>{pixels[0], pixels[1], pixels[2], pixels[4]}),
            (std::array<unsigned char, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixels[8], 255);
  EXPECT_EQ(pixels[13], 255);
  DeleteObject(bitmap);

  SetLastError(0);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(166)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(167)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace
