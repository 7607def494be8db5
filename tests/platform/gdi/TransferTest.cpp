// A plain copy between bitmaps of one format moves stored bytes instead of
// pixel values; what it leaves must be exactly what copying pixel by pixel
// leaves, at every depth and row order, clipped or not, and within one bitmap.
// A solid fill repeats one pixel's bytes; it must leave what the pattern
// copy, which writes value by value, leaves.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/GdiDrawing.h"
#include "platform/GdiRegions.h"
#include "platform/WinDef.h"
#include "platform/gdi/GdiTestSupport.h"

namespace gditest {
namespace {

using TransferTest = GdiTest;

constexpr LONG kWidth = 37;
constexpr LONG kHeight = 9;

// A DIB section of random bytes, padding included, in a context of its own.
class Section {
 public:
  Section(WORD bits, bool topDown, unsigned seed) : bits_(bits), topDown_(topDown) {
    Info info(kWidth, topDown ? -kHeight : kHeight, bits);
    void* pixels = nullptr;
    bitmap_ = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &pixels, nullptr, 0);
    pixels_ = static_cast<BYTE*>(pixels);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < Size(); ++i) pixels_[i] = static_cast<BYTE>(random());
    dc_ = CreateCompatibleDC(nullptr);
    stock_ = SelectObject(dc_, bitmap_);
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
  ~Section() {
    SelectObject(dc_, stock_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }

  HDC dc() const { return dc_; }
  std::size_t Size() const { return DibStride(kWidth, bits_) * kHeight; }
  std::vector<BYTE> Bytes() const { return {pixels_, pixels_ + Size()}; }

  // Pixel (x, y) of a copy of the bytes takes the bits of pixel (fromX, fromY) of `from`.
  void CopyPixel(std::vector<BYTE>& to, LONG x, LONG y, const std::vector<BYTE>& from, LONG fromX,
                 LONG fromY) const {
    for (unsigned bit = 0; bit < bits_; ++bit) {
      const std::size_t toBit = BitOf(x, y) + bit;
      const std::size_t fromBit = BitOf(fromX, fromY) + bit;
      const BYTE mask = static_cast<BYTE>(0x80 >> toBit % 8);
      const bool set = (from[fromBit / 8] & 0x80 >> fromBit % 8) != 0;
      to[toBit / 8] = static_cast<BYTE>(set ? to[toBit / 8] | mask : to[toBit / 8] & ~mask);
    }
  }

 private:
  std::size_t BitOf(LONG x, LONG y) const {
    const auto stored = static_cast<std::size_t>(topDown_ ? y : kHeight - 1 - y);
    return stored * DibStride(kWidth, bits_) * 8 + static_cast<std::size_t>(x) * bits_;
  }

  WORD bits_;
  bool topDown_;
  HBITMAP bitmap_ = nullptr;
  BYTE* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ stock_ = nullptr;
};

struct Case {
  const char* name;
  bool withinOneBitmap;
  RECT dest;  // left, top, width, height as given to BitBlt
  POINT source;
  std::vector<RECT> clip;  // none: the whole bitmap
};

// Rows that start and end on whole bytes at every depth and rows that do
// not, rectangles past the edges of either bitmap, clip regions of several
// pieces, and overlapping copies within one bitmap in each direction.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"whole bitmap", false, {0, 0, kWidth, kHeight}, {0, 0}, {}},
      {"byte-aligned block", false, {8, 1, 16, 5}, {16, 2}, {}},
      {"unaligned block", false, {3, 2, 30, 7}, {5, 0}, {}},
      {"past every edge", false, {-5, -3, 60, 20}, {2, 1}, {}},
      {"one pixel at the far corner", false, {36, 8, 1, 1}, {0, 0}, {}},
      {"clip of two pieces",
       false,
       {0, 0, kWidth, kHeight},
       {0, 0},
       {{1, 1, 9, 4}, {17, 3, 35, 8}}},
      {"clip past the source", false, {4, 2, 30, 6}, {9, 4}, {{0, 0, 20, 9}, {24, 5, 37, 9}}},
      {"down over itself", true, {0, 2, kWidth, 7}, {0, 0}, {}},
      {"up over itself", true, {0, 0, kWidth, 7}, {0, 2}, {}},
      {"right along its rows", true, {8, 0, 24, kHeight}, {0, 0}, {}},
      {"left along its rows", true, {0, 0, 24, kHeight}, {8, 0}, {}},
      {"diagonal, unaligned", true, {3, 1, 30, 8}, {1, 0}, {}},
  };
  return cases;
}

bool InsideAny(const std::vector<RECT>& rects, LONG x, LONG y) {
  if (rects.empty()) return true;
  for (const RECT& r : rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

void ClipTo(HDC dc, const std::vector<RECT>& rects) {
  if (rects.empty()) return;
  const HRGN clip = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& r : rects) {
    const HRGN piece = CreateRectRgnIndirect(&r);
    CombineRgn(clip, clip, piece, RGN_OR);
    DeleteObject(piece);
  }
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
}

TEST_F(TransferTest, CopiesBetweenLikeFormatsLeaveThePixelByPixelBytes) {
  for (const WORD bits : {1, 4, 8, 16, 24, 32}) {
    for (const bool topDown : {true, false}) {
      for (const Case& test : Cases()) {
        SCOPED_TRACE(std::to_string(bits) + " bits " + (topDown ? "top-down, " : "bottom-up, ") +
                     test.name);
        Section dest(bits, topDown, 1);
        Section other(bits, topDown, 2);
        const Section& source = test.withinOneBitmap ? dest : other;
        const std::vector<BYTE> before = dest.Bytes();
        const std::vector<BYTE> sourceBefore = source.Bytes();
        std::vector<BYTE> expected = before;
        const LONG offsetX = test.source.x - test.dest.left;
        const LONG offsetY = test.source.y - test.dest.top;
        for (LONG y = std::max<LONG>(0, test.dest.top); y < kHeight; ++y) {
          for (LONG x = std::max<LONG>(0, test.dest.left); x < kWidth; ++x) {
            const LONG fromX = x + offsetX;
            const LONG fromY = y + offsetY;
            const bool copied = x < test.dest.left + test.dest.right &&
                                y < test.dest.top + test.dest.bottom && fromX >= 0 &&
                                fromX < kWidth && fromY >= 0 && fromY < kHeight &&
                                InsideAny(test.clip, x, y);
            if (copied) dest.CopyPixel(expected, x, y, sourceBefore, fromX, fromY);
          }
        }
        ClipTo(dest.dc(), test.clip);
        ASSERT_TRUE(BitBlt(dest.dc(), test.dest.left, test.dest.top, test.dest.right,
                           test.dest.bottom, source.dc(), test.source.x, test.source.y, SRCCOPY));
        ASSERT_EQ(dest.Bytes(), expected);
      }
    }
  }
}

TEST_F(TransferTest, SolidFillsLeaveThePatternCopysBytes) {
  const HBRUSH brush = CreateSolidBrush(RGB(0x5A, 0xC3, 0x96));
  for (const WORD bits : {1, 4, 8, 16, 24, 32}) {
    for (const Case& test : Cases()) {
      if (test.withinOneBitmap) continue;
      SCOPED_TRACE(std::to_string(bits) + " bits, " + test.name);
      Section filled(bits, false, 1);
      Section patterned(bits, false, 1);
      const RECT area = {test.dest.left, test.dest.top, test.dest.left + test.dest.right,
                         test.dest.top + test.dest.bottom};
      ClipTo(filled.dc(), test.clip);
      ClipTo(patterned.dc(), test.clip);
      ASSERT_TRUE(FillRect(filled.dc(), &area, brush));
      const HGDIOBJ previous = SelectObject(patterned.dc(), brush);
      ASSERT_TRUE(PatBlt(patterned.dc(), area.left, area.top, test.dest.right, test.dest.bottom,
                         PATCOPY));
      SelectObject(patterned.dc(), previous);
      ASSERT_EQ(filled.Bytes(), patterned.Bytes());
    }
  }
  DeleteObject(brush);
}

}  // namespace
}  // namespace gditest
