/*
 * Exercises image palettes read and written by single entry, as a whole and through a raw pointer,
 * on a 1-bit indexed image and on an RGB image that has no palette. Refused calls are judged by
 * their status code; after successful ones some tests also look at the image's own fields to see
 * the stored bytes and length.
 */
#include <gtest/gtest.h>

#include "imaging/image/ImageTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagetest::CreateImage;
using imagetest::Fields;
using imagetest::ImagePtr;

TEST(NImagePalette, EntryAccessChecksInOrder) {
  const ImagePtr indexed = CreateImage(NPF_INDEXED1, 2, 2);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 2, 2);
  NByte entry[3] = {};
  // Index 0 exists here, so the null pointer alone can cause the error.
  EXPECT_EQ(NImageGetPaletteEntry(indexed.get(), 0, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NImageSetPaletteEntry(indexed.get(), 0, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageGetPaletteEntry(rgb.get(), 0, entry), N_E_INVALID_OPERATION);
  EXPECT_EQ(NImageSetPaletteEntry(rgb.get(), 0, entry), N_E_INVALID_OPERATION);
  // One bit addresses entries 0 and 1, which makes 2 the first index out of range.
  EXPECT_EQ(NImageGetPaletteEntry(indexed.get(), 2, entry), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageSetPaletteEntry(indexed.get(), 2, entry), N_E_ARGUMENT_OUT_OF_RANGE);
}

TEST(NImagePalette, EntriesAreReadAndWritten) {
  const ImagePtr image = CreateImage(NPF_INDEXED1, 2, 2);
  const NByte red[3] = {200, 10, 20};
  ASSERT_EQ(NImageSetPaletteEntry(image.get(), 1, red), N_OK);
  NByte entry[3] = {};
  ASSERT_EQ(NImageGetPaletteEntry(image.get(), 1, entry), N_OK);
  EXPECT_EQ(std::vector<NByte>(entry, entry + 3), std::vector<NByte>(red, red + 3));
  NByte entries[6] = {};
  ASSERT_EQ(NImageGetPaletteEntries(image.get(), entries), N_OK);
  // Entry 0 was never set: a palette that gets no colours at creation starts as zeros.
  EXPECT_EQ(std::vector<NByte>(entries, entries + 6), (std::vector<NByte>{0, 0, 0, 200, 10, 20}));
  void* raw = nullptr;
  ASSERT_EQ(NImageGetPaletteEntriesRaw(image.get(), &raw), N_OK);
  EXPECT_EQ(raw, Fields(image.get()).palette);
}

TEST(NImagePalette, GetEntriesAllowsNullOnlyWithoutEntries) {
  const ImagePtr indexed = CreateImage(NPF_INDEXED1, 2, 2);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 2, 2);
  EXPECT_EQ(NImageGetPaletteEntries(indexed.get(), nullptr), N_E_ARGUMENT_NULL);
  // The pointer is null here too, yet the answer is about the format, so the format is judged
  // before the pointer.
  EXPECT_EQ(NImageGetPaletteEntries(rgb.get(), nullptr), N_E_INVALID_OPERATION);
  // Starting from a non-null value proves that the call itself stores the null.
  void* raw = &raw;
  ASSERT_EQ(NImageGetPaletteEntriesRaw(rgb.get(), &raw), N_OK);
  EXPECT_EQ(raw, nullptr);
}

TEST(NImageSetPalette, ReplacesThePaletteWithinTheCapacity) {
  const ImagePtr image = CreateImage(NPF_INDEXED1, 2, 2);
  const ImagePtr rgb = CreateImage(NPF_RGB24, 2, 2);
  const NByte entries[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(NImageSetPalette(image.get(), nullptr, 2), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageSetPalette(rgb.get(), entries, 2), N_E_INVALID_OPERATION);
  EXPECT_EQ(NImageSetPalette(image.get(), entries, 3), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageSetPalette(image.get(), entries, 0), N_E_ARGUMENT_OUT_OF_RANGE);
  ASSERT_EQ(NImageSetPalette(image.get(), entries, 1), N_OK);
  EXPECT_EQ(Fields(image.get()).paletteLength, 1u);
  // The limit is the capacity of two, not the current length: a palette cut to one entry can grow
  // back.
  ASSERT_EQ(NImageSetPalette(image.get(), entries + 3, 2), N_OK);
  EXPECT_EQ(Fields(image.get()).paletteLength, 2u);
  EXPECT_EQ(std::memcmp(Fields(image.get()).palette, entries + 3, 6), 0);
}

}  // namespace
