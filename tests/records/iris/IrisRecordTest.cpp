/*
 * Exercises the NERecord C interface through stored bytes and in-memory fields. A typical test
 * builds a record, saves it with SaveIris, then reloads or damages the bytes and compares result
 * codes, error text and fields. The stored form is a 16-byte header followed by features, each a
 * pair of 16-bit sizes and then its data. Result 0 means success and negative values are refusals.
 * EXPECT_LAST_ERROR follows directly after the refused call, before another call can replace the
 * recorded error.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "records/RecordTestSupport.h"
#include "support/ErrorTestSupport.h"

using namespace recordtest;

namespace {

// Text used where the parameter is reported separately from the message. Some entry points put the
// name into the text instead, as in "hRecord is NULL", and the tests spell those out.
constexpr char16_t kArgumentNull[] = u"Argument is NULL";
using testsupport::kInvalidFormat;
using testsupport::kEndOfStream;

// Makes a 1 x 1 record for tests in which the image size does not matter. The check is an EXPECT
// because the ASSERT macros return without a value and cannot be used in a function that returns
// an Object.
Object NewIrisRecord(NUInt flags) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NERecordCreate(1, 1, flags, &hRecord), 0);
  return Object(hRecord);
}

// The temporary record lives until the end of the full expression, so its bytes are taken before
// it is released.
std::vector<std::uint8_t> StoredIris() { return SaveIris(MakeIrisRecord().get()); }

TEST(IrisRecord, FreshRecordSavesAsSixteenBytesAndDoesNotReadBack) {
  HNObject hRecord = nullptr;
  ASSERT_EQ(NERecordCreate(640, 480, 0, &hRecord), 0);
  const Object record(hRecord);
  // Numbers are little-endian: 0x80 0x02 at offset 7 is 0x0280 = 640, and 0xE0 0x01 at offset 9 is
  // 0x01E0 = 480. Offset 6 is the header size, 11 the eye position (0), 12 the quality (255) and
  // 15 the feature count (0).
  const std::vector<std::uint8_t> expected = {'N',  'E',  'R',  0x10, 16,  0, 16, 0x80,
                                              0x02, 0xE0, 0x01, 0,    255, 0, 0,  0};
  const std::vector<std::uint8_t> stored = SaveIris(record.get());
  EXPECT_EQ(stored, expected);
  // The header is complete, but the reader wants at least two features, so a record can be saved
  // in a state that cannot be loaded.
  EXPECT_EQ(NERecordCheck(stored.data(), 16), -13);
  EXPECT_LAST_ERROR(-13, kInvalidFormat, u"");
}

TEST(IrisRecord, StoredRecordRoundTrips) {
  const Object source = MakeIrisRecord();
  const std::vector<std::uint8_t> stored = SaveIris(source.get());
  ASSERT_EQ(stored.size(), kStoredIrisSize);

  HNObject hRecord = nullptr;
  NERecordInfo info{};
  const ExactCopy buffer(stored);
  ASSERT_EQ(NERecordCreateFromMemory(buffer.Data(), buffer.Size(), 0, &info, &hRecord), 0);
  const Object record(hRecord);
  uint16_t width = 0;
  uint16_t height = 0;
  // Starts at -1, which is not an accepted position, so a getter that wrote nothing would be
  // noticed.
  NInt position = -1;
  NByte quality = 0;
  uint16_t productType = 0;
  ASSERT_EQ(NERecordGetWidth(record.get(), &width), 0);
  ASSERT_EQ(NERecordGetHeight(record.get(), &height), 0);
  ASSERT_EQ(NERecordGetPosition(record.get(), &position), 0);
  ASSERT_EQ(NERecordGetQuality(record.get(), &quality), 0);
  ASSERT_EQ(NERecordGetCbeffProductType(record.get(), &productType), 0);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(quality, 80);
  EXPECT_EQ(productType, 0x0501);
  EXPECT_EQ(info.Major, 1);
  EXPECT_EQ(info.Minor, 0);
  EXPECT_EQ(info.Size, kStoredIrisSize);
  EXPECT_EQ(info.HeaderSize, 16);
  // Saving the loaded record must give the same bytes, which also covers the feature data that the
  // getters above do not reach.
  EXPECT_EQ(SaveIris(record.get()), stored);
  EXPECT_EQ(NERecordCheck(buffer.Data(), buffer.Size()), 0);
}

TEST(IrisRecord, ReaderRefusesDamagedForms) {
  const std::vector<std::uint8_t> good = StoredIris();
  std::vector<std::uint8_t> swapped = good;  // first feature 32 x 64
  // The first feature is stored as 64 x 32 at offsets 16 and 18. Swapping the two keeps the area
  // at 2048 bytes, so the refusal comes from the shape and not from the length.
  PutU16(swapped, 16, 32);
  PutU16(swapped, 18, 64);
  // Leaves the header, one size pair and 4 data bytes. 65535 * 65535 is 4,294,836,225, which fits
  // in 32 unsigned bits but not in a signed int, and it must be reported as the end of the data.
  std::vector<std::uint8_t> huge = Truncated(good, 24);  // 65535 x 65535 bytes announced
  PutU16(huge, 16, 0xFFFF);
  PutU16(huge, 18, 0xFFFF);
  const ReadCase cases[] = {
      {"two bytes", Truncated(good, 2), -15, kEndOfStream},
      {"signature", Edited(good, 1, 'X'), -13, u"Invalid NERecord signature"},
      {"fifteen bytes", Truncated(good, 15), -15, kEndOfStream},
      {"major 2", Edited(good, 3, 0x20), -13, u"Incompatible NERecord major version"},
      {"header size 15", Edited(good, 6, 15), -13,
       u"NERecord stored header size is less than minimal possible value"},
      {"eye position 3", Edited(good, 11, 3), -13, u"Invalid eye position stored in NERecord"},
      {"one feature", Edited(good, 15, 1), -13, kInvalidFormat},
      {"first feature 32 x 64", swapped, -13, kInvalidFormat},
      {"feature data one byte short", Truncated(good, good.size() - 1), -15, kEndOfStream},
      {"feature sizes past the end", Truncated(good, 18), -15, kEndOfStream},
      {"4 GiB of feature announced", huge, -15, kEndOfStream},
  };
  ExpectReadRefusals(NERecordCreateFromMemory, NERecordCheck, cases);
}

TEST(IrisRecord, FeaturesBeyondTheSecondAreIgnoredAndDropped) {
  std::vector<std::uint8_t> stored = Edited(StoredIris(), 15, 3);
  // The sizes are little-endian 16-bit values, 2 and 1, followed by 2 * 1 = 2 data bytes.
  stored.insert(stored.end(), {2, 0, 1, 0, 0xAB, 0xCD});  // a third feature, 2 x 1
  const Object record = NewIrisRecord(N_FLAG_RELOADABLE);
  // Three old features make sure the load replaces the list: a count of 2 afterwards can come
  // neither from keeping these nor from appending to them.
  for (int i = 0; i < 3; ++i) AppendFeature(record.get(), 4, 4, 1);
  ASSERT_EQ(NERecordLoadFromMemory(record.get(), stored.data(),
                                   static_cast<NSizeType>(stored.size()), 0, nullptr),
            0);
  const NERecord* pRecord = IrisFields(record.get());
  ASSERT_EQ(pRecord->Features.Count, 2);
  EXPECT_EQ(pRecord->Features.Items[0].SizeA, 64);
  EXPECT_EQ(pRecord->Features.Items[1].SizeB, 16);
}

TEST(IrisRecord, ReloadNeedsTheReloadableFlag) {
  const std::vector<std::uint8_t> stored = StoredIris();
  // Referencing the buffer does not by itself permit a reload; N_FLAG_RELOADABLE has to be set.
  const Object record = NewIrisRecord(N_FLAG_REFERENCE_BUFFER);
  EXPECT_EQ(NERecordLoadFromMemory(record.get(), stored.data(), kStoredIrisSize, 0, nullptr), -7);
  EXPECT_LAST_ERROR(-7, u"Attempted to execute operation that is not valid for the object", u"");
}

TEST(IrisRecord, ReferencingRecordPointsIntoTheCallersBuffer) {
  const std::vector<std::uint8_t> stored = StoredIris();
  const Object record = NewIrisRecord(N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER);
  ASSERT_EQ(NERecordLoadFromMemory(record.get(), stored.data(), kStoredIrisSize, 0, nullptr), 0);
  const NERecord* pRecord = IrisFields(record.get());
  // The first data block starts behind the 16-byte header and its 4-byte size pair, at 20. The
  // second follows 2048 data bytes and another size pair, at 20 + 2048 + 4 = 2072. The caller's
  // buffer must therefore outlive the record.
  EXPECT_EQ(pRecord->Features.Items[0].Data, stored.data() + 20);
  EXPECT_EQ(pRecord->Features.Items[1].Data, stored.data() + 20 + 2048 + 4);
}

TEST(IrisRecord, CopyingReloadKeepsItsFeatureBlocks) {
  const std::vector<std::uint8_t> first = SaveIris(MakeIrisRecord(1).get());
  const std::vector<std::uint8_t> second = SaveIris(MakeIrisRecord(9).get());
  const Object record = NewIrisRecord(N_FLAG_RELOADABLE);
  ASSERT_EQ(NERecordLoadFromMemory(record.get(), first.data(), kStoredIrisSize, 0, nullptr), 0);
  // Remembers the block's address after the first load. The second load has the same total size
  // but other contents, so an equal address together with equal saved bytes shows the block was
  // overwritten in place.
  const NByte* full = IrisFields(record.get())->Features.Items[0].Data;
  ASSERT_EQ(NERecordLoadFromMemory(record.get(), second.data(), kStoredIrisSize, 0, nullptr), 0);
  EXPECT_EQ(IrisFields(record.get())->Features.Items[0].Data, full);
  EXPECT_EQ(SaveIris(record.get()), second);
}

TEST(IrisRecord, PositionSetterAcceptsOnlyZeroToTwo) {
  const Object record = NewIrisRecord(0);
  // The list ends with an accepted 1, because the getter after the loop must read back the last
  // accepted value.
  const std::pair<NInt, NResult> cases[] = {{0, 0}, {2, 0}, {3, -12}, {-1, -12}, {1, 0}};
  for (const auto& [value, result] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(NERecordSetPosition(record.get(), value), result);
  }
  NInt position = -1;
  ASSERT_EQ(NERecordGetPosition(record.get(), &position), 0);
  EXPECT_EQ(position, 1);
}

TEST(IrisRecord, MaxSizeAddsTheHeader) {
  NSizeType size = 0;
  ASSERT_EQ(NERecordGetMaxSize(2312, &size), 0);
  EXPECT_EQ(size, kStoredIrisSize);
  EXPECT_EQ(NERecordGetMaxSize(2312, nullptr), -11);
  EXPECT_LAST_ERROR(-11, kArgumentNull, u"pSize");
  // Adding the 16-byte header to 4,294,967,280 gives exactly 2^32, the smallest sum that no longer
  // fits in 32 bits.
  EXPECT_EQ(NERecordGetMaxSize(UINT32_MAX - 15, &size), -8);
}

TEST(IrisRecord, SaveRefusesWhatTheFieldsCannotHold) {
  const Object large = NewIrisRecord(0);
  // The total is 16 + 4 + 65,025 = 65,045 bytes. The 1 x 1 feature adds 5, giving 65,050, and the
  // 255 x 2 feature adds 514, giving 65,564 and passing the limit of 65,535.
  AppendFeature(large.get(), 255, 255, 1);
  NSizeType size = 0;
  ASSERT_EQ(NERecordGetSize(large.get(), 0, &size), 0);
  EXPECT_EQ(size, 16u + 4 + 255 * 255);
  AppendFeature(large.get(), 1, 1, 1);
  EXPECT_EQ(NERecordGetSize(large.get(), 0, &size), 0);  // 65,050 bytes still fit
  AppendFeature(large.get(), 255, 2, 1);
  EXPECT_EQ(NERecordGetSize(large.get(), 0, &size), -8);
  EXPECT_LAST_ERROR(-8, u"NERecord size is greater than 65535", u"");
  // Larger than the record, so the refusal cannot come from a short buffer.
  std::vector<std::uint8_t> buffer(70000);
  EXPECT_EQ(NERecordSaveToMemory(large.get(), buffer.data(), 70000, 0, &size), -8);

  const Object many = NewIrisRecord(0);
  // 256 features of 5 bytes need just 1,296 bytes with the header, so the feature count is what
  // gets refused here.
  for (int i = 0; i < 256; ++i) AppendFeature(many.get(), 1, 1, 1);
  EXPECT_EQ(NERecordGetSize(many.get(), 0, &size), -8);
  EXPECT_LAST_ERROR(-8, u"NERecord has more than 255 features to save", u"");
  EXPECT_EQ(NERecordSaveToMemory(many.get(), buffer.data(), 70000, 0, &size), -8);
}

TEST(IrisRecord, SaveArgumentChecks) {
  const Object record = MakeIrisRecord();
  std::vector<std::uint8_t> buffer(kStoredIrisSize);
  NSizeType size = 0;
  EXPECT_EQ(NERecordSaveToMemory(record.get(), buffer.data(), kStoredIrisSize, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, kArgumentNull, u"pSize");
  // A null buffer with a nonzero size is reported against bufferSize, not against the buffer.
  EXPECT_EQ(NERecordSaveToMemory(record.get(), nullptr, 10, 0, &size), -10);
  EXPECT_LAST_ERROR(-10, u"Invalid argument", u"bufferSize");
  EXPECT_EQ(NERecordSaveToMemory(record.get(), buffer.data(), kStoredIrisSize - 1, 0, &size), -10);
  NEFeature& small = IrisFields(record.get())->Features.Items[1];
  // The pointer is cleared after the free so that releasing the record does not free the block a
  // second time.
  NFree(small.Data);
  small.Data = nullptr;
  EXPECT_EQ(NERecordGetSize(record.get(), 0, &size), -7);
  EXPECT_LAST_ERROR(-7, u"NERecord feature data is NULL", u"");
}

TEST(IrisRecord, CloneIsDeepAndKeepsBoxesAndExtraBlock) {
  const std::vector<std::uint8_t> stored = StoredIris();
  // The source points into the stored bytes, so the clone can pass only by allocating feature
  // blocks of its own.
  const Object source = NewIrisRecord(N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER);
  ASSERT_EQ(NERecordLoadFromMemory(source.get(), stored.data(), kStoredIrisSize, 0, nullptr), 0);
  NERecord* pSource = IrisFields(source.get());
  pSource->FirstBoxPresent = 1;
  pSource->FirstBox = {10, 20, 30, 30};
  // SecondBoxPresent stays 0, so these numbers must not reach the clone, whose SecondBox.Width is
  // expected to be 0.
  pSource->SecondBox = {1, 2, 3, 4};  // absent: not copied
  pSource->ExtraBlockPresent = 1;
  pSource->ExtraBlock[73] = 2.5f;

  HNObject hClone = nullptr;
  ASSERT_EQ(NERecordClone(source.get(), &hClone), 0);
  const Object clone(hClone);
  const NERecord* pClone = IrisFields(clone.get());
  EXPECT_EQ(pClone->IsReloadable, 1);
  EXPECT_EQ(pClone->ReferencesBuffer, 0);
  EXPECT_EQ(pClone->FirstBoxPresent, 1);
  EXPECT_EQ(pClone->FirstBox.Width, 30);
  EXPECT_EQ(pClone->SecondBoxPresent, 0);
  EXPECT_EQ(pClone->SecondBox.Width, 0);
  EXPECT_EQ(pClone->ExtraBlock[73], 2.5f);
  EXPECT_NE(pClone->Features.Items[0].Data, pSource->Features.Items[0].Data);
  // The box and the extra block set above are not part of the stored form, so the clone still
  // saves as the original bytes.
  EXPECT_EQ(SaveIris(clone.get()), stored);
}

struct FieldReaderCase {
  const char* name;
  // One signature for readers of different value types, so that a single table can hold them.
  NResult (*read)(const void*, NSizeType, std::uint32_t*);
  std::uint32_t expected;
};

// Adapts a typed reader to that signature. The reader is a template argument because a plain
// function pointer cannot carry a captured one. The value starts at zero, so a failed read still
// hands back a defined number.
template <typename T, NResult (*Reader)(const void*, NSizeType, T*)>
NResult ReadAs(const void* pBuffer, NSizeType size, std::uint32_t* pValue) {
  T value{};
  const NResult result = Reader(pBuffer, size, &value);
  *pValue = static_cast<std::uint32_t>(value);
  return result;
}

TEST(IrisRecord, SingleFieldReadersKeepTheErrorRecordAndCheckTheHeader) {
  // The full reader refuses position 3, while the single-field reader returns 7 as stored.
  const std::vector<std::uint8_t> stored = Edited(StoredIris(), 11, 7);  // not range-checked
  const FieldReaderCase fields[] = {
      {"width", ReadAs<uint16_t, NERecordGetWidthMem>, 640},
      {"height", ReadAs<uint16_t, NERecordGetHeightMem>, 480},
      {"position", ReadAs<NInt, NERecordGetPositionMem>, 7},
      {"quality", ReadAs<NByte, NERecordGetQualityMem>, 80},
      {"product type", ReadAs<uint16_t, NERecordGetCbeffProductTypeMem>, 0x0501},
  };
  const std::pair<std::vector<std::uint8_t>, NResult> damaged[] = {
      {Truncated(stored, 2), -15},
      {Edited(stored, 0, 'X'), -13},
      {Truncated(stored, 15), -15},
      {Edited(stored, 3, 0x00), -13},
  };
  for (const FieldReaderCase& field : fields) {
    SCOPED_TRACE(field.name);
    std::uint32_t value = 0;
    // The 16 header bytes are enough for these readers; no feature data has to follow.
    const ExactCopy header(stored, 16);
    EXPECT_EQ(field.read(header.Data(), header.Size(), &value), 0);
    EXPECT_EQ(value, field.expected);
    for (const auto& [bytes, result] : damaged) {
      const ExactCopy buffer(bytes);
      EXPECT_EQ(field.read(buffer.Data(), buffer.Size(), &value), result);
    }
    EXPECT_EQ(field.read(nullptr, 16, &value), -11);
    EXPECT_LAST_ERROR(-11, kArgumentNull, u"pBuffer");
  }
  uint16_t width = 0;
  EXPECT_EQ(NERecordGetWidthMem(stored.data(), 16, nullptr), -11);
  EXPECT_LAST_ERROR(-11, kArgumentNull, u"pValue");
  // With both pointers null, the output pointer is the one reported.
  EXPECT_EQ(NERecordGetCbeffProductTypeMem(nullptr, 16, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NERecordGetWidthMem(stored.data(), 16, &width), 0);
}

TEST(IrisRecord, GettersRefuseMissingOutputs) {
  const Object record = NewIrisRecord(0);
  EXPECT_EQ(NERecordGetWidth(record.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, kArgumentNull, u"pValue");
  // Here the record handle is checked before the output pointer.
  EXPECT_EQ(NERecordGetQuality(nullptr, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"hRecord is NULL", u"hRecord");
  HNObject hRecord = reinterpret_cast<HNObject>(&hRecord);
  EXPECT_EQ(NERecordCreate(1, 1, 0, nullptr), -11);
  EXPECT_EQ(NERecordCreateFromMemory(nullptr, 16, 0, nullptr, &hRecord), -11);
  EXPECT_LAST_ERROR(-11, kArgumentNull, u"pBuffer");
  EXPECT_EQ(NERecordClone(record.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, kArgumentNull, u"pHClonedRecord");
}

}  // namespace
