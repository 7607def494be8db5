// The version 2 and version 3 stored forms of finger records byte by byte,
// and what their readers accept and refuse.
#include <gtest/gtest.h>

#include <vector>

#include "finger/FingerRecord.h"
#include "records/finger/RandomFingerRecords.h"
#include "records/finger/StoredFingerForms.h"
#include "support/ErrorTestSupport.h"

using namespace fingertest;
using recordtest::Bytes;
using recordtest::ExactCopy;

namespace {

// The save flags carry the major version from NFR_VERSION_SHIFT upwards. Flags of 0 leave the
// choice to the library, which the tests below use for palms and get version 3.
constexpr NUInt kVersion2 = 2u << NFR_VERSION_SHIFT;
constexpr NUInt kVersion3 = 3u << NFR_VERSION_SHIFT;
using testsupport::kInvalidFormat;

std::vector<std::uint8_t> Save(HNObject hRecord, NUInt flags) {
  return recordtest::SaveWith(hRecord, flags, NFRecordSaveToMemory);
}

// The reader sees an exact copy that dies when this function returns, so N_FLAG_REFERENCE_BUFFER
// must not be passed here: the record would go on referring to freed bytes. The handle starts as
// null and is handed to record even on failure, so a refused load also clears whatever record held
// before.
NResult Load(const std::vector<std::uint8_t>& bytes, NUInt flags, Object& record,
             NFRecordInfo* pInfo = nullptr) {
  const ExactCopy buffer(bytes);
  HNObject hRecord = nullptr;
  const NResult result =
      NFRecordCreateFromMemory(buffer.Data(), buffer.Size(), flags, pInfo, &hRecord);
  record.reset(hRecord);
  return result;
}

TEST(FingerStoredForm, Version2ByteByByte) {
  const Object record = GoldenFingerRecord();
  const std::vector<std::uint8_t> golden = GoldenVersion2();
  // The orientation grid is written on request, so the flag is needed for the bytes at offset 72
  // to appear at all.
  EXPECT_EQ(Save(record.get(), kVersion2 | NFR_SAVE_BLOCKED_ORIENTS), golden);
  // The compact encoding keeps 20 ridges as 14 or more.
  SetRidgeCount(record.get(), 1, 1, 14);
  Object loaded;
  NFRecordInfo info{};
  ASSERT_EQ(Load(golden, 0, loaded, &info), 0);
  EXPECT_EQ(info.Major, 2);
  EXPECT_EQ(info.Minor, 3);
  // Size is the whole stored form, 93 bytes with its 22-byte header, and matches the 16-bit size
  // field at offset 4.
  EXPECT_EQ(info.Size, 93u);
  EXPECT_EQ(info.HeaderSize, 22);
  EXPECT_EQ(Difference(Snapshot(record.get()), Snapshot(loaded.get())), "");
}

TEST(FingerStoredForm, Version3ByteByByte) {
  const Object record = GoldenPalmRecord();
  const std::vector<std::uint8_t> golden = GoldenVersion3();
  // No version is asked for here: a palm record saved with flags 0 has to come out as version 3.
  EXPECT_EQ(Save(record.get(), 0), golden);
  Object loaded;
  NFRecordInfo info{};
  ASSERT_EQ(Load(golden, 0, loaded, &info), 0);
  EXPECT_EQ(info.Major, 3);
  EXPECT_EQ(info.Minor, 0);
  EXPECT_EQ(info.Size, 104u);
  EXPECT_EQ(info.HeaderSize, 32);
  EXPECT_EQ(Difference(Snapshot(record.get()), Snapshot(loaded.get())), "");
}

// Versions 2.0 and 2.1 have no set Gs; 2.0 has neither product type nor mask.
TEST(FingerStoredForm, Version20And21Headers) {
  // The 37 bytes are 19 of header and 18 of body. The body is a format byte, the minutia count and
  // size, one 4-byte minutia, the ridge-counts type with its 16-bit length, then a count and an
  // item size each for cores (4), deltas (7) and double cores (4), and the 16-bit grid length.
  Bytes v20;
  v20.Text("NFR").U8(0x20).U16(37).U8(19).U16(100).U16(100).U16(500).U16(500);
  v20.U8(1).U8(0x00).U8(40).U8(50).U8(0);
  v20.U8(1).U8(4).U32(Word(10, 20, 1 << 8 | 7)).U8(0).U16(0);
  v20.U8(0).U8(4).U8(0).U8(7).U8(0).U8(4).U16(0);
  Object loaded;
  NFRecordInfo info{};
  ASSERT_EQ(Load(v20, 0, loaded, &info), 0);
  EXPECT_EQ(info.Minor, 0);
  EXPECT_EQ(info.HeaderSize, 19);
  const NFRecord& fields = *FingerFields(loaded.get());
  // What the old header does not store must come back as a definite value: product type and mask
  // as 0, and the set's G as 255.
  EXPECT_EQ(fields.CbeffProductType, 0);
  EXPECT_EQ(fields.SubRecordMask, 0);
  EXPECT_EQ(fields.SubRecord.G, 255);
  EXPECT_EQ(Minutiae(loaded.get()), std::vector<NFMinutia>{Minutia(10, 20, 7, 1)});

  // Version 2.1 adds a 2-byte product type and a mask byte to the 19 bytes of 2.0, so it needs 22.
  // A header size of 21 has room for the product type but not for the mask at offset 21, which
  // makes it the largest size to be refused.
  std::vector<std::uint8_t> v21 = v20.Data();
  v21[3] = 0x21;
  v21[6] = 21;
  EXPECT_EQ(Load(v21, 0, loaded), -13);
  EXPECT_LAST_ERROR(-13, u"NFRecord stored header size is less than needed for V2.1", u"");
}

// Up to minor 2 the inverted sets kept the two inverted kinds of minutiae
// swapped; the main set never did.
TEST(FingerStoredForm, Version22SwapsInvertedTypes) {
  // The two versions lie on either side of the change: under 0x22 the inverted minutia reads as
  // type 2, under 0x23 as type 1. The main set holds one minutia of each type, so a swap wrongly
  // applied there would show in both runs.
  for (const auto& [version, invertedType] : {std::pair{0x22u, 2}, {0x23u, 1}}) {
    SCOPED_TRACE(version);
    Object loaded;
    ASSERT_EQ(Load(GoldenVersion2(version), 0, loaded), 0);
    const NFRecord& fields = *FingerFields(loaded.get());
    EXPECT_EQ(fields.InvertedSubRecord.Minutiae.Items[0].Type, invertedType);
    EXPECT_EQ(fields.SubRecord.Minutiae.Items[0].Type, 1);
    EXPECT_EQ(fields.SubRecord.Minutiae.Items[1].Type, 2);
  }
}

// One stored form that the reader must refuse, with the exact last-error text expected. Comparing
// the text shows that the intended check refused it, since the result code is the same -13 for all
// cases.
struct DamageCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char16_t* message;
};

// Golden version 2 with its grid (at offset 72) replaced by other bytes.
std::vector<std::uint8_t> WithGrid(const std::vector<std::uint8_t>& grid) {
  // The grid takes six bytes, a 16-bit length of 4 and four bytes of content. The record's size at
  // offset 4 is rewritten afterwards, because otherwise a shorter or longer grid would be refused
  // for the size and not for its own content. A three-byte grid, for instance, gives 93 - 6 + 3 =
  // 90.
  std::vector<std::uint8_t> bytes = GoldenVersion2();
  bytes.erase(bytes.begin() + 72, bytes.begin() + 78);
  bytes.insert(bytes.begin() + 72, grid.begin(), grid.end());
  recordtest::PutU16(bytes, 4, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

// Golden version 3 with the main block's header size raised by extra bytes.
std::vector<std::uint8_t> WithLongerBlockHeader(std::uint8_t extra) {
  std::vector<std::uint8_t> bytes = GoldenVersion3();
  // The block starts at 32 and its header takes 12 bytes, so 44 is where the header ends. Record
  // size, block size and block header size must grow together: for 4 extra bytes they become 108,
  // 44 and 16. The filler is not zero, so a reader that took it for data would give a different
  // record.
  bytes.insert(bytes.begin() + 44, extra, 0xEE);
  recordtest::PutU32(bytes, 4, static_cast<std::uint32_t>(bytes.size()));
  recordtest::PutU32(bytes, 32, 40u + extra);
  bytes[36] = static_cast<std::uint8_t>(12 + extra);
  return bytes;
}

TEST(FingerStoredForm, DamagedFormsAreRefused) {
  using recordtest::Edited;
  const std::vector<std::uint8_t> v2 = GoldenVersion2();
  const std::vector<std::uint8_t> v3 = GoldenVersion3();
  // Apart from the rebuilt grids, each case edits a byte or two of an accepted form. Offset 16 of
  // version 2 packs two values: 0xA5 has impression type 10 in its high half, 0x2D has pattern
  // class 13 in its low half. A grid side is stored less one, so the byte 128 means 129, one above
  // the limit. Several sizes are likewise one below the smallest accepted, such as header 18
  // against 19 and header 31 against 32.
  const DamageCase cases[] = {
      {"version 2 header 18", Edited(v2, 6, 18),
       u"NFRecord stored header size is less than minimal possible value"},
      {"version 2 impression type 10", Edited(v2, 16, 0xA5), kInvalidFormat},
      {"version 2 pattern class 13", Edited(v2, 16, 0x2D), kInvalidFormat},
      {"version 2 mask 2", Edited(v2, 21, 2), kInvalidFormat},
      {"version 2 stored size 40", Edited(Edited(v2, 4, 40), 5, 0),
       u"NFRecord stored size is less than expected"},
      {"version 2 minutia size 4", Edited(v2, 25, 4),
       u"NFRecord stored minutia size is less than expected"},
      {"version 2 minutia type 3", Edited(v2, 27, 3), kInvalidFormat},
      {"version 2 index 2 of 2 minutiae", Edited(v2, 39, 2), kInvalidFormat},
      {"version 2 core size 3", Edited(v2, 52, 3),
       u"NFRecord stored core size is less than expected"},
      {"version 2 delta size 6", Edited(v2, 58, 6),
       u"NFRecord stored delta size is less than expected"},
      {"version 2 15 deltas", Edited(v2, 57, 15),
       u"Invalid stored NFRecord size: no space for deltas"},
      {"version 2 grid length 1", WithGrid({1, 0, 0}), kInvalidFormat},
      {"version 2 grid codes end early", WithGrid({5, 0, 1, 0, 10, 0xE0, 0}), kInvalidFormat},
      {"version 2 grid side 129", WithGrid({4, 0, 128, 0, 10, 0xE0}), kInvalidFormat},
      {"version 2 ridge counts one byte short", Edited(v2, 37, 11), kInvalidFormat},
      {"version 3 header 31", Edited(v3, 8, 31),
       u"NFRecord stored header size is less than minimal possible value"},
      {"version 3 impression type 16", Edited(v3, 10, 16), kInvalidFormat},
      {"version 3 palm position 10", Edited(v3, 11, 10), kInvalidFormat},
      {"version 3 reserved byte", Edited(v3, 31, 1), kInvalidFormat},
      {"version 3 block header 11", Edited(v3, 36, 11),
       u"NFSubRecord stored header size is less than minimal possible value"},
      {"version 3 block size 11", Edited(v3, 32, 11),
       u"NFSubRecord stored size is less than expected"},
      {"version 3 block beyond the record", Edited(v3, 32, 53),
       u"Invalid stored NFRecord size: no space for NFSubRecord"},
      {"version 3 ridge counts beyond the block", Edited(v3, 40, 13),
       u"Invalid stored NFSubRecord size: no space for ridge counts"},
      {"version 3 ridge counts length unpadded", Edited(v3, 40, 10), kInvalidFormat},
      {"version 3 curvature without the format", Edited(v3, 58, 0), kInvalidFormat},
      {"version 3 wide reserved byte", Edited(v3, 61, 1), kInvalidFormat},
      {"version 3 core direction without its bit", Edited(v3, 88, 7), kInvalidFormat},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Object loaded;
    EXPECT_EQ(Load(c.bytes, 0, loaded), -13);
    // Load passes on the handle it got, so this also checks that a failed creation leaves no
    // object behind.
    EXPECT_EQ(loaded, nullptr);
    EXPECT_LAST_ERROR(-13, c.message, u"");
  }
}

// A stored size cut into the fixed fields that follow the variable parts is
// refused where the first such field would pass it, never read beyond it,
// however long the buffer.
TEST(FingerStoredForm, Version2ReadsNothingPastItsStoredSize) {
  const std::vector<std::uint8_t> v2 = GoldenVersion2();
  // The first size is 22 + 11 + 8 = 41, one above the 40 tried among the damaged forms, and the
  // last is 92, one short of the golden 93. The buffer keeps its full length, so the missing bytes
  // are there to be read and the stored size alone must stop the reader.
  for (std::uint32_t size = 22 + 11 + 4 * 2; size < v2.size(); ++size) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> bytes = v2;
    recordtest::PutU16(bytes, 4, size);
    Object loaded;
    EXPECT_EQ(Load(bytes, 0, loaded), -13);
  }
}

TEST(FingerStoredForm, Version3PointLimitsFollowTheKind) {
  std::vector<std::uint8_t> finger = Save(NewFingerRecord().get(), kVersion3);
  // Offset 28 of the version 3 header counts the cores. No cores follow it, yet the message names
  // the limit, so the count is checked against the record's kind before space for the points is.
  // Sixteen is one more than a finger may have.
  finger[28] = 16;
  Object loaded;
  EXPECT_EQ(Load(finger, 0, loaded), -13);
  EXPECT_LAST_ERROR(-13, u"Finger NFRecord has more than NFR_MAX_FINGER_CORE_COUNT cores", u"");

  const Object palm = NewPalmRecord();
  // The same count that a finger record is refused for must survive a save and a load in a palm
  // record.
  for (uint16_t i = 0; i < 16; ++i) {
    const NFCore core = {i, i, -1};
    ASSERT_EQ(NFRecordAddCore(palm.get(), &core), 0);
  }
  ASSERT_EQ(Load(Save(palm.get(), 0), 0, loaded), 0);
  NInt cores = 0;
  EXPECT_EQ(NFRecordGetCoreCount(loaded.get(), &cores), 0);
  EXPECT_EQ(cores, 16);
}

TEST(FingerStoredForm, Version3SkipsWhatALongerBlockHeaderAdds) {
  Object loaded;
  ASSERT_EQ(Load(WithLongerBlockHeader(4), 0, loaded), 0);
  EXPECT_EQ(Difference(Snapshot(GoldenPalmRecord().get()), Snapshot(loaded.get())), "");
}

// A stored ridge-counts type that the library does not know leaves the
// record without ridge counts, so that it can still be saved.
TEST(FingerStoredForm, UnknownRidgeCountsTypeIsSteppedOver) {
  std::vector<std::uint8_t> bytes = GoldenVersion2();
  // Offset 36 holds the type and the next two bytes the length of the ridge counts. The reader can
  // step over a type it does not know by that length and still find the cores and deltas behind
  // it.
  bytes[36] = 3;
  Object loaded;
  ASSERT_EQ(Load(bytes, 0, loaded), 0);
  EXPECT_EQ(FingerFields(loaded.get())->RidgeCountsType, 0);
  EXPECT_EQ(Neighbors(loaded.get(), 0), std::vector<NFMinutiaNeighbor>{});
  EXPECT_FALSE(Save(loaded.get(), 0).empty());
}

// With N_FLAG_REFERENCE_BUFFER the minutiae are parsed at the first update,
// which reports what the load did not look at.
TEST(FingerStoredForm, DeferredParsingFailsAtTheUpdate) {
  std::vector<std::uint8_t> bytes = GoldenVersion2();
  // Only the position of the first minutia is unacceptable; sizes and counts stay intact, so a
  // load that leaves the minutiae unparsed has nothing to object to.
  recordtest::PutU32(bytes, 26, Word(2000, 200, 1 << 8 | 10));
  Object loaded;
  EXPECT_EQ(Load(bytes, 0, loaded), -13);
  // Load cannot serve here: the record refers to this copy, which has to stay alive during the
  // calls below.
  const ExactCopy buffer(bytes);
  HNObject hRecord = nullptr;
  ASSERT_EQ(NFRecordCreateFromMemory(buffer.Data(), buffer.Size(), N_FLAG_REFERENCE_BUFFER, nullptr,
                                     &hRecord),
            0);
  loaded.reset(hRecord);
  NInt count = -1;
  // Asking for the count does not trigger the parsing; it succeeds and reports 0 while the
  // minutiae are still pending.
  EXPECT_EQ(NFRecordGetMinutiaCount(hRecord, &count), 0);
  EXPECT_EQ(count, 0);
  NSizeType size = 0;
  // Computing a size needs the minutiae, so the error surfaces here. The explicit update after it
  // must fail again: a failed parse may not be taken for a finished one.
  EXPECT_EQ(NFRecordGetSize(hRecord, 0, &size), -13);
  EXPECT_EQ(NFSubRecordUpdate(MainSet(hRecord)), -13);
}

TEST(FingerStoredForm, Version2SaveRefusesWhatItCannotKeep) {
  const Object typeThree = NewFingerRecord();
  // Minutia type 3 can be held in memory and saved as version 3, but version 2 has no place for
  // it, just as its reader refuses a stored type 3.
  AddMinutiae(typeThree.get(), {Minutia(10, 10, 0, 3)});
  std::vector<std::uint8_t> buffer(64);
  NSizeType size = 0;
  EXPECT_EQ(NFRecordSaveToMemory(typeThree.get(), buffer.data(), buffer.size(), kVersion2, &size),
            -10);
  EXPECT_EQ(Save(typeThree.get(), kVersion3).empty(), false);

  // Six full sets with 16 neighbours per minutia, full point lists and a
  // grid of 128 x 128 literals pass 65535 bytes; without the grid they fit.
  const Object large = NewFingerRecord();
  NFRecord& fields = *FingerFields(large.get());
  ASSERT_EQ(NFRecordSetCbeffProductType(large.get(), 0x0100), 0);
  ASSERT_EQ(NFRecordSetMinutiaFormat(large.get(), 7), 0);
  ASSERT_EQ(NFRecordSetRidgeCountsType(large.get(), 132), 0);
  // Five set bits, one for each set besides the main one, make the save write all six.
  fields.SubRecordMask = 31;
  for (NFSubRecord NFRecord::*member : nrec::kSubRecords) {
    NFSubRecord& set = fields.*member;
    // Positions run through rows of 100, so that all 255 differ: the last, 254, lies at 54, 2. The
    // neighbour counts are then written directly into the lists, 16 being the most that type 132
    // may have.
    for (uint16_t i = 0; i < 255; ++i) AppendInPlace(set, Minutia(i % 100, i / 100, 0, 0));
    for (NInt i = 0; i < 255; ++i) set.MinutiaeNeighbors.Items[i].Count = 16;
  }
  for (uint16_t i = 0; i < 15; ++i) {
    const NFCore core = {i, i, -1};
    const NFDelta delta = {i, i, -1, -1, -1};
    const NFDoubleCore doubleCore = {i, i};
    ASSERT_EQ(NFRecordAddCore(large.get(), &core), 0);
    ASSERT_EQ(NFRecordAddDelta(large.get(), &delta), 0);
    ASSERT_EQ(NFRecordAddDoubleCore(large.get(), &doubleCore), 0);
  }
  void* grid = nullptr;
  // The grid comes from NAlloc because the record takes it over; the test itself does not free it.
  ASSERT_EQ(NAlloc(128 * 128, &grid), 0);
  // Alternating 0 and 60 leaves no two consecutive cells equal, so there are no runs to shorten
  // the encoding.
  for (int i = 0; i < 128 * 128; ++i) static_cast<NByte*>(grid)[i] = i % 2 == 0 ? 0 : 60;
  fields.BlockOrientations = static_cast<NByte*>(grid);
  fields.BoWidth = 128;
  fields.BoHeight = 128;
  const NUInt withGrid = kVersion2 | NFR_SAVE_BLOCKED_ORIENTS;
  EXPECT_EQ(NFRecordGetSize(large.get(), withGrid, &size), -8);
  EXPECT_LAST_ERROR(-8, u"NFRecord size is greater than 65535", u"");
  // The buffer is larger than 65535 bytes, so the refusal that follows comes from the 16-bit size
  // field and not from lack of room.
  buffer.resize(70000);
  EXPECT_EQ(NFRecordSaveToMemory(large.get(), buffer.data(), buffer.size(), withGrid, &size), -8);
  ASSERT_EQ(NFRecordGetSize(large.get(), kVersion2, &size), 0);
  EXPECT_EQ(Save(large.get(), kVersion2).size(), size);
}

// Lists that the extractor filled in place are checked before they are
// written: the readers would refuse them.
TEST(FingerStoredForm, SaveRefusesNeighborListsNoReaderTakesBack) {
  for (const NUInt version : {kVersion2, kVersion3}) {
    SCOPED_TRACE(version);
    NSizeType size = 0;
    const Object outside = GoldenFingerRecord();
    // The set has two minutiae, so index 2 is one past the last. Asking for the size is enough to
    // be refused, before any byte is written.
    FingerFields(outside.get())->SubRecord.MinutiaeNeighbors.Items[0].Neighbors[1].Index = 2;
    EXPECT_EQ(NFRecordGetSize(outside.get(), version, &size), -10);

    const Object tooLong = GoldenFingerRecord();
    ASSERT_EQ(NFRecordSetRidgeCountsType(tooLong.get(), 132), 0);
    // Type 132 allows 16 neighbours per minutia, so 17 is the first count to be refused.
    FingerFields(tooLong.get())->SubRecord.MinutiaeNeighbors.Items[0].Count = 17;
    EXPECT_EQ(NFRecordGetSize(tooLong.get(), version, &size), -10);
  }
}

// A load that fails after the header named the other kind leaves the
// record of its own kind.
TEST(FingerStoredForm, FailedLoadKeepsTheRecordsKind) {
  std::vector<std::uint8_t> palm = GoldenVersion3();
  // The reserved byte at 31 lies behind the impression type at 10 and the position at 11, so the
  // reader meets the palm values before it finds the reason to refuse. Both fields must still be 0
  // afterwards.
  palm[31] = 1;
  const Object finger = NewFingerRecord(NFR_FLAG_LOADABLE);
  const ExactCopy buffer(palm);
  EXPECT_EQ(NFRecordLoadFromMemory(finger.get(), buffer.Data(), buffer.Size(), 0, nullptr), -13);
  EXPECT_EQ(FingerFields(finger.get())->ImpressionType, 0);
  EXPECT_EQ(FingerFields(finger.get())->Position, 0);
}

}  // namespace
