// Images to and from the GDI layer's bitmaps: every default file mode as a
// DIB section and back, the checks of a bitmap's description and the
// failures of the GDI calls on the way.
#include <cstring>

#include "NImageOperations.h"
#include "formats/bmp/BmpHBitmap.h"
#include "imaging/formats/bmp/BmpTestSupport.h"
#include "platform/FaultSeams.h"
#include "platform/GdiObjects.h"
#include "platform/WinError.h"
#include "platform/WinGdi.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace bmptest {
namespace {

// Every test deletes the bitmaps and contexts it makes.
class BmpHBitmapTest : public ::testing::Test {
 protected:
  // Taken before each test, so that objects already alive are not counted as leaks of this one.
  void SetUp() override { objectsBefore_ = platform::gdi::LiveGdiObjectCount(); }
  void TearDown() override {
    EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), objectsBefore_) << "GDI objects leaked";
  }

 private:
  std::size_t objectsBefore_ = 0;
};

// Reads the name of the external function from the last recorded error, so it is called directly
// after the call that is expected to fail.
std::u16string LastFunctionName() {
  return testsupport::ReadText(NErrorGetLast(), NErrorRecordGetExternalFunctionNameW);
}

// An image whose bytes run through a pattern; indexed images get a palette
// of distinct colours for every index.
ImagePtr PatternImage(NPixelFormat pixelFormat, NUInt width, NUInt height) {
  const nraster::PixelFormatFields fields = nraster::PixelFormatFields::Of(pixelFormat);
  Bytes palette;
  // One entry for each possible index: 2, 16 or 256 colours for 1, 4 or 8 bits. Other formats get
  // 0 entries and a null palette pointer.
  const NUInt paletteLength = fields.IsIndexed() ? 1u << fields.IndexBits() : 0;
  for (NUInt i = 0; i < paletteLength; ++i) {
    // Three bytes an entry, cut to 8 bits. The middle one, 255 - i, differs for every index up to
    // 255, so no two entries are alike and a wrong index shows as a wrong colour. Entry 1 is 48,
    // 254, 13.
    palette.insert(palette.end(), {NByte(i * 41 + 7), NByte(255 - i), NByte(i * 13)});
  }
  HNImage hImage = nullptr;
  EXPECT_EQ(
      NImageCreateEx(pixelFormat, nullptr, nullptr, palette.empty() ? nullptr : palette.data(),
                     paletteLength, width, height, 0, 300.0f, 150.0f, &hImage),
      N_OK);
  NImage& image = nraster::ImageOf(hImage);
  for (NUInt y = 0; y < height; ++y) {
    NByte* row = nraster::RowOf(image, 0, y);
    // Fills only the bytes that hold pixels, not any padding after them. The row number is part of
    // the value, so swapped rows are noticed: byte 2 of row 1 is 58 + 71 + 5 = 134.
    for (NUInt i = 0; i < fields.MinRowSize(width); ++i) row[i] = NByte(i * 29 + y * 71 + 5);
  }
  return ImagePtr(hImage);
}

// The pixels as red, green and blue samples, without an extra channel: the
// description of a DIB section has no alpha mask, so none comes back.
std::vector<NUInt> ColorsOf(HNImage hImage) {
  // Gray images are saved with a colour table and come back indexed, so the source is converted to
  // RGB24 to give three samples a pixel like the image read back.
  if (nraster::FieldsOf(nraster::ImageOf(hImage)).colorSpace == nraster::kColorSpaceGray) {
    HNImage hRgb = nullptr;
    EXPECT_EQ(NImageCreateFromImage(NPF_RGB24, 0, hImage, &hRgb), N_OK);
    const ImagePtr rgb(hRgb);
    return SamplesOf(hRgb).values;
  }
  const Samples samples = SamplesOf(hImage);
  std::vector<NUInt> colors;
  for (std::size_t i = 0; i < samples.values.size(); ++i) {
    // With four channels the samples 3, 7, 11 and so on are dropped; with three none are.
    if (i % samples.channels < 3) colors.push_back(samples.values[i]);
  }
  return colors;
}

// Saves each image as a bitmap, checks the description that the GDI gives of it, then loads it
// back and compares format, colours and horizontal resolution.
TEST_F(BmpHBitmapTest, EveryDefaultFileModeComesBackWithTheSamePixels) {
  const struct {
    NPixelFormat pixelFormat;
    WORD bits;
    DWORD compression;
    DWORD colorsUsed;
    // Differs from the source format where the bitmap cannot express it: gray becomes indexed, and
    // the image with alpha returns as plain RGB24.
    NPixelFormat readFormat;
  } cases[] = {
      {NPF_INDEXED1, 1, BI_RGB, 2, NPF_INDEXED1},         // mode 1
      {NPF_GRAY1, 1, BI_RGB, 2, NPF_INDEXED1},            // mode 1
      {NPF_INDEXED4, 4, BI_RGB, 16, NPF_INDEXED4},        // mode 2
      {NPF_GRAY8, 8, BI_RGB, 256, NPF_INDEXED8},          // mode 3
      {NPF_INDEXED8, 8, BI_RGB, 256, NPF_INDEXED8},       // mode 3
      {NPF_RGB24, 24, BI_RGB, 0, NPF_RGB24},              // mode 11
      {NPF_RGB32_ALPHA, 32, BI_BITFIELDS, 0, NPF_RGB24},  // mode 14
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixelFormat);
    // A width of 13 makes rows need padding at every depth here below 32 bits: 13 bytes grow to 16
    // at 8 bits, and 39 to 40 at 24 bits. A row size computed without padding would shift the
    // rows.
    const ImagePtr source = PatternImage(c.pixelFormat, 13, 5);
    HBITMAP hBitmap = nullptr;
    ASSERT_EQ(BmpSaveImageToHBitmap(source.get(), &hBitmap), N_OK);
    DIBSECTION ds{};
    // GetObjectW returns the number of bytes it stored. The full DIBSECTION size proves that the
    // bitmap is a DIB section; a device bitmap would fill only the BITMAP part.
    ASSERT_EQ(GetObjectW(hBitmap, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBmih.biBitCount, c.bits);
    EXPECT_EQ(ds.dsBmih.biCompression, c.compression);
    EXPECT_EQ(ds.dsBmih.biClrUsed, c.colorsUsed);
    // A positive height means that the rows are stored bottom-up.
    EXPECT_EQ(ds.dsBmih.biHeight, 5);

    HNImage hImage = nullptr;
    ASSERT_EQ(BmpLoadImageFromHBitmap(hBitmap, &hImage), N_OK);
    const ImagePtr read(hImage);
    NPixelFormat readFormat = 0;
    EXPECT_EQ(NImageGetPixelFormat(hImage, &readFormat), N_OK);
    EXPECT_EQ(readFormat, c.readFormat);
    EXPECT_EQ(ColorsOf(read.get()), ColorsOf(source.get()));
    float resolution = 0;
    EXPECT_EQ(NImageGetHorzResolution(hImage, &resolution), N_OK);
    // The header holds whole pixels per metre, so 300 becomes 11811, which is 299.9994 per inch.
    // The comparison holds because the loaded value is rounded to hundredths.
    EXPECT_FLOAT_EQ(resolution, 300.0f);
    // The bitmap stays the caller's, selected nowhere.
    EXPECT_TRUE(DeleteObject(hBitmap));
  }
}

TEST_F(BmpHBitmapTest, ADeviceBitmapIsReadTopDownWithoutResolution) {
  // 16 bits of 5-5-5: red, green, blue, white; rows padded to 2 bytes.
  const NUShort words[] = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
  // Each row is two words, 4 bytes. CreateBitmap takes the first row as the top one, so red and
  // green belong above blue and white.
  const HBITMAP hBitmap = CreateBitmap(2, 2, 1, 16, words);
  HNImage hImage = nullptr;
  ASSERT_EQ(BmpLoadImageFromHBitmap(hBitmap, &hImage), N_OK);
  const ImagePtr image(hImage);
  NPixelFormat pixelFormat = 0;
  EXPECT_EQ(NImageGetPixelFormat(hImage, &pixelFormat), N_OK);
  EXPECT_EQ(pixelFormat, 0x303003u);
  // A full 5-bit channel, 31, widens to 255 rather than to 248.
  const std::vector<NUInt> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  EXPECT_EQ(SamplesOf(hImage).values, expected);
  // Starts at -1 so that the 0 below must come from the call.
  float resolution = -1;
  EXPECT_EQ(NImageGetVertResolution(hImage, &resolution), N_OK);
  EXPECT_EQ(resolution, 0.0f);
  EXPECT_TRUE(DeleteObject(hBitmap));
}

// A valid 8-bit DIB section of 4 x 3 pixels, stored bottom-up.
DIBSECTION SectionDescription() {
  DIBSECTION ds{};
  // Type 0, 4 x 3 pixels, 4 bytes a row, one plane, 8 bits. The bits pointer is null, as only the
  // description is checked.
  ds.dsBm = {0, 4, 3, 4, 1, 8, nullptr};
  // The image size is 4 bytes x 3 rows = 12, and 0 colours used stands for the full 256 of 8 bits.
  ds.dsBmih = {40, 4, 3, 1, 8, BI_RGB, 12, 3780, 3780, 0, 0};
  return ds;
}

// Each refused case breaks a valid description in one respect, so the refusal can be traced to
// that rule. The accepted descriptions that follow show the layout derived from the fields.
TEST_F(BmpHBitmapTest, DescriptionsThatBreakTheRulesAreRefused) {
  const struct {
    const char* name;
    void (*change)(DIBSECTION&);
    // Says whether the header part counts. Faults in dsBm are tried without it, faults in dsBmih
    // with it.
    bool dibSection;
  } refused[] = {
      {"type", [](DIBSECTION& d) { d.dsBm.bmType = 1; }, false},
      {"negative width", [](DIBSECTION& d) { d.dsBm.bmWidth = -4; }, false},
      {"negative height", [](DIBSECTION& d) { d.dsBm.bmHeight = -3; }, false},
      {"negative row size", [](DIBSECTION& d) { d.dsBm.bmWidthBytes = -4; }, false},
      {"planes", [](DIBSECTION& d) { d.dsBm.bmPlanes = 2; }, false},
      {"depth", [](DIBSECTION& d) { d.dsBm.bmBitsPixel = 2; }, false},
      {"rows too short", [](DIBSECTION& d) { d.dsBm.bmWidthBytes = 2; }, false},
      {"rows beyond 31 bits", [](DIBSECTION& d) { d.dsBm.bmHeight = 0x40000000; }, false},
      {"header size", [](DIBSECTION& d) { d.dsBmih.biSize = 108; }, true},
      {"header width", [](DIBSECTION& d) { d.dsBmih.biWidth = 5; }, true},
      {"header height", [](DIBSECTION& d) { d.dsBmih.biHeight = 2; }, true},
      {"header height 0", [](DIBSECTION& d) { d.dsBmih.biHeight = 0; }, true},
      {"header planes", [](DIBSECTION& d) { d.dsBmih.biPlanes = 0; }, true},
      {"header depth", [](DIBSECTION& d) { d.dsBmih.biBitCount = 4; }, true},
      {"compression 6", [](DIBSECTION& d) { d.dsBmih.biCompression = 6; }, true},
      {"run lengths of 4 bits", [](DIBSECTION& d) { d.dsBmih.biCompression = BI_RLE4; }, true},
      {"bit fields of 8 bits", [](DIBSECTION& d) { d.dsBmih.biCompression = BI_BITFIELDS; }, true},
      {"image size", [](DIBSECTION& d) { d.dsBmih.biSizeImage = 13; }, true},
      {"compressed without size",
       [](DIBSECTION& d) {
         // The length of run-length data does not follow from width and height, so a size of 0,
         // fine for plain rows, is refused here.
         d.dsBmih.biCompression = BI_RLE8;
         d.dsBmih.biSizeImage = 0;
       },
       true},
      {"257 colours", [](DIBSECTION& d) { d.dsBmih.biClrUsed = 257; }, true},
      {"3 colours of 1 bit",
       [](DIBSECTION& d) {
         // Both depths change together; otherwise the mismatch between them would already be a
         // reason to refuse. One bit allows 2 colours, so 3 is one too many.
         d.dsBm.bmBitsPixel = d.dsBmih.biBitCount = 1;
         d.dsBmih.biClrUsed = 3;
       },
       true},
      {"important colours", [](DIBSECTION& d) { d.dsBmih.biClrImportant = 257; }, true},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    DIBSECTION ds = SectionDescription();
    c.change(ds);
    nraster::bmp::HBitmapLayout layout{};
    EXPECT_EQ(nraster::bmp::BmpCheckHBitmapDescription(ds, c.dibSection, layout), N_E_FORMAT);
  }

  // What the accepted descriptions say.
  nraster::bmp::HBitmapLayout layout{};
  DIBSECTION ds = SectionDescription();
  ASSERT_EQ(nraster::bmp::BmpCheckHBitmapDescription(ds, true, layout), N_OK);
  EXPECT_EQ(layout.colorCount, 256u);
  EXPECT_TRUE(layout.pixels.bottomUp);
  EXPECT_EQ(layout.pixels.dataSize, 12u);
  // 3780 x 0.0254 is 96.012, kept to hundredths as 96.01.
  EXPECT_FLOAT_EQ(layout.horzResolution, 96.01f);
  // A negative height means top-down rows. Its magnitude still has to match the 3 rows in dsBm.
  ds.dsBmih.biHeight = -3;
  ds.dsBmih.biClrUsed = 5;
  ASSERT_EQ(nraster::bmp::BmpCheckHBitmapDescription(ds, true, layout), N_OK);
  EXPECT_FALSE(layout.pixels.bottomUp);
  EXPECT_EQ(layout.colorCount, 5u);
  ds.dsBmih.biCompression = BI_RLE8;
  ds.dsBmih.biSizeImage = 7;
  ASSERT_EQ(nraster::bmp::BmpCheckHBitmapDescription(ds, true, layout), N_OK);
  EXPECT_EQ(layout.pixels.method, nraster::bmp::DecodeMethod::kRle8);
  // The stated size is taken as it is, not the 12 bytes that three plain rows would need.
  EXPECT_EQ(layout.pixels.dataSize, 7u);
  // Starts afresh, so that the compression and height set above do not carry over.
  ds = SectionDescription();
  ds.dsBm.bmBitsPixel = 32;
  ds.dsBm.bmWidthBytes = 16;
  // Without the DIB section flag the header is ignored: it still says 8 bits and 3780 pixels per
  // metre, yet the layout has no colours, the usual 32-bit red mask, top-down rows and no
  // resolution. The row size is 4 pixels x 4 bytes = 16.
  ASSERT_EQ(nraster::bmp::BmpCheckHBitmapDescription(ds, false, layout), N_OK);
  EXPECT_EQ(layout.colorCount, 0u);
  EXPECT_EQ(layout.redMask, 0xFF0000u);
  EXPECT_FALSE(layout.pixels.bottomUp);
  EXPECT_EQ(layout.horzResolution, 0.0f);
}

// An 8-bit DIB section of 2 x 2 pixels with the colour counts given.
HBITMAP SectionWithColors(WORD bits, DWORD colorsUsed, DWORD colorsImportant) {
  // The colours must directly follow the header, as CreateDIBSection reads both through one
  // BITMAPINFO pointer. All entries start as black.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header = {40, 2, 2, 1, bits, BI_RGB, 0, 0, 0, colorsUsed, colorsImportant};
  // No device context is needed, since DIB_RGB_COLORS takes the colours from the table itself. The
  // caller deletes the bitmap.
  return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, nullptr,
                          nullptr, 0);
}

TEST_F(BmpHBitmapTest, BitmapsTheReaderRefusesLeaveTheOutHandleAlone) {
  // A made-up handle that is only compared. Unlike null, it also reveals a loader that clears the
  // out handle on failure.
  const HNImage untouched = reinterpret_cast<HNImage>(0x10);
  const auto load = [&](HBITMAP hBitmap) {
    HNImage hImage = untouched;
    const NResult result = BmpLoadImageFromHBitmap(hBitmap, &hImage);
    EXPECT_EQ(hImage, untouched);
    return result;
  };
  // Each count is just past what its depth allows: 300 against 256, and 17 against 16. In the last
  // case 0 colours used stands for 16, so 17 important ones are too many.
  const struct {
    const char* name;
    WORD bits;
    DWORD colorsUsed;
    DWORD colorsImportant;
  } sections[] = {
      {"300 colours", 8, 300, 0},
      {"17 colours of 4 bits", 4, 17, 0},
      {"more important than used", 4, 0, 17},
  };
  for (const auto& s : sections) {
    const HBITMAP hBitmap = SectionWithColors(s.bits, s.colorsUsed, s.colorsImportant);
    // The GDI accepts these counts, so the refusal below is the loader's own.
    ASSERT_NE(hBitmap, nullptr) << s.name;
    EXPECT_EQ(load(hBitmap), N_E_FORMAT) << s.name;
    EXPECT_TRUE(DeleteObject(hBitmap));
  }
  // A brush is described, but not as a bitmap.
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_EQ(load(reinterpret_cast<HBITMAP>(brush)), N_E_NOT_SUPPORTED);
  EXPECT_TRUE(DeleteObject(brush));

  // No handle at all is an argument error, unlike a deleted one, which the GDI reports as its own
  // failure.
  EXPECT_EQ(load(nullptr), N_E_ARGUMENT_NULL);
  const HBITMAP hBitmap = CreateBitmap(1, 1, 1, 24, nullptr);
  EXPECT_EQ(BmpLoadImageFromHBitmap(hBitmap, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_TRUE(DeleteObject(hBitmap));
}

// The section has a colour table to copy, while the 24-bit device bitmap has only pixel bytes, so
// between them both kinds of copy come up short. The seam is armed again for each bitmap. A short
// count gives N_E_FAILED rather than N_E_WIN32.
TEST_F(BmpHBitmapTest, FewerColoursOrBytesThanAskedFail) {
  const HBITMAP section = SectionWithColors(8, 0, 0);
  const HBITMAP device = CreateBitmap(3, 2, 1, 24, nullptr);
  for (const HBITMAP hBitmap : {section, device}) {
    platform::ArmFaultSeam(platform::FaultSeam::kGdiShortCopy,
                           {.scope = platform::SeamScope::kProcess});
    HNImage hImage = nullptr;
    EXPECT_EQ(BmpLoadImageFromHBitmap(hBitmap, &hImage), N_E_FAILED);
    EXPECT_EQ(hImage, nullptr);
    EXPECT_TRUE(DeleteObject(hBitmap));
  }
}

// Makes one GDI call after another fail and checks the result code together with the function name
// recorded for it, which tells apart failures that share a code.
TEST_F(BmpHBitmapTest, FailuresOfTheGdiAreRecordedWithTheFunctionThatFailed) {
  HNImage hImage = nullptr;
  const HBITMAP deleted = CreateBitmap(1, 1, 1, 24, nullptr);
  EXPECT_TRUE(DeleteObject(deleted));
  EXPECT_EQ(BmpLoadImageFromHBitmap(deleted, &hImage), N_E_WIN32);
  EXPECT_EQ(LastFunctionName(), u"GetObjectW");
  EXPECT_EQ(NErrorRecordGetExternalErrorCode(NErrorGetLast()), NInt(ERROR_INVALID_HANDLE));

  // A bitmap in a context of the caller's cannot be selected to read its
  // colours.
  const HBITMAP section = SectionWithColors(8, 0, 0);
  const HDC dc = CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one context at a time, so the loader's own SelectObject
  // fails while this one holds it.
  const HGDIOBJ stock = SelectObject(dc, section);
  EXPECT_EQ(BmpLoadImageFromHBitmap(section, &hImage), N_E_WIN32);
  EXPECT_EQ(LastFunctionName(), u"SelectObject");
  // The stock bitmap goes back first, because a bitmap that is still selected cannot be deleted.
  SelectObject(dc, stock);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(section));

  // Only DIB sections have colour tables: not a monochrome device bitmap,
  // nor a 16-bit section that claims colours.
  const HBITMAP monochrome = CreateBitmap(8, 1, 1, 1, nullptr);
  // The claim of 10 colours makes the loader ask for a table although 16-bit pixels have none.
  const HBITMAP sixteen = SectionWithColors(16, 10, 0);
  for (const HBITMAP hBitmap : {monochrome, sixteen}) {
    EXPECT_EQ(BmpLoadImageFromHBitmap(hBitmap, &hImage), N_E_WIN32);
    EXPECT_EQ(LastFunctionName(), u"GetDIBColorTable");
    EXPECT_TRUE(DeleteObject(hBitmap));
  }
  // One handle served all the failed loads above, and none of them wrote to it.
  EXPECT_EQ(hImage, nullptr);

  const ImagePtr image = PatternImage(NPF_RGB24, 4, 4);
  HBITMAP hBitmap = nullptr;
  platform::ArmFaultSeam(platform::FaultSeam::kGdiPixelAllocation,
                         {.scope = platform::SeamScope::kProcess});
  // Lack of memory for the pixels has its own code here, not the general N_E_WIN32, but the
  // function is still recorded.
  EXPECT_EQ(BmpSaveImageToHBitmap(image.get(), &hBitmap), N_E_OUT_OF_MEMORY);
  EXPECT_EQ(LastFunctionName(), u"CreateDIBSection");
  EXPECT_EQ(hBitmap, nullptr);
}

TEST_F(BmpHBitmapTest, AFailedSaveDeletesTheBitmapItMade) {
  const ImagePtr image = PatternImage(NPF_INDEXED8, 5, 3);
  // Counted after the image is made and before any save, so it is the number that each failed save
  // has to return to.
  const std::size_t objects = platform::gdi::LiveGdiObjectCount();
  HBITMAP hBitmap = nullptr;
  testsupport::EveryAllocationFails([&] { return BmpSaveImageToHBitmap(image.get(), &hBitmap); },
                                    [&] {
                                      EXPECT_EQ(hBitmap, nullptr);
                                      EXPECT_EQ(platform::gdi::LiveGdiObjectCount(), objects);
                                    });
  // Deleting succeeds only if a bitmap was made, so the run has to end with a successful save.
  EXPECT_TRUE(DeleteObject(hBitmap));
}

TEST_F(BmpHBitmapTest, NullArgumentsAreRefused) {
  HBITMAP hBitmap = nullptr;
  EXPECT_EQ(BmpSaveImageToHBitmap(nullptr, &hBitmap), N_E_ARGUMENT_NULL);
  const ImagePtr image = PatternImage(NPF_RGB24, 2, 2);
  EXPECT_EQ(BmpSaveImageToHBitmap(image.get(), nullptr), N_E_ARGUMENT_NULL);
  // Neither refused call may have written a handle.
  EXPECT_EQ(hBitmap, nullptr);
}

}  // namespace
}  // namespace bmptest
