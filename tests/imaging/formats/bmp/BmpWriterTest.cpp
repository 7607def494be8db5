// The BMP writer: default modes, the mode check, the header bytes, and every
// save mode read back by the reader.
#include <functional>

#include "NMemory.h"
#include "NMemoryStream.h"
#include "formats/bmp/BmpCodec.h"
#include "imaging/formats/bmp/BmpTestSupport.h"

namespace bmptest {
namespace {

// An image whose sample c of pixel (x, y) is sample(x, y, c); indexed images
// hold indices there and get the palette given.
ImagePtr MakeImage(NPixelFormat pixelFormat, NUInt width, NUInt height,
                   const std::function<NUInt(NUInt, NUInt, NUInt)>& sample,
                   const Bytes& palette = {}, NUInt paletteLength = 0) {
  HNImage hImage = nullptr;
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void. The
  // two resolutions differ, so a mix-up of horizontal and vertical would show wherever 300 is
  // expected back.
  EXPECT_EQ(
      NImageCreateEx(pixelFormat, nullptr, nullptr, palette.empty() ? nullptr : palette.data(),
                     paletteLength, width, height, 0, 300.0f, 150.0f, &hImage),
      N_OK);
  NImage& image = nraster::ImageOf(hImage);
  const nraster::PixelFormatFields fields = nraster::FieldsOf(image);
  for (NUInt y = 0; y < height; ++y) {
    NByte* row = nraster::RowOf(image, 0, y);
    for (NUInt x = 0; x < width; ++x) {
      if (fields.IsIndexed()) {
        // Indices may be narrower than a byte and share one with their neighbours, so they are set
        // through the library and not by writing to the row. The sample function is asked for
        // channel 0 only.
        NImageSetIndex(hImage, x, y, sample(x, y, 0));
        continue;
      }
      for (NUInt c = 0; c < fields.channelCount; ++c) {
        // Writes one byte per sample, so direct formats passed to MakeImage must have 8-bit
        // samples; the cast keeps only the low eight bits of what the sample function returns.
        row[x * fields.channelCount + c] = NByte(sample(x, y, c));
      }
    }
  }
  return ImagePtr(hImage);
}

// The steps 37, 91 and 53 make neighbouring columns, rows and channels differ, so swapped channels
// or flipped rows cannot pass unnoticed. Pattern(0, 1, 2) is 91 + 106 = 197.
NUInt Pattern(NUInt x, NUInt y, NUInt c) { return (x * 37 + y * 91 + c * 53) % 256; }

// Palette entries of red, green, blue and, with four bytes, a filler.
Bytes PaletteOf(NUInt length, NUInt entrySize) {
  Bytes palette;
  for (NUInt i = 0; i < length; ++i) {
    // Entry 1 becomes 41, 118, 195 and, with four bytes, a final 0. Because 41 is odd, the first
    // byte differs between any two of up to 256 entries, so a wrong index shows as a wrong colour.
    for (NUInt c = 0; c < entrySize; ++c)
      palette.push_back(NByte(c == 3 ? 0 : (i * 41 + c * 77) % 256));
  }
  return palette;
}

// Writes with a mode chosen by the caller, whereas SaveToMemory leaves the choice to the codec.
Bytes WriteInMode(HNImage hImage, NInt saveMode) {
  HNStream hStream = nullptr;
  EXPECT_EQ(NMemoryStreamCreate(&hStream), N_OK);
  EXPECT_EQ(BmpWriteImage(hImage, {saveMode, 1}, hStream), N_OK) << saveMode;
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(NMemoryStreamDetachBuffer(hStream, &buffer, &size), N_OK);
  // Detaching hands the buffer over to this function, so it is copied, then freed with NFree,
  // separately from the stream object.
  const Bytes bytes(static_cast<NByte*>(buffer), static_cast<NByte*>(buffer) + size);
  NFree(buffer);
  NObjectFree(hStream);
  return bytes;
}

// Takes no save mode, so the header tests built on it check the mode the codec picks for each
// pixel format.
Bytes SaveToMemory(HNImage hImage) {
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(BmpSaveImageToMemory(hImage, &buffer, &size), N_OK);
  const Bytes bytes(static_cast<NByte*>(buffer), static_cast<NByte*>(buffer) + size);
  NFree(buffer);
  return bytes;
}

// Reads four bytes, lowest first, at any offset. Two-byte fields are read with it too and masked
// with 0xFFFF, since the upper half belongs to the next field. The index is not checked, so
// callers assert the file size first.
NUInt Word(const Bytes& bytes, std::size_t at) {
  return NUInt{bytes[at]} | NUInt{bytes[at + 1]} << 8 | NUInt{bytes[at + 2]} << 16 |
         NUInt{bytes[at + 3]} << 24;
}

// What an 8-bit sample becomes when stored in length bits and read back.
NUInt Requantised(NUInt sample, NUInt length) {
  // Keeps the top bits, stretches them to the 16-bit range and takes the high byte. With 5 bits,
  // 200 becomes 25, then 25 * 65535 / 31 = 52850, then 206. With 8 bits the result equals the
  // sample, so exact channels can go through the same formula.
  return ((sample >> (8 - length)) * 65535 / ((1u << length) - 1)) >> 8;
}

// One save mode with a source image suited to it and the precision expected to survive the trip.
// The bit counts matter for colour sources only; gray values are expected back exactly.
struct FileModeCase {
  NInt saveMode;
  NPixelFormat source;
  std::function<NUInt(NUInt, NUInt, NUInt)> sample;
  // Bits each colour channel keeps; 8 for exact round trips.
  NUInt redBits, greenBits, blueBits;
};

TEST(BmpWriter, EveryFileModeReadsBack) {
  const auto gray = [](NUInt step) {
    // Gives only multiples of step: with 17 these are sixteen evenly spaced levels from 0 to 255,
    // few enough for 4-bit indices. Pixel (4, 2) gives 10 * 17 = 170.
    return [step](NUInt x, NUInt y, NUInt) { return (x + 3 * y) * step % 256 / step * step; };
  };
  const auto onOff = [](NUInt x, NUInt y, NUInt c) {
    // The fourth channel is only 0 or 255, values that even a single stored bit can carry, so it
    // is expected back exactly while the colours lose their low bits.
    return c == 3 ? (x + y) % 2 * 255 : Pattern(x, y, c);
  };
  // Modes 4 to 6 and 15 are absent here because they are data modes; EveryDataModeReadsBack covers
  // them.
  const FileModeCase kCases[] = {
      {1, NPF_GRAY8, [](NUInt x, NUInt y, NUInt) { return (x + y) % 2 * 255; }, 8, 8, 8},
      {2, NPF_GRAY8, gray(17), 8, 8, 8},
      {3, NPF_GRAY8, Pattern, 8, 8, 8},
      {7, NPF_RGB24, Pattern, 5, 5, 5},
      {8, NPF_RGB24, Pattern, 5, 5, 5},
      {9, NPF_RGB24, Pattern, 5, 6, 5},
      {10, NPF_RGB32_ALPHA, onOff, 5, 5, 5},
      {11, NPF_RGB24, Pattern, 8, 8, 8},
      {12, NPF_RGB24, Pattern, 8, 8, 8},
      {13, NPF_RGB24, Pattern, 8, 8, 8},
      {14, NPF_RGB32_ALPHA, Pattern, 8, 8, 8},
  };
  for (const FileModeCase& c : kCases) {
    // Five pixels leave rows of 1, 4, 8, 16 or 24 bits per pixel short of a four-byte boundary, so
    // the row padding is exercised too.
    const ImagePtr source = MakeImage(c.source, 5, 3, c.sample);
    NResult result = N_OK;
    const ImagePtr read = Load(WriteInMode(source.get(), c.saveMode), result);
    ASSERT_EQ(result, N_OK) << c.saveMode;
    const Samples written = SamplesOf(source.get());
    std::vector<NUInt> expected;
    // The fourth entry is for the extra channel, which has no bit count in the case table and must
    // come back unchanged.
    const NUInt bits[] = {c.redBits, c.greenBits, c.blueBits, 8};
    for (std::size_t i = 0; i < written.values.size(); ++i) {
      const NUInt value = written.values[i];
      // A gray source has one sample per pixel but reads back as red, green and blue, so each
      // value is expected three times.
      if (written.channels == 1) {
        expected.insert(expected.end(), {value, value, value});
      } else {
        expected.push_back(Requantised(value, bits[i % written.channels]));
      }
    }
    EXPECT_EQ(SamplesOf(read.get()).values, expected) << c.saveMode;
    // The file holds whole pixels per metre: 300 per inch is stored as 11811, which converts back
    // to 299.9994. That is too far off for EXPECT_FLOAT_EQ, so the reader has to arrive at 300
    // itself.
    EXPECT_FLOAT_EQ(nraster::ImageOf(read.get()).horzResolution, 300.0f);
  }
}

TEST(BmpWriter, IndexedImagesKeepIndicesAndPalette) {
  const ImagePtr source = MakeImage(
      NPF_INDEXED4, 7, 3, [](NUInt x, NUInt y, NUInt) { return (x + y) % 11; }, PaletteOf(11, 3),
      11);
  // The 4-bit source is saved in both modes, and neither may change its colours.
  for (NInt saveMode : {2, 3}) {
    NResult result = N_OK;
    const ImagePtr read = Load(WriteInMode(source.get(), saveMode), result);
    ASSERT_EQ(result, N_OK);
    // The palette must keep its 11 entries and not be filled up to the 16 or 256 that 4-bit or
    // 8-bit indices could address.
    EXPECT_EQ(nraster::ImageOf(read.get()).paletteLength, 11u);
    EXPECT_EQ(SamplesOf(read.get()).values, SamplesOf(source.get()).values) << saveMode;
  }
}

// Data modes: the rows and palette of BmpSaveImageToData read back with
// BmpLoadImageFromData.
ImagePtr DataRoundTrip(HNImage hImage, NInt saveMode, NUInt bitsPerPixel, NUInt alphaMask) {
  const NImage& image = nraster::ImageOf(hImage);
  // Rounds the row up to four bytes and adds four more, so both calls must honour the given stride
  // instead of computing their own. Nine 1-bit pixels need 4 bytes and get 8.
  const NUInt bytesPerRow = (image.width * bitsPerPixel + 31) / 32 * 4 + 4;
  Bytes pixels(bytesPerRow * image.height);
  void* palette = nullptr;
  NUInt paletteLength = 0;
  NBool fourByteEntries = NFalse;
  // The 0 after bytesPerRow asks for top-down rows; the load below passes 0 for the same flag, so
  // the two calls agree on row order.
  EXPECT_EQ(BmpSaveImageToData(hImage, saveMode, pixels.data(), bytesPerRow, 0, &palette,
                               &paletteLength, &fourByteEntries),
            N_OK);
  EXPECT_EQ(fourByteEntries, saveMode <= 6 ? NTrue : NFalse);
  HNImage hRead = nullptr;
  EXPECT_EQ(BmpLoadImageFromData(NInt(bitsPerPixel), palette, paletteLength, alphaMask, 0xFF0000,
                                 0xFF00, 0xFF, NTrue, 0, image.width, image.height, bytesPerRow,
                                 pixels.data(), 72.0f, 72.0f, &hRead),
            N_OK);
  // The caller frees the saved palette, and the pixel buffer ends with this function, while the
  // returned image is still read afterwards. The loaded image must therefore hold its own copies
  // of both.
  NFree(palette);
  return ImagePtr(hRead);
}

TEST(BmpWriter, EveryDataModeReadsBack) {
  // Each row pairs a data mode with the format of the same index width. The length of 200 checks a
  // palette shorter than its index width allows.
  const struct {
    NInt saveMode;
    NPixelFormat pixelFormat;
    NUInt bits;
    NUInt paletteLength;
  } kIndexed[] = {{4, NPF_INDEXED1_ALPHA, 1, 2},
                  {5, NPF_INDEXED4_ALPHA, 4, 16},
                  {6, NPF_INDEXED8_ALPHA, 8, 200}};
  for (const auto& c : kIndexed) {
    const ImagePtr source = MakeImage(
        c.pixelFormat, 9, 4, [&](NUInt x, NUInt y, NUInt) { return (x * 7 + y) % c.paletteLength; },
        PaletteOf(c.paletteLength, 4), c.paletteLength);
    NInt defaultMode = 0;
    ASSERT_EQ(BmpGetDefaultDataSaveMode(source.get(), &defaultMode), N_OK);
    // The default must be the mode that keeps the index width of the image.
    EXPECT_EQ(defaultMode, c.saveMode);
    const ImagePtr read = DataRoundTrip(source.get(), c.saveMode, c.bits, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(nraster::ImageOf(read.get()).pixelFormat, c.pixelFormat);
    EXPECT_EQ(SamplesOf(read.get()).values, SamplesOf(source.get()).values) << c.saveMode;
  }
  // Pattern ignores the rule that premultiplied colours stay at or below the extra channel: pixel
  // (0, 2) has red 182 beside 85. The samples must still come back as they are, with no scaling in
  // either direction.
  const ImagePtr alpha = MakeImage(NPF_RGB32_PREMULTIPLIED, 9, 4, Pattern);
  NInt defaultMode = 0;
  ASSERT_EQ(BmpGetDefaultDataSaveMode(alpha.get(), &defaultMode), N_OK);
  EXPECT_EQ(defaultMode, 15);
  // The mask names the top byte of each 32-bit pixel as the extra channel.
  const ImagePtr read = DataRoundTrip(alpha.get(), 15, 32, 0xFF000000);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(nraster::ImageOf(read.get()).pixelFormat, NPF_RGB32_PREMULTIPLIED);
  EXPECT_EQ(SamplesOf(read.get()).values, SamplesOf(alpha.get()).values);
}

TEST(BmpWriter, GrayImageHeaderAndRamp) {
  const ImagePtr image = MakeImage(NPF_GRAY8, 3, 2, Pattern);
  const Bytes bytes = SaveToMemory(image.get());
  // 14 bytes of file header, 40 of info header and 256 palette entries of four bytes make 1078;
  // each row of three pixels is padded to four bytes, which brings the file to 1086.
  ASSERT_EQ(bytes.size(), 1078u + 2 * 4);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Word(bytes, 2), 1086u);
  EXPECT_EQ(Word(bytes, 10), 1078u);
  EXPECT_EQ(Word(bytes, 14), 40u);
  EXPECT_EQ(Word(bytes, 28) & 0xFFFF, 8u);
  EXPECT_EQ(Word(bytes, 38), 11811u);  // 300 pixels per inch
  EXPECT_EQ(Word(bytes, 46), 256u);
  // The palette starts at 14 + 40 = 54. Each entry repeats its index in blue, green and red and
  // leaves the fourth byte 0, so entry 2 reads as 0x00020202.
  for (NUInt i = 0; i < 256; ++i) EXPECT_EQ(Word(bytes, 54 + 4 * i), i * 0x010101u) << i;
}

TEST(BmpWriter, RgbRowsArePaddedToFourBytes) {
  // One pixel takes three bytes, so each row needs one byte of padding. The expected rows are 197,
  // 144, 91, 0 and then 106, 53, 0, 0.
  const ImagePtr image = MakeImage(NPF_RGB24, 1, 2, Pattern);
  const Bytes bytes = SaveToMemory(image.get());
  ASSERT_EQ(bytes.size(), 54u + 2 * 4);
  EXPECT_EQ(Word(bytes, 10), 54u);
  // Bottom-up, blue first, one padding byte.
  EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()),
            (Bytes{NByte(Pattern(0, 1, 2)), NByte(Pattern(0, 1, 1)), NByte(Pattern(0, 1, 0)), 0,
                   NByte(Pattern(0, 0, 2)), NByte(Pattern(0, 0, 1)), NByte(Pattern(0, 0, 0)), 0}));
}

TEST(BmpWriter, ExtraChannelGoesToAVersion4HeaderInverted) {
  for (NPixelFormat pixelFormat : {NPF_RGB32_ALPHA, NPF_RGB32_PREMULTIPLIED}) {
    const ImagePtr image = MakeImage(pixelFormat, 2, 1, Pattern);
    const Bytes bytes = SaveToMemory(image.get());
    // 14 + 108 header bytes put the pixels at 122, and two pixels of four bytes follow.
    ASSERT_EQ(bytes.size(), 122u + 8);
    EXPECT_EQ(Word(bytes, 10), 122u);
    EXPECT_EQ(Word(bytes, 14), 108u);
    EXPECT_EQ(Word(bytes, 28) & 0xFFFF, 32u);
    EXPECT_EQ(Word(bytes, 30), 3u);
    // The red, green, blue and extra-channel masks start right after the first 40 header bytes,
    // followed by the colour space field.
    EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.begin() + 74),
              Words32({0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x57696E20}));
    // The mask puts the extra channel in the top byte. Pixel 0 has 159 there and is stored as 96,
    // pixel 1 has 196 and is stored as 59.
    EXPECT_EQ(Word(bytes, 122) >> 24, 255 - Pattern(0, 0, 3));
    EXPECT_EQ(Word(bytes, 126) >> 24, 255 - Pattern(1, 0, 3));
  }
}

TEST(BmpWriter, SaveModeChecks) {
  const ImagePtr rgb = MakeImage(NPF_RGB24, 4, 2, Pattern);
  Bytes pixels(64);
  void* palette = nullptr;
  NUInt length = 0;
  NBool fourBytes = NFalse;
  // The saves share one buffer of 64 bytes, more than the largest successful one here needs (two
  // rows of 12 bytes). A bytesPerRow of 0 is accepted, as the mode 15 save below shows.
  const auto save = [&](HNImage hImage, NInt mode, NUInt bytesPerRow, NBool bottomUp) {
    return BmpSaveImageToData(hImage, mode, pixels.data(), bytesPerRow, bottomUp, &palette, &length,
                              &fourBytes);
  };
  // An RGB image is refused in every mode from 1 to 6.
  for (NInt mode : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(save(rgb.get(), mode, 0, 1), N_E_ARGUMENT) << mode;
  // 0 and 16 lie just outside the mode numbers.
  EXPECT_EQ(save(rgb.get(), 0, 0, 1), N_E_ARGUMENT);
  EXPECT_EQ(save(rgb.get(), 16, 0, 1), N_E_ARGUMENT);
  // The row order flag must be 0 or 1; 2 is refused.
  EXPECT_EQ(save(rgb.get(), 11, 0, 2), N_E_ARGUMENT);
  // Four pixels of three bytes need 12 bytes per row, so 11 is one too few and 12 is the smallest
  // that passes.
  EXPECT_EQ(save(rgb.get(), 11, 11, 1), N_E_ARGUMENT);
  EXPECT_EQ(save(rgb.get(), 11, 12, 1), N_OK);
  // Mode 11 stores colours directly, so there is no palette to hand out or free.
  EXPECT_EQ(palette, nullptr);
  EXPECT_EQ(save(nullptr, 11, 0, 1), N_E_ARGUMENT_NULL);
  EXPECT_EQ(BmpSaveImageToData(rgb.get(), 11, nullptr, 0, 1, &palette, &length, &fourBytes),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(BmpGetDefaultDataSaveMode(rgb.get(), nullptr), N_E_ARGUMENT_NULL);

  const ImagePtr gray = MakeImage(NPF_GRAY8, 4, 2, Pattern);
  EXPECT_EQ(save(gray.get(), 4, 0, 1),
            N_E_ARGUMENT);  // data modes 4 to 6 need indices
  const ImagePtr alpha = MakeImage(NPF_RGB32_PREMULTIPLIED, 2, 2, Pattern);
  EXPECT_EQ(save(alpha.get(), 15, 0, 1), N_OK);
  NInt fileMode = 0;
  // The file default for this format is 14, although mode 15 has just been accepted for data.
  EXPECT_EQ(BmpGetSaveMode(alpha.get(), &fileMode, NFalse), N_OK);
  EXPECT_EQ(fileMode, 14);
  BmpSaveMode mode15 = {15, 1};
  // Starts as NTrue so that the call has to write the answer. A mode that does not fit is reported
  // through canSave, while the call itself succeeds.
  NBool canSave = NTrue;
  EXPECT_EQ(BmpCheckSaveMode(NFalse, alpha.get(), &mode15, &canSave), N_OK);
  EXPECT_EQ(canSave, NFalse);
}

TEST(BmpWriter, LoadFromDataCopiesThePalette) {
  const Bytes palette = {10, 20, 30, 0, 40, 50, 60, 0};
  // Two rows of two 1-bit pixels, leftmost pixel in the top bit: 0x40 holds indices 0, 1 and 0x80
  // holds 1, 0. Three padding bytes fill each row of four.
  const Bytes pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0};
  HNImage hImage = nullptr;
  ASSERT_EQ(BmpLoadImageFromData(1, palette.data(), 2, 0, 0, 0, 0, NFalse, 1, 2, 2, 4,
                                 pixels.data(), 0, 0, &hImage),
            N_OK);
  const ImagePtr image(hImage);
  EXPECT_EQ(nraster::ImageOf(hImage).pixelFormat, NPF_INDEXED1_ALPHA);
  // Bottom-up: the last stored row is the top one.
  EXPECT_EQ(SamplesOf(hImage).values,
            (std::vector<NUInt>{40, 50, 60, 10, 20, 30, 10, 20, 30, 40, 50, 60}));
  HNImage untouched = nullptr;
  // Same call with 2 as the row order flag, which is refused.
  EXPECT_EQ(BmpLoadImageFromData(1, palette.data(), 2, 0, 0, 0, 0, NFalse, 2, 2, 2, 4,
                                 pixels.data(), 0, 0, &untouched),
            N_E_ARGUMENT);
  // Nine 1-bit pixels need two bytes, so a stride of 1 is refused.
  EXPECT_EQ(BmpLoadImageFromData(1, palette.data(), 2, 0, 0, 0, 0, NFalse, 1, 9, 2, 1,
                                 pixels.data(), 0, 0, &untouched),
            N_E_ARGUMENT);
  // Neither failed call may set the handle.
  EXPECT_EQ(untouched, nullptr);
}

}  // namespace
}  // namespace bmptest
