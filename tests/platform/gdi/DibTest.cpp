// DIB sections, device-dependent bitmaps and rows moved in and out of them
// in DIB form.
#include <cstring>

#include "platform/gdi/GdiTestSupport.h"
#include "platform/FaultSeams.h"
#include "platform/ScreenContext.h"
#include "platform/WinDef.h"

namespace gditest {
namespace {

using DibTest = GdiTest;

// One pixel format for the round trip. The masks are copied into a header only when the
// compression is BI_BITFIELDS.
struct DepthCase {
  const char* name;
  WORD bits;
  DWORD compression;
  DWORD masks[3];
  LONG height;  // negative: top-down
};

// Each case has five rows in either direction, because the test passes 5 as its line count. In the
// last case red has the low byte and blue the high one, the reverse of the usual 32-bit order, so
// a fixed channel order can't pass for reading the masks.
constexpr DepthCase kDepths[] = {
    {"1 bit", 1, BI_RGB, {}, 5},
    {"4 bits", 4, BI_RGB, {}, 5},
    {"8 bits", 8, BI_RGB, {}, 5},
    {"8 bits top-down", 8, BI_RGB, {}, -5},
    {"16 bits", 16, BI_RGB, {}, 5},
    {"16 bits 5-6-5", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 5},
    {"24 bits", 24, BI_RGB, {}, 5},
    {"32 bits", 32, BI_RGB, {}, 5},
    {"32 bits blue high", 32, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000}, -5},
};

// Depths up to 8 bits get a full table of 2, 16 or 256 colours. The signed height goes through
// unchanged, so a negative one makes a top-down DIB.
Info InfoOf(const DepthCase& c, LONG width) {
  Info info(width, c.height, c.bits, c.compression);
  if (c.compression == BI_BITFIELDS) std::memcpy(info.masks, c.masks, sizeof c.masks);
  if (c.bits <= 8) info.SetDistinctColors(1 << c.bits);
  return info;
}

TEST_F(DibTest, SectionsOfEveryDepthRoundTripThroughSetAndGetDIBits) {
  // At 13 pixels the rows of every depth below 32 bits need padding to reach a multiple of 4
  // bytes: 24 bits take 39 bytes, stored as 40.
  constexpr LONG kWidth = 13;
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const DepthCase& c : kDepths) {
    SCOPED_TRACE(c.name);
    Info info = InfoOf(c, kWidth);
    void* bits = nullptr;
    const HBITMAP section =
        CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    const std::vector<BYTE> rows = PatternRows(kWidth, 5, c.bits);
    EXPECT_EQ(SetDIBits(dc, section, 0, 5, rows.data(), info.get(), DIB_RGB_COLORS), 5);
    // The section's memory holds the rows as they were given.
    EXPECT_EQ(std::memcmp(bits, rows.data(), rows.size()), 0);

    Info back = InfoOf(c, kWidth);
    // Clearing the table first proves that the colours compared below were written by GetDIBits.
    // The masks are put back afterwards, since a BITMAPINFO keeps them where its colour table
    // begins.
    std::memset(back.colors, 0, sizeof back.colors);
    if (c.compression == BI_BITFIELDS) std::memcpy(back.masks, c.masks, sizeof c.masks);
    std::vector<BYTE> out(rows.size());
    EXPECT_EQ(GetDIBits(dc, section, 0, 5, out.data(), back.get(), DIB_RGB_COLORS), 5);
    EXPECT_EQ(out, rows);
    EXPECT_EQ(back.header.biSizeImage, rows.size());
    if (c.bits <= 8) {
      // The shift gives the table's size in bytes: 4 << 8 is 1024, for 256 entries of 4 bytes.
      EXPECT_EQ(std::memcmp(back.colors, info.colors, sizeof(RGBQUAD) << c.bits), 0);
    }
    EXPECT_TRUE(DeleteObject(section));
  }
  EXPECT_TRUE(DeleteDC(dc));
}

// The colour of pixel x of a row in the case's format.
COLORREF ColorAt(const Info& info, const std::vector<BYTE>& rows, std::size_t row, LONG x) {
  // Rows start at multiples of the padded stride, not of the pixel bytes: 9 pixels of 24 bits fill
  // 27 bytes but advance 28.
  const std::size_t stride = DibStride(info.header.biWidth, info.header.biBitCount);
  const BYTE* p = rows.data() + row * stride;
  switch (info.header.biBitCount) {
    case 8: {
      const RGBQUAD& q = info.colors[p[x]];
      return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    case 16: {
      // 16-bit pixels are stored low byte first, so bytes 0x00 0x7C make 0x7C00, which is full red
      // in 5-5-5.
      const unsigned v = p[2 * x] | p[2 * x + 1] << 8;
      // Widens 5 bits to 8, rounded to nearest: 16 becomes (4080 + 15) / 31 = 132 and 31 becomes
      // 255.
      const auto level = [](unsigned five) { return BYTE((five * 255 + 15) / 31); };
      return RGB(level(v >> 10 & 31), level(v >> 5 & 31), level(v & 31));
    }
    default:
      // DIB pixels hold blue first. The step of 3 bytes means that a depth without a case of its
      // own is read as 24 bits.
      return RGB(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
  }
}

TEST_F(DibTest, RowsKeepTheirColoursThroughAScreenBitmap) {
  constexpr LONG kWidth = 9;
  const HDC screen = GetDC(nullptr);
  // Made from the screen's context, the bitmap has the screen's format rather than that of the
  // rows, so each pass converts on the way in and again on the way out.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, 4);
  ASSERT_NE(bitmap, nullptr);
  for (const WORD bits : {8, 16, 24}) {
    SCOPED_TRACE(bits);
    Info info(kWidth, 4, bits);
    info.SetDistinctColors(256);
    const std::vector<BYTE> rows = PatternRows(kWidth, 4, bits, bits);
    ASSERT_EQ(SetDIBits(screen, bitmap, 0, 4, rows.data(), info.get(), DIB_RGB_COLORS), 4);

    // In 24 bits every colour comes back as it was.
    Info rgb(kWidth, 4, 24);
    std::vector<BYTE> out(DibStride(kWidth, 24) * 4);
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 4, out.data(), rgb.get(), DIB_RGB_COLORS), 4);
    for (std::size_t row = 0; row < 4; ++row) {
      for (LONG x = 0; x < kWidth; ++x) {
        EXPECT_EQ(ColorAt(rgb, out, row, x), ColorAt(info, rows, row, x)) << row << "," << x;
      }
    }
    // 5 bits per colour survive 8.
    if (bits == 16) {
      std::vector<BYTE> same(rows.size());
      ASSERT_EQ(GetDIBits(screen, bitmap, 0, 4, same.data(), info.get(), DIB_RGB_COLORS), 4);
      for (std::size_t i = 0; i < rows.size(); i += 2) {
        // The top bit of a 5-5-5 pixel belongs to no colour and needn't survive, so it is masked
        // off on both sides: bytes 0x34 0x92 compare as 0x1234.
        EXPECT_EQ(same[i] | (same[i + 1] & 0x7F) << 8, rows[i] | (rows[i + 1] & 0x7F) << 8) << i;
      }
    }
  }
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(DibTest, LinesAreCountedFromTheFirstStoredRow) {
  // Four 8-bit pixels fill a 4-byte row without padding, so the six rows take 24 bytes and line n
  // starts at byte 4n.
  Info info(4, 6, 8);
  info.SetDistinctColors(256);
  void* bits = nullptr;
  const HBITMAP section = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  // Lines 1 and 2 of a bottom-up DIB are the second and third rows from the
  // bottom, stored second and third.
  const std::vector<BYTE> two(8, 0x42);
  EXPECT_EQ(SetDIBits(nullptr, section, 1, 2, two.data(), info.get(), DIB_RGB_COLORS), 2);
  const auto* stored = static_cast<const BYTE*>(bits);
  for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(stored[i], i >= 4 && i < 12 ? 0x42 : 0) << i;
  // Lines past the DIB are not there to copy.
  std::vector<BYTE> out(4 * 6);
  EXPECT_EQ(GetDIBits(nullptr, section, 4, 10, out.data(), info.get(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetDIBits(nullptr, section, 6, 1, out.data(), info.get(), DIB_RGB_COLORS), 0);
  EXPECT_TRUE(DeleteObject(section));
}

TEST_F(DibTest, GetDIBitsDescribesTheBitmapWhenNoDepthIsAsked) {
  const HDC screen = GetDC(nullptr);
  const HBITMAP device = CreateCompatibleBitmap(screen, 7, 3);
  // A section with a top-down height, bit fields and a resolution of its own, to set apart what is
  // taken from the bitmap from what is merely a default.
  Info fields(7, -3, 16, BI_BITFIELDS);
  fields.masks[0] = 0xF800;
  fields.masks[1] = 0x07E0;
  fields.masks[2] = 0x001F;
  fields.header.biXPelsPerMeter = 3780;
  const HBITMAP section =
      CreateDIBSection(nullptr, fields.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
  const struct {
    HBITMAP bitmap;
    WORD bits;
    DWORD compression;
    DWORD sizeImage;
    LONG xPelsPerMeter;
  } cases[] = {{device, 32, BI_RGB, 7 * 4 * 3, 0}, {section, 16, BI_BITFIELDS, 16 * 3, 3780}};
  for (const auto& c : cases) {
    Info info(0, 0, 0);
    // With a depth of 0 and no buffer, GetDIBits fills in the header instead of copying rows. The
    // return value is then only zero or nonzero, not a line count.
    ASSERT_NE(GetDIBits(screen, c.bitmap, 0, 0, nullptr, info.get(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.header.biWidth, 7);
    // The height comes back positive even for the section, which was made with -3.
    EXPECT_EQ(info.header.biHeight, 3);
    EXPECT_EQ(info.header.biBitCount, c.bits);
    EXPECT_EQ(info.header.biCompression, c.compression);
    EXPECT_EQ(info.header.biSizeImage, c.sizeImage);
    EXPECT_EQ(info.header.biXPelsPerMeter, c.xPelsPerMeter);
    // Rows cannot be asked for in a depth of 0.
    std::vector<BYTE> out(c.sizeImage);
    Info none(7, 3, 0);
    EXPECT_EQ(GetDIBits(screen, c.bitmap, 0, 3, out.data(), none.get(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // A depth without rows fills in the size and the fixed palette of 4 bits.
  Info four(7, 3, 4);
  ASSERT_NE(GetDIBits(screen, device, 0, 0, nullptr, four.get(), DIB_RGB_COLORS), 0);
  // Seven pixels of 4 bits are 28 bits, which just fit one 4-byte row.
  EXPECT_EQ(four.header.biSizeImage, 4u * 3);
  // Entry 9 of the standard 16-colour palette is pure red.
  EXPECT_EQ(four.colors[9].rgbRed, 255);
  EXPECT_EQ(four.colors[9].rgbGreen, 0);
  EXPECT_TRUE(DeleteObject(device));
  EXPECT_TRUE(DeleteObject(section));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(DibTest, GetObjectWGivesTheSizeOfTheDescriptionItFills) {
  // Both sizes include the padding that 8-byte pointers bring: BITMAP has 20 bytes of numbers, 4
  // of padding and the pointer. A different layout would shift fields for callers that pass these
  // structures.
  EXPECT_EQ(sizeof(BITMAP), 32u);
  EXPECT_EQ(sizeof(DIBSECTION), 104u);
  Info info(5, -3, 24);
  info.header.biYPelsPerMeter = 2835;
  info.header.biClrImportant = 7;
  void* bits = nullptr;
  const HBITMAP section = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
  const HBITMAP device = CreateBitmap(5, 3, 1, 16, nullptr);

  DIBSECTION ds{};
  ASSERT_EQ(GetObjectW(section, sizeof ds, &ds), int(sizeof(DIBSECTION)));
  EXPECT_EQ(ds.dsBm.bmType, 0);
  EXPECT_EQ(ds.dsBm.bmWidth, 5);
  EXPECT_EQ(ds.dsBm.bmHeight, 3);
  // Five pixels of 3 bytes are 15, padded to 16; three such rows give the 48 bytes expected in
  // biSizeImage.
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 16);
  EXPECT_EQ(ds.dsBm.bmPlanes, 1);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biSize, 40u);
  // Only the header part keeps the sign that marks the rows as top-down; bmHeight above is always
  // the plain count.
  EXPECT_EQ(ds.dsBmih.biHeight, -3);
  EXPECT_EQ(ds.dsBmih.biSizeImage, 48u);
  EXPECT_EQ(ds.dsBmih.biYPelsPerMeter, 2835);
  EXPECT_EQ(ds.dsBmih.biClrImportant, 7u);
  EXPECT_EQ(ds.dshSection, nullptr);
  // A buffer for a plain description gets that.
  BITMAP bm{};
  EXPECT_EQ(GetObjectW(section, sizeof bm, &bm), int(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmBits, bits);

  // A device-dependent bitmap has only the plain description, rows padded
  // to 2 bytes and no bits to hand out.
  ds = {};
  ASSERT_EQ(GetObjectW(device, sizeof ds, &ds), int(sizeof(BITMAP)));
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 10);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
  EXPECT_EQ(ds.dsBm.bmBits, nullptr);
  // A null buffer asks for the size that a full description needs, which also tells a section from
  // a device-dependent bitmap.
  EXPECT_EQ(GetObjectW(device, 0, nullptr), int(sizeof(BITMAP)));
  EXPECT_EQ(GetObjectW(section, 0, nullptr), int(sizeof(DIBSECTION)));

  // One byte short of a BITMAP is refused outright instead of being filled in part.
  EXPECT_EQ(GetObjectW(device, sizeof(BITMAP) - 1, &bm), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(DeleteObject(section));
  EXPECT_TRUE(DeleteObject(device));
  // A deleted bitmap's handle must fail as a handle, not describe what it used to name.
  EXPECT_EQ(GetObjectW(device, sizeof bm, &bm), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(DibTest, DescriptionsNoSectionCanHaveAreRefused) {
  const struct {
    const char* name;
    void (*change)(Info&);
    UINT usage;
  } cases[] = {
      {"width 0", [](Info& i) { i.header.biWidth = 0; }, DIB_RGB_COLORS},
      {"height 0", [](Info& i) { i.header.biHeight = 0; }, DIB_RGB_COLORS},
      {"2 planes", [](Info& i) { i.header.biPlanes = 2; }, DIB_RGB_COLORS},
      {"2 bits", [](Info& i) { i.header.biBitCount = 2; }, DIB_RGB_COLORS},
      {"core header", [](Info& i) { i.header.biSize = 12; }, DIB_RGB_COLORS},
      {"run lengths", [](Info& i) { i.header.biCompression = BI_RLE8; }, DIB_RGB_COLORS},
      {"bit fields of 24 bits", [](Info& i) { i.header.biCompression = BI_BITFIELDS; },
       DIB_RGB_COLORS},
      {"split mask",
       [](Info& i) {
         i.header.biBitCount = 32;
         i.header.biCompression = BI_BITFIELDS;
         // The red mask has bits 12 to 15 and 20 to 23 with a gap between them, while a channel's
         // bits must be contiguous.
         i.masks[0] = 0xF0F000;
       },
       DIB_RGB_COLORS},
      {"more than 2 GB", [](Info& i) { i.header.biWidth = 0x10000000; }, DIB_RGB_COLORS},
      {"palette indices", [](Info&) {}, DIB_PAL_COLORS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a description that would be accepted and changes what its name says.
    // The width of 0x10000000, for one, makes rows of 805306368 bytes, and four of them exceed 2
    // GB. The last case leaves the description alone and varies only the usage.
    Info info(4, 4, 24);
    info.masks[1] = 0x00FF00;
    info.masks[2] = 0x0000FF;
    c.change(info);
    // A pointer that isn't null to begin with, so the check below shows that a failed call clears
    // it.
    void* bits = &info;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(CreateDIBSection(nullptr, info.get(), c.usage, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(bits, nullptr);
  }
  Info info(4, 4, 24);
  // Only the address matters: any file mapping handle that isn't null is turned down, with an
  // error of its own.
  int mapping = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, &mapping, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(DibTest, PixelsThatCannotBeHadGiveNoBitmap) {
  // The description below is a valid one, so the failure can come only from the pixel allocation
  // that this seam makes fail.
  platform::ArmFaultSeam(platform::FaultSeam::kGdiPixelAllocation,
                         {.scope = platform::SeamScope::kProcess});
  Info info(4, 4, 24);
  void* bits = &info;
  EXPECT_EQ(CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(bits, nullptr);
}

TEST_F(DibTest, ABitmapIsMadeFromTheBytesOfABmpFile) {
  // A 3 x 2 file of 24 bits: its info header sits 14 bytes in, at an address
  // no 4-byte field is aligned to.
  Info info(3, 2, 24);
  // Each row is 9 bytes of colour and 3 of padding. The second row's padding isn't listed and is
  // zero by initialization.
  const BYTE pixels[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  // 14 bytes of file header, 40 of info header, then the pixels from byte 54. The file header
  // stays zero, as the call is handed only what follows it.
  std::vector<BYTE> file(14 + 40 + sizeof pixels);
  std::memcpy(file.data() + 14, &info.header, sizeof info.header);
  std::memcpy(file.data() + 54, pixels, sizeof pixels);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(file.data() + 14);
  const auto* described = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);

  const HDC screen = GetDC(nullptr);
  // Header and description point at the same bytes but play different parts: the first gives the
  // new bitmap's size, the second the format of the rows to convert. The result takes the screen's
  // 32 bits, not the file's 24.
  const HBITMAP bitmap =
      CreateDIBitmap(screen, header, CBM_INIT, file.data() + 54, described, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmHeight, 2);
  // The bottom row of the file is the second row of the bitmap.
  std::vector<BYTE> rows(3 * 4 * 2);
  // GetBitmapBits returns the top row first, with 4 bytes to a pixel, so the second row starts at
  // byte 12 and its second pixel at byte 16.
  ASSERT_EQ(GetBitmapBits(bitmap, LONG(rows.size()), rows.data()), LONG(rows.size()));
  EXPECT_EQ(rows[0], 11);
  EXPECT_EQ(rows[1], 12);
  EXPECT_EQ(rows[2], 13);
  EXPECT_EQ(rows[12], 1);
  EXPECT_EQ(rows[16], 4);
  EXPECT_TRUE(DeleteObject(bitmap));
  // Without CBM_INIT the pixels are zero; with it, bits are needed.
  const HBITMAP blank = CreateDIBitmap(screen, header, 0, nullptr, nullptr, DIB_RGB_COLORS);
  ASSERT_NE(blank, nullptr);
  // The buffer still holds the first bitmap's pixels, so the zeroes compared next must come from
  // this call.
  EXPECT_EQ(GetBitmapBits(blank, LONG(rows.size()), rows.data()), LONG(rows.size()));
  EXPECT_EQ(rows, std::vector<BYTE>(rows.size()));
  EXPECT_TRUE(DeleteObject(blank));
  EXPECT_EQ(CreateDIBitmap(screen, header, CBM_INIT, nullptr, described, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(DibTest, TheColourTableOfASelectedSectionIsReadAndWritten) {
  Info info(2, 2, 4);
  // A 4-bit section may have 16 colours; declaring 6 gives it a shorter table, whose end the calls
  // below run into.
  info.header.biClrUsed = 6;
  info.SetDistinctColors(6);
  const HBITMAP section =
      CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
  const HBITMAP device = CreateBitmap(2, 2, 1, 8, nullptr);
  const HDC dc = CreateCompatibleDC(nullptr);
  RGBQUAD table[16] = {};
  // Only a selected DIB section has a table.
  EXPECT_EQ(GetDIBColorTable(dc, 0, 16, table), 0u);
  const HGDIOBJ original = SelectObject(dc, section);
  // Counts are cut to what the table holds from the start index on: 16 from 0 gives 6, 16 from 4
  // gives 2, and a start at 6 gives none.
  EXPECT_EQ(GetDIBColorTable(dc, 0, 16, table), 6u);
  EXPECT_EQ(std::memcmp(table, info.colors, 6 * sizeof(RGBQUAD)), 0);
  EXPECT_EQ(GetDIBColorTable(dc, 4, 16, table), 2u);
  EXPECT_EQ(GetDIBColorTable(dc, 6, 1, table), 0u);
  const RGBQUAD white = {255, 255, 255, 0};
  // One entry is enough as the source although three are asked for, because only entry 5 is left
  // to write: 6 - 5 = 1.
  EXPECT_EQ(SetDIBColorTable(dc, 5, 3, &white), 1u);
  EXPECT_EQ(GetDIBColorTable(dc, 5, 1, table), 1u);
  EXPECT_EQ(table[0].rgbGreen, 255);
  // An 8-bit bitmap made by CreateBitmap still has no colour table, so the depth alone doesn't
  // decide it. Selecting it also takes the section out of the context.
  SelectObject(dc, device);
  EXPECT_EQ(GetDIBColorTable(dc, 0, 16, table), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The original bitmap goes back in before the deletions, since a bitmap still selected into a
  // context can't be deleted.
  SelectObject(dc, original);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(section));
  EXPECT_TRUE(DeleteObject(device));
}

}  // namespace
}  // namespace gditest
