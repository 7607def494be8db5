/*
 * Tests saving one or several images to files, memory and streams through a scripted format. A
 * save passes the checks of its arguments, then the can-save callback for each image, then the
 * writer, and the tests stop it at each of these stages. They compare the returned result with the
 * calls logged in the shared script and with the bytes found in a temporary folder. The log is
 * cumulative within a test, so expected extensions and counts cover all the saves made so far.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "NImageFile.h"
#include "NMemory.h"
#include "NMemoryStream.h"
#include "NStrings.h"
#include "imaging/formats/ScriptedFormat.h"
#include "support/TempDirectory.h"

namespace {

using formatstest::ScriptedFormat;
using formatstest::TheScript;
using Extensions = std::vector<std::optional<std::u16string>>;

// The three formats differ in what they can write: one image, several images through one callback,
// or nothing. The image is made anew for each test and freed in TearDown, so tests must not free
// it.
class ImageFormatSave : public ::testing::Test {
 protected:
  void SetUp() override {
    formatstest::ResetScript();
    // A fatal failure here makes GoogleTest skip the test body, so tests may use the image without
    // checking it.
    ASSERT_EQ(NImageCreate(NPF_GRAY8, 2, 2, 0, 0, 0, &image), N_OK);
  }
  void TearDown() override { NObjectFree(image); }

  std::string Path(const std::string& name) const { return folder.Path(name); }

  // Copies the converted text before freeing it, since the buffer from NStrU2W is the caller's to
  // release.
  std::u16string WidePath(const std::string& name) const {
    NWChar* wide = nullptr;
    EXPECT_EQ(NStrU2W(Path(name).c_str(), &wide), N_OK);
    std::u16string text(wide);
    NFree(wide);
    return text;
  }

  void WriteFile(const std::string& name, const std::string& content) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a save touches it.
    std::ofstream(Path(name), std::ios::binary) << content;
  }

  // Gives no value for a file that cannot be opened, so a missing file differs from an empty one;
  // tests use this to show that no file was created.
  std::optional<std::string> ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  HNImage image = nullptr;
  ScriptedFormat single{formatstest::SingleImageCallbacks()};
  ScriptedFormat several{formatstest::SeveralImagesCallbacks()};
  ScriptedFormat readOnly{formatstest::MultiImageCallbacks()};
  testsupport::TempDirectory folder;
};

TEST_F(ImageFormatSave, SaveToFileWritesWhatTheCodecWrote) {
  ASSERT_EQ(NImageFormatSaveImageToFileA(single.handle(), image, Path("a.tst").c_str()), N_OK);
  ASSERT_EQ(NImageFormatSaveImageToFileW(single.handle(), image, WidePath("w.tst").c_str()), N_OK);
  EXPECT_EQ(ReadFile("a.tst"), formatstest::kSavedBytes);
  EXPECT_EQ(ReadFile("w.tst"), formatstest::kSavedBytes);
}

TEST_F(ImageFormatSave, CallbacksGetTheExtensionOfTheLastPathComponent) {
  std::filesystem::create_directory(Path("dir.v1"));
  ASSERT_EQ(NImageFormatSaveImageToFileW(single.handle(), image, WidePath("face.JPL").c_str()),
            N_OK);
  ASSERT_EQ(NImageFormatSaveImageToFileA(single.handle(), image, Path("dir.v1/name").c_str()),
            N_OK);
  ASSERT_EQ(NImageFormatSaveImageToFileA(single.handle(), image, Path("dir.v1/b.x.jp2").c_str()),
            N_OK);
  // Each save logs two entries, one from can-save and one from the writer. The dot and the case
  // are kept, "dir.v1/name" has none because its dot belongs to the folder, and "b.x.jp2" gives
  // only ".jp2".
  const Extensions expected = {u".JPL", u".JPL", std::nullopt, std::nullopt, u".jp2", u".jp2"};
  EXPECT_EQ(TheScript().extensions, expected);
}

TEST_F(ImageFormatSave, MemoryAndStreamSavesHaveNoExtension) {
  void* buffer = nullptr;
  NSizeType size = 0;
  ASSERT_EQ(NImageFormatSaveImageToMemory(single.handle(), image, &buffer, &size), N_OK);
  // The length must come from size, as the writer stores no terminating zero.
  EXPECT_EQ(std::string(static_cast<const char*>(buffer), size), formatstest::kSavedBytes);
  NFree(buffer);
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&stream), N_OK);
  ASSERT_EQ(NImageFormatSaveImageToStream(single.handle(), image, stream), N_OK);
  // The stream is still the caller's and still open.
  EXPECT_EQ(NStreamWriteByte(stream, '!'), N_OK);
  NLong length = 0;
  ASSERT_EQ(NStreamGetLength(stream, &length), N_OK);
  // Five bytes of "saved" and the one written after the save.
  EXPECT_EQ(length, 6);
  NObjectFree(stream);
  // Two saves with two callbacks each.
  const Extensions expected(4, std::nullopt);
  EXPECT_EQ(TheScript().extensions, expected);
}

// The binding rule of file saves: nothing happens to an existing file
// unless the whole image was encoded.
TEST_F(ImageFormatSave, AFailedSaveLeavesAnExistingFileByteForByte) {
  // The explicit length keeps the zero byte: 8 + 1 + 5 = 14. Built from the pointer alone, the
  // string would end after "original".
  const std::string original("original\0bytes", 14);
  struct Case {
    const char* what;
    NResult canSaveResult;
    NBool canSaveAnswer;
    NResult saveResult;
    NResult expected;
  };
  // The rows stop the save at three points: can-save answers no, can-save itself fails, and the
  // writer fails after its five bytes went out. The last is the hard one, as output already exists
  // when the error comes.
  const Case cases[] = {
      {"codec refuses", N_OK, NFalse, N_OK, N_E_ARGUMENT},
      {"test fails", N_E_NOT_SUPPORTED, NTrue, N_OK, N_E_NOT_SUPPORTED},
      {"encoder fails after writing", N_OK, NTrue, N_E_FORMAT, N_E_FORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restored for each case, so that damage done in one cannot hide or cause a failure in the
    // next.
    WriteFile("target.tst", original);
    TheScript().canSaveResult = c.canSaveResult;
    TheScript().canSaveAnswer = c.canSaveAnswer;
    TheScript().saveResult = c.saveResult;
    EXPECT_EQ(NImageFormatSaveImageToFileA(single.handle(), image, Path("target.tst").c_str()),
              c.expected);
    EXPECT_EQ(NImageFormatSaveImageToFileW(single.handle(), image, WidePath("target.tst").c_str()),
              c.expected);
    EXPECT_EQ(ReadFile("target.tst"), original);
    EXPECT_EQ(NImageSaveToFileA(image, Path("target.tst").c_str(), single.handle()), c.expected);
    EXPECT_EQ(ReadFile("target.tst"), original);
    EXPECT_EQ(ReadFile("new.tst"), std::nullopt);
    EXPECT_EQ(NImageFormatSaveImageToFileA(single.handle(), image, Path("new.tst").c_str()),
              c.expected);
    // A failed save to a new name must not leave an empty or partial file behind.
    EXPECT_EQ(ReadFile("new.tst"), std::nullopt);
  }
}

TEST_F(ImageFormatSave, CanSaveTestOfOneImage) {
  EXPECT_EQ(NImageFormatSaveImageToFileA(readOnly.handle(), image, Path("r.tst").c_str()),
            N_E_NOT_SUPPORTED);
  EXPECT_EQ(ReadFile("r.tst"), std::nullopt);
  EXPECT_EQ(NImageFormatSaveImageToFileA(single.handle(), nullptr, Path("r.tst").c_str()),
            N_E_ARGUMENT_NULL);
  // A handle that is not an image never reaches the codec.
  EXPECT_EQ(NImageFormatSaveImageToFileA(single.handle(), single.handle(), Path("r.tst").c_str()),
            N_E_ARGUMENT);
  // Here an image stands in the place of the format, so the type check on the first argument must
  // catch it.
  EXPECT_EQ(NImageFormatSaveImageToFileA(image, image, Path("r.tst").c_str()), N_E_ARGUMENT);
  EXPECT_EQ(NImageFormatSaveImageToFileA(nullptr, image, Path("r.tst").c_str()), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatSaveImageToFileW(single.handle(), image, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatSaveImageToFileA(single.handle(), image, nullptr), N_E_ARGUMENT_NULL);
  // None of the calls above may reach the writer, whichever argument was wrong.
  EXPECT_EQ(TheScript().saveCalls, 0);
  EXPECT_EQ(ReadFile("r.tst"), std::nullopt);
}

TEST_F(ImageFormatSave, SeveralImagesWithAOneImageWriter) {
  HNImage two[] = {image, image};
  EXPECT_EQ(NImageFormatSaveImagesToFileA(single.handle(), 2, two, Path("two.tst").c_str()),
            N_E_NOT_SUPPORTED);
  EXPECT_EQ(ReadFile("two.tst"), std::nullopt);
  // The same array with a count of 1 is accepted: the single-image writer then serves the call
  // with the first entry.
  ASSERT_EQ(NImageFormatSaveImagesToFileA(single.handle(), 1, two, Path("one.tst").c_str()), N_OK);
  EXPECT_EQ(ReadFile("one.tst"), formatstest::kSavedBytes);
  EXPECT_EQ(TheScript().saveCalls, 1);
}

TEST_F(ImageFormatSave, CanSaveTestOfSeveralImages) {
  HNImage withNull[] = {image, nullptr};
  HNImage withFormat[] = {image, single.handle()};
  void* buffer = nullptr;
  NSizeType size = 0;
  struct Case {
    HNImageFormat format;
    NInt count;
    const HNImage* images;
    NResult expected;
  };
  // The rows also pin the order of checks. A bad count wins over the null entry in the array, and
  // so does a format that cannot write that many images. In the row for the format that cannot
  // save, the one image counted is valid, so only the format can be at fault.
  const Case cases[] = {
      {several.handle(), 0, withNull, N_E_ARGUMENT_OUT_OF_RANGE},
      {several.handle(), -1, withNull, N_E_ARGUMENT_OUT_OF_RANGE},
      {several.handle(), 2, nullptr, N_E_ARGUMENT_NULL},
      {several.handle(), 2, withNull, N_E_ARGUMENT},
      {several.handle(), 2, withFormat, N_E_ARGUMENT},
      {readOnly.handle(), 1, withNull, N_E_NOT_SUPPORTED},
      {single.handle(), 2, withNull, N_E_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NImageFormatSaveImagesToMemory(c.format, c.count, c.images, &buffer, &size),
              c.expected);
  }
  // None of the failed saves may write the out argument.
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(TheScript().saveCalls, 0);
}

TEST_F(ImageFormatSave, AWriterOfSeveralImagesTakesOneOrMore) {
  HNImage three[] = {image, image, image};
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&stream), N_OK);
  ASSERT_EQ(NImageFormatSaveImagesToStream(several.handle(), 3, three, stream), N_OK);
  ASSERT_EQ(NImageFormatSaveImageToStream(several.handle(), image, stream), N_OK);
  ASSERT_EQ(NImageFormatSaveImagesToFileW(several.handle(), 2, three, WidePath("s.tst").c_str()),
            N_OK);
  NObjectFree(stream);
  // The middle entry comes from the call for a single image: a format that has only the callback
  // for several gets it with a count of 1.
  EXPECT_EQ(TheScript().savedCounts, (std::vector<NInt>{3, 1, 2}));
  // Every image is tested before the writer runs.
  // Each save: one test per image, then the writer.
  EXPECT_EQ(TheScript().extensions.size(), (3u + 1u) + (1u + 1u) + (2u + 1u));
}

TEST_F(ImageFormatSave, MemorySaveWritesItsOutArgumentsOnlyOnSuccess) {
  // Pointing the variable at itself gives a non-null value that no new buffer can have, so any
  // write to it shows.
  void* buffer = &buffer;
  NSizeType size = 77;
  EXPECT_EQ(NImageFormatSaveImageToMemory(single.handle(), image, &buffer, nullptr),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatSaveImageToMemory(single.handle(), image, nullptr, &size),
            N_E_ARGUMENT_NULL);
  // A missing out argument is found before any callback runs, can-save included.
  EXPECT_TRUE(TheScript().extensions.empty());
  // The writer now fails after writing its bytes, so the save has output to discard.
  TheScript().saveResult = N_E_FORMAT;
  EXPECT_EQ(NImageFormatSaveImageToMemory(single.handle(), image, &buffer, &size), N_E_FORMAT);
  EXPECT_EQ(buffer, &buffer);
  EXPECT_EQ(size, 77u);
}

TEST_F(ImageFormatSave, StreamSaveNeedsAStream) {
  EXPECT_EQ(NImageFormatSaveImageToStream(single.handle(), image, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatSaveImagesToStream(single.handle(), 1, &image, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(TheScript().saveCalls, 0);
}

TEST_F(ImageFormatSave, OneCallSaveChoosesAWriterByTheName) {
  // Without a format the name decides, and only by its last extension, here ".bak".
  EXPECT_EQ(NImageSaveToFileW(image, WidePath("x.tif.bak").c_str(), nullptr), N_E_NOT_SUPPORTED);
  EXPECT_EQ(NImageSaveToFileA(image, Path("plain").c_str(), nullptr), N_E_NOT_SUPPORTED);
  EXPECT_EQ(ReadFile("x.tif.bak"), std::nullopt);
  // A given format wins over the ".png" in the name.
  ASSERT_EQ(NImageSaveToFileW(image, WidePath("given.png").c_str(), single.handle()), N_OK);
  EXPECT_EQ(ReadFile("given.png"), formatstest::kSavedBytes);
}

}  // namespace
