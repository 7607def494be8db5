// The object table: handles, selection into contexts, stock objects and the
// formats of the bitmaps made for a context.
#include <cstring>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/WinHandle.h"
#include "platform/ScreenContext.h"
#include "platform/WinDef.h"

namespace gditest {
namespace {

using ObjectTest = GdiTest;

// The structure starts zeroed, so if GetObjectW fails the test is marked as failed and the depth
// reads as 0.
WORD BitsOf(HBITMAP bitmap) {
  BITMAP bm{};
  EXPECT_EQ(GetObjectW(bitmap, sizeof bm, &bm), int(sizeof bm));
  return bm.bmBitsPixel;
}

TEST_F(ObjectTest, HandlesOfDeletedObjectsNameNothing) {
  const HBITMAP first = CreateBitmap(2, 2, 1, 32, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(DeleteObject(first));
  // The next object may take the slot, but not the handle.
  const HBITMAP second = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_NE(second, first);
  BITMAP bm{};
  // A stale handle must not reach the bitmap that may now occupy its slot, or the old owner could
  // read or delete someone else's object.
  EXPECT_EQ(GetObjectW(first, sizeof bm, &bm), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(DeleteObject(first));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  const HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, first), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The second bitmap is still alive, so none of the calls made with the old handle touched it.
  EXPECT_TRUE(DeleteObject(second));
}

TEST_F(ObjectTest, GdiObjectsAndKernelObjectsAreClosedApart) {
  const HBITMAP bitmap = CreateBitmap(1, 1, 1, 1, nullptr);
  const HDC dc = CreateCompatibleDC(nullptr);
  // Each family has its own closing call: CloseHandle refuses a bitmap and DeleteObject refuses a
  // context. Both objects survive the wrong call, as their proper deletion at the end shows.
  EXPECT_FALSE(CloseHandle(bitmap));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(DeleteObject(dc));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Contexts have no description.
  EXPECT_EQ(GetObjectW(dc, sizeof(DIBSECTION), nullptr), 0);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(ObjectTest, ABitmapLivesInOneMemoryContextAtATime) {
  const HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
  const HDC first = CreateCompatibleDC(nullptr);
  const HDC second = CreateCompatibleDC(first);
  const HDC screen = GetDC(nullptr);

  // A new context holds the stock monochrome bitmap, in every context at once.
  const HGDIOBJ stock = SelectObject(first, bitmap);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(BitsOf(static_cast<HBITMAP>(stock)), 1);
  // Selecting the bitmap again where it already is counts as a plain replacement, so it is
  // returned as the previous object. Only a different context is turned away.
  EXPECT_EQ(SelectObject(first, bitmap), bitmap);
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The stock bitmap is exempt from the rule of one context. Getting it back as the previous
  // object also shows that the refused selection left the second context unchanged.
  EXPECT_EQ(SelectObject(second, stock), stock);
  // Bitmaps go into memory contexts only, so the screen's context refuses one even if it is free.
  EXPECT_EQ(SelectObject(screen, bitmap), nullptr);
  EXPECT_EQ(SelectObject(first, first), nullptr);

  // A selected bitmap is not deleted; once its context is gone it is free.
  EXPECT_FALSE(DeleteObject(bitmap));
  // Deleting the context releases what it held, so the bitmap can now enter the second context.
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_EQ(SelectObject(second, bitmap), stock);
  // The stock bitmap is put back first, because DeleteObject would refuse the bitmap while it is
  // selected.
  EXPECT_EQ(SelectObject(second, stock), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  // Deleting a stock object does nothing.
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_EQ(BitsOf(static_cast<HBITMAP>(stock)), 1);
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(ObjectTest, ContextsGoBackTheWayTheyCame) {
  const HWND window = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(GetDC(window), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  // A context from GetDC ends with ReleaseDC and one from CreateCompatibleDC with DeleteDC. The
  // wrong call fails and leaves the context usable, so the right one still succeeds below.
  EXPECT_FALSE(DeleteDC(screen));
  EXPECT_EQ(ReleaseDC(nullptr, memory), 0);
  // The window given back must be the one the context was obtained for, here null for the screen.
  EXPECT_EQ(ReleaseDC(window, screen), 0);
  const HBRUSH brush = CreateSolidBrush(0);
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(brush)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // A second release finds nothing to give back and returns 0.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
  EXPECT_TRUE(GdiFlush());
}

TEST_F(ObjectTest, BitmapsMadeForAContextTakeItsFormat) {
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  Info info(4, 4, 8);
  info.SetDistinctColors(256);
  const HBITMAP section =
      CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);

  const HBITMAP forScreen = CreateCompatibleBitmap(screen, 4, 4);
  // The memory context still holds the monochrome stock bitmap, so a bitmap made to match it has 1
  // bit per pixel although the context itself was made from the screen. Once the 8-bit section is
  // selected, the same call gives 8 bits.
  const HBITMAP forNewContext = CreateCompatibleBitmap(memory, 4, 4);
  const HGDIOBJ stock = SelectObject(memory, section);
  const HBITMAP forSection = CreateCompatibleBitmap(memory, 4, 4);
  EXPECT_EQ(BitsOf(forScreen), 32);
  EXPECT_EQ(BitsOf(forNewContext), 1);
  EXPECT_EQ(BitsOf(forSection), 8);
  // Without a size the stock bitmap stands in.
  EXPECT_EQ(CreateCompatibleBitmap(screen, 0, 4), stock);
  EXPECT_EQ(CreateBitmap(4, 0, 1, 32, nullptr), stock);
  EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // The section has to leave the context before the loop can delete it.
  SelectObject(memory, stock);
  for (const HBITMAP bitmap : {forScreen, forNewContext, forSection, section}) {
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(ObjectTest, DeviceBitmapsHoldTheRowsTheyAreGiven) {
  const struct {
    UINT asked;
    WORD made;
  } depths[] = {{1, 1}, {2, 4}, {5, 8}, {15, 16}, {17, 24}, {32, 32}};
  // A depth that is not supported is rounded up to the next one that is: 2 becomes 4, 5 becomes 8,
  // 15 becomes 16 and 17 becomes 24. Above 32 there is nothing to round to, so 33 fails.
  for (const auto& d : depths) {
    const HBITMAP bitmap = CreateBitmap(3, 2, 1, d.asked, nullptr);
    EXPECT_EQ(BitsOf(bitmap), d.made) << d.asked;
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(CreateBitmap(3, 2, 1, 33, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(3, 2, 2, 8, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // Rows top-down, padded to 2 bytes: 3 pixels of 8 bits take 4.
  const BYTE rows[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  const HBITMAP bitmap = CreateBitmap(3, 2, 1, 8, rows);
  BYTE out[8] = {};
  // Without a buffer the call only reports the size needed: 2 rows of 4 bytes.
  EXPECT_EQ(GetBitmapBits(bitmap, 0, nullptr), 8);
  EXPECT_EQ(GetBitmapBits(bitmap, 6, out), 6);
  EXPECT_EQ(std::memcmp(out, rows, 6), 0);
  // The seventh source byte is 6, so a zero here shows that the copy stopped at the 6 bytes asked
  // for.
  EXPECT_EQ(out[6], 0);
  platform::gdi::BitmapPixels pixels{};
  ASSERT_TRUE(platform::gdi::GetBitmapPixels(bitmap, &pixels));
  EXPECT_EQ(pixels.bitsPerPixel, 8);
  // The rows are reached through rowStep, since the stored rows need not have the 2-byte padding
  // of the input. Row 1, column 2 holds 6.
  EXPECT_EQ(pixels.topRow[pixels.rowStep + 2], 6);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(platform::gdi::GetBitmapPixels(bitmap, &pixels));
}

TEST_F(ObjectTest, BrushesAreSelectedAndDescribed) {
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  LOGBRUSH logBrush{};
  EXPECT_EQ(GetObjectW(brush, sizeof logBrush, &logBrush), int(sizeof logBrush));
  EXPECT_EQ(logBrush.lbStyle, BS_SOLID);
  EXPECT_EQ(logBrush.lbColor, RGB(1, 2, 3));
  // A short buffer gets only the leading part of the description, and the return value is the
  // number of bytes written.
  EXPECT_EQ(GetObjectW(brush, 4, &logBrush), 4);

  const HDC first = CreateCompatibleDC(nullptr);
  const HDC second = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(first, brush), GetStockObject(WHITE_BRUSH));
  // Unlike a bitmap, a brush may be in several contexts at once. It stays undeletable until the
  // last of them lets go: deleting the first context is not enough, replacing it in the second is.
  EXPECT_EQ(SelectObject(second, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(second, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteDC(second));

  // Deleting a stock brush reports success but changes nothing, so its colour can still be read
  // afterwards.
  EXPECT_TRUE(DeleteObject(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(GetObjectW(GetStockObject(GRAY_BRUSH), sizeof logBrush, &logBrush),
            int(sizeof logBrush));
  EXPECT_EQ(logBrush.lbColor, RGB(128, 128, 128));
  EXPECT_EQ(GetStockObject(99), nullptr);
}

}  // namespace
}  // namespace gditest
