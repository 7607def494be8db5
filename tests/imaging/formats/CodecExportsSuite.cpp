/*
 * Runs each codec's load and save functions through the same six checks, taking the functions from
 * the row that GetParam() returns. SampleFile turns a row into the bytes of a valid file and
 * StreamOver puts bytes into a stream set to its start; the tests feed these to the loads and hand
 * the saves an image the row creates. Handles are mostly held in Owned, which frees them at the
 * end of the scope. A row without save functions runs only the load side, and a row without a
 * refused image leaves out the refused saves.
 */
#include "imaging/formats/CodecExportsSuite.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "NImageFile.h"
#include "NMemory.h"
#include "NMemoryStream.h"
#include "NStrings.h"
#include "support/TempDirectory.h"

namespace formatstest {
namespace {

// Stands for a handle or buffer the code under test must leave alone.
HNObject const kUntouchedImage = reinterpret_cast<HNObject>(0x5A5A);
void* const kUntouchedBuffer = reinterpret_cast<void*>(0x5A5B);
// The three marker values are neither null nor zero, so a call that clears an output on failure is
// caught as well as one that fills it.
constexpr NSizeType kUntouchedSize = 0x5A5C;

// Also frees streams and image files, since those handles go through NObjectFree too. unique_ptr
// does not call it for a null handle.
struct ImageDeleter {
  void operator()(HNObject hObject) const { NObjectFree(hObject); }
};
using Owned = std::unique_ptr<NObject, ImageDeleter>;

// Copies the converted text so that the block from NStrU2W can be freed here. Callers pass c_str()
// of the returned temporary, which lives until the end of the full expression, so the pointer must
// not be kept beyond the call.
std::u16string Wide(const std::string& utf8) {
  NWChar* wide = nullptr;
  EXPECT_EQ(NStrU2W(utf8.c_str(), &wide), N_OK);
  std::u16string text(wide);
  NFree(wide);
  return text;
}

// The temporary stream is closed at the end of the statement, so the content is in the file before
// the next call opens it.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened gives nullopt and an empty file gives an empty string, which lets a
// test tell "not created" from "created but empty".
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A codec that only reads must supply sampleFile, because the other way goes through saveToMemory,
// which is null for it.
std::vector<NByte> SampleFile(const CodecExports& codec) {
  if (codec.sampleFile != nullptr) return codec.sampleFile();
  const Owned image(codec.createImage());
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(codec.saveToMemory(image.get(), &buffer, &size), N_OK);
  std::vector<NByte> bytes(static_cast<NByte*>(buffer), static_cast<NByte*>(buffer) + size);
  // The saved block belongs to the caller and comes from the core allocator, so it is copied and
  // then released with NFree.
  NFree(buffer);
  return bytes;
}

// The caller owns the returned stream.
HNStream StreamOver(const std::vector<NByte>& bytes) {
  HNStream stream = nullptr;
  EXPECT_EQ(NMemoryStreamCreate(&stream), N_OK);
  EXPECT_EQ(NStreamWrite(stream, bytes.data(), bytes.size()), N_OK);
  // Writing leaves the position behind the last byte; without this step a load would start at the
  // end and find nothing.
  EXPECT_EQ(NStreamSetPosition(stream, 0), N_OK);
  return stream;
}

// Compares width and height only, so a lossy codec passes too. The ASSERT macros leave just this
// helper, and the calling test goes on after a failure.
void ExpectSameShape(HNImage expected, HNImage actual) {
  ASSERT_NE(actual, nullptr);
  NUInt expectedValue = 0;
  NUInt actualValue = 0;
  ASSERT_EQ(NImageGetWidth(expected, &expectedValue), N_OK);
  ASSERT_EQ(NImageGetWidth(actual, &actualValue), N_OK);
  EXPECT_EQ(actualValue, expectedValue);
  ASSERT_EQ(NImageGetHeight(expected, &expectedValue), N_OK);
  ASSERT_EQ(NImageGetHeight(actual, &actualValue), N_OK);
  EXPECT_EQ(actualValue, expectedValue);
}

// One pointer answers for the four saves, which a row sets or leaves null together.
bool Writes(const CodecExports& codec) { return codec.saveToMemory != nullptr; }

// Every call has exactly one null argument and otherwise usable ones, so the expected code can
// only come from that null.
TEST_P(CodecExportsTest, NullArgumentsGiveArgumentNull) {
  const CodecExports& codec = GetParam();
  const std::vector<NByte> bytes = SampleFile(codec);
  const Owned stream(StreamOver(bytes));
  HNImage image = kUntouchedImage;
  EXPECT_EQ(codec.loadFromFileA(nullptr, &image), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.loadFromFileA("x", nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.loadFromFileW(nullptr, &image), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.loadFromFileW(u"x", nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.loadFromMemory(nullptr, 4, &image), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.loadFromMemory(bytes.data(), static_cast<NSizeType>(bytes.size()), nullptr),
            N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.loadFromStream(nullptr, &image), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.loadFromStream(stream.get(), nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(image, kUntouchedImage);
  // Returns instead of skipping, because the load half has already been checked.
  if (!Writes(codec)) return;
  const Owned source(codec.createImage());
  void* buffer = kUntouchedBuffer;
  NSizeType size = kUntouchedSize;
  EXPECT_EQ(codec.saveToFileA(nullptr, "x"), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToFileA(source.get(), nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToFileW(nullptr, u"x"), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToFileW(source.get(), nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToMemory(nullptr, &buffer, &size), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToMemory(source.get(), nullptr, &size), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToMemory(source.get(), &buffer, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToStream(nullptr, stream.get()), N_E_ARGUMENT_NULL);
  EXPECT_EQ(codec.saveToStream(source.get(), nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(buffer, kUntouchedBuffer);
  EXPECT_EQ(size, kUntouchedSize);
}

// Different codecs may report different codes here, so any failure is accepted; what is fixed is
// that the outputs keep their marker values.
TEST_P(CodecExportsTest, FailuresLeaveTheOutArgumentsUntouched) {
  const CodecExports& codec = GetParam();
  const testsupport::TempDirectory folder;
  const std::string garbage = "not an image of any kind";
  WriteFile(folder.Path("garbage"), garbage);
  const std::vector<NByte> garbageBytes(garbage.begin(), garbage.end());
  const Owned stream(StreamOver(garbageBytes));
  HNImage image = kUntouchedImage;
  EXPECT_TRUE(NFailed(codec.loadFromFileA(folder.Path("missing").c_str(), &image)));
  EXPECT_TRUE(NFailed(codec.loadFromFileW(Wide(folder.Path("missing")).c_str(), &image)));
  EXPECT_TRUE(NFailed(codec.loadFromFileA(folder.Path("garbage").c_str(), &image)));
  EXPECT_TRUE(NFailed(codec.loadFromMemory(garbageBytes.data(),
                                           static_cast<NSizeType>(garbageBytes.size()), &image)));
  // A valid pointer with size 0 is an empty file, which has to fail like garbage does.
  EXPECT_TRUE(NFailed(codec.loadFromMemory(garbageBytes.data(), 0, &image)));
  EXPECT_TRUE(NFailed(codec.loadFromStream(stream.get(), &image)));
  EXPECT_EQ(image, kUntouchedImage);
  if (codec.createRefusedImage == nullptr) return;
  const Owned refused(codec.createRefusedImage());
  void* buffer = kUntouchedBuffer;
  NSizeType size = kUntouchedSize;
  EXPECT_TRUE(NFailed(codec.saveToMemory(refused.get(), &buffer, &size)));
  EXPECT_EQ(buffer, kUntouchedBuffer);
  EXPECT_EQ(size, kUntouchedSize);
}

// Files are loaded through the other name form than the one that saved them, so the narrow and
// wide functions must agree on the path.
TEST_P(CodecExportsTest, EveryFormRoundTrips) {
  const CodecExports& codec = GetParam();
  if (!Writes(codec)) GTEST_SKIP() << codec.name << " only reads";
  const testsupport::TempDirectory folder;
  const Owned source(codec.createImage());
  ASSERT_EQ(codec.saveToFileA(source.get(), folder.Path("a").c_str()), N_OK);
  ASSERT_EQ(codec.saveToFileW(source.get(), Wide(folder.Path("w")).c_str()), N_OK);
  const std::vector<NByte> bytes = SampleFile(codec);
  HNImage image = nullptr;
  ASSERT_EQ(codec.loadFromFileW(Wide(folder.Path("a")).c_str(), &image), N_OK);
  // The temporary Owned frees the image only after the comparison has returned; image then holds a
  // stale handle until the next load overwrites it.
  ExpectSameShape(source.get(), Owned(image).get());
  ASSERT_EQ(codec.loadFromFileA(folder.Path("w").c_str(), &image), N_OK);
  ExpectSameShape(source.get(), Owned(image).get());
  ASSERT_EQ(codec.loadFromMemory(bytes.data(), static_cast<NSizeType>(bytes.size()), &image), N_OK);
  ExpectSameShape(source.get(), Owned(image).get());
  // Holds only if the codec writes the same bytes for each equal image. A row that both writes and
  // sets sampleFile must return exactly what saving createImage gives.
  EXPECT_EQ(ReadFile(folder.Path("a")), std::string(bytes.begin(), bytes.end()));
}

TEST_P(CodecExportsTest, TheCallersStreamStaysOpen) {
  const CodecExports& codec = GetParam();
  Owned stream;
  if (Writes(codec)) {
    HNStream created = nullptr;
    ASSERT_EQ(NMemoryStreamCreate(&created), N_OK);
    stream.reset(created);
    const Owned source(codec.createImage());
    ASSERT_EQ(codec.saveToStream(source.get(), stream.get()), N_OK);
    // Rewinds for the load, and would already fail if the save had closed the stream.
    ASSERT_EQ(NStreamSetPosition(stream.get(), 0), N_OK);
  } else {
    stream.reset(StreamOver(SampleFile(codec)));
  }
  HNImage image = nullptr;
  ASSERT_EQ(codec.loadFromStream(stream.get(), &image), N_OK);
  // The image goes first, so the checks below also show that freeing it does not take the stream
  // along.
  NObjectFree(image);
  NLong position = -1;
  // Only the result codes count; the position itself is not compared, as a codec need not read to
  // the last byte.
  EXPECT_EQ(NStreamGetPosition(stream.get(), &position), N_OK);
  EXPECT_EQ(NStreamWriteByte(stream.get(), 0), N_OK);
}

TEST_P(CodecExportsTest, AnImageFileOfTheFormatGivesOneImageThenNone) {
  const CodecExports& codec = GetParam();
  HNImageFormat format = nullptr;
  ASSERT_EQ(codec.getFormat(&format), N_OK);
  const std::vector<NByte> bytes = SampleFile(codec);
  HNImageFile file = nullptr;
  ASSERT_EQ(NImageFormatOpenFileFromMemory(format, bytes.data(),
                                           static_cast<NSizeType>(bytes.size()), &file),
            N_OK);
  // Declared after bytes and so destroyed before them, which keeps the memory valid for as long as
  // the file is open.
  const Owned owner(file);
  HNImage image = nullptr;
  ASSERT_EQ(NImageFileReadImage(file, &image), N_OK);
  EXPECT_NE(Owned(image).get(), nullptr);
  // The end of the file is a success with a null image, not a failure. image still holds the freed
  // handle here, so the null below must have been written by this call.
  ASSERT_EQ(NImageFileReadImage(file, &image), N_OK);
  EXPECT_EQ(image, nullptr);
}

// A save has to refuse the image before it opens the target: opening for writing first would empty
// "target" or leave a file called "new" behind.
TEST_P(CodecExportsTest, ARefusedSaveLeavesAnExistingFileUnchanged) {
  const CodecExports& codec = GetParam();
  if (codec.createRefusedImage == nullptr) GTEST_SKIP() << codec.name << " takes every image";
  const testsupport::TempDirectory folder;
  const std::string original = "original content";
  WriteFile(folder.Path("target"), original);
  const Owned refused(codec.createRefusedImage());
  EXPECT_TRUE(NFailed(codec.saveToFileA(refused.get(), folder.Path("target").c_str())));
  EXPECT_TRUE(NFailed(codec.saveToFileW(refused.get(), Wide(folder.Path("target")).c_str())));
  EXPECT_TRUE(NFailed(codec.saveToFileA(refused.get(), folder.Path("new").c_str())));
  EXPECT_EQ(ReadFile(folder.Path("target")), original);
  EXPECT_EQ(ReadFile(folder.Path("new")), std::nullopt);
}

}  // namespace

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// so row names must keep to that.
std::string CodecExportsName(const ::testing::TestParamInfo<CodecExports>& info) {
  return info.param.name;
}

// The caller frees the image. EXPECT is used because ASSERT cannot be used in a function that
// returns a value.
HNImage CreateSmallImage(NPixelFormat pixelFormat) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(pixelFormat, 5, 3, 0, 72.0f, 72.0f, &hImage), N_OK);
  return hImage;
}

}  // namespace formatstest
