/*
 * Tests how image files opened over streams, memory and file names read, close and report errors.
 * Each test drives the public functions with a scripted format, whose callbacks take their results
 * from one shared script and log their calls in it, and often with a counting stream that tallies
 * its closes and frees. A test sets the script, opens a file and then checks the returned values
 * together with those tallies. Freeing a handle is often a step under test, so the order of frees
 * and count checks matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "NImageFile.h"
#include "NMemoryStream.h"
#include "imaging/formats/CountingStream.h"
#include "imaging/formats/ScriptedFormat.h"
#include "support/AllocationFaults.h"
#include "support/TempDirectory.h"

namespace {

using formatstest::CreateCountingStream;
using formatstest::ScriptedFormat;
using formatstest::StreamCounts;
using formatstest::TheScript;

// Stands for a handle the code under test must leave alone.
HNObject const kUntouched = reinterpret_cast<HNObject>(0x5A5A);

class ImageFile : public ::testing::Test {
 protected:
  // The script is one object for the whole process, so without this a test would inherit the
  // results and counts of the one before.
  void SetUp() override { formatstest::ResetScript(); }

  // An image file over a counting stream that the file owns.
  HNImageFile OpenOwned(ScriptedFormat& format) {
    HNImageFile file = nullptr;
    EXPECT_EQ(
        NImageFormatOpenFileFromStream(format.handle(), CreateCountingStream(counts), NTrue, &file),
        N_OK);
    return file;
  }

  // Reads one image, frees it and tells whether there was one.
  static bool ReadOne(HNImageFile file) {
    // The sentinel tells a null that the reader wrote, which means the end, from an out argument
    // that was not written at all.
    HNImage image = kUntouched;
    EXPECT_EQ(NImageFileReadImage(file, &image), N_OK);
    EXPECT_NE(image, kUntouched);
    // At the end image is null, so this also relies on NObjectFree accepting null.
    NObjectFree(image);
    return image != nullptr;
  }

  ScriptedFormat single{formatstest::SingleImageCallbacks()};
  ScriptedFormat multi{formatstest::MultiImageCallbacks()};
  // It has no readImage callback, so opening a file for reading with it must be refused.
  ScriptedFormat writeOnly{{.saveImage = formatstest::SingleImageCallbacks().saveImage}};
  StreamCounts counts;
};

// Five images are scripted, yet a format without openFile yields one: the later reads report the
// end without calling the callback, so readCalls stays 1.
TEST_F(ImageFile, SingleImageFormatReadsOnceThenReportsTheEnd) {
  TheScript().imagesLeft = 5;
  HNImageFile file = OpenOwned(single);
  EXPECT_TRUE(ReadOne(file));
  EXPECT_FALSE(ReadOne(file));
  EXPECT_FALSE(ReadOne(file));
  EXPECT_EQ(TheScript().readCalls, 1);
  HNImageFormat format = nullptr;
  ASSERT_EQ(NImageFileGetFormat(file, &format), N_OK);
  EXPECT_EQ(format, single.handle());
  NObjectFree(file);
  EXPECT_EQ(counts.frees, 1);
}

// The failed call uses up the single read. The script would still fail a second callback, so the
// plain end reported by the next read shows that the callback was not called again.
TEST_F(ImageFile, AFailedFirstReadIsReturnedAndNotRetried) {
  TheScript().readResult = N_E_FORMAT;
  HNImageFile file = OpenOwned(single);
  HNImage image = kUntouched;
  EXPECT_EQ(NImageFileReadImage(file, &image), N_E_FORMAT);
  EXPECT_EQ(image, kUntouched);
  EXPECT_FALSE(ReadOne(file));
  EXPECT_EQ(TheScript().readCalls, 1);
  NObjectFree(file);
}

TEST_F(ImageFile, MultiImageFormatReadsEveryImageWithItsReaderState) {
  TheScript().imagesLeft = 3;
  HNImageFile file = OpenOwned(multi);
  int images = 0;
  while (ReadOne(file)) ++images;
  EXPECT_EQ(images, 3);
  EXPECT_FALSE(ReadOne(file));
  EXPECT_EQ(TheScript().openCalls, 1);
  // Five calls are three images, the null that ends the loop and one more read after it: a
  // multi-image reader is asked again even after it reported the end.
  ASSERT_EQ(TheScript().readStates.size(), 5u);
  void* state = TheScript().readStates[0];
  EXPECT_NE(state, nullptr);
  for (void* each : TheScript().readStates) EXPECT_EQ(each, state);
  // Reaching the end does not release the reader state; freeing the file does, and closeFile gets
  // the same pointer that openFile allocated.
  EXPECT_EQ(TheScript().closeCalls, 0);
  NObjectFree(file);
  EXPECT_EQ(TheScript().closeCalls, 1);
  EXPECT_EQ(TheScript().closedState, state);
  EXPECT_EQ(counts.frees, 1);
}

TEST_F(ImageFile, CloseEndsReadingAndClosesAnOwnedStreamOnce) {
  HNImageFile file = OpenOwned(single);
  NBool opened = NFalse;
  ASSERT_EQ(NImageFileIsOpened(file, &opened), N_OK);
  EXPECT_TRUE(opened);
  EXPECT_EQ(NImageFileClose(file), N_OK);
  // A second close succeeds but must not reach the stream again, hence the single close counted
  // below.
  EXPECT_EQ(NImageFileClose(file), N_OK);
  EXPECT_EQ(counts.closes, 1);
  ASSERT_EQ(NImageFileIsOpened(file, &opened), N_OK);
  EXPECT_FALSE(opened);
  HNImage image = kUntouched;
  // A closed file refuses to read before the callback runs, and leaves the out argument as it was.
  EXPECT_EQ(NImageFileReadImage(file, &image), N_E_INVALID_OPERATION);
  EXPECT_EQ(image, kUntouched);
  EXPECT_EQ(TheScript().readCalls, 0);
  // Closing the file closes the stream but keeps the stream object; that is freed together with
  // the file.
  EXPECT_EQ(counts.frees, 0);
  NObjectFree(file);
  EXPECT_EQ(counts.frees, 1);
}

TEST_F(ImageFile, AStreamTheFileDoesNotOwnStaysTheCallers) {
  HNStream stream = CreateCountingStream(counts);
  HNImageFile file = nullptr;
  ASSERT_EQ(NImageFormatOpenFileFromStream(multi.handle(), stream, NFalse, &file), N_OK);
  EXPECT_EQ(NImageFileClose(file), N_OK);
  NObjectFree(file);
  // The counts are read before the test frees its own stream, so they show only what the file did.
  EXPECT_EQ(counts.closes, 0);
  EXPECT_EQ(counts.frees, 0);
  NObjectFree(stream);
}

TEST_F(ImageFile, HandleAndArgumentChecks) {
  HNImageFile file = OpenOwned(single);
  HNImage image = nullptr;
  EXPECT_EQ(NImageFileReadImage(nullptr, &image), N_E_ARGUMENT_NULL);
  // A format is a live object of another type, so it passes the null check and must fail the type
  // check.
  EXPECT_EQ(NImageFileReadImage(single.handle(), &image), N_E_ARGUMENT);
  EXPECT_EQ(NImageFileReadImage(file, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFileClose(single.handle()), N_E_ARGUMENT);
  EXPECT_EQ(NImageFileIsOpened(file, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFileGetFormat(nullptr, nullptr), N_E_ARGUMENT_NULL);
  NObjectFree(file);
}

// Every way opening over a stream can fail: an owned stream is freed exactly
// once, a stream the caller keeps is left alone, and no file comes out.
TEST_F(ImageFile, FailedOpeningReleasesAnOwnedStreamExactlyOnce) {
  // A real object of the wrong type, to get past the null check on the format.
  HNImage notAFormat = nullptr;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 1, 1, 0, 0, 0, &notAFormat), N_OK);
  struct Case {
    const char* what;
    HNImageFormat format;
    NResult openResult;
    NResult expected;
  };
  // The scripted openResult matters only in the last row; the other three never get as far as an
  // openFile callback.
  const Case cases[] = {
      {"no format", nullptr, N_OK, N_E_ARGUMENT_NULL},
      {"not a format", notAFormat, N_OK, N_E_ARGUMENT},
      {"format cannot read", writeOnly.handle(), N_OK, N_E_NOT_SUPPORTED},
      {"openFile fails", multi.handle(), N_E_FORMAT, N_E_FORMAT},
  };
  for (const Case& c : cases) {
    for (const NBool owns : {NTrue, NFalse}) {
      SCOPED_TRACE(std::string(c.what) + (owns ? ", owned" : ", not owned"));
      formatstest::ResetScript();
      TheScript().openResult = c.openResult;
      StreamCounts caseCounts;
      HNStream stream = CreateCountingStream(caseCounts);
      HNImageFile file = kUntouched;
      EXPECT_EQ(NImageFormatOpenFileFromStream(c.format, stream, owns, &file), c.expected);
      EXPECT_EQ(caseCounts.frees, owns ? 1 : 0);
      // A failed openFile made no reader state, so closeFile must not be called for it.
      EXPECT_EQ(TheScript().closeCalls, 0);
      // Once the format itself is accepted, a failure sets file to null. For the two argument
      // errors the value is left unchecked.
      if (c.expected != N_E_ARGUMENT_NULL && c.expected != N_E_ARGUMENT) {
        EXPECT_EQ(file, nullptr);
      }
      // An owned stream was already freed by the failed opening, so freeing it here as well would
      // be a double free.
      if (!owns) NObjectFree(stream);
    }
  }
  StreamCounts caseCounts;
  // A missing out argument is a failed opening too, so the owned stream must still be freed.
  EXPECT_EQ(NImageFormatOpenFileFromStream(single.handle(), CreateCountingStream(caseCounts), NTrue,
                                           nullptr),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(caseCounts.frees, 1);
  NObjectFree(notAFormat);
}

TEST_F(ImageFile, EveryFailedAllocationWhileOpeningReleasesTheStreamOnce) {
  for (ScriptedFormat* format : {&single, &multi}) {
    // Fails the first allocation, then the second and so on, until a run succeeds. By then k has
    // passed the last allocation that opening makes, and each earlier one has been failed once.
    for (NInt k = 1;; ++k) {
      // Stops the loop if opening keeps failing whatever k is.
      ASSERT_LT(k, 20) << "no run succeeded";
      StreamCounts caseCounts;
      HNStream stream = CreateCountingStream(caseCounts);
      HNImageFile file = kUntouched;
      // Armed only after the stream exists and disarmed before the checks, so that just the
      // allocations of the opening can fail.
      testsupport::FailCoreAllocationAt(k);
      const NResult result = NImageFormatOpenFileFromStream(format->handle(), stream, NTrue, &file);
      testsupport::StopFailingCoreAllocations();
      if (result == N_OK) {
        NObjectFree(file);
        EXPECT_EQ(caseCounts.frees, 1);
        break;
      }
      EXPECT_EQ(result, N_E_OUT_OF_MEMORY) << "allocation " << k;
      EXPECT_EQ(caseCounts.frees, 1) << "allocation " << k;
      EXPECT_EQ(file, nullptr) << "allocation " << k;
    }
  }
}

TEST_F(ImageFile, OpeningAMissingFileGivesTheFileStreamsError) {
  HNImageFile file = kUntouched;
  EXPECT_EQ(NImageFormatOpenFileA(single.handle(), "/nonexistent/folder/picture.tst", &file),
            N_E_DIRECTORY_NOT_FOUND);
  // The folder exists but is empty, so the error is a missing file and not a missing directory.
  const testsupport::TempDirectory folder;
  EXPECT_EQ(NImageFormatOpenFileA(multi.handle(), folder.Path("picture.tst").c_str(), &file),
            N_E_FILE_NOT_FOUND);
  // This directory is missing too, yet the error is about the format: its ability to read is
  // tested before the path is used.
  EXPECT_EQ(NImageFormatOpenFileW(writeOnly.handle(), u"/nonexistent/picture.tst", &file),
            N_E_NOT_SUPPORTED);
  EXPECT_EQ(NImageFormatOpenFileW(single.handle(), u"picture.tst", nullptr), N_E_ARGUMENT_NULL);
  // Unlike opening over a stream, these failures leave the out argument untouched.
  EXPECT_EQ(file, kUntouched);
}

TEST_F(ImageFile, OpenFromMemoryReadsTheCallersBytes) {
  // The values do not matter, because the scripted reader ignores its stream.
  const NByte bytes[4] = {1, 2, 3, 4};
  HNImageFile file = nullptr;
  ASSERT_EQ(NImageFormatOpenFileFromMemory(single.handle(), bytes, sizeof bytes, &file), N_OK);
  EXPECT_TRUE(ReadOne(file));
  NObjectFree(file);
}

TEST_F(ImageFile, LoadOneGivesTheFirstImage) {
  TheScript().imagesLeft = 3;
  HNStream stream = CreateCountingStream(counts);
  HNImage image = nullptr;
  ASSERT_EQ(NImageFormatLoadImageFromStream(multi.handle(), stream, &image), N_OK);
  EXPECT_NE(image, nullptr);
  NObjectFree(image);
  // Three images are scripted but one is read; then the reader state is closed, while the caller's
  // stream is neither closed nor freed.
  EXPECT_EQ(TheScript().readCalls, 1);
  EXPECT_EQ(TheScript().closeCalls, 1);
  EXPECT_EQ(counts.closes, 0);
  EXPECT_EQ(counts.frees, 0);
  NObjectFree(stream);
}

TEST_F(ImageFile, LoadOneFailures) {
  const NByte bytes[4] = {};
  HNStream stream = CreateCountingStream(counts);
  HNImage image = kUntouched;
  EXPECT_EQ(NImageFormatLoadImageFromStream(single.handle(), stream, nullptr), N_E_ARGUMENT);
  EXPECT_EQ(NImageFormatLoadImageFromMemory(single.handle(), bytes, 4, nullptr), N_E_ARGUMENT);
  // With no image to give, the reader succeeds with null. A file can report that as its end, but
  // loading one image has to turn it into an error.
  TheScript().imagesLeft = 0;
  EXPECT_EQ(NImageFormatLoadImageFromStream(multi.handle(), stream, &image), N_E_ARGUMENT);
  EXPECT_EQ(NImageFormatLoadImageFromMemory(single.handle(), bytes, 4, &image), N_E_ARGUMENT);
  TheScript().readResult = N_E_END_OF_STREAM;
  EXPECT_EQ(NImageFormatLoadImageFromStream(multi.handle(), stream, &image), N_E_END_OF_STREAM);
  EXPECT_EQ(NImageFormatLoadImageFromStream(multi.handle(), nullptr, &image), N_E_ARGUMENT_NULL);
  EXPECT_EQ(NImageFormatLoadImageFromFileW(single.handle(), u"/nonexistent/x.tst", &image),
            N_E_DIRECTORY_NOT_FOUND);
  EXPECT_EQ(image, kUntouched);
  // The multi-image format was opened twice, for the empty script and for the failing read, and
  // closed each time. The call with a null stream adds none.
  EXPECT_EQ(TheScript().closeCalls, 2);
  EXPECT_EQ(counts.closes, 0);
  EXPECT_EQ(counts.frees, 0);
  NObjectFree(stream);
}

TEST_F(ImageFile, OneCallFormsNeedAFormatThatFitsTheName) {
  HNImageFile file = kUntouched;
  HNImage image = kUntouched;
  EXPECT_EQ(NImageFileCreateW(u"picture.unknown", nullptr, &file), N_E_NOT_SUPPORTED);
  EXPECT_EQ(NImageFileCreateA("picture.unknown", nullptr, &file), N_E_NOT_SUPPORTED);
  // Only the last extension counts: ".bak" decides, not the ".tif" before it.
  EXPECT_EQ(NImageCreateFromFileW(u"x.tif.bak", nullptr, &image), N_E_NOT_SUPPORTED);
  EXPECT_EQ(NImageCreateFromFileA(nullptr, nullptr, &image), N_E_ARGUMENT_NULL);
  EXPECT_EQ(file, kUntouched);
  EXPECT_EQ(image, kUntouched);
}

// The name ends in ".png", but the given format decides. The first call gets as far as the file
// system, the second stops because its format cannot read.
TEST_F(ImageFile, OneCallFormsUseAGivenFormatWhateverTheName) {
  HNImageFile file = nullptr;
  EXPECT_EQ(NImageFileCreateW(u"/nonexistent/picture.png", single.handle(), &file),
            N_E_DIRECTORY_NOT_FOUND);
  HNImage image = nullptr;
  EXPECT_EQ(NImageCreateFromFileA("/nonexistent/picture.png", writeOnly.handle(), &image),
            N_E_NOT_SUPPORTED);
}

}  // namespace
