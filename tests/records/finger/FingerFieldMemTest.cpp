// The ten single-field readers of stored finger records, as one table of
// fields by stored version, and the classification of the buffer that they
// all share.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "records/RecordTestSupport.h"
#include "records/finger/FingerRecordTestSupport.h"
#include "support/ErrorTestSupport.h"

using recordtest::Bytes;
using recordtest::ExactCopy;

namespace {

using FieldReader = std::function<NResult(const void*, NSizeType, std::uint32_t*)>;

// Adapts a reader of any out type to one that gives a 32-bit value, set
// only on success.
template <typename T>
FieldReader Reading(NResult (*read)(const void*, NSizeType, T*)) {
  // When pValue is null the null goes through to the reader, so the reader's own argument check is
  // what gets tested. The dereference that follows depends on the reader refusing that null: a
  // zero result here would write through it.
  return [read](const void* pBuffer, NSizeType bufferSize, std::uint32_t* pValue) {
    T value{};
    const NResult result = read(pBuffer, bufferSize, pValue == nullptr ? nullptr : &value);
    if (result == 0) *pValue = static_cast<std::uint32_t>(value);
    return result;
  };
}

// Pairs a reader with the name that appears in failure traces. The reader is type-erased, so one
// loop can run readers whose out parameters differ in type.
struct NamedField {
  const char* name;
  FieldReader read;
};

// The order is a contract: the value lists in the tests and HeaderValues are matched to this table
// by index. A new row needs a value at the same position in each of them.
const NamedField kFields[] = {
    {"Width", Reading(NFRecordGetWidthMem)},
    {"Height", Reading(NFRecordGetHeightMem)},
    {"HorzResolution", Reading(NFRecordGetHorzResolutionMem)},
    {"VertResolution", Reading(NFRecordGetVertResolutionMem)},
    {"Position", Reading(NFRecordGetPositionMem)},
    {"ImpressionType", Reading(NFRecordGetImpressionTypeMem)},
    {"PatternClass", Reading(NFRecordGetPatternClassMem)},
    {"Quality", Reading(NFRecordGetQualityMem)},
    {"G", Reading(NFRecordGetGMem)},
    {"CbeffProductType", Reading(NFRecordGetCbeffProductTypeMem)},
};

// Headers only: the readers look no further.
std::vector<std::uint8_t> Version1() { return Bytes().U8(3).U8(44).Fill(5, 0).Data(); }

// Builds 19 bytes for 2.0: 3 of signature, 1 of version, 2, 1, four 16-bit fields and 4 single
// bytes. Other versions add a 16-bit product type and one more byte, which makes 22. The byte
// written after the 60 is that same length. Impression type and pattern class share one byte, so 2
// << 4 | 5 must read back as 2 and 5.
std::vector<std::uint8_t> Version2(std::uint32_t version) {
  Bytes bytes;
  bytes.Text("NFR").U8(version).U16(60).U8(version == 0x20 ? 19 : 22);
  bytes.U16(640).U16(480).U16(500).U16(501).U8(3).U8(2 << 4 | 5).U8(80).U8(90);
  if (version != 0x20) bytes.U16(0x0107).U8(1);
  return bytes.Data();
}

// The lengths add up to 32, the value also written as U16(32). Impression type 10 comes before
// position 22 here, the reverse of version 2, so a reader using the version 2 order would swap
// them.
std::vector<std::uint8_t> Version3() {
  return Bytes()
      .Text("NFR")
      .U8(0x30)
      .U32(100)
      .U16(32)
      .U8(10)
      .U8(22)
      .U16(3000)
      .U16(2000)
      .U16(1000)
      .U16(999)
      .U8(0)
      .U8(70)
      .U8(60)
      .U8(0)
      .U16(0x0201)
      .Fill(6, 0)
      .Data();
}

TEST(FingerFieldMem, EveryFieldOfEveryVersion) {
  struct Version {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> values;  // in the order of kFields
  };
  // The version 1 buffer holds only 3, 44 and zeros. G is its 44, while the expected 1, 500 and
  // 255 occur nowhere in it and must come from the readers. Version 2.0 has no product type, and
  // reading it still succeeds, with 0.
  const Version versions[] = {
      {"1", Version1(), {1, 1, 500, 500, 0, 0, 0, 255, 44, 0}},
      {"2.0", Version2(0x20), {640, 480, 500, 501, 3, 2, 5, 80, 90, 0}},
      {"2.3", Version2(0x23), {640, 480, 500, 501, 3, 2, 5, 80, 90, 0x0107}},
      {"3.0", Version3(), {3000, 2000, 1000, 999, 22, 10, 0, 70, 60, 0x0201}},
  };
  for (const Version& version : versions) {
    const ExactCopy buffer(version.bytes);
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      SCOPED_TRACE(testing::Message() << "version " << version.name << ", " << kFields[i].name);
      // Plants an earlier failure, so the check of the last code below proves that a successful
      // read clears the error record.
      NErrorSet(-7, u"earlier", nullptr, nullptr, nullptr, 0, NFalse);
      // No expected value equals this marker, so a result that was never stored shows up as a
      // mismatch.
      std::uint32_t value = 0xDEADBEEF;
      EXPECT_EQ(kFields[i].read(buffer.Data(), buffer.Size(), &value), 0);
      EXPECT_EQ(value, version.values[i]);
      EXPECT_EQ(testsupport::LastCode(), 0);
    }
  }
}

// Saved records of versions 2 and 3 give the values of the record's own
// getters, in the order of kFields.
std::vector<std::uint32_t> HeaderValues(HNObject hRecord) {
  // Reads the live fields in place, so the expected values come from the record itself and not
  // from a second list that would have to follow the setters.
  const NFRecord& record = *fingertest::FingerFields(hRecord);
  return {record.Width,
          record.Height,
          record.HorzResolution,
          record.VertResolution,
          static_cast<std::uint32_t>(record.Position),
          static_cast<std::uint32_t>(record.ImpressionType),
          static_cast<std::uint32_t>(record.PatternClass),
          record.Quality,
          record.G,
          record.CbeffProductType};
}

TEST(FingerFieldMem, SavedRecordsReadBackTheirHeader) {
  // The values set below differ from one another, so a reader that takes a neighbouring field
  // fails. Pattern class 15 fills the four bits it has in a version 2 header.
  const fingertest::Object finger = fingertest::NewFingerRecord(0, 640, 480, 500);
  ASSERT_EQ(NFRecordSetPosition(finger.get(), 7), 0);
  ASSERT_EQ(NFRecordSetImpressionType(finger.get(), 3), 0);
  ASSERT_EQ(NFRecordSetPatternClass(finger.get(), 15), 0);
  ASSERT_EQ(NFRecordSetQuality(finger.get(), 81), 0);
  ASSERT_EQ(NFRecordSetG(finger.get(), 19), 0);
  ASSERT_EQ(NFRecordSetCbeffProductType(finger.get(), 0x0133), 0);
  const fingertest::Object palm = fingertest::NewPalmRecord(3000, 2500);
  ASSERT_EQ(NFRecordSetPosition(palm.get(), 25), 0);
  ASSERT_EQ(NFRecordSetImpressionType(palm.get(), 12), 0);
  ASSERT_EQ(NFRecordSetCbeffProductType(palm.get(), 0x2001), 0);
  struct Saved {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> values;
  };
  // The version 2 form must return product type 0x0133, which a 19-byte 2.0 header has no room
  // for. The version 1 form keeps only G, here 19, and the other nine values are the same as for
  // the hand-built version 1 buffer.
  const Saved saved[] = {
      {"finger, version 2",
       recordtest::SaveWith(finger.get(), 2u << NFR_VERSION_SHIFT, NFRecordSaveToMemory),
       HeaderValues(finger.get())},
      {"finger, version 3",
       recordtest::SaveWith(finger.get(), 3u << NFR_VERSION_SHIFT, NFRecordSaveToMemory),
       HeaderValues(finger.get())},
      {"palm, version 3", recordtest::SaveWith(palm.get(), 0, NFRecordSaveToMemory),
       HeaderValues(palm.get())},
      {"finger, version 1",
       recordtest::SaveWith(finger.get(), 0, NFRecordSaveToMemoryV1),
       {1, 1, 500, 500, 0, 0, 0, 255, 19, 0}},
  };
  for (const Saved& form : saved) {
    // Stops before any reader runs if the save gave no bytes, and names the form that failed.
    ASSERT_FALSE(form.bytes.empty()) << form.name;
    const ExactCopy buffer(form.bytes);
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      std::uint32_t value = 0xDEADBEEF;
      EXPECT_EQ(kFields[i].read(buffer.Data(), buffer.Size(), &value), 0);
      EXPECT_EQ(value, form.values[i]) << form.name << ", " << kFields[i].name;
    }
  }
}

TEST(FingerFieldMem, BuffersAreClassifiedBeforeAnyField) {
  std::vector<std::uint8_t> version21 = Version2(0x21);
  // One byte short of 22 yet longer than the 19 that 2.0 needs, so the minimum has to depend on
  // the minor version and not on the major one alone.
  version21.resize(21);
  std::vector<std::uint8_t> version3 = Version3();
  version3.resize(31);
  std::vector<std::uint8_t> major4 = Version3();
  // Byte 3 holds the version, with the major number in its high four bits. The buffer keeps its
  // full 32 bytes, so the refusal cannot be about length.
  major4[3] = 0x40;
  const recordtest::ReadCase cases[] = {
      {"two bytes", {0, 0}, -15, u"Unexpected end of stream"},
      {"signature and 15 bytes", recordtest::Truncated(Version2(0x20), 18), -15,
       u"Unexpected end of stream"},
      {"version 2.1 without its 22 bytes", version21, -15, u"Unexpected end of stream"},
      {"version 3 without its 32 bytes", version3, -15, u"Unexpected end of stream"},
      {"major 4", major4, -13, u"Invalid NFRecord major version"},
      {"no signature, six bytes", recordtest::Truncated(Version1(), 6), -15,
       u"Unexpected end of stream"},
      {"no signature, first byte 16", recordtest::Edited(Version1(), 0, 16), -13,
       u"Argument is of invalid format"},
  };
  // Each reader must give the same error for the same buffer, even when its own bytes are present.
  // Width lies in bytes 7 and 8 of a version 2 header, and an 18-byte buffer is still refused.
  for (const NamedField& field : kFields) {
    for (const recordtest::ReadCase& c : cases) {
      SCOPED_TRACE(testing::Message() << field.name << ", " << c.name);
      const ExactCopy buffer(c.bytes);
      std::uint32_t value = 0xDEADBEEF;
      EXPECT_EQ(field.read(buffer.Data(), buffer.Size(), &value), c.result);
      EXPECT_LAST_ERROR(c.result, c.message, u"");
      // The marker survives because the adapter stores a value only when the result is 0.
      EXPECT_EQ(value, 0xDEADBEEF);
    }
    // A valid buffer leaves the null out pointer as the only possible reason for the -11.
    const std::vector<std::uint8_t> bytes = Version1();
    EXPECT_EQ(field.read(bytes.data(), bytes.size(), nullptr), -11);
    EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
    std::uint32_t value = 0;
    // The size of 100 rules out a complaint about length, so the null pointer itself must be what
    // is refused.
    EXPECT_EQ(field.read(nullptr, 100, &value), -11);
    EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  }
}

}  // namespace
