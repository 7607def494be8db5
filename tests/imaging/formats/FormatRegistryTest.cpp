/*
 * Checks the table of image formats through its public functions: what each entry is called, which
 * names it claims, and how it refuses bad arguments and operations it lacks. The expected rows in
 * kRegistry drive three of the tests, which fetch a format through the row's getter and compare or
 * exercise it. Format handles are borrowed from the library and are not released, except in the
 * test that shows a release does nothing to them; images created here are freed by their test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "NImageFile.h"
#include "NMemory.h"
#include "support/TempDirectory.h"

namespace {

struct RegistryRow {
  NResult (*getter)(HNImageFormat*);
  std::u16string name;
  std::u16string extension;
  std::u16string filter;
  std::string utf8Name;
};

// The row order is part of what is tested: row i must describe the format that
// NImageFormatGetFormat returns for index i.
const RegistryRow kRegistry[] = {
    {NImageFormatGetBmp, u"BMP", u"bmp", u"*.bmp;*.dib", "BMP"},
    {NImageFormatGetTiff, u"TIFF", u"tif", u"*.tif;*.tiff", "TIFF"},
    {NImageFormatGetJpeg, u"JPEG", u"jpg", u"*.jpg;*.jpeg;*.jpe;*.jif;*.jfif;*.jfi;*.jpb;*.jpl",
     "JPEG"},
    {NImageFormatGetPng, u"PNG", u"png", u"*.png", "PNG"},
    {NImageFormatGetWsq, u"WSQ", u"wsq", u"*.wsq", "WSQ"},
    {NImageFormatGetIHead, u"NIST IHead", u"pct", u"*.pct", "NIST IHead"},
    {NImageFormatGetJpeg2K, u"JPEG 2000", u"jp2", u"*.jp2", "JPEG 2000"},
};

TEST(FormatRegistry, TableOrderNamesExtensionsAndFilters) {
  NInt count = 0;
  ASSERT_EQ(NImageFormatGetFormatCount(&count), N_OK);
  // Stops the test on a mismatch, because the loop indexes kRegistry with the library's count and
  // a larger one would read past the seven rows.
  ASSERT_EQ(count, 7);
  for (NInt i = 0; i < count; ++i) {
    const RegistryRow& row = kRegistry[i];
    HNImageFormat byIndex = nullptr;
    HNImageFormat byGetter = nullptr;
    ASSERT_EQ(NImageFormatGetFormat(i, &byIndex), N_OK);
    ASSERT_EQ(row.getter(&byGetter), N_OK);
    // Same handle, not just equal contents: the index and the named getter must lead to one
    // object.
    EXPECT_EQ(byIndex, byGetter);
    // Large enough for the longest text, the JPEG filter of 49 characters and its terminator. The
    // three calls share it, so each comparison relies on the terminator the call writes.
    NWChar text[64] = {};
    ASSERT_EQ(NImageFormatGetNameW(byIndex, text), N_OK);
    EXPECT_EQ(std::u16string(text), row.name);
    ASSERT_EQ(NImageFormatGetDefaultFileExtensionW(byIndex, text), N_OK);
    EXPECT_EQ(std::u16string(text), row.extension);
    ASSERT_EQ(NImageFormatGetFileFilterW(byIndex, text), N_OK);
    EXPECT_EQ(std::u16string(text), row.filter);
    NAChar utf8[64] = {};
    ASSERT_EQ(NImageFormatGetNameA(byIndex, utf8), N_OK);
    EXPECT_EQ(std::string(utf8), row.utf8Name);
  }
}

TEST(FormatRegistry, FormatsAreStaticAndSurviveNObjectFree) {
  HNImageFormat format = nullptr;
  ASSERT_EQ(NImageFormatGetPng(&format), N_OK);
  // The handle is used again below, so the free must leave the format intact.
  NObjectFree(format);
  NWChar name[8] = {};
  ASSERT_EQ(NImageFormatGetNameW(format, name), N_OK);
  EXPECT_EQ(std::u16string(name), u"PNG");
}

TEST(FormatRegistry, IndexAndArgumentChecks) {
  HNImageFormat format = nullptr;
  EXPECT_EQ(NImageFormatGetFormat(7, &format), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageFormatGetFormat(-1, &format), N_E_ARGUMENT_OUT_OF_RANGE);
  // With both arguments bad, the index is reported; the NULL pointer is reported only once the
  // index is in range, as in the next call.
  EXPECT_EQ(NImageFormatGetFormat(7, nullptr), N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(NImageFormatGetFormat(0, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatGetJpeg2K(nullptr), N_E_ARGUMENT_NULL);
  NBool value = NTrue;
  EXPECT_EQ(NImageFormatCanRead(nullptr, &value), N_E_ARGUMENT_NULL);
  // A live object of another type: it gets N_E_ARGUMENT, while a NULL handle gets
  // N_E_ARGUMENT_NULL.
  HNImage image = nullptr;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 1, 1, 0, 0, 0, &image), N_OK);
  EXPECT_EQ(NImageFormatCanRead(image, &value), N_E_ARGUMENT);
  NObjectFree(image);
}

TEST(FormatRegistry, NoFormatWritesSeveralImages) {
  for (const RegistryRow& row : kRegistry) {
    HNImageFormat format = nullptr;
    ASSERT_EQ(row.getter(&format), N_OK);
    // Starts as true, so a call that succeeds without writing its result fails the check.
    NBool multiple = NTrue;
    ASSERT_EQ(NImageFormatCanWriteMultiple(format, &multiple), N_OK);
    EXPECT_FALSE(multiple);
  }
}

// A slot its codec has not filled is a refusal, never a call through NULL.
TEST(FormatRegistry, WhatAFormatCannotDoIsNotSupported) {
  const testsupport::TempDirectory folder;
  // Has no extension, as the format is passed explicitly. All rows share the name, which works
  // because a refused save must not create the file.
  const std::string target = folder.Path("picture");
  HNImage image = nullptr;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 2, 2, 0, 0, 0, &image), N_OK);
  const NByte bytes[8] = {};
  for (const RegistryRow& row : kRegistry) {
    SCOPED_TRACE(row.utf8Name);
    HNImageFormat format = nullptr;
    ASSERT_EQ(row.getter(&format), N_OK);
    NBool canRead = NTrue;
    NBool canWrite = NTrue;
    ASSERT_EQ(NImageFormatCanRead(format, &canRead), N_OK);
    ASSERT_EQ(NImageFormatCanWrite(format, &canWrite), N_OK);
    if (!canRead) {
      HNImageFile file = nullptr;
      HNImage loaded = nullptr;
      EXPECT_EQ(NImageFormatOpenFileFromMemory(format, bytes, sizeof bytes, &file),
                N_E_NOT_SUPPORTED);
      EXPECT_EQ(NImageFormatLoadImageFromMemory(format, bytes, sizeof bytes, &loaded),
                N_E_NOT_SUPPORTED);
    }
    if (!canWrite) {
      void* buffer = nullptr;
      NSizeType size = 0;
      EXPECT_EQ(NImageFormatSaveImageToFileA(format, image, target.c_str()), N_E_NOT_SUPPORTED);
      EXPECT_EQ(NImageFormatSaveImageToMemory(format, image, &buffer, &size), N_E_NOT_SUPPORTED);
      EXPECT_FALSE(std::filesystem::exists(target));
    }
  }
  // The loop tests refusals only for formats that report a missing ability and would pass if none
  // did, so TIFF is pinned as one that cannot write.
  HNImageFormat tiff = nullptr;
  ASSERT_EQ(NImageFormatGetTiff(&tiff), N_OK);
  NBool canWrite = NTrue;
  ASSERT_EQ(NImageFormatCanWrite(tiff, &canWrite), N_OK);
  EXPECT_FALSE(canWrite);
  NObjectFree(image);
}

}  // namespace
