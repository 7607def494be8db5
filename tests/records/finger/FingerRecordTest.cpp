/*
 * Exercises the NFRecord C interface through handles: creation, setters, point lists, cloning,
 * saving, loading and size calculation. A typical test builds a finger or palm record, calls a
 * function, compares the numeric result and, after a failure, the text and parameter name of the
 * last error. Where no function reaches a value, the test reads or writes the NFRecord fields
 * directly, which also lets it build states that the setters refuse. Many tests walk a table of
 * cases and name the running one with SCOPED_TRACE. The last-error check has to follow the failing
 * call directly, since it looks at what that call left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "finger/FingerRecord.h"
#include "records/finger/FingerRecordTestSupport.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

using namespace fingertest;

namespace {

// The general texts that come without a parameter name. In these tests this one goes with -12, the
// next with -10 and the third with -7. Some checks report a more specific text under the same
// code, so the code alone does not tell which text to expect.
constexpr char16_t kOutOfRange[] = u"Argument is out of range";
constexpr char16_t kInvalidArgument[] = u"Invalid argument";
constexpr char16_t kInvalidOperation[] =
    u"Attempted to execute operation that is not valid for the object";

using RecordAction = std::function<NResult(HNObject)>;

TEST(FingerRecord, NewRecordHasTheResetStateAndTheFourValues) {
  // The two sizes and the resolution all differ, so a mix-up between them would show in the fields
  // below.
  const Object record = NewFingerRecord(NFR_FLAG_LOADABLE, 640, 480, 500);
  const NFRecord* pRecord = FingerFields(record.get());
  EXPECT_EQ(pRecord->Width, 640);
  EXPECT_EQ(pRecord->Height, 480);
  EXPECT_EQ(pRecord->HorzResolution, 500);
  EXPECT_EQ(pRecord->Quality, 255);
  EXPECT_EQ(pRecord->G, 255);
  EXPECT_EQ(pRecord->ImpressionType, 0);
  EXPECT_EQ(pRecord->Position, 0);
  EXPECT_TRUE(pRecord->IsLoadable);
  EXPECT_FALSE(pRecord->HasNeighborGeometry);
  // Both sets are part of the record itself and point back to its header as their owner. They
  // start out parsed and empty, with room for 16 entries in each of their two lists.
  for (const NFSubRecord* set : {&pRecord->SubRecord, &pRecord->LightInvertedSubRecord}) {
    EXPECT_EQ(set->header.owner, &pRecord->header);
    EXPECT_EQ(set->G, 255);
    EXPECT_TRUE(set->IsParsed);
    EXPECT_EQ(set->Minutiae.Capacity, 16);
    EXPECT_EQ(set->MinutiaeNeighbors.Capacity, 16);
  }
  // The list itself has practically no maximum. The limit of 15 cores for a finger, tested in
  // ListsStopAtTheirKindsLimit, is therefore not kept here.
  EXPECT_EQ(pRecord->Cores.MaxCapacity, INT32_MAX);
  EXPECT_EQ(pRecord->Cores.GrowthDelta, -1);
  EXPECT_EQ(pRecord->DoubleCores.Capacity, 16);

  const Object palm = NewPalmRecord();
  // Starting from -1 makes a getter that returns 0 without writing its output fail the comparison.
  NInt impressionType = -1;
  NInt position = -1;
  ASSERT_EQ(NFRecordGetImpressionType(palm.get(), &impressionType), 0);
  ASSERT_EQ(NFRecordGetPosition(palm.get(), &position), 0);
  // A palm record starts at impression type 10 and position 20 where a finger starts at 0 and 0. A
  // failed load has to return to these same values for its kind.
  EXPECT_EQ(impressionType, 10);
  EXPECT_EQ(position, 20);
  // The temporary record lives until the whole expression is evaluated, so the field is read
  // before the record goes away. Keeping the pointer for a later line would leave it dangling.
  EXPECT_TRUE(FingerFields(NewFingerRecord(N_FLAG_RELOADABLE).get())->HasNeighborGeometry);
}

TEST(FingerRecord, CreationRefusesZeroValuesAndNullOutput) {
  // The handle starts as a pointer that is not null, so the check for nullptr below proves that a
  // failed creation clears its output instead of leaving it alone.
  HNObject hRecord = reinterpret_cast<HNObject>(&hRecord);
  // The fourth number is the vertical resolution; the call through NFRecordCreateEx below puts its
  // zero in the width instead. Both zeros give -10.
  EXPECT_EQ(NFRecordCreate(500, 500, 500, 0, 0, &hRecord), -10);
  EXPECT_LAST_ERROR(-10, kInvalidArgument, u"");
  EXPECT_EQ(hRecord, nullptr);
  EXPECT_EQ(NFRecordCreateEx(NTrue, 0, 500, 500, 500, 0, &hRecord), -10);
  EXPECT_EQ(NFRecordCreate(500, 500, 500, 500, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pHRecord is NULL", u"pHRecord");
}

// Covers three wrong handles: null gives -11, an object of another type gives -10, and so does a
// part of the record that is an object in its own right.
TEST(FingerRecord, HandlesAreTested) {
  uint16_t width = 0;
  EXPECT_EQ(NFRecordGetWidth(nullptr, &width), -11);
  EXPECT_LAST_ERROR(-11, u"hRecord is NULL", u"hRecord");
  const Object face = recordtest::MakeFaceRecord(0, 8);
  EXPECT_EQ(NFRecordGetWidth(face.get(), &width), -10);
  EXPECT_LAST_ERROR(-10, u"hRecord type is not the one that is expected", u"hRecord");
  const Object record = NewFingerRecord();
  // A minutia set carries an object header of its own, so it is a real object but not a record,
  // and the type check has to tell the two apart.
  EXPECT_EQ(NFRecordGetWidth(MainSet(record.get()), &width), -10);
  EXPECT_EQ(NFRecordGetWidth(record.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"pValue");
}

// One call of a setter with the getter that reads the same field back. A result of 0 means that
// the value has to be stored; with another result the old value has to stay.
struct SetterCase {
  const char* name;
  bool palm;
  NResult (*set)(HNObject, NInt);
  NResult (*get)(HNObject, NInt*);
  NInt value;
  NResult result;
};

// Finger and palm records accept different ranges: impression 9 is the last for a finger, while a
// palm takes 10 and 15 but not 9 or 16. Pattern classes have a gap, as 12 and 15 are stored and 13
// and 14 are refused. Values outside a numeric range give -12, while unsuitable ridge count types
// and minutia formats give -10.
TEST(FingerRecord, SettersKeepValuesInTheirKindsRange) {
  const SetterCase cases[] = {
      {"impression 9 on a finger", false, NFRecordSetImpressionType, NFRecordGetImpressionType, 9,
       0},
      {"impression 10 on a finger", false, NFRecordSetImpressionType, NFRecordGetImpressionType, 10,
       -12},
      {"impression -1", false, NFRecordSetImpressionType, NFRecordGetImpressionType, -1, -12},
      {"impression 15 on a palm", true, NFRecordSetImpressionType, NFRecordGetImpressionType, 15,
       0},
      {"impression 9 on a palm", true, NFRecordSetImpressionType, NFRecordGetImpressionType, 9,
       -12},
      {"impression 16 on a palm", true, NFRecordSetImpressionType, NFRecordGetImpressionType, 16,
       -12},
      {"pattern 12", false, NFRecordSetPatternClass, NFRecordGetPatternClass, 12, 0},
      {"pattern 13", false, NFRecordSetPatternClass, NFRecordGetPatternClass, 13, -12},
      {"pattern 14", false, NFRecordSetPatternClass, NFRecordGetPatternClass, 14, -12},
      {"pattern 15", false, NFRecordSetPatternClass, NFRecordGetPatternClass, 15, 0},
      {"pattern 0 on a palm", true, NFRecordSetPatternClass, NFRecordGetPatternClass, 0, 0},
      {"pattern 1 on a palm", true, NFRecordSetPatternClass, NFRecordGetPatternClass, 1, -12},
      {"position 10", false, NFRecordSetPosition, NFRecordGetPosition, 10, 0},
      {"position 11", false, NFRecordSetPosition, NFRecordGetPosition, 11, -12},
      {"position 20 on a finger", false, NFRecordSetPosition, NFRecordGetPosition, 20, -12},
      {"position 36 on a palm", true, NFRecordSetPosition, NFRecordGetPosition, 36, 0},
      {"position 37 on a palm", true, NFRecordSetPosition, NFRecordGetPosition, 37, -12},
      {"position 10 on a palm", true, NFRecordSetPosition, NFRecordGetPosition, 10, -12},
      {"ridge counts 132", false, NFRecordSetRidgeCountsType, NFRecordGetRidgeCountsType, 132, 0},
      {"ridge counts 3", false, NFRecordSetRidgeCountsType, NFRecordGetRidgeCountsType, 3, -10},
      {"ridge counts 4", false, NFRecordSetRidgeCountsType, NFRecordGetRidgeCountsType, 4, -10},
      {"ridge counts 128", false, NFRecordSetRidgeCountsType, NFRecordGetRidgeCountsType, 128, -10},
      {"format 7", false, NFRecordSetMinutiaFormat, NFRecordGetMinutiaFormat, 7, 0},
      {"format 8", false, NFRecordSetMinutiaFormat, NFRecordGetMinutiaFormat, 8, -10},
      {"format -1", false, NFRecordSetMinutiaFormat, NFRecordGetMinutiaFormat, -1, -10},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Object record = c.palm ? NewPalmRecord() : NewFingerRecord();
    // The value before the call is read rather than assumed, because it depends on the kind. For
    // impression 9 on a palm it is 10, the setter returns -12, and 10 has to be read again
    // afterwards.
    NInt before = 0;
    ASSERT_EQ(c.get(record.get(), &before), 0);
    EXPECT_EQ(c.set(record.get(), c.value), c.result);
    if (c.result != 0) {
      // The table holds only two failure codes, so the expected text follows from the code: -12
      // goes with the range text and -10 with the argument text.
      EXPECT_LAST_ERROR(c.result, c.result == -12 ? kOutOfRange : kInvalidArgument, u"");
    }
    NInt after = 0;
    ASSERT_EQ(c.get(record.get(), &after), 0);
    EXPECT_EQ(after, c.result == 0 ? c.value : before);
  }
}

// A getter of a header field whatever its width, read as an NInt.
template <typename Value>
std::function<NResult(HNObject, NInt*)> Widened(NResult (*get)(HNObject, Value*)) {
  // Value is deduced from the getter passed in, which lets 16-bit and narrower getters share one
  // table. The variable starts at zero, so after a failure the caller gets a defined number and
  // not stack contents.
  return [get](HNObject hRecord, NInt* pValue) {
    Value value{};
    const NResult result = get(hRecord, &value);
    *pValue = value;
    return result;
  };
}

TEST(FingerRecord, HeaderGettersReadWhatWasCreatedSetAndLoaded) {
  HNObject hRecord = nullptr;
  // The vertical resolution of 250 differs from the horizontal 500, so a swap of the two in
  // creation, saving or loading would be noticed.
  ASSERT_EQ(NFRecordCreate(640, 480, 500, 250, 0, &hRecord), 0);
  const Object record(hRecord);
  ASSERT_EQ(NFRecordSetQuality(hRecord, 77), 0);
  ASSERT_EQ(NFRecordSetG(hRecord, 12), 0);
  // The record is saved only after quality and G are set, so the stored bytes carry 77 and 12 and
  // not the initial 255 of both.
  const std::vector<std::uint8_t> stored = recordtest::SaveWith(hRecord, 0, NFRecordSaveToMemory);
  HNObject hLoaded = nullptr;
  NFRecordInfo info{};
  ASSERT_EQ(NFRecordCreateFromMemory(stored.data(), static_cast<NSizeType>(stored.size()), 0, &info,
                                     &hLoaded),
            0);
  const Object loaded(hLoaded);
  // The load filled this structure, and it is disposed separately from the loaded record, which
  // stays in use below.
  NFRecordInfoDispose(&info);

  const struct {
    const char* name;
    std::function<NResult(HNObject, NInt*)> get;
    NInt expected;
  } cases[] = {
      {"Width", Widened(NFRecordGetWidth), 640},
      {"Height", Widened(NFRecordGetHeight), 480},
      {"HorzResolution", Widened(NFRecordGetHorzResolution), 500},
      {"VertResolution", Widened(NFRecordGetVertResolution), 250},
      {"Quality", Widened(NFRecordGetQuality), 77},
      {"G", Widened(NFRecordGetG), 12},
  };
  // Both records have to meet the same expectations, which shows that none of the six values is
  // lost or changed on the way through memory. The message appended to the comparison tells which
  // of the two failed.
  for (const HNObject hSource : {hRecord, hLoaded}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      NInt value = -1;
      ASSERT_EQ(c.get(hSource, &value), 0);
      EXPECT_EQ(value, c.expected) << (hSource == hRecord ? "created" : "loaded");
    }
  }
}

// One item added to a fresh record. The resolution is used for both axes, and the action does the
// adding, so minutiae, cores, deltas and double cores fit into one table.
struct ValidationCase {
  const char* name;
  bool palm;
  uint16_t resolution;
  RecordAction add;
  NResult result;
};

// Returns the result code instead of asserting on it, so the same helper serves points that have
// to be accepted and points that have to be refused.
NResult AddMinutiaAt(HNObject hRecord, uint16_t x, uint16_t y) {
  const NFMinutia minutia = Minutia(x, y);
  return NFRecordAddMinutia(hRecord, &minutia);
}

TEST(FingerRecord, ItemsAreValidatedByKindAndImage) {
  // Each builder returns an action that runs later, inside the loop, so it captures its
  // coordinates or its item by value. A reference to the builder's parameter would be dangling by
  // then.
  const auto minutiaAt = [](uint16_t x, uint16_t y) {
    return [x, y](HNObject hRecord) { return AddMinutiaAt(hRecord, x, y); };
  };
  const auto minutia = [](NFMinutia m) {
    return [m](HNObject hRecord) { return NFRecordAddMinutia(hRecord, &m); };
  };
  const auto core = [](NFCore c) {
    return [c](HNObject hRecord) { return NFRecordAddCore(hRecord, &c); };
  };
  const auto delta = [](NFDelta d) {
    return [d](HNObject hRecord) { return NFRecordAddDelta(hRecord, &d); };
  };
  const auto doubleCore = [](NFDoubleCore d) {
    return [d](HNObject hRecord) { return NFRecordAddDoubleCore(hRecord, &d); };
  };
  // Finger images of 100 x 100 pixels, palm images of 4000 x 4000.
  const ValidationCase cases[] = {
      {"x 99 at 500 ppi", false, 500, minutiaAt(99, 0), 0},
      {"x 100 at 500 ppi", false, 500, minutiaAt(100, 0), -10},
      {"y 100 at 500 ppi", false, 500, minutiaAt(0, 100), -10},
      {"x 198 at 250 ppi", false, 250, minutiaAt(198, 0), 0},
      {"x 199 at 250 ppi", false, 250, minutiaAt(199, 0), -10},
      {"core at x 100", false, 500, core({100, 0, -1}), -10},
      {"double core at y 100", false, 500, doubleCore({0, 100}), -10},
      {"palm beyond its image", true, 500, minutiaAt(16383, 16383), 0},
      {"palm beyond 16383", true, 500, minutiaAt(16384, 0), -10},
      {"minutia type 3", false, 500, minutia(Minutia(1, 1, 0, 3)), 0},
      {"minutia type 4", false, 500, minutia(Minutia(1, 1, 0, 4)), -10},
      {"quality 101 without qualities kept", false, 500, minutia(Minutia(1, 1, 0, 1, 101)), 0},
      {"core angle -1", false, 500, core({1, 1, -1}), 0},
      {"core angle -2", false, 500, core({1, 1, -2}), -10},
      {"core angle 256", false, 500, core({1, 1, 256}), -10},
      {"delta angles known", false, 500, delta({1, 1, 0, 128, 255}), 0},
      {"third delta angle 256", false, 500, delta({1, 1, -1, -1, 256}), -10},
  };
  // Coordinates do not count pixels of the image as it is. With 100 pixels at 500 ppi the last
  // accepted x is 99; at 250 ppi the same 100 pixels reach twice as far, to 198, and 199 is
  // refused. Palm records are not held to their image when an item is added: 16383 passes in an
  // image of 4000 pixels, and 16384 does not.
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    HNObject hRecord = nullptr;
    // Every case gets a new record, so an item accepted earlier cannot influence a later result.
    const uint16_t size = c.palm ? 4000 : 100;
    ASSERT_EQ(NFRecordCreateEx(c.palm, size, size, c.resolution, c.resolution, 0, &hRecord), 0);
    const Object record(hRecord);
    EXPECT_EQ(c.add(record.get()), c.result);
    if (c.result != 0) EXPECT_LAST_ERROR(c.result, kInvalidArgument, u"");
  }
}

TEST(FingerRecord, FingerCoordinatesStopAt2047InAnyImage) {
  // The image is much larger than the limit, so the refusal of 2048 cannot come from the image
  // check and has to come from the fixed limit for fingers.
  const Object record = NewFingerRecord(0, 5000, 5000);
  EXPECT_EQ(AddMinutiaAt(record.get(), 2047, 2047), 0);
  EXPECT_EQ(AddMinutiaAt(record.get(), 2048, 0), -10);
}

TEST(FingerRecord, QualitiesAboveHundredAreRefusedWhenKept) {
  const Object record = NewFingerRecord();
  // The format bit makes the difference: the same quality of 101 is accepted in
  // ItemsAreValidatedByKindAndImage, where the format keeps no qualities.
  ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), NFMF_HAS_QUALITY), 0);
  const NFMinutia tooGood = Minutia(1, 1, 0, 1, 101);
  EXPECT_EQ(NFRecordAddMinutia(record.get(), &tooGood), -10);
}

TEST(FingerRecord, MinutiaAccessorTexts) {
  const Object record = NewFingerRecord();
  NFMinutia minutia = Minutia(10, 10);
  // The record is empty throughout, so 0 is already beyond the last minutia for reading and
  // removing. Inserting allows one index more, the count itself, which is why that call uses 1.
  EXPECT_EQ(NFRecordGetMinutia(record.get(), -1, &minutia), -12);
  EXPECT_LAST_ERROR(-12, u"index is less than zero", u"index");
  EXPECT_EQ(NFRecordGetMinutia(record.get(), 0, &minutia), -12);
  // Only the negative index names its parameter. The upper bound is reported in terms of the
  // list's count, with an empty parameter name.
  EXPECT_LAST_ERROR(-12, u"index is greater than or equal to NList.Count", u"");
  EXPECT_EQ(NFRecordInsertMinutia(record.get(), 1, &minutia), -12);
  EXPECT_LAST_ERROR(-12, u"index is greater than NList.Count", u"");
  EXPECT_EQ(NFRecordRemoveMinutia(record.get(), 0), -12);
  EXPECT_EQ(NFRecordAddMinutia(record.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"pMinutia");
  // The minutia is validated before its index is looked at.
  const NFMinutia outside = Minutia(2000, 10);
  EXPECT_EQ(NFRecordSetMinutia(record.get(), 7, &outside), -10);
}

TEST(FingerRecord, MinutiaInsertAndSetMaskByFormat) {
  const Object record = NewFingerRecord();
  // Only curvature is kept, so every minutia stored from here on loses its quality and its G,
  // whichever call stores it.
  ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), NFMF_HAS_CURVATURE), 0);
  AddMinutiae(record.get(), {Minutia(10, 10), Minutia(30, 10)});
  // The last three numbers are quality 60, curvature 40 and G 50. Stored under this format they
  // become 0, 40 and 255, the neutral values being 0 for quality and 255 for the other two.
  NFMinutia full = {20, 10, 2, 7, 60, 40, 50};
  ASSERT_EQ(NFRecordInsertMinutia(record.get(), 1, &full), 0);
  const std::vector<NFMinutia> minutiae = Minutiae(record.get());
  ASSERT_EQ(minutiae.size(), 3u);
  EXPECT_EQ(minutiae[1], (NFMinutia{20, 10, 2, 7, 0, 40, 255}));
  // Reusing the variable with its quality and G still at 60 and 50 shows that setting masks its
  // input just as inserting does, and that the insertion did not change the caller's copy.
  full.X = 40;
  ASSERT_EQ(NFRecordSetMinutia(record.get(), 0, &full), 0);
  EXPECT_EQ(Minutiae(record.get())[0], (NFMinutia{40, 10, 2, 7, 0, 40, 255}));
}

TEST(FingerRecord, FullSetsRefuseOneMore) {
  const Object finger = NewFingerRecord();
  for (NInt i = 0; i < 255; ++i) ASSERT_EQ(AddMinutiaAt(finger.get(), i, i), 0);
  // The 256th minutia of a finger is refused with -7: the record is in the wrong state, while the
  // point itself is not at fault.
  EXPECT_EQ(AddMinutiaAt(finger.get(), 300, 300), -7);
  EXPECT_LAST_ERROR(-7, kInvalidOperation, u"");
  const Object palm = NewPalmRecord();
  // One minutia more than a finger can hold, which shows that the limit of 255 does not apply to
  // palms.
  for (NInt i = 0; i < 256; ++i) ASSERT_EQ(AddMinutiaAt(palm.get(), i, i), 0);
}

TEST(FingerRecord, MinutiaCapacityCoversBothLists) {
  const Object record = NewFingerRecord();
  // The reference points into the record, so the checks below see the capacities after each call
  // without fetching the set again.
  const NFSubRecord& set = FingerFields(record.get())->SubRecord;
  // Each minutia has an entry at the same index in the neighbour list, so the two capacities have
  // to move together.
  ASSERT_EQ(NFRecordSetMinutiaCapacity(record.get(), 40), 0);
  EXPECT_EQ(set.Minutiae.Capacity, 40);
  EXPECT_EQ(set.MinutiaeNeighbors.Capacity, 40);
  // A request below 16 is not an error: asking for 3 brings the capacity from 40 down to 16.
  ASSERT_EQ(NFRecordSetMinutiaCapacity(record.get(), 3), 0);
  NInt capacity = 0;
  ASSERT_EQ(NFRecordGetMinutiaCapacity(record.get(), &capacity), 0);
  EXPECT_EQ(capacity, 16);
  EXPECT_EQ(NFRecordSetMinutiaCapacity(record.get(), -1), -12);
  EXPECT_LAST_ERROR(-12, u"value is less than zero", u"value");
}

TEST(FingerRecord, ClearingTheFormatBitsGivesNeutralValues) {
  const Object record = NewFingerRecord();
  ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), 7), 0);
  const NFMinutia minutia = {10, 10, 1, 0, 50, 20, 30};
  ASSERT_EQ(NFRecordAddMinutia(record.get(), &minutia), 0);
  NFRecord* pRecord = FingerFields(record.get());
  // This minutia goes into another set than the one NFRecordAddMinutia fills. A format change has
  // to clean that set too, or data that the format no longer declares would stay in it.
  AppendInPlace(pRecord->LightSubRecord, minutia);

  // Going from 7 to quality alone drops two bits, so curvature 20 and G 30 both become 255 while
  // quality 50 stays.
  ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), NFMF_HAS_QUALITY), 0);
  EXPECT_EQ(Minutiae(record.get())[0], (NFMinutia{10, 10, 1, 0, 50, 255, 255}));
  EXPECT_EQ(pRecord->LightSubRecord.Minutiae.Items[0], (NFMinutia{10, 10, 1, 0, 50, 255, 255}));
  // Turning bits on again does not bring old values back: curvature and G stay at 255. Quality has
  // now lost its bit and falls from 50 to 0.
  ASSERT_EQ(NFRecordSetMinutiaFormat(record.get(), NFMF_HAS_G | NFMF_HAS_CURVATURE), 0);
  EXPECT_EQ(Minutiae(record.get())[0], (NFMinutia{10, 10, 1, 0, 0, 255, 255}));
}

// The mask that a record holds when its product type is set, and the mask that has to be left
// afterwards.
struct MaskCase {
  uint16_t productType;
  NInt maskBefore;
  NInt maskAfter;
};

// A mask either stays whole or drops to 0; in no case here is it reduced to some of its bits. Type
// 0x0100 keeps 7 and 31 but not 3, 0x0200 keeps 1 but not 7, and 0x0300 and 0x0000 do not keep
// even 1.
TEST(FingerRecord, ProductTypeDecidesWhichMasksStay) {
  const MaskCase cases[] = {
      {0x0100, 7, 7}, {0x0100, 31, 31}, {0x0100, 3, 0}, {0x01FF, 1, 1},
      {0x0200, 7, 0}, {0x0200, 1, 1},   {0x0300, 1, 0}, {0x0000, 1, 0},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.productType << " " << c.maskBefore);
    const Object record = NewFingerRecord();
    // Type 5 in the record and type 0 written into the set below differ on purpose. A set that is
    // emptied takes over the record's 5, and one that is left alone still shows 0.
    ASSERT_EQ(NFRecordSetRidgeCountsType(record.get(), 5), 0);
    NFRecord* pRecord = FingerFields(record.get());
    // The mask and the extra sets are written in place, before any product type is set, to give
    // the call something to keep or to discard.
    pRecord->SubRecordMask = c.maskBefore;
    AppendInPlace(pRecord->InvertedSubRecord, Minutia(10, 10));
    pRecord->InvertedSubRecord.NeighborsRidgeCountsType = 0;
    AppendInPlace(pRecord->LightInvertedSubRecord, Minutia(10, 10));
    pRecord->LightInvertedSubRecord.G = 7;
    ASSERT_EQ(NFRecordSetCbeffProductType(record.get(), c.productType), 0);
    uint16_t productType = 0;
    ASSERT_EQ(NFRecordGetCbeffProductType(record.get(), &productType), 0);
    EXPECT_EQ(productType, c.productType);
    EXPECT_EQ(pRecord->SubRecordMask, c.maskAfter);
    // Whether the extra sets were emptied follows from the mask: a changed mask has to come with
    // empty sets and reset values, an unchanged one with untouched sets. A dropped mask beside
    // leftover minutiae would be an inconsistent record.
    const bool emptied = c.maskAfter != c.maskBefore;
    EXPECT_EQ(pRecord->InvertedSubRecord.Minutiae.Count, emptied ? 0 : 1);
    EXPECT_EQ(pRecord->LightInvertedSubRecord.G, emptied ? 255 : 7);
    EXPECT_EQ(pRecord->InvertedSubRecord.NeighborsRidgeCountsType, emptied ? 5 : 0);
    EXPECT_EQ(pRecord->SubRecord.Minutiae.Count, 0);
  }
}

TEST(FingerPoints, ListsStopAtTheirKindsLimit) {
  const Object finger = NewFingerRecord();
  const NFCore core = {10, 10, -1};
  const NFDelta delta = {10, 10, -1, -1, -1};
  const NFDoubleCore doubleCore = {10, 10};
  // The three lists are filled side by side to 15 each, which shows that each has its own limit
  // and that they do not share one total.
  for (NInt i = 0; i < 15; ++i) {
    ASSERT_EQ(NFRecordAddCore(finger.get(), &core), 0);
    ASSERT_EQ(NFRecordAddDelta(finger.get(), &delta), 0);
    ASSERT_EQ(NFRecordAddDoubleCore(finger.get(), &doubleCore), 0);
  }
  EXPECT_EQ(NFRecordAddCore(finger.get(), &core), -7);
  EXPECT_EQ(NFRecordAddDelta(finger.get(), &delta), -7);
  // Inserting is held to the same limit as adding, even at index 0, where the position itself is
  // valid.
  EXPECT_EQ(NFRecordInsertDoubleCore(finger.get(), 0, &doubleCore), -7);
  EXPECT_LAST_ERROR(-7, kInvalidOperation, u"");

  const Object palm = NewPalmRecord();
  // A palm record takes 255 cores where a finger stops at 15.
  for (NInt i = 0; i < 255; ++i) ASSERT_EQ(NFRecordAddCore(palm.get(), &core), 0);
  EXPECT_EQ(NFRecordAddCore(palm.get(), &core), -7);
}

TEST(FingerPoints, IndexTexts) {
  const Object record = NewFingerRecord();
  const NFCore core = {10, 10, 5};
  EXPECT_EQ(NFRecordRemoveCore(record.get(), -1), -12);
  EXPECT_LAST_ERROR(-12, u"index is less than zero", u"index");
  EXPECT_EQ(NFRecordRemoveDelta(record.get(), 0), -12);
  EXPECT_LAST_ERROR(-12, u"index is greater than or equal to NList.Count", u"");
  // Double cores answer a bad index differently from cores and deltas: the general range text for
  // both bounds, and no parameter name.
  EXPECT_EQ(NFRecordRemoveDoubleCore(record.get(), -1), -12);
  EXPECT_LAST_ERROR(-12, kOutOfRange, u"");
  EXPECT_EQ(NFRecordRemoveDoubleCore(record.get(), 0), -12);
  EXPECT_LAST_ERROR(-12, kOutOfRange, u"");
  EXPECT_EQ(NFRecordInsertCore(record.get(), 1, &core), -12);
  EXPECT_LAST_ERROR(-12, u"index is greater than NList.Count", u"");
  // The angle of 300 and the index 5 are both wrong. Getting -10 and not -12 shows that the point
  // is validated before the index.
  const NFCore bad = {10, 10, 300};
  EXPECT_EQ(NFRecordSetCore(record.get(), 5, &bad), -10);
  // Null is refused even though the list is empty and nothing would be written.
  EXPECT_EQ(NFRecordGetCores(record.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"arCores");
}

// The ten operations of one family of points.
template <typename Point>
struct PointFamily {
  const char* name;
  NResult (*count)(HNObject, NInt*);
  NResult (*get)(HNObject, NInt, Point*);
  NResult (*set)(HNObject, NInt, const Point*);
  // There is no size parameter, so the caller has to ask for the count first and provide that many
  // elements; PointsOf does so.
  NResult (*getAll)(HNObject, Point*);
  NResult (*getCapacity)(HNObject, NInt*);
  NResult (*setCapacity)(HNObject, NInt);
  NResult (*add)(HNObject, const Point*);
  NResult (*insert)(HNObject, NInt, const Point*);
  NResult (*remove)(HNObject, NInt);
  NResult (*clear)(HNObject);
};

template <typename Point>
std::vector<Point> PointsOf(const PointFamily<Point>& family, HNObject hRecord) {
  // If the count cannot be read, -1 remains and is raised to 0 below. Converted directly to an
  // unsigned size it would ask for an enormous vector.
  NInt count = -1;
  EXPECT_EQ(family.count(hRecord, &count), 0);
  std::vector<Point> points(static_cast<std::size_t>(std::max(count, 0)));
  // An empty vector may have a null data pointer, and the call refuses null with -11 even when
  // there is nothing to copy.
  if (!points.empty()) {
    EXPECT_EQ(family.getAll(hRecord, points.data()), 0);
  }
  return points;
}

// One sequence through every operation of a family: the order of the list,
// the index checks of a single read, and a capacity that survives clearing.
template <typename Point>
void RunPointSequence(const PointFamily<Point>& family, const Point& first, const Point& second) {
  // The three families run through the same lines, so the trace is what tells which of them
  // failed.
  SCOPED_TRACE(family.name);
  const Object record = NewFingerRecord();
  const HNObject hRecord = record.get();
  ASSERT_EQ(family.add(hRecord, &first), 0);
  // Inserting at 0 moves the point added earlier to index 1. The check below would fail if
  // insertion appended or overwrote.
  ASSERT_EQ(family.insert(hRecord, 0, &second), 0);
  EXPECT_EQ(PointsOf(family, hRecord), (std::vector<Point>{second, first}));
  Point point{};
  ASSERT_EQ(family.get(hRecord, 1, &point), 0);
  EXPECT_EQ(point, first);
  EXPECT_EQ(family.get(hRecord, -1, &point), -12);
  EXPECT_LAST_ERROR(-12, u"index is less than zero", u"index");
  // With two points in the list, 2 is the first index past the end.
  EXPECT_EQ(family.get(hRecord, 2, &point), -12);
  EXPECT_LAST_ERROR(-12, u"index is greater than or equal to NList.Count", u"");
  EXPECT_EQ(family.get(hRecord, 0, nullptr), -11);

  // From here the list goes from second, first to second, second; removing index 0 leaves one
  // second, and setting index 0 turns it into first.
  ASSERT_EQ(family.set(hRecord, 1, &second), 0);
  EXPECT_EQ(PointsOf(family, hRecord), (std::vector<Point>{second, second}));
  EXPECT_EQ(family.set(hRecord, 2, &first), -12);
  ASSERT_EQ(family.remove(hRecord, 0), 0);
  ASSERT_EQ(family.set(hRecord, 0, &first), 0);
  EXPECT_EQ(PointsOf(family, hRecord), std::vector<Point>{first});

  NInt capacity = 0;
  // As with minutiae, a request for 3 gives 16.
  ASSERT_EQ(family.setCapacity(hRecord, 3), 0);
  ASSERT_EQ(family.getCapacity(hRecord, &capacity), 0);
  EXPECT_EQ(capacity, 16);
  // The capacity of 20 lies above the minimum of 16, so the check after clearing can tell a kept
  // capacity from one that fell back to the minimum.
  ASSERT_EQ(family.setCapacity(hRecord, 20), 0);
  ASSERT_EQ(family.clear(hRecord), 0);
  EXPECT_TRUE(PointsOf(family, hRecord).empty());
  ASSERT_EQ(family.getCapacity(hRecord, &capacity), 0);
  EXPECT_EQ(capacity, 20);
  EXPECT_EQ(family.setCapacity(hRecord, -1), -12);
  EXPECT_LAST_ERROR(-12, u"value is less than zero", u"value");
}

TEST(FingerPoints, InsertSetRemoveAndCapacity) {
  // The two points of a family have to differ, or the checks on order would pass with any order.
  // All of them have to be valid in a new finger record.
  RunPointSequence<NFCore>(
      {"cores", NFRecordGetCoreCount, NFRecordGetCore, NFRecordSetCore, NFRecordGetCores,
       NFRecordGetCoreCapacity, NFRecordSetCoreCapacity, NFRecordAddCore, NFRecordInsertCore,
       NFRecordRemoveCore, NFRecordClearCores},
      {10, 10, -1}, {20, 30, 17});
  RunPointSequence<NFDelta>(
      {"deltas", NFRecordGetDeltaCount, NFRecordGetDelta, NFRecordSetDelta, NFRecordGetDeltas,
       NFRecordGetDeltaCapacity, NFRecordSetDeltaCapacity, NFRecordAddDelta, NFRecordInsertDelta,
       NFRecordRemoveDelta, NFRecordClearDeltas},
      {10, 10, 1, 2, 3}, {20, 20, -1, -1, -1});
  RunPointSequence<NFDoubleCore>(
      {"double cores", NFRecordGetDoubleCoreCount, NFRecordGetDoubleCore, NFRecordSetDoubleCore,
       NFRecordGetDoubleCores, NFRecordGetDoubleCoreCapacity, NFRecordSetDoubleCoreCapacity,
       NFRecordAddDoubleCore, NFRecordInsertDoubleCore, NFRecordRemoveDoubleCore,
       NFRecordClearDoubleCores},
      {10, 10}, {40, 50});
}

// A record with something in every field that a clone copies.
Object RichRecord() {
  // The values differ from those of a new record, so a field that the clone forgets shows up as
  // its initial value. The loadable flag is set precisely because the clone has to drop it.
  Object record = NewFingerRecord(NFR_FLAG_LOADABLE | N_FLAG_RELOADABLE, 800, 750, 500);
  NFRecord* pRecord = FingerFields(record.get());
  EXPECT_EQ(NFRecordSetPosition(record.get(), 3), 0);
  EXPECT_EQ(NFRecordSetImpressionType(record.get(), 2), 0);
  EXPECT_EQ(NFRecordSetPatternClass(record.get(), 5), 0);
  EXPECT_EQ(NFRecordSetQuality(record.get(), 77), 0);
  EXPECT_EQ(NFRecordSetG(record.get(), 12), 0);
  EXPECT_EQ(NFRecordSetCbeffProductType(record.get(), 0x0100), 0);
  // The format is set before any minutia is added, since adding under a narrower format would wipe
  // quality, curvature and G.
  EXPECT_EQ(NFRecordSetMinutiaFormat(record.get(), 7), 0);
  EXPECT_EQ(NFRecordSetRidgeCountsType(record.get(), 5), 0);
  // Written in place, and only after the product type: 0x0100 is a type that keeps mask 7, so the
  // record stays consistent.
  pRecord->SubRecordMask = 7;
  AddMinutiae(record.get(), {Minutia(100, 100, 10), Minutia(150, 110, 20), Minutia(120, 160, 30)});
  SetRidgeCount(record.get(), 0, 0, 4);
  AppendInPlace(pRecord->InvertedSubRecord, Minutia(200, 200, 40));
  pRecord->InvertedSubRecord.G = 9;
  const NFCore core = {300, 300, 17};
  const NFDelta delta = {310, 300, 1, 2, 3};
  const NFDoubleCore doubleCore = {320, 300};
  EXPECT_EQ(NFRecordAddCore(record.get(), &core), 0);
  EXPECT_EQ(NFRecordAddDelta(record.get(), &delta), 0);
  EXPECT_EQ(NFRecordAddDoubleCore(record.get(), &doubleCore), 0);
  void* grid = nullptr;
  // The grid comes from NAlloc because the record holds this block from now on; FingerGrid
  // releases such a block with NFree. Six bytes match the width of 3 and height of 2 set below.
  NAlloc(6, &grid);
  std::memcpy(grid, "\x01\x02\x03\x04\x05\xFF", 6);
  pRecord->BoWidth = 3;
  pRecord->BoHeight = 2;
  pRecord->BlockOrientations = static_cast<NByte*>(grid);
  return record;
}

bool SameSet(const NFSubRecord& a, const NFSubRecord& b) {
  // The counts are compared first, so the byte comparisons below run over the same number of
  // entries in both sets and cannot read beyond the shorter one.
  if (a.G != b.G || a.Minutiae.Count != b.Minutiae.Count ||
      a.MinutiaeNeighbors.Count != b.MinutiaeNeighbors.Count ||
      a.NeighborsValid != b.NeighborsValid ||
      a.NeighborsRidgeCountsType != b.NeighborsRidgeCountsType) {
    return false;
  }
  return std::memcmp(a.Minutiae.Items, b.Minutiae.Items, sizeof(NFMinutia) * a.Minutiae.Count) ==
             0 &&
         std::memcmp(a.MinutiaeNeighbors.Items, b.MinutiaeNeighbors.Items,
                     sizeof(NFMinutiaNeighborList) * a.MinutiaeNeighbors.Count) == 0;
}

TEST(FingerRecord, CloneIsDeep) {
  const Object source = RichRecord();
  HNObject hClone = nullptr;
  ASSERT_EQ(NFRecordClone(source.get(), &hClone), 0);
  const Object clone(hClone);
  const NFRecord* a = FingerFields(source.get());
  const NFRecord* b = FingerFields(clone.get());
  // The clone differs from its source here: it is not loadable although the source is, while the
  // neighbour geometry is carried over.
  EXPECT_FALSE(b->IsLoadable);
  EXPECT_TRUE(b->HasNeighborGeometry);
  EXPECT_EQ(b->Width, 800);
  EXPECT_EQ(b->Height, 750);
  EXPECT_EQ(b->Position, 3);
  EXPECT_EQ(b->ImpressionType, 2);
  EXPECT_EQ(b->PatternClass, 5);
  EXPECT_EQ(b->Quality, 77);
  EXPECT_EQ(b->G, 12);
  EXPECT_EQ(b->CbeffProductType, 0x0100);
  EXPECT_EQ(b->SubRecordMask, 7);
  EXPECT_EQ(b->RidgeCountsType, 5);
  EXPECT_EQ(b->MinutiaFormat, 7);
  // Compares the contents of the lists, including the ridge count set by hand in RichRecord.
  EXPECT_TRUE(SameSet(a->SubRecord, b->SubRecord));
  EXPECT_TRUE(SameSet(a->InvertedSubRecord, b->InvertedSubRecord));
  EXPECT_EQ(b->Cores.Count, 1);
  EXPECT_EQ(b->Cores.Items[0].Angle, 17);
  EXPECT_EQ(b->Deltas.Items[0].Angle3, 3);
  EXPECT_EQ(b->DoubleCores.Items[0].X, 320);
  ASSERT_EQ(b->BoWidth, 3);
  ASSERT_EQ(b->BoHeight, 2);
  // The addresses have to differ and the six bytes have to agree. Equal addresses would mean that
  // two records hold one block.
  EXPECT_NE(b->BlockOrientations, a->BlockOrientations);
  EXPECT_EQ(std::memcmp(b->BlockOrientations, a->BlockOrientations, 6), 0);

  // Writing through a pointer to a constant record compiles because only the pointers in it are
  // constant, not what they point to. After these writes the clone has to show the old 100 and 1,
  // which a shared list or grid would not.
  a->SubRecord.Minutiae.Items[0].X = 1;
  a->BlockOrientations[0] = 99;
  EXPECT_EQ(b->SubRecord.Minutiae.Items[0].X, 100);
  EXPECT_EQ(b->BlockOrientations[0], 1);
  EXPECT_EQ(NFRecordClone(source.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"pHClonedRecord");
}

// A grid written in place without its block, or beyond 128 x 128 blocks, is
// refused rather than read past its end.
TEST(FingerRecord, CloneRefusesAGridItCannotRead) {
  for (const NInt side : {0, 129}) {
    const Object record = NewFingerRecord();
    NFRecord* pRecord = FingerFields(record.get());
    // Side 0 gives a grid of 3 x 2 without any memory. Side 129 gives 129 x 2 with all of its 258
    // bytes allocated, so there the dimension is the only reason to refuse.
    pRecord->BoWidth = side == 0 ? 3 : side;
    pRecord->BoHeight = 2;
    if (side != 0) {
      ASSERT_EQ(NAlloc(2 * side, reinterpret_cast<void**>(&pRecord->BlockOrientations)), 0);
    }
    HNObject hClone = nullptr;
    EXPECT_EQ(NFRecordClone(record.get(), &hClone), -7);
    EXPECT_LAST_ERROR(-7, u"NFRecord block orientations are NULL or larger than 128 x 128 blocks",
                      u"");
    // A refused clone must not hand out a half-built record.
    EXPECT_EQ(hClone, nullptr);
  }
}

// Everything an operation may change in the main set and the point lists.
std::vector<std::int64_t> ChangeableValues(HNObject hRecord) {
  // The values are laid out in one flat list, so two states can be compared with a single equality
  // and a mismatch is printed by the test library.
  const NFRecord* pRecord = FingerFields(hRecord);
  const NFSubRecord& set = pRecord->SubRecord;
  std::vector<std::int64_t> values = {set.Minutiae.Count, set.MinutiaeNeighbors.Count,
                                      set.NeighborsRidgeCountsType, pRecord->Cores.Count};
  for (NInt i = 0; i < set.Minutiae.Count; ++i) {
    const NFMinutia& m = set.Minutiae.Items[i];
    values.insert(values.end(), {m.X, m.Y, m.Type, m.Angle, m.Quality});
    // The neighbour list is read at the minutia's index without a check of its own, so this helper
    // needs a record whose two lists are equally long.
    const NFMinutiaNeighborList& list = set.MinutiaeNeighbors.Items[i];
    values.push_back(list.Count);
    // All slots are read, including those past the list's count, so a stray write into an unused
    // slot is noticed too.
    for (const NFMinutiaNeighbor& slot : list.Neighbors) {
      values.insert(values.end(), {slot.Index, slot.RidgeCount});
    }
  }
  return values;
}

// Sixteen minutiae with selected neighbours and ridge counts: the lists are
// full, so one more grows them.
Object SixteenMinutiaeRecord() {
  Object record = NewFingerRecord();
  // The products wrap around to spread the points: minutia 9 has x = 100 + 333 % 300 = 133 and y =
  // 100 + 477 % 280 = 297. The x values stay between 100 and 399 and the y values between 100 and
  // 379.
  for (NInt i = 0; i < 16; ++i) {
    EXPECT_EQ(AddMinutiaAt(record.get(), static_cast<uint16_t>(100 + 37 * i % 300),
                           static_cast<uint16_t>(100 + 53 * i % 280)),
              0);
  }
  EXPECT_EQ(NFRecordSetRidgeCountsType(record.get(), 5), 0);
  // Asking for the neighbours of minutia 3 comes after the ridge count type is set. Slots with
  // index -1 hold no neighbour and get no count.
  const std::vector<NFMinutiaNeighbor> neighbors = Neighbors(record.get(), 3);
  for (NInt k = 0; k < static_cast<NInt>(neighbors.size()); ++k) {
    if (neighbors[k].Index != -1) SetRidgeCount(record.get(), 3, k, 6);
  }
  return record;
}

TEST(FingerRecord, FailedAllocationsLeaveTheRecordUnchanged) {
  // The actions below refer to this minutia by reference, so it has to outlive the table.
  const NFMinutia added = Minutia(333, 222, 45);
  const struct {
    const char* name;
    RecordAction action;
  } operations[] = {
      {"add", [&added](HNObject h) { return NFRecordAddMinutia(h, &added); }},
      {"insert", [&added](HNObject h) { return NFRecordInsertMinutia(h, 2, &added); }},
      {"set", [&added](HNObject h) { return NFRecordSetMinutia(h, 4, &added); }},
      {"remove", [](HNObject h) { return NFRecordRemoveMinutia(h, 0); }},
      {"sort", [](HNObject h) { return NFRecordSortMinutiae(h, NFMO_BY_Y | NFMO_ASCENDING); }},
      {"truncate", [](HNObject h) { return NFRecordTruncateMinutiae(h, 9); }},
      {"clone",
       [](HNObject h) {
         // Starts as null, so that after a failed clone no leftover value is passed on to be
         // freed.
         HNObject hClone = nullptr;
         const NResult result = NFRecordClone(h, &hClone);
         NObjectFree(hClone);
         return result;
       }},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    NInt failures = 0;
    // Each round makes a later allocation fail, until the action succeeds because it needs fewer
    // than k allocations. An action with two allocations fails for k = 1 and k = 2, succeeds for k
    // = 3 and leaves failures at 2.
    for (NInt k = 1;; ++k) {
      // A new record for every round keeps the starting point the same. It is built before
      // failures are switched on, so that its own allocations are not the ones that fail.
      const Object record = SixteenMinutiaeRecord();
      const std::vector<std::int64_t> before = ChangeableValues(record.get());
      testsupport::FailCoreAllocationAt(k);
      const NResult result = operation.action(record.get());
      // Failures are switched off right after the action, before anything else can allocate, so
      // only the action is under test.
      testsupport::StopFailingCoreAllocations();
      if (result == 0) break;
      ++failures;
      // An assertion that ends the test is needed here: with another error code on every round the
      // loop would never reach its exit.
      ASSERT_EQ(result, -4) << k;
      ASSERT_EQ(ChangeableValues(record.get()), before) << k;
    }
    // An action that allocates nothing would succeed in the first round and prove nothing about
    // failed allocations.
    EXPECT_GT(failures, 0);
  }
}

TEST(FingerStorage, LoadNeedsALoadableRecord) {
  // The contents do not matter, since each call is refused before the bytes could be understood as
  // a record.
  const std::vector<std::uint8_t> bytes(40, 0);
  const Object plain = NewFingerRecord();
  EXPECT_EQ(NFRecordLoadFromMemory(plain.get(), bytes.data(), 40, 0, nullptr), -7);
  EXPECT_LAST_ERROR(-7, kInvalidOperation, u"");
  EXPECT_EQ(NFRecordLoadFromMemory(nullptr, bytes.data(), 40, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"hRecord is NULL", u"hRecord");
  // The null buffer is tried on a loadable record, so the refusal seen on the plain record cannot
  // hide the pointer check.
  const Object loadable = NewFingerRecord(NFR_FLAG_LOADABLE);
  EXPECT_EQ(NFRecordLoadFromMemory(loadable.get(), nullptr, 40, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
}

struct DispatchCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  NResult result;
  const char16_t* message;
};

// A failed load leaves the record reset, keeping its kind.
TEST(FingerStorage, LoadDispatchRefusesShortAndUnknownForms) {
  // Three letters of signature, then a byte whose upper half is the major version, here 5. At 19
  // bytes the form is long enough for the version to be judged; cut to 18 it fails as too short,
  // with a different code.
  std::vector<std::uint8_t> major5 = {'N', 'F', 'R', 0x50};
  major5.resize(19);
  const DispatchCase cases[] = {
      {"two bytes", {'N', 'F'}, -15, u"Unexpected end of stream"},
      {"signature and 15 bytes", recordtest::Truncated(major5, 18), -15,
       u"Unexpected end of stream"},
      {"major 5", major5, -13, u"Invalid NFRecord major version"},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each form is tried on both kinds, because the values that a failed load restores depend on
    // the kind.
    for (const bool palm : {false, true}) {
      HNObject hRecord = nullptr;
      ASSERT_EQ(NFRecordCreateEx(palm, 100, 100, 500, 500, N_FLAG_RELOADABLE, &hRecord), 0);
      const Object record(hRecord);
      // Gives the record a quality and a minutia that differ from the reset state, so that the
      // checks after the load can see that they are gone.
      ASSERT_EQ(NFRecordSetQuality(record.get(), 10), 0);
      ASSERT_EQ(AddMinutiaAt(record.get(), 5, 5), 0);
      const recordtest::ExactCopy buffer(c.bytes);
      EXPECT_EQ(NFRecordLoadFromMemory(record.get(), buffer.Data(), buffer.Size(), 0, nullptr),
                c.result);
      EXPECT_LAST_ERROR(c.result, c.message, u"");
      const NFRecord* pRecord = FingerFields(record.get());
      EXPECT_EQ(pRecord->Quality, 255);
      // The size does not go back to the 100 pixels the record was created with; a reset record
      // has a width of 1.
      EXPECT_EQ(pRecord->Width, 1);
      EXPECT_EQ(pRecord->SubRecord.Minutiae.Count, 0);
      EXPECT_EQ(pRecord->ImpressionType, palm ? 10 : 0);
      EXPECT_EQ(pRecord->Position, palm ? 20 : 0);

      // Starts as a pointer that is not null, to show that a failed creation overwrites it with
      // null.
      HNObject hCreated = reinterpret_cast<HNObject>(&hCreated);
      EXPECT_EQ(NFRecordCreateFromMemory(buffer.Data(), buffer.Size(), 0, nullptr, &hCreated),
                c.result);
      EXPECT_EQ(hCreated, nullptr);
      // Checking the bytes without a record has to reach the same verdict as loading them.
      EXPECT_EQ(NFRecordCheck(buffer.Data(), buffer.Size()), c.result);
    }
  }
}

TEST(FingerStorage, CreateFromMemoryChecksItsPointers) {
  const std::uint8_t bytes[4] = {};
  HNObject hRecord = nullptr;
  EXPECT_EQ(NFRecordCreateFromMemory(nullptr, 4, 0, nullptr, &hRecord), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(NFRecordCreateFromMemory(bytes, 4, 0, nullptr, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pHRecord is NULL", u"pHRecord");
}

// A record with one field changed in place, which is needed because the setters refuse most of
// these values. The flags choose the version to save in, and the result is that of the size query.
struct SaveCase {
  const char* name;
  bool palm;
  std::function<void(NFRecord*)> edit;
  NUInt flags;
  NResult result;
  const char16_t* message;
};

// Saving validates the record again instead of relying on the setters. Position 30 exists only for
// palms and is refused in a finger. The version sits in the top four bits of the flags: 0x10000000
// asks for version 1, which this function does not know, and 0x20000000 for version 2, which
// cannot hold a palm.
TEST(FingerStorage, SaveRefusesInconsistentRecordsAndUnknownVersions) {
  const SaveCase cases[] = {
      {"mask without product type", false, [](NFRecord* r) { r->SubRecordMask = 1; }, 0, -10,
       kInvalidArgument},
      {"finger position 30", false, [](NFRecord* r) { r->Position = 30; }, 0, -10,
       kInvalidArgument},
      {"impression type 16", true, [](NFRecord* r) { r->ImpressionType = 16; }, 0, -10,
       kInvalidArgument},
      {"format 8", false, [](NFRecord* r) { r->MinutiaFormat = 8; }, 0, -10, kInvalidArgument},
      {"ridge counts 3", false, [](NFRecord* r) { r->RidgeCountsType = 3; }, 0, -10,
       kInvalidArgument},
      {"version 1", false, [](NFRecord*) {}, 0x10000000, -10, u"flags specifies unknown version"},
      {"version 4", false, [](NFRecord*) {}, 0x40000000, -10, u"flags specifies unknown version"},
      {"palm in version 2", true, [](NFRecord*) {}, 0x20000000, -7,
       u"Can not save palmprint NFRecord in V2 format"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Object record = c.palm ? NewPalmRecord() : NewFingerRecord();
    c.edit(FingerFields(record.get()));
    NSizeType size = 0;
    EXPECT_EQ(NFRecordGetSize(record.get(), c.flags, &size), c.result);
    EXPECT_LAST_ERROR(c.result, c.message, u"");
  }
}

TEST(FingerStorage, SaveChecksItsPointers) {
  const Object record = NewFingerRecord();
  std::uint8_t buffer[8] = {};
  NSizeType size = 0;
  // The size output is required even when a buffer is given.
  EXPECT_EQ(NFRecordSaveToMemory(record.get(), buffer, 8, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
  // A null buffer is refused here because its length is 8. Null with length 0 is the size query,
  // as SizeQueryFailsExactlyWhenTheSaveDoes uses it.
  EXPECT_EQ(NFRecordSaveToMemory(record.get(), nullptr, 8, 0, &size), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
}

// The stored forms refuse points beyond the image, so a palm record, which
// may hold them, cannot be saved with one, nor can a finger record whose
// extractor wrote one in place; version 2 cannot store a minutia of type 3.
// The size query fails exactly as the save does, with the same code, and
// where both succeed it tells the bytes written.
struct UnstorableCase {
  const char* name;
  std::function<Object()> make;
  NUInt flags;
  bool version1;
  NResult result;
};

TEST(FingerStorage, SizeQueryFailsExactlyWhenTheSaveDoes) {
  // Returns a recipe rather than a record. The inner function keeps its own copy of x, which is
  // gone from the outer one by the time the recipe runs.
  const auto palmWithCoreAt = [](uint16_t x) {
    return [x] {
      Object palm = NewPalmRecord(1000, 1000);
      EXPECT_EQ(AddMinutiaAt(palm.get(), 999, 999), 0);
      const NFCore core = {x, 10, -1};
      EXPECT_EQ(NFRecordAddCore(palm.get(), &core), 0);
      return palm;
    };
  };
  const auto palmWithMinutiaBeyond = [] {
    Object palm = NewPalmRecord(1000, 1000);
    // Eleven minutiae from 900 to 1000 in steps of 10. Only the last lies outside the image of
    // 1000 pixels, so the whole set has to be looked at, not just its beginning.
    for (uint16_t x = 900; x <= 1000; x += 10) EXPECT_EQ(AddMinutiaAt(palm.get(), x, 500), 0);
    return palm;
  };
  const auto fingerWithMinutiaWrittenBeyond = [] {
    Object finger = NewFingerRecord(0, 100, 100);
    EXPECT_EQ(AddMinutiaAt(finger.get(), 50, 50), 0);
    // Adding a minutia at 100 would be refused in a finger image of 100 pixels, so a valid one is
    // added first and then moved in place.
    FingerFields(finger.get())->SubRecord.Minutiae.Items[0].X = 100;
    return finger;
  };
  const auto fingerWithType3 = [] {
    Object finger = NewFingerRecord();
    const NFMinutia minutia = Minutia(10, 10, 0, 3);
    EXPECT_EQ(NFRecordAddMinutia(finger.get(), &minutia), 0);
    return finger;
  };
  const NUInt kVersion2 = 2u << NFR_VERSION_SHIFT;
  const UnstorableCase cases[] = {
      {"palm core inside its image", palmWithCoreAt(999), 0, false, 0},
      {"palm core beyond its image", palmWithCoreAt(1000), 0, false, -10},
      {"palm core beyond its image, points skipped", palmWithCoreAt(1000), NFR_SKIP_SINGULAR_POINTS,
       false, 0},
      {"palm core beyond its image in version 1", palmWithCoreAt(1000), 0, true, -10},
      {"palm minutia beyond its image", palmWithMinutiaBeyond, 0, false, -10},
      {"finger minutia written beyond its image", fingerWithMinutiaWrittenBeyond, 0, false, -10},
      {"same in version 1", fingerWithMinutiaWrittenBeyond, 0, true, -10},
      {"finger minutia of type 3 in version 2", fingerWithType3, kVersion2, false, -10},
      {"finger minutia of type 3 in version 3", fingerWithType3, 3u << NFR_VERSION_SHIFT, false, 0},
      {"finger minutia of type 3 in version 1", fingerWithType3, 0, true, 0},
  };
  // A core beyond the image matters only when it is stored: skipping the singular points makes the
  // same palm record storable. Type 3 is refused in version 2 alone and passes in versions 1 and
  // 3.
  for (const UnstorableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Object record = c.make();
    const auto save = c.version1 ? NFRecordSaveToMemoryV1 : NFRecordSaveToMemory;
    NSizeType size = 0;
    // A null buffer of length 0 asks for the size only.
    EXPECT_EQ(save(record.get(), nullptr, 0, c.flags, &size), c.result);
    if (c.result != 0) {
      EXPECT_LAST_ERROR(c.result, kInvalidArgument, u"");
    }
    // The buffer is far larger than these small records need, so a failure of the save comes from
    // the record and not from a lack of room.
    std::vector<std::uint8_t> buffer(4096);
    NSizeType written = 0;
    EXPECT_EQ(save(record.get(), buffer.data(), buffer.size(), c.flags, &written), c.result);
    if (c.result == 0) {
      EXPECT_EQ(written, size);
    }
  }
}

// A template measures its records as they save.
TEST(FingerStorage, PalmTemplateSizeQueryFailsWithItsRecord) {
  HNObject hTemplate = nullptr;
  ASSERT_EQ(NFTemplateCreateEx(NTrue, 0, &hTemplate), 0);
  const Object palms(hTemplate);
  HNObject hRecord = nullptr;
  // This handle is not wrapped in an Object of its own, unlike the template, which holds the
  // record.
  ASSERT_EQ(NFTemplateAddRecord(hTemplate, 1000, 1000, 500, 500, 0, &hRecord), 0);
  // A palm record accepts this core when it is added, although 1000 is just past its image. The
  // error appears only when the template is measured or saved.
  const NFCore outside = {1000, 10, -1};
  ASSERT_EQ(NFRecordAddCore(hRecord, &outside), 0);
  NSizeType size = 0;
  EXPECT_EQ(NFTemplateGetSize(hTemplate, 0, &size), -10);
  std::vector<std::uint8_t> buffer(4096);
  EXPECT_EQ(NFTemplateSaveToMemory(hTemplate, buffer.data(), buffer.size(), 0, &size), -10);
}

// The numbers stand in the order in which NFRecordGetMaxSizeEx takes them, since the cases are
// filled by position. The size counts only for result 0; the message and parameter name count only
// for failures.
struct MaxSizeCase {
  const char* name;
  NInt version;
  NBool isPalm;
  NInt mask;
  NInt format;
  NInt minutiae;
  NInt type;
  NInt cores;
  NInt deltas;
  NInt doubleCores;
  NInt boWidth;
  NInt boHeight;
  NResult result;
  NSizeType size;
  const char16_t* message;
  const char16_t* paramName;
};

// Version 0 picks the version by kind: a finger gives the 37 bytes of an empty version 2, a palm
// the 44 of an empty version 3. The large palm case adds up as 44 + 8 x 65535 + 8 x 255 = 526364,
// well beyond what 16 bits can hold. The limits for points and minutiae match those of the record
// functions.
TEST(FingerMaxSize, FormulasAndChecks) {
  const MaxSizeCase cases[] = {
      {"empty version 2", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 37, nullptr, nullptr},
      {"version 0 of a finger", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 37, nullptr, nullptr},
      {"empty version 3", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, nullptr, nullptr},
      {"version 0 of a palm", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, nullptr, nullptr},
      {"version 2 with everything", 2, 0, 1, 7, 10, 5, 2, 1, 0, 2, 3, 0, 324, nullptr, nullptr},
      {"version 2 largest", 2, 0, 0, 1, 255, 132, 15, 15, 15, 128, 128, 0, 24298, nullptr, nullptr},
      {"version 3 palm, wide variable counts", 3, 1, 0, 0, 2, 132, 1, 0, 0, 0, 0, 0, 168, nullptr,
       nullptr},
      {"version 3 all sets, padded counts", 3, 0, 31, 0, 3, 1, 0, 0, 0, 0, 0, 0, 296, nullptr,
       nullptr},
      {"palm takes 65535 minutiae", 3, 1, 0, 0, 65535, 0, 255, 0, 0, 0, 0, 0, 526364, nullptr,
       nullptr},
      {"format 8", 2, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, -10, 0, u"Invalid argument", u""},
      {"256 finger minutiae", 2, 0, 0, 0, 256, 0, 0, 0, 0, 0, 0, -12, 0,
       u"Argument is out of range", u""},
      {"65536 palm minutiae", 3, 1, 0, 0, 65536, 0, 0, 0, 0, 0, 0, -12, 0,
       u"Argument is out of range", u""},
      {"16 finger cores", 2, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, -12, 0, u"Argument is out of range",
       u""},
      {"negative double cores", 2, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, -12, 0,
       u"Argument is out of range", u""},
      {"ridge counts 3", 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, -10, 0, u"Invalid argument", u""},
      {"mask bit 5", 2, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, -10, 0, u"subRecordMask is invalid",
       u"subRecordMask"},
      {"palm in version 2", 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -10, 0, u"isPalm is invalid",
       u"isPalm"},
      {"grid of 129", 2, 0, 0, 0, 0, 0, 0, 0, 0, 129, 1, -12, 0, u"Argument is out of range", u""},
      {"grid in version 3", 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -10, 0, u"boWidth is invalid",
       u"boWidth"},
      {"grid height in version 3", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -10, 0, u"boHeight is invalid",
       u"boHeight"},
      {"version 1", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -10, 0, u"version is invalid", u"version"},
  };
  for (const MaxSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSizeType size = 0;
    EXPECT_EQ(NFRecordGetMaxSizeEx(c.version, c.isPalm, c.mask, c.format, c.minutiae, c.type,
                                   c.cores, c.deltas, c.doubleCores, c.boWidth, c.boHeight, &size),
              c.result);
    if (c.result == 0) {
      EXPECT_EQ(size, c.size);
    } else {
      // The parameter name is part of the expectation: some checks name the bad argument, while
      // the general ones leave the name empty.
      EXPECT_LAST_ERROR(c.result, c.message, c.paramName);
    }
  }
  NSizeType size = 0;
  ASSERT_EQ(NFRecordGetMaxSize(2, NFalse, 0, 0, 0, 0, 0, 0, 0, 0, &size), 0);
  // This function takes one argument fewer than NFRecordGetMaxSizeEx and gives more for the same
  // zeros: 37 + 20 = 57 bytes.
  EXPECT_EQ(size, 37u + 5 * 4);
  EXPECT_EQ(NFRecordGetMaxSize(2, NFalse, 0, 0, 0, 0, 0, 0, 0, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"pSize");
}

// The grid memory of loads: a reload makes room for the largest grid and
// keeps it, and a block that the extractor put in place is never trusted
// with more than it may hold.
TEST(FingerGrid, ReloadsGetAndKeepRoomForTheLargestGrid) {
  const Object record = NewFingerRecord(N_FLAG_RELOADABLE);
  NFRecord* pRecord = FingerFields(record.get());
  // The last argument tells whether the grid is for a reload. Here it is not, and the 10 x 20
  // blocks need 200 bytes, all of which are written below to show that they are there.
  ASSERT_EQ(NTestNFRecordProvideBlockOrientations(record.get(), 10, 20, NFalse), 0);
  EXPECT_EQ(pRecord->BoWidth, 10);
  EXPECT_EQ(pRecord->BoHeight, 20);
  std::memset(pRecord->BlockOrientations, 1, 200);
  // The grid grows from 200 to 16384 bytes, so the first block is too small to be kept. The
  // address is remembered for comparison with the next, smaller request.
  ASSERT_EQ(NTestNFRecordProvideBlockOrientations(record.get(), 128, 128, NTrue), 0);
  NByte* const reloadBlock = pRecord->BlockOrientations;
  std::memset(reloadBlock, 2, 128 * 128);
  ASSERT_EQ(NTestNFRecordProvideBlockOrientations(record.get(), 5, 5, NTrue), 0);
  // A small grid after the largest one has to reuse the same block, which spares repeated loads an
  // allocation.
  EXPECT_EQ(pRecord->BlockOrientations, reloadBlock);

  // The record's own block is freed before the pointer is replaced; otherwise nothing would refer
  // to it any more.
  NFree(pRecord->BlockOrientations);
  void* small = nullptr;
  // Four bytes stand in for a block from elsewhere whose size the record cannot know. If the next
  // request reused it because a large block had been there before, the final write of 16384 bytes
  // would run past its end.
  ASSERT_EQ(NAlloc(4, &small), 0);
  pRecord->BlockOrientations = static_cast<NByte*>(small);
  ASSERT_EQ(NTestNFRecordProvideBlockOrientations(record.get(), 128, 128, NTrue), 0);
  std::memset(pRecord->BlockOrientations, 3, 128 * 128);
}

}  // namespace
