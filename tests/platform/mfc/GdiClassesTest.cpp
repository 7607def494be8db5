// The GDI wrappers, rectangles and memory files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/mfc/DeviceContext.h"
#include "platform/mfc/MemFile.h"

namespace {

// A 6 x 4 top-down 32-bit canvas in a memory context.
class Canvas {
 public:
  Canvas() {
    BITMAPINFO info{};
    // A negative height makes the bitmap top-down, so pixels_[0] is the top-left pixel and Rows()
    // can index by y * kWidth + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The bits belong to the bitmap, so this pointer is valid only as long as bitmap_ holds it.
    pixels_ = static_cast<const DWORD*>(bits);
    dc.CreateCompatibleDC(nullptr);
    previous_ = dc.SelectObject(&bitmap_);
  }
  // The bitmap member is destroyed before the context, and a bitmap still selected into a context
  // cannot be deleted. The old one therefore goes back first.
  ~Canvas() { dc.SelectObject(previous_); }

  // The canvas as rows of letters, one per colour in `legend` ('.' for others).
  std::vector<std::string> Rows(const std::vector<std::pair<COLORREF, char>>& legend) const {
    std::vector<std::string> rows;
    for (int y = 0; y < kHeight; ++y) {
      std::string row;
      for (int x = 0; x < kWidth; ++x) {
        // The mask drops the unused top byte, which drawing need not leave at a known value.
        const DWORD bgr = pixels_[y * kWidth + x] & 0xFFFFFF;
        // A 32-bit pixel keeps red in the higher byte and a COLORREF keeps it in the lowest. kDark
        // is stored as 0x14283C and becomes the COLORREF 0x3C2814.
        const COLORREF colour = RGB(bgr >> 16, (bgr >> 8) & 0xFF, bgr & 0xFF);
        char letter = '.';
        for (const auto& [known, name] : legend) {
          if (known == colour) letter = name;
        }
        row += letter;
      }
      rows.push_back(row);
    }
    return rows;
  }

  static constexpr int kWidth = 6;
  static constexpr int kHeight = 4;
  CDC dc;

 private:
  CBitmap bitmap_;
  const DWORD* pixels_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

constexpr COLORREF kLight = RGB(250, 250, 250);
constexpr COLORREF kDark = RGB(20, 40, 60);
constexpr COLORREF kBackground = RGB(0, 0, 200);

TEST(GdiClassesTest, Draw3dRectFramesWithTwoColoursAndFillSolidRectFills) {
  // The inner scope ends the canvas before the count is taken again, so its own bitmap and context
  // do not matter.
  const std::size_t objectsBefore = platform::gdi::LiveGdiObjectCount();
  {
    Canvas canvas;
    canvas.dc.FillSolidRect(CRect(0, 0, 6, 4), kBackground);
    // Right and bottom are exclusive: the frame covers columns 1 to 4 and rows 0 to 2.
    canvas.dc.Draw3dRect(CRect(1, 0, 5, 3), kLight, kDark);
    canvas.dc.FillSolidRect(5, 3, 1, 1, kLight);
    // The top-right and bottom-left corners belong to the dark edges.
    EXPECT_EQ(canvas.Rows({{kLight, 'L'}, {kDark, 'd'}, {kBackground, 'b'}}),
              (std::vector<std::string>{"bLLLdb", "bLbbdb", "bddddb", "bbbbbL"}));
  }
  EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), objectsBefore) << "a brush or bitmap leaked";
}

TEST(GdiClassesTest, RectanglesMoveGrowAndMeet) {
  CRect rect(10, 20, 30, 60);
  EXPECT_EQ(rect.Width(), 20);
  EXPECT_EQ(rect.Height(), 40);
  EXPECT_EQ(rect.CenterPoint(), CPoint(20, 40));
  // Each side moves outwards, so the width grows by 2 and the height by 4.
  rect.InflateRect(1, 2);
  EXPECT_EQ(rect, CRect(9, 18, 31, 62));
  rect.OffsetRect(-9, -18);
  EXPECT_EQ(rect, CRect(0, 0, 22, 44));
  // The four amounts are left, top, right and bottom; only the top moves, from 0 to 3.
  rect.DeflateRect(0, 3, 0, 0);
  EXPECT_EQ(rect.TopLeft(), CPoint(0, 3));
  EXPECT_TRUE(rect.PtInRect(CPoint(0, 3)));
  EXPECT_FALSE(rect.PtInRect(CPoint(22, 3))) << "the right edge is outside";
  CRect overlap;
  // The overlap takes the larger left and top, 20 and 40, and the smaller right and bottom, 22 and
  // 44.
  EXPECT_TRUE(overlap.IntersectRect(rect, CRect(20, 40, 50, 50)));
  EXPECT_EQ(overlap, CRect(20, 40, 22, 44));
  // Without an overlap the result is emptied and does not keep the earlier rectangle.
  EXPECT_FALSE(overlap.IntersectRect(rect, CRect(100, 100, 110, 110)));
  EXPECT_TRUE(overlap.IsRectEmpty());
}

TEST(GdiClassesTest, AMemoryFileGrowsReadsBackAndSeeksWithinBounds) {
  CMemFile file;
  EXPECT_TRUE(file.Write("hello", 5));
  // Two past the end of 5 bytes is position 7. The one-byte write there makes the length 8 and
  // leaves bytes 5 and 6 as the gap.
  EXPECT_EQ(file.Seek(2, CMemFile::end), 7);
  EXPECT_TRUE(file.Write("!", 1));  // past the end: the gap reads as zeros
  EXPECT_EQ(file.GetLength(), 8u);
  EXPECT_EQ(file.Seek(-1, CMemFile::begin), -1) << "no position before the start";
  // A refused seek leaves the position where it was.
  EXPECT_EQ(file.GetPosition(), 8u);
  file.SeekToBegin();
  char read[16] = {};
  EXPECT_EQ(file.Read(read, sizeof(read)), 8u) << "a read stops at the end";
  EXPECT_EQ(std::memcmp(read, "hello\0\0!", 8), 0);
  EXPECT_EQ(file.Read(read, 1), 0u);
  EXPECT_TRUE(file.SetLength(2));
  // Cutting the file below the position pulls the position back to the new end.
  EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(GdiClassesTest, AMemoryFileOverACallersBufferNeverGrowsIt) {
  BYTE buffer[4] = {'a', 'b', 'c', 'd'};
  CMemFile file(buffer, sizeof(buffer));
  EXPECT_EQ(file.GetLength(), 4u);
  file.Seek(2, CMemFile::begin);
  // These two bytes fill the buffer exactly and move the position to 4, so the next byte has no
  // place.
  EXPECT_TRUE(file.Write("XY", 2));
  EXPECT_FALSE(file.Write("Z", 1)) << "no room left";
  EXPECT_FALSE(file.SetLength(5));
  // The caller's array itself has changed, which shows that the file works on it and not on a
  // copy.
  EXPECT_EQ(std::memcmp(buffer, "abXY", 4), 0);
}

}  // namespace
