// Stored version 1 of finger records: the reader over hand-built forms, the
// writer's choices, save and load together, and the size queries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "finger/FingerRecord.h"
#include "records/finger/FingerRecordTestSupport.h"
#include "support/ErrorTestSupport.h"

using namespace fingertest;
using recordtest::Bytes;

namespace {

using testsupport::kEndOfStream;
using testsupport::kInvalidFormat;

// Packs dx into bits 21 to 31, dy into bits 10 to 20, kind into bits 8 and 9 and direction into
// the low byte. Nothing is masked, so a dx or dy above 2047 would spill into its neighbour or be
// lost. (10, 20, 1, 0) gives 0x01405100.
std::uint32_t V1ItemWord(std::uint32_t dx, std::uint32_t dy, std::uint32_t kind,
                   std::uint32_t direction) {
  return dx << 21 | dy << 10 | kind << 8 | direction;
}

// Content flags, G, the origin (x0, y0) and the minutia count.
Bytes V1Header(std::uint32_t content, std::uint32_t g, std::uint32_t x0, std::uint32_t y0,
               std::uint32_t count) {
  // Each coordinate is biased by 2048 and kept in 12 bits, x above y, and the 24 bits go out low
  // half first. For (100, 200) that is 2148 and 2248, so 0x8648C8 is written as 0x48C8 and then
  // 0x86. With the two leading bytes and the count the header takes 7 bytes.
  const std::uint32_t origin = (x0 + 2048) % 4096 << 12 | (y0 + 2048) % 4096;
  return std::move(Bytes().U8(content).U8(g).U16(origin).U8(origin >> 16).U16(count));
}

// Every part: three minutiae with curvatures (the second lies beyond 2047
// and is dropped), five singular points, a 2 x 1 grid and the G block.
std::vector<std::uint8_t> FullForm() {
  // Content 15 joins curvatures (1), singular points (2), the grid (4) and Gs (8). The second
  // minutia lands at x = 100 + 2000 = 2100, yet it still owns a curvature byte and a G, so a
  // reader must step over 9 and 41 to keep the others aligned. Grid sides are stored less one: 1
  // and 0 mean 2 x 1 blocks.
  return V1Header(15, 77, 100, 200, 3)
      .U32(V1ItemWord(10, 20, 1, 0))
      .U8(7)
      .U32(V1ItemWord(2000, 0, 2, 239))
      .U8(9)
      .U32(V1ItemWord(0, 5, 0, 120))
      .U8(255)
      .U8(5)
      .U32(V1ItemWord(1, 1, 1, 60))
      .U32(V1ItemWord(1, 1, 1, 255))
      .U32(V1ItemWord(3, 4, 3, 255))
      .U32(V1ItemWord(3, 4, 2, 255))
      .U32(V1ItemWord(0, 0, 0, 5))
      .U8(1)
      .U8(0)
      .U8(0x05)
      .U8(0x07)
      .U8(40)
      .U8(41)
      .U8(42)
      .Data();
}
// Header, three minutiae of a 4-byte word and a curvature byte, the point count and five point
// words: 7 + 15 + 1 + 20 = 43. It must follow any change to FullForm, because the refusal cases
// edit and cut the form at this offset.
constexpr std::size_t kFullFormGridOffset = 7 + 3 * 5 + 1 + 5 * 4;

// Expects the load to succeed; a refusal is reported but does not stop the calling test.
Object Load(const std::vector<std::uint8_t>& bytes, NUInt flags = 0,
            NFRecordInfo* pInfo = nullptr) {
  // This copy goes out of scope on return, so do not pass flags that leave the record reading from
  // the buffer later, such as N_FLAG_REFERENCE_BUFFER.
  const recordtest::ExactCopy buffer(bytes);
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateFromMemory(buffer.Data(), buffer.Size(), flags, pInfo, &hRecord), 0);
  return Object(hRecord);
}

// Asks for the size, then saves into a buffer of just that size. Both calls must get the same
// flags, since these decide which parts are written.
std::vector<std::uint8_t> SaveV1(HNObject hRecord, NUInt flags = 0) {
  NSizeType size = 0;
  EXPECT_EQ(NFRecordGetSizeV1(hRecord, flags, &size), 0);
  std::vector<std::uint8_t> bytes(size);
  NSizeType written = 0;
  EXPECT_EQ(NFRecordSaveToMemoryV1(hRecord, bytes.data(), size, flags, &written), 0);
  EXPECT_EQ(written, size);
  return bytes;
}

TEST(FingerRecordV1, ReaderTakesEveryPart) {
  const std::vector<std::uint8_t> bytes = FullForm();
  NFRecordInfo info{};
  const Object record = Load(bytes, 0, &info);
  EXPECT_EQ(info.Major, 1);
  EXPECT_EQ(info.Minor, 0);
  EXPECT_EQ(info.Size, bytes.size());
  EXPECT_EQ(info.HeaderSize, 0);
  const NFRecord* pRecord = FingerFields(record.get());
  EXPECT_EQ(pRecord->G, 77);
  EXPECT_EQ(pRecord->MinutiaFormat, NFMF_HAS_CURVATURE | NFMF_HAS_G);
  EXPECT_EQ(pRecord->HorzResolution, 500);
  EXPECT_EQ(pRecord->VertResolution, 500);
  // The form holds no image size, so it follows from the kept items: the largest x is 110 and the
  // largest y 220, each plus one. The 2 x 1 grid needs just 32 x 16 pixels and does not widen it.
  EXPECT_EQ(pRecord->Width, 111);
  EXPECT_EQ(pRecord->Height, 221);
  EXPECT_EQ(pRecord->RidgeCountsType, 0);
  // Offsets are added to the origin (100, 200), and direction 120 becomes angle (120 * 256 + 120)
  // / 240 = 128. The last minutia carries G 42, not 41, which belonged to the dropped one.
  EXPECT_EQ(Minutiae(record.get()),
            (std::vector<NFMinutia>{{110, 220, 1, 0, 0, 7, 40}, {100, 205, 0, 128, 0, 255, 42}}));
  ASSERT_EQ(pRecord->Cores.Count, 2);
  EXPECT_EQ(pRecord->Cores.Items[0].Angle, 64);
  // Direction 255 in a singular point means that it has none, and reads back as -1.
  EXPECT_EQ(pRecord->Cores.Items[1].Angle, -1);
  EXPECT_EQ(pRecord->Cores.Items[1].X, 101);
  ASSERT_EQ(pRecord->Deltas.Count, 1);
  EXPECT_EQ(pRecord->Deltas.Items[0].Y, 204);
  EXPECT_EQ(pRecord->Deltas.Items[0].Angle2, -1);
  EXPECT_EQ(pRecord->DoubleCores.Count, 1);
  ASSERT_EQ(pRecord->BoWidth, 2);
  EXPECT_EQ(pRecord->BoHeight, 1);
  EXPECT_EQ(pRecord->BlockOrientations[0], 5);
  EXPECT_EQ(pRecord->BlockOrientations[1], 7);
}

TEST(FingerRecordV1, ReaderSkipsWhatTheFlagsLeaveOut) {
  const std::vector<std::uint8_t> bytes = FullForm();
  NFRecordInfo info{};
  const Object record =
      Load(bytes,
           NFR_SKIP_CURVATURES | NFR_SKIP_GS | NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS,
           &info);
  const NFRecord* pRecord = FingerFields(record.get());
  EXPECT_EQ(pRecord->MinutiaFormat, 0);
  // Skipped curvatures and Gs read as 255, the value for a missing field, while their bytes are
  // still stepped over where later parts depend on it.
  EXPECT_EQ(Minutiae(record.get()), (std::vector<NFMinutia>{{110, 220, 1, 0, 0, 255, 255},
                                                            {100, 205, 0, 128, 0, 255, 255}}));
  EXPECT_EQ(pRecord->Cores.Count, 0);
  EXPECT_EQ(pRecord->BoWidth, 0);
  EXPECT_EQ(pRecord->Width, 111);
  // The grid is still walked; the unwanted G block is not.
  EXPECT_EQ(info.Size, bytes.size() - 3);
  // A grid alone widens the record to 16 pixels a block.
  const Object gridOnly = Load(V1Header(4, 0, 0, 0, 0).U8(8).U8(3).U8(0xE0).Data());
  // Sides 8 and 3 stand for 9 x 4 blocks, hence 144 x 64 pixels.
  EXPECT_EQ(FingerFields(gridOnly.get())->Width, 144);
  EXPECT_EQ(FingerFields(gridOnly.get())->Height, 64);
}

TEST(FingerRecordV1, ReaderRefusals) {
  const std::vector<std::uint8_t> full = FullForm();
  // Malformed values expect -13, forms that end too early -15. Directions run from 0 to 239, as
  // 240 steps of 1.5 degrees make a full turn. The cuts fall inside a part: 7 + 14 loses the last
  // curvature byte, 7 + 15 + 10 stops one byte into the third point, and the grid offset + 3
  // leaves one of two grid codes.
  const recordtest::ReadCase cases[] = {
      {"content flags 16", recordtest::Edited(full, 0, 16), -13, kInvalidFormat},
      {"six bytes", std::vector<std::uint8_t>(6, 0), -15, kEndOfStream},
      {"minutia direction 240", V1Header(0, 0, 0, 0, 1).U32(V1ItemWord(1, 1, 1, 240)), -13,
       kInvalidFormat},
      {"minutia type 3", V1Header(0, 0, 0, 0, 1).U32(V1ItemWord(1, 1, 3, 0)), -13, kInvalidFormat},
      {"minutiae cut", recordtest::Truncated(full, 7 + 14), -15, kEndOfStream},
      {"singular points cut", recordtest::Truncated(full, 7 + 15 + 10), -15, kEndOfStream},
      {"point direction 240", V1Header(2, 0, 0, 0, 0).U8(1).U32(V1ItemWord(1, 1, 1, 240)), -13,
       kInvalidFormat},
      {"grid side 128", recordtest::Edited(full, kFullFormGridOffset, 128), -13, kInvalidFormat},
      {"grid sides missing", V1Header(4, 0, 0, 0, 0), -15, kEndOfStream},
      {"grid height missing", V1Header(4, 0, 0, 0, 0).U8(1), -15, kEndOfStream},
      {"grid code overruns its row", V1Header(4, 0, 0, 0, 0).U8(0).U8(0).U8(0x81), -13,
       kInvalidFormat},
      {"grid codes cut", recordtest::Truncated(full, kFullFormGridOffset + 3), -15, kEndOfStream},
      {"G block cut", recordtest::Truncated(full, full.size() - 1), -15, kEndOfStream},
  };
  recordtest::ExpectReadRefusals(NFRecordCreateFromMemory, NFRecordCheck, cases);
}

TEST(FingerRecordV1, ReloadMakesAFingerRecordOnlyWhenItSucceeds) {
  HNObject hPalm = nullptr;
  ASSERT_EQ(NFRecordCreateEx(NTrue, 4000, 4000, 500, 500, N_FLAG_RELOADABLE, &hPalm), 0);
  const Object palm(hPalm);
  const std::vector<std::uint8_t> full = FullForm();
  // Lacking just the last G byte, this form fails after nearly everything has been read, so a
  // reader that changed the record as it went would be caught by the two checks after the load.
  const recordtest::ExactCopy cut(recordtest::Truncated(full, full.size() - 1));
  EXPECT_EQ(NFRecordLoadFromMemory(palm.get(), cut.Data(), cut.Size(), 0, nullptr), -15);
  EXPECT_EQ(FingerFields(palm.get())->ImpressionType, 10);
  EXPECT_EQ(FingerFields(palm.get())->Position, 20);
  EXPECT_EQ(NFRecordLoadFromMemory(palm.get(), full.data(), full.size(), 0, nullptr), 0);
  EXPECT_EQ(FingerFields(palm.get())->ImpressionType, 0);
  EXPECT_EQ(Minutiae(palm.get()).size(), 2u);
}

// A finger record with every part that version 1 keeps.
Object FullRecord() {
  Object record = NewFingerRecord(N_FLAG_RELOADABLE);
  // Format 7 sets the quality, curvature and G bits together.
  EXPECT_EQ(NFRecordSetMinutiaFormat(record.get(), 7), 0);
  EXPECT_EQ(NFRecordSetG(record.get(), 33), 0);
  // One minutia lacks a curvature and another a G (255), so both fields must be written for all
  // three. No type is 3, which version 1 would turn into 0 and so break the comparison after
  // loading.
  AddMinutiae(record.get(), {{300, 400, 1, 17, 50, 12, 200},
                             {120, 990, 2, 255, 0, 255, 3},
                             {900, 150, 0, 128, 99, 0, 255}});
  const NFCore cores[] = {{500, 500, 200}, {510, 520, -1}};
  for (const NFCore& core : cores) EXPECT_EQ(NFRecordAddCore(record.get(), &core), 0);
  const NFDelta delta = {700, 710, 10, 20, 30};
  EXPECT_EQ(NFRecordAddDelta(record.get(), &delta), 0);
  const NFDoubleCore doubleCore = {110, 600};
  EXPECT_EQ(NFRecordAddDoubleCore(record.get(), &doubleCore), 0);
  // The grid must be provided before the copy below, which writes 15 bytes straight into it. Its
  // rows differ in kind: rising values, one repeated value, and an alternating mix.
  EXPECT_EQ(NTestNFRecordProvideBlockOrientations(record.get(), 5, 3, NFalse), 0);
  const NByte grid[15] = {1, 2, 3, 4, 5, 255, 255, 255, 255, 255, 119, 0, 119, 0, 60};
  std::memcpy(FingerFields(record.get())->BlockOrientations, grid, sizeof grid);
  return record;
}

TEST(FingerRecordV1, SaveAndLoadKeepWhatVersion1Holds) {
  const Object source = FullRecord();
  const std::vector<std::uint8_t> bytes = SaveV1(source.get(), NFR_SAVE_BLOCKED_ORIENTS);
  EXPECT_EQ(bytes[0], 15);
  const Object loaded = Load(bytes);
  const NFRecord* pSource = FingerFields(source.get());
  const NFRecord* pLoaded = FingerFields(loaded.get());
  EXPECT_EQ(pLoaded->G, 33);
  EXPECT_EQ(pLoaded->MinutiaFormat, NFMF_HAS_CURVATURE | NFMF_HAS_G);
  // The expectation is the source less what the form drops: angles are rounded to stored steps and
  // qualities become 0.
  std::vector<NFMinutia> expected = Minutiae(source.get());
  for (NFMinutia& minutia : expected) {
    minutia.Angle = StoredAngle(minutia.Angle);
    minutia.Quality = 0;
  }
  EXPECT_EQ(Minutiae(loaded.get()), expected);
  ASSERT_EQ(pLoaded->Cores.Count, 2);
  EXPECT_EQ(pLoaded->Cores.Items[0].X, 500);
  // Angle 200 is stored as direction 188 and returns as 201, so comparing with the plain source
  // value would fail.
  EXPECT_EQ(pLoaded->Cores.Items[0].Angle, StoredAngle(200));
  EXPECT_EQ(pLoaded->Cores.Items[1].Angle, -1);
  ASSERT_EQ(pLoaded->Deltas.Count, 1);
  EXPECT_EQ(pLoaded->Deltas.Items[0].X, 700);
  EXPECT_EQ(pLoaded->Deltas.Items[0].Y, 710);
  // The source delta has directions 10, 20 and 30; version 1 keeps its position but not these.
  EXPECT_EQ(pLoaded->Deltas.Items[0].Angle1, -1);
  ASSERT_EQ(pLoaded->DoubleCores.Count, 1);
  EXPECT_EQ(pLoaded->DoubleCores.Items[0].Y, 600);
  ASSERT_EQ(pLoaded->BoWidth, 5);
  ASSERT_EQ(pLoaded->BoHeight, 3);
  EXPECT_EQ(std::memcmp(pLoaded->BlockOrientations, pSource->BlockOrientations, 15), 0);
  // The source image was 1000 x 1000; the loaded size is rebuilt from the largest x, 900, and the
  // largest y, 990.
  EXPECT_EQ(pLoaded->Width, 901);
  EXPECT_EQ(pLoaded->Height, 991);

  // The origin is the smallest x and y over minutiae and points.
  const std::uint32_t origin = bytes[2] | bytes[3] << 8 | bytes[4] << 16;
  // x comes from the double core at 110, y from the minutia at 150, so both kinds of item must
  // take part in the minimum.
  EXPECT_EQ(origin >> 12, 110u + 2048);
  EXPECT_EQ(origin & 0xFFF, 150u + 2048);
  // Without the save flag the grid stays out.
  EXPECT_EQ(SaveV1(source.get())[0], 11);
}

TEST(FingerRecordV1, WriterWritesCurvaturesAndGsOnlyWhenSomeMinutiaHasOne) {
  const Object record = NewFingerRecord();
  ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), 7), 0);
  AddMinutiae(record.get(), {{10, 10, 1, 0, 5, 255, 255}, {20, 20, 3, 0, 5, 255, 255}});
  std::vector<std::uint8_t> bytes = SaveV1(record.get());
  // The format allows curvatures and Gs, but both minutiae hold 255 in each, so just the 4-byte
  // words follow the header.
  EXPECT_EQ(bytes.size(), 7u + 2 * 4);
  EXPECT_EQ(bytes[0], 0);
  // Type 3 has no room in version 1 and is written as 0.
  EXPECT_EQ(Minutiae(Load(bytes).get())[1].Type, 0);

  const NFMinutia curved = {30, 30, 1, 0, 5, 17, 255};
  ASSERT_EQ(NFRecordAddMinutia(record.get(), &curved), 0);
  bytes = SaveV1(record.get());
  // One curved minutia is enough to give all three a curvature byte.
  EXPECT_EQ(bytes.size(), 7u + 3 * 5);
  EXPECT_EQ(bytes[0], 1);
  // Skipping the field on save leaves it out again.
  EXPECT_EQ(SaveV1(record.get(), NFR_SKIP_CURVATURES).size(), 7u + 3 * 4);
}

TEST(FingerRecordV1, SkippedSingularPointsLeaveNoBlock) {
  const Object record = FullRecord();
  const std::vector<std::uint8_t> bytes = SaveV1(record.get(), NFR_SKIP_SINGULAR_POINTS);
  // 9 is curvatures (1) plus Gs (8). The grid is absent too, as its save flag was not given.
  EXPECT_EQ(bytes[0], 9);
  // Three 5-byte minutiae and three Gs; even the point count byte is gone.
  EXPECT_EQ(bytes.size(), 7u + 3 * 5 + 3);
  EXPECT_EQ(FingerFields(Load(bytes).get())->Cores.Count, 0);
}

TEST(FingerRecordV1, PalmRecordsKeepOnlyWhatTheFieldsReach) {
  const Object palm = NewPalmRecord();
  // Offsets reach 2047 from the origin (10, 10). The second minutia lies 2990 away in x, and the
  // third 2048 in y, one too far, so one minutia is left.
  AddMinutiae(palm.get(), {Minutia(10, 10), Minutia(3000, 10), Minutia(20, 2058)});
  std::vector<std::uint8_t> bytes = SaveV1(palm.get());
  EXPECT_EQ(bytes.size(), 7u + 4);
  EXPECT_EQ(bytes[5], 1);
  const Object loaded = Load(bytes);
  EXPECT_EQ(FingerFields(loaded.get())->ImpressionType, 0);

  // More singular points than the count byte holds: size and save alike
  // refuse, nothing is wrapped.
  for (uint16_t x = 0; x < 128; ++x) {
    // 128 cores and 128 double cores make 256 points, one more than a byte can count.
    const NFCore core = {x, 5, -1};
    const NFDoubleCore doubleCore = {x, 6};
    ASSERT_EQ(NFRecordAddCore(palm.get(), &core), 0);
    ASSERT_EQ(NFRecordAddDoubleCore(palm.get(), &doubleCore), 0);
  }
  NSizeType size = 0;
  EXPECT_EQ(NFRecordGetSizeV1(palm.get(), 0, &size), -10);
  // The buffer is far larger than 256 points need, so the refusal cannot come from lack of room.
  bytes.assign(20000, 0);
  EXPECT_EQ(NFRecordSaveToMemoryV1(palm.get(), bytes.data(), bytes.size(), 0, &size), -10);
  // Without the points no count byte is needed, and the same record can be measured again.
  EXPECT_EQ(NFRecordGetSizeV1(palm.get(), NFR_SKIP_SINGULAR_POINTS, &size), 0);
}

TEST(FingerRecordV1, SaveChecksItsArguments) {
  const Object record = FullRecord();
  NSizeType size = 0;
  EXPECT_EQ(NFRecordGetSizeV1(nullptr, 0, &size), -11);
  EXPECT_LAST_ERROR(-11, u"hRecord is NULL", u"hRecord");
  EXPECT_EQ(NFRecordGetSizeV1(record.get(), 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"");
  std::vector<std::uint8_t> bytes(100);
  // A null buffer with a nonzero size is an error, unlike the null buffer of size 0 that serves as
  // a size query.
  EXPECT_EQ(NFRecordSaveToMemoryV1(record.get(), nullptr, 10, 0, &size), -11);
  ASSERT_EQ(NFRecordGetSizeV1(record.get(), 0, &size), 0);
  // One byte less than the measured size must be refused.
  EXPECT_EQ(NFRecordSaveToMemoryV1(record.get(), bytes.data(), size - 1, 0, &size), -10);
  HNObject hTemplate = nullptr;
  ASSERT_EQ(NLTemplateCreate(&hTemplate), 0);
  const Object wrongType(hTemplate);
  EXPECT_EQ(NFRecordGetSizeV1(wrongType.get(), 0, &size), -10);
}

// The bound is 7, plus 4 bytes a minutia and one more each for curvature and G, plus 1 + 4 a point
// if there are points, plus 2 + one byte a block if there is a grid. The first row gives 7 + 40 +
// 1 + 12 = 60. In the third, a height of 0 means no grid, so 7 remains.
TEST(FingerRecordV1, MaxSize) {
  struct Case {
    NInt format, minutiae, cores, deltas, doubleCores, boWidth, boHeight;
    NResult result;
    NSizeType size;
  };
  const Case cases[] = {
      {0, 10, 1, 1, 1, 0, 0, 0, 7 + 40 + 1 + 12},
      {6, 255, 15, 15, 15, 128, 128, 0, 7 + 255 * 6 + 1 + 45 * 4 + 128 * 128 + 2},
      {1, 0, 0, 0, 0, 5, 0, 0, 7},
      {8, 0, 0, 0, 0, 0, 0, -10, 0},
      {0, 256, 0, 0, 0, 0, 0, -12, 0},
      {0, -1, 0, 0, 0, 0, 0, -12, 0},
      {0, 0, 16, 0, 0, 0, 0, -12, 0},
      {0, 0, 0, 0, -1, 0, 0, -12, 0},
      {0, 0, 0, 0, 0, 129, 1, -12, 0},
  };
  for (const Case& c : cases) {
    NSizeType size = 0;
    EXPECT_EQ(NFRecordGetMaxSizeV1(c.format, c.minutiae, c.cores, c.deltas, c.doubleCores,
                                   c.boWidth, c.boHeight, &size),
              c.result);
    // Refused rows expect 0, the value set before the call.
    EXPECT_EQ(size, c.size);
  }
  EXPECT_EQ(NFRecordGetMaxSizeV1(0, 0, 0, 0, 0, 0, 0, nullptr), -11);
}

}  // namespace
