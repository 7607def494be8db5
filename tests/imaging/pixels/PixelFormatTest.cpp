/*
 * Tests what can be read from a 32-bit pixel format word alone: whether it is valid, and the sizes
 * that follow from it. Two tables drive most of the checks, one pairing words with a verdict and
 * one pairing a word and a width with the expected sizes. The sizes come from the fields that
 * PixelFormatFields::Of unpacks, apart from the bit count, which has its own function. Reading a
 * word is separate from validating it, so words that are not valid have defined results too.
 */
#include <gtest/gtest.h>

#include "NErrors.h"
#include "NPixelFormat.h"
#include "rasterlib/PixelFormatFields.h"

namespace {

// The text is printed when a case fails, since the bare word says little.
struct ValidityCase {
  NPixelFormat word;
  NBool valid;
  const char* what;
};

// Reading the hex digits from the right, the first gives the colour space, the third the extra
// channel, the fourth the channel count, the fifth the sample type (0 unsigned, 1 signed, 2
// floating) and the sixth the sample width as a power of two: 3 is 8 bits, 5 is 32. Many cases
// change one digit of a valid word, so that a single rule decides the result.
const ValidityCase kValidityCases[] = {
    {0x00000000, NFalse, "no channels"},
    {0x00301000, NTrue, "one unsigned 8-bit channel without colour space"},
    {0x00305000, NTrue, "five channels without colour space"},
    {0x00302100, NFalse, "alpha without colour space"},
    {0x00302003, NFalse, "RGB with two channels"},
    {0x00302101, NTrue, "gray with alpha"},
    {0x00302201, NTrue, "gray with premultiplied alpha"},
    {0x00301101, NFalse, "alpha as the only channel"},
    {0x00302301, NFalse, "extra channel kind 3"},
    {0x00302001, NFalse, "gray with two colour channels"},
    {0x00201001, NTrue, "unsigned 4-bit gray"},
    {0x00203003, NFalse, "RGB with 4-bit samples"},
    {0x00211001, NFalse, "signed 4-bit gray"},
    {0x00311001, NTrue, "signed 8-bit gray"},
    {0x00321001, NFalse, "floating 8-bit gray"},
    {0x00521001, NTrue, "floating 32-bit gray"},
    {0x00623003, NTrue, "floating 64-bit RGB"},
    {0x00331001, NFalse, "sample type 3"},
    {0x00701001, NFalse, "128-bit samples"},
    {0x00301002, NFalse, "colour space 2"},
    {0x10301001, NFalse, "planar with one channel"},
    {NPF_PLANAR_RGB24, NTrue, "planar RGB"},
    {0x14303003, NFalse, "planar and indexed"},
    {0x01301001, NFalse, "indexed over gray entries"},
    {0x05303003, NFalse, "16-bit indices"},
    {0x01203003, NFalse, "indexed over 4-bit entries"},
    {0xE0301001, NTrue, "bits 29-31 are not examined"},
    {NPF_GRAY1, NTrue, "NPF_GRAY1"},
    {NPF_GRAY8, NTrue, "NPF_GRAY8"},
    {NPF_RGB24, NTrue, "NPF_RGB24"},
    {NPF_RGB32_ALPHA, NTrue, "NPF_RGB32_ALPHA"},
    {NPF_RGB32_PREMULTIPLIED, NTrue, "NPF_RGB32_PREMULTIPLIED"},
    {NPF_RGB48, NTrue, "NPF_RGB48"},
    {NPF_RGB64_ALPHA, NTrue, "NPF_RGB64_ALPHA"},
    {NPF_RGB64_PREMULTIPLIED, NTrue, "NPF_RGB64_PREMULTIPLIED"},
    {NPF_INDEXED1, NTrue, "NPF_INDEXED1"},
    {NPF_INDEXED4, NTrue, "NPF_INDEXED4"},
    {NPF_INDEXED8, NTrue, "NPF_INDEXED8"},
    {NPF_INDEXED1_ALPHA, NTrue, "NPF_INDEXED1_ALPHA"},
    {NPF_INDEXED4_ALPHA, NTrue, "NPF_INDEXED4_ALPHA"},
    {NPF_INDEXED8_ALPHA, NTrue, "NPF_INDEXED8_ALPHA"},
};

TEST(PixelFormat, ValidityFollowsTheNineRules) {
  for (const ValidityCase& c : kValidityCases) {
    EXPECT_EQ(NPixelFormatIsValid(c.word), c.valid) << c.what;
  }
}

TEST(PixelFormat, ValidityTestLeavesTheErrorRecordAlone) {
  // Plants a code that the calls below must not replace. An invalid word is an ordinary answer for
  // them and not an error.
  NErrorSet(-7, nullptr, nullptr, nullptr, nullptr, 0, NFalse);
  NPixelFormatIsValid(0);
  NPixelFormatIsValid(NPF_GRAY8);
  NPixelFormatGetBitsPerPixelFunc(NPF_RGB24);
  EXPECT_EQ(NErrorRecordGetCode(NErrorGetLast()), -7);
  // Clears the planted code so that it does not reach the next test in this process.
  NErrorReset();
}

// For planar words the bit count and row sizes are per plane. For indexed words they follow the
// index width, while the pixel value size is that of a palette entry.
struct DerivedCase {
  NPixelFormat word;
  NULong width;
  NInt bitsPerPixel;
  NUInt planes;
  NULong minRowSize;
  NULong defaultStride;
  NUInt pixelValueSize;
  NUInt paletteCapacity;
};

// Row sizes round up to whole bytes and strides to multiples of four: 33 one-bit pixels need 5
// bytes and a stride of (33 + 31) / 32 * 4 = 8. Planar RGB of width 5 has 5 bytes in each of 3
// planes, with a pixel value of 3 bytes.
const DerivedCase kDerivedCases[] = {
    {NPF_GRAY1, 33, 1, 1, 5, 8, 1, 0},
    {NPF_GRAY8, 1, 8, 1, 1, 4, 1, 0},
    {NPF_RGB24, 5, 24, 1, 15, 16, 3, 0},
    {NPF_RGB32_ALPHA, 3, 32, 1, 12, 12, 4, 0},
    {NPF_RGB48, 1, 48, 1, 6, 8, 6, 0},
    {0x00201001, 5, 4, 1, 3, 4, 1, 0},
    {0x00101001, 13, 2, 1, 4, 4, 1, 0},
    {NPF_PLANAR_RGB24, 5, 8, 3, 5, 8, 3, 0},
    {0x10404103, 3, 16, 4, 6, 8, 8, 0},
    {NPF_INDEXED1, 9, 1, 1, 2, 4, 3, 2},
    {0x02303003, 3, 2, 1, 1, 4, 3, 4},
    {NPF_INDEXED4, 3, 4, 1, 2, 4, 3, 16},
    {NPF_INDEXED8_ALPHA, 2, 8, 1, 2, 4, 4, 256},
    {0x00623003, 1, 192, 1, 24, 24, 24, 0},
    // A full-width row of the widest pixels needs 64-bit sizes.
    {0x0060F000, 0xFFFFFFFF, 960, 1, 0xFFFFFFFFull * 120, (0xFFFFFFFFull * 960 + 31) / 32 * 4,
     120, 0},
};

TEST(PixelFormat, DerivedSizes) {
  for (const DerivedCase& c : kDerivedCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    const auto f = nraster::PixelFormatFields::Of(c.word);
    EXPECT_EQ(NPixelFormatGetBitsPerPixelFunc(c.word), c.bitsPerPixel);
    EXPECT_EQ(f.PlaneCount(), c.planes);
    EXPECT_EQ(f.MinRowSize(c.width), c.minRowSize);
    EXPECT_EQ(f.DefaultStride(c.width), c.defaultStride);
    EXPECT_EQ(f.PixelValueSize(), c.pixelValueSize);
    EXPECT_EQ(f.PaletteCapacity(), c.paletteCapacity);
  }
}

TEST(PixelFormat, ColorChannelsLeaveOutTheExtraChannel) {
  EXPECT_EQ(nraster::PixelFormatFields::Of(NPF_RGB32_ALPHA).ColorChannelCount(), 3u);
  EXPECT_EQ(nraster::PixelFormatFields::Of(NPF_RGB32_PREMULTIPLIED).ColorChannelCount(), 3u);
  EXPECT_EQ(nraster::PixelFormatFields::Of(NPF_RGB24).ColorChannelCount(), 3u);
  // Two channels, gray and alpha, leave one colour channel.
  EXPECT_EQ(nraster::PixelFormatFields::Of(0x00302101).ColorChannelCount(), 1u);
}

TEST(PixelFormat, BitsPerPixelOfWordsThatAreNotValid) {
  // Not validated, and no field can make the width overflow.
  EXPECT_EQ(NPixelFormatGetBitsPerPixelFunc(0), 0);
  // The width digit 15 means 2^15 = 32768 bits a sample, times 15 channels.
  EXPECT_EQ(NPixelFormatGetBitsPerPixelFunc(0x00F0F000), 32768 * 15);
  // The index digit n stands for 2^(n - 1) bits, so 15 gives 2^14 = 16384.
  EXPECT_EQ(NPixelFormatGetBitsPerPixelFunc(0x0F000000), 16384);
  // An index of 16384 bits has no palette size that fits an integer, so the capacity is 0 instead
  // of an oversized shift.
  EXPECT_EQ(nraster::PixelFormatFields::Of(0x0F303003).PaletteCapacity(), 0u);
}

}  // namespace
