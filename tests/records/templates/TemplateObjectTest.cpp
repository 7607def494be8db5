/*
 * Checks template objects reached through handles: adding, copying, removing and clearing records,
 * saving and loading, cloning, and what remains after a failure. Small helpers create a face
 * template, fill it with records of known size and save or load it, so most checks compare saved
 * bytes or sizes that can be worked out by hand. Other checks compare record handles, which tell
 * the same record from an equal copy. The iris tests repeat the main operations with the
 * NETemplate functions. The last test makes allocations fail inside adds and creates, and looks
 * for leftovers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "records/face/StoredFaceForms.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

using namespace recordtest;

namespace {

// Uses EXPECT_EQ because the fatal ASSERT_EQ returns without a value and so compiles in void
// functions only.
Object NewFaceTemplate() {
  HNObject hTemplate = nullptr;
  EXPECT_EQ(NLTemplateCreate(&hTemplate), 0);
  return Object(hTemplate);
}

// Adds a record the way the face extractor does: an empty record from the
// template, then blocks appended in place.
HNObject AddFaceRecord(HNObject hTemplate, NInt count, std::uint8_t first) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NLTemplateAddRecord(hTemplate, 0, &hRecord), 0);
  // Six bytes for each subrecord: a record stores as 18 + 6 * count bytes, and the sizes expected
  // in the tests below are built on this sum.
  FaceFields(hRecord)->SubrecordSize = 6;
  // Consecutive first values make the blocks differ, so a saved record shows which blocks it
  // holds; the cast wraps them past 255.
  for (NInt i = 0; i < count; ++i) AppendSubrecord(hRecord, static_cast<std::uint8_t>(first + i));
  return hRecord;
}

// Reads the list inside the object instead of calling the library, so a count can be checked
// without relying on the getter or changing the last error. The handle must be a valid template.
NInt RecordCount(HNObject hTemplate) { return TemplateFields(hTemplate)->Records.Count; }

std::vector<std::uint8_t> SaveTemplate(HNObject hTemplate, NUInt flags = 0) {
  return SaveWith(hTemplate, flags, NLTemplateSaveToMemory);
}

// The copy of the bytes ends with this function, while the template goes on being used, so the
// template must not depend on the memory it was read from.
Object LoadTemplate(const std::vector<std::uint8_t>& stored, NUInt flags = 0,
                    NLTemplateInfo* pInfo = nullptr) {
  HNObject hTemplate = nullptr;
  const ExactCopy buffer(stored);
  EXPECT_EQ(NLTemplateCreateFromMemory(buffer.Data(), buffer.Size(), flags, pInfo, &hTemplate), 0);
  return Object(hTemplate);
}

// The stored header keeps the count in one byte, so 255 is the largest count that can be written.
// The test fills a template to that limit, sends it through a save and a load, and expects the
// next add to fail with -7 in both objects.
TEST(TemplateObject, HoldsAtMost255Records) {
  const Object full = NewFaceTemplate();
  for (int i = 0; i < 255; ++i) AddFaceRecord(full.get(), 1, static_cast<std::uint8_t>(i));
  HNObject hRecord = reinterpret_cast<HNObject>(&hRecord);
  EXPECT_EQ(NLTemplateAddRecord(full.get(), 0, &hRecord), -7);
  EXPECT_LAST_ERROR(-7, u"NLTemplate already contains NLT_MAX_RECORD_COUNT records", u"");
  EXPECT_EQ(RecordCount(full.get()), 255);

  const std::vector<std::uint8_t> stored = SaveTemplate(full.get());
  // 10 + 255 * 24 = 6130 bytes.
  ASSERT_EQ(stored.size(), 10u + 255 * (18 + 6));
  const Object loaded = LoadTemplate(stored);
  EXPECT_EQ(RecordCount(loaded.get()), 255);
  EXPECT_EQ(SaveTemplate(loaded.get()), stored);
  // The bytes at offset 10 are the first stored record, complete in its 24 bytes, so the full list
  // is the reason for the refusal and not the input.
  EXPECT_EQ(NLTemplateAddRecordFromMemory(loaded.get(), stored.data() + 10, 24, 0, &hRecord), -7);

  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  HNObject hIrisTemplate = nullptr;
  ASSERT_EQ(NETemplateCreate(&hIrisTemplate), 0);
  const Object irisTemplate(hIrisTemplate);
  // The iris template is filled from one stored record, and then the other way of adding, by
  // dimensions, has to meet the same limit.
  for (int i = 0; i < 255; ++i) {
    ASSERT_EQ(
        NETemplateAddRecordFromMemory(hIrisTemplate, iris.data(), kStoredIrisSize, 0, &hRecord), 0);
  }
  EXPECT_EQ(NETemplateAddRecord(hIrisTemplate, 1, 1, 0, &hRecord), -7);
  EXPECT_LAST_ERROR(-7, u"NETemplate already contains NET_MAX_RECORD_COUNT records", u"");
}

TEST(TemplateObject, FirstRecordOnlyOnSaveAndLoad) {
  const Object threeRecords = NewFaceTemplate();
  for (int i = 0; i < 3; ++i) {
    // Starting values 0, 10 and 20 keep the three records distinct, so the comparison below proves
    // that the first one was saved.
    AddFaceRecord(threeRecords.get(), 2, static_cast<std::uint8_t>(10 * i));
  }
  const std::vector<std::uint8_t> all = SaveTemplate(threeRecords.get());
  const std::vector<std::uint8_t> first =
      SaveTemplate(threeRecords.get(), N_FLAG_FIRST_RECORD_ONLY);
  // A header, one record header and two blocks of six bytes: 10 + 18 + 12 = 40.
  ASSERT_EQ(first.size(), 10u + 18 + 12);
  EXPECT_EQ(first[9], 1);
  // The comparison starts behind the header, because the total size and the count differ between
  // the two saves.
  EXPECT_TRUE(std::equal(first.begin() + 10, first.end(), all.begin() + 10));
  NSizeType size = 0;
  ASSERT_EQ(NLTemplateGetSize(threeRecords.get(), N_FLAG_FIRST_RECORD_ONLY, &size), 0);
  EXPECT_EQ(size, first.size());

  NLTemplateInfo info{};
  // The same flag on loading a template of three records keeps one, and the info describes what
  // was kept: its count is 1, not the 3 in the stored header.
  const Object loaded = LoadTemplate(all, N_FLAG_FIRST_RECORD_ONLY, &info);
  EXPECT_EQ(RecordCount(loaded.get()), 1);
  EXPECT_EQ(SaveTemplate(loaded.get()), first);
  EXPECT_EQ(info.RecordCount, 1);
  NLTemplateInfoDispose(&info);

  // The save flags reach every record: one subrecord each.
  const std::vector<std::uint8_t> firstBlocks =
      SaveTemplate(threeRecords.get(), NLR_FLAG_FIRST_SUBRECORD_ONLY);
  // 10 + 3 * 24 = 82 bytes: the three records stay, each reduced to a single block.
  EXPECT_EQ(firstBlocks.size(), 10u + 3 * (18 + 6));
}

// Follows one record of version 3.1 through a load, a save and a second load. The info reports the
// versions found in the bytes that were read, so it differs between the container and the bare
// record.
TEST(TemplateObject, CreateFromMemoryFillsTheInfo) {
  const std::vector<std::uint8_t> face = StoredFace({.minor = 1, .storedCount = 2});
  const Object source = LoadTemplate(face);  // a bare record
  const std::vector<std::uint8_t> stored = SaveTemplate(source.get());

  NLTemplateInfo info{};
  const Object loaded = LoadTemplate(stored, 0, &info);
  EXPECT_EQ(info.Major, 1);
  EXPECT_EQ(info.Minor, 0);
  EXPECT_EQ(info.Size, stored.size());
  EXPECT_EQ(info.HeaderSize, 10);
  ASSERT_EQ(info.RecordCount, 1);
  EXPECT_EQ(info.RecordInfos[0].Minor, 2);  // saved again as 3.2
  // The one record takes up what the 10-byte header leaves.
  EXPECT_EQ(info.RecordInfos[0].Size, stored.size() - 10);
  NLTemplateInfoDispose(&info);
  // Disposing also resets the pointer and the count, so the struct does not keep a stale address;
  // a null info is accepted as well.
  EXPECT_EQ(info.RecordInfos, nullptr);
  EXPECT_EQ(info.RecordCount, 0);
  NLTemplateInfoDispose(nullptr);

  NLTemplateInfo bare{};
  const Object fromRecord = LoadTemplate(face, 0, &bare);
  // A bare record has no template header, so those fields are zero, while its own version is still
  // reported as stored, here minor 1.
  EXPECT_EQ(bare.Major, 0);
  EXPECT_EQ(bare.Size, 0u);
  ASSERT_EQ(bare.RecordCount, 1);
  EXPECT_EQ(bare.RecordInfos[0].Minor, 1);
  NLTemplateInfoDispose(&bare);

  // A failed read leaves no handle and no record infos.
  std::vector<std::uint8_t> broken = stored;
  // Byte 3 of the record holds its version, and 0x42 gives it major 4. The template header in
  // front stays valid, so the failure comes from reading the record.
  broken[10 + 3] = 0x42;
  NLTemplateInfo failed{};
  // The variable's own address serves as a non-null mark: finding null afterwards proves that the
  // failed call cleared the handle.
  HNObject hTemplate = reinterpret_cast<HNObject>(&hTemplate);
  EXPECT_EQ(NLTemplateCreateFromMemory(broken.data(), static_cast<NSizeType>(broken.size()), 0,
                                       &failed, &hTemplate),
            -13);
  EXPECT_LAST_ERROR(-13, u"Incompatible NLRecord major version", u"");
  EXPECT_EQ(hTemplate, nullptr);
  EXPECT_EQ(failed.RecordInfos, nullptr);
  EXPECT_EQ(NLTemplateCheck(broken.data(), static_cast<NSizeType>(broken.size())), -13);
  EXPECT_EQ(NLTemplateCheck(stored.data(), static_cast<NSizeType>(stored.size())), 0);
}

TEST(TemplateObject, RecordCapacity) {
  const Object faceTemplate = NewFaceTemplate();
  const HNObject hTemplate = faceTemplate.get();
  NInt capacity = 0;
  // A small request is raised: asking for 5 gives 16, while 40 below is taken as it is.
  ASSERT_EQ(NLTemplateSetRecordCapacity(hTemplate, 5), 0);
  ASSERT_EQ(NLTemplateGetRecordCapacity(hTemplate, &capacity), 0);
  EXPECT_EQ(capacity, 16);
  ASSERT_EQ(NLTemplateSetRecordCapacity(hTemplate, 40), 0);
  ASSERT_EQ(NLTemplateGetRecordCapacity(hTemplate, &capacity), 0);
  EXPECT_EQ(capacity, 40);
  EXPECT_EQ(NLTemplateSetRecordCapacity(hTemplate, -1), -12);
  EXPECT_LAST_ERROR(-12, u"value is less than zero", u"value");
  for (int i = 0; i < 3; ++i) AddFaceRecord(hTemplate, 0, 0);
  // With three records present a capacity of 2 would not hold them, so it is refused, not met by
  // dropping one.
  EXPECT_EQ(NLTemplateSetRecordCapacity(hTemplate, 2), -12);
  EXPECT_LAST_ERROR(-12, u"value is less than NList.Count", u"");
}

TEST(TemplateObject, GetRemoveAndClearRecords) {
  const Object faceTemplate = NewFaceTemplate();
  const HNObject hTemplate = faceTemplate.get();
  // The elements of a braced list are evaluated from left to right, so the array order is the
  // order of the records in the template.
  const HNObject records[] = {AddFaceRecord(hTemplate, 1, 1), AddFaceRecord(hTemplate, 1, 2),
                              AddFaceRecord(hTemplate, 1, 3)};
  HNObject hRecord = nullptr;
  ASSERT_EQ(NLTemplateGetRecord(hTemplate, 2, &hRecord), 0);
  EXPECT_EQ(hRecord, records[2]);
  NObjectFree(hRecord);  // borrowed: the template owns it, so nothing happens
  // The two indexes just outside the valid range 0 to 2, tried for reading and for removing.
  for (NInt index : {-1, 3}) {
    EXPECT_EQ(NLTemplateGetRecord(hTemplate, index, &hRecord), -12);
    EXPECT_LAST_ERROR(-12, u"Argument is out of range", u"index");
    EXPECT_EQ(NLTemplateRemoveRecord(hTemplate, index), -12);
  }
  ASSERT_EQ(NLTemplateRemoveRecord(hTemplate, 1), 0);
  ASSERT_EQ(NLTemplateGetRecord(hTemplate, 1, &hRecord), 0);
  // The record behind the removed one moves down from index 2 to 1 and keeps its handle, so
  // handles to remaining records stay usable while their indexes change.
  EXPECT_EQ(hRecord, records[2]);
  ASSERT_EQ(NLTemplateClearRecords(hTemplate), 0);
  NInt count = -1;
  ASSERT_EQ(NLTemplateGetRecordCount(hTemplate, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(NLTemplateGetRecordCount(hTemplate, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"pValue");
}

// Equal saved bytes together with different record handles show that the clone has records of its
// own. The copying add must refuse an iris record and a null one without changing the list.
TEST(TemplateObject, CloneAndCopyAreDeep) {
  const Object faceTemplate = NewFaceTemplate();
  AddFaceRecord(faceTemplate.get(), 2, 1);
  AddFaceRecord(faceTemplate.get(), 1, 9);
  HNObject hClone = nullptr;
  ASSERT_EQ(NLTemplateClone(faceTemplate.get(), &hClone), 0);
  const Object clone(hClone);
  EXPECT_EQ(SaveTemplate(clone.get()), SaveTemplate(faceTemplate.get()));
  EXPECT_NE(TemplateFields(hClone)->Records.Items[0],
            TemplateFields(faceTemplate.get())->Records.Items[0]);

  const Object iris = MakeIrisRecord();
  HNObject hRecord = reinterpret_cast<HNObject>(&hRecord);
  EXPECT_EQ(NLTemplateAddRecordCopy(faceTemplate.get(), iris.get(), &hRecord), -10);
  EXPECT_LAST_ERROR(-10, u"hRecord type is not the one that is expected", u"hRecord");
  EXPECT_EQ(NLTemplateAddRecordCopy(faceTemplate.get(), nullptr, &hRecord), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"hRecord");
  EXPECT_EQ(RecordCount(faceTemplate.get()), 2);
}

// The template needs 10 + 18 + 6 = 34 bytes. A buffer of 9 cannot take even the header and gets
// another message than one of 33, which is a single byte short; exactly 34 is enough.
TEST(TemplateObject, SaveRefusals) {
  const Object faceTemplate = NewFaceTemplate();
  AddFaceRecord(faceTemplate.get(), 1, 1);
  std::uint8_t buffer[40] = {};
  NSizeType size = 0;
  EXPECT_EQ(NLTemplateSaveToMemory(faceTemplate.get(), buffer, 40, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
  EXPECT_EQ(NLTemplateSaveToMemory(faceTemplate.get(), nullptr, 40, 0, &size), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(NLTemplateSaveToMemory(faceTemplate.get(), buffer, 9, 0, &size), -10);
  EXPECT_LAST_ERROR(-10, u"Invalid argument", u"bufferSize");
  EXPECT_EQ(NLTemplateSaveToMemory(faceTemplate.get(), buffer, 33, 0, &size), -10);
  EXPECT_LAST_ERROR(-10, u"bufferSize is invalid", u"bufferSize");
  EXPECT_EQ(NLTemplateSaveToMemory(faceTemplate.get(), buffer, 34, 0, &size), 0);
  EXPECT_EQ(size, 34u);
}

// A null handle and a handle of the wrong type are told apart by code: -11 for null, and -10 when
// an iris function is given a face record. The type table then checks names and that the parent is
// NObject directly.
TEST(TemplateObject, HandleChecks) {
  const Object record = MakeFaceRecord(0, 0);
  NInt count = 0;
  EXPECT_EQ(NLTemplateGetRecordCount(nullptr, &count), -11);
  EXPECT_LAST_ERROR(-11, u"hTemplate is NULL", u"hTemplate");
  EXPECT_EQ(NETemplateGetRecordCount(record.get(), &count), -10);
  EXPECT_LAST_ERROR(-10, u"hTemplate type is not the one that is expected", u"hTemplate");
  EXPECT_EQ(NLTemplateCreateEx(0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"pHTemplate");
  const struct {
    HNType type;
    const char16_t* name;
  } types[] = {
      {NETemplateTypeOf(), u"NETemplate"},
      {NERecordTypeOf(), u"NERecord"},
      {NLTemplateTypeOf(), u"NLTemplate"},
      {NFRecordTypeOf(), u"NFRecord"},
  };
  for (const auto& t : types) {
    EXPECT_EQ(std::u16string(t.type->name), t.name);
    EXPECT_EQ(t.type->parentTypeOf(), NObjectTypeOf());
  }
}

TEST(TemplateObject, IrisTemplateRoundTrip) {
  HNObject hTemplate = nullptr;
  ASSERT_EQ(NETemplateCreate(&hTemplate), 0);
  const Object irisTemplate(hTemplate);
  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  HNObject hRecord = nullptr;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(NETemplateAddRecordFromMemory(hTemplate, iris.data(), kStoredIrisSize, 0, &hRecord),
              0);
  }
  const std::vector<std::uint8_t> stored = SaveWith(hTemplate, 0, NETemplateSaveToMemory);
  ASSERT_EQ(stored.size(), 6994u);
  EXPECT_EQ(NETemplateCheck(stored.data(), 6994), 0);
  HNObject hLoaded = nullptr;
  ASSERT_EQ(NETemplateCreateFromMemory(stored.data(), 6994, 0, nullptr, &hLoaded), 0);
  const Object loaded(hLoaded);
  EXPECT_EQ(SaveWith(hLoaded, 0, NETemplateSaveToMemory), stored);

  // The template that was filled from memory still takes a new record, made from its dimensions.
  ASSERT_EQ(NETemplateAddRecord(hTemplate, 320, 240, 0, &hRecord), 0);
  uint16_t width = 0;
  ASSERT_EQ(NERecordGetWidth(hRecord, &width), 0);
  EXPECT_EQ(width, 320);
}

std::vector<std::uint8_t> SaveIrisTemplate(HNObject hTemplate, NUInt flags = 0) {
  return SaveWith(hTemplate, flags, NETemplateSaveToMemory);
}

// The iris template's list operations in the order a caller would use them;
// the saved bytes and the record handles show what each one did.
TEST(TemplateObject, IrisTemplateOperationsInSequence) {
  HNObject hTemplate = nullptr;
  EXPECT_EQ(NETemplateCreateEx(0, nullptr), -11);
  ASSERT_EQ(NETemplateCreateEx(0, &hTemplate), 0);
  const Object irisTemplate(hTemplate);
  NInt capacity = 0;
  ASSERT_EQ(NETemplateSetRecordCapacity(hTemplate, 5), 0);
  ASSERT_EQ(NETemplateGetRecordCapacity(hTemplate, &capacity), 0);
  EXPECT_EQ(capacity, 16);
  ASSERT_EQ(NETemplateSetRecordCapacity(hTemplate, 40), 0);

  std::vector<std::vector<std::uint8_t>> stored;
  std::vector<HNObject> added;
  // A different fill for each record keeps the stored forms distinct, so records that are swapped
  // or lost change the saved bytes.
  for (std::uint8_t fill : {0x10, 0x20, 0x30}) {
    const Object source = MakeIrisRecord(fill);
    HNObject hRecord = nullptr;
    ASSERT_EQ(NETemplateAddRecordCopy(hTemplate, source.get(), &hRecord), 0);
    EXPECT_NE(hRecord, source.get());
    stored.push_back(SaveIris(source.get()));
    // The copy has a handle of its own but the same stored form, which is kept for packing by hand
    // further down.
    EXPECT_EQ(SaveIris(hRecord), stored.back());
    added.push_back(hRecord);
  }
  HNObject hRecord = nullptr;
  ASSERT_EQ(NETemplateGetRecord(hTemplate, 1, &hRecord), 0);
  EXPECT_EQ(hRecord, added[1]);
  EXPECT_EQ(NETemplateGetRecord(hTemplate, 3, &hRecord), -12);
  EXPECT_LAST_ERROR(-12, u"Argument is out of range", u"index");

  // The saved template is the records' own stored forms packed behind the header.
  const std::vector<std::uint8_t> whole = SaveIrisTemplate(hTemplate);
  const void* records[] = {stored[0].data(), stored[1].data(), stored[2].data()};
  const NSizeType sizes[] = {kStoredIrisSize, kStoredIrisSize, kStoredIrisSize};
  std::vector<std::uint8_t> packed(whole.size());
  NSizeType size = 0;
  ASSERT_EQ(NETemplatePack(3, records, sizes, packed.data(), static_cast<NSizeType>(packed.size()),
                           &size),
            0);
  EXPECT_EQ(size, whole.size());
  EXPECT_EQ(packed, whole);
  ASSERT_EQ(NETemplateGetSize(hTemplate, 0, &size), 0);
  // 10 + 3 * 2328 = 6994 bytes in full, and 10 + 2328 = 2338 with the first record only.
  EXPECT_EQ(size, 10 + 3 * kStoredIrisSize);
  ASSERT_EQ(NETemplateGetSize(hTemplate, N_FLAG_FIRST_RECORD_ONLY, &size), 0);
  EXPECT_EQ(size, 10 + kStoredIrisSize);

  HNObject hClone = nullptr;
  ASSERT_EQ(NETemplateClone(hTemplate, &hClone), 0);
  const Object clone(hClone);
  // The clone is kept to the end of the test and saved again there, after the original has lost
  // its records.
  EXPECT_EQ(SaveIrisTemplate(hClone), whole);
  ASSERT_EQ(NETemplateGetRecord(hClone, 0, &hRecord), 0);
  EXPECT_NE(hRecord, added[0]);

  ASSERT_EQ(NETemplateRemoveRecord(hTemplate, 0), 0);
  // Two records remain after the removal, so index 2, valid a moment ago, is now out of range.
  EXPECT_EQ(NETemplateRemoveRecord(hTemplate, 2), -12);
  ASSERT_EQ(NETemplateGetRecord(hTemplate, 0, &hRecord), 0);
  EXPECT_EQ(hRecord, added[1]);
  NETemplateInfo info{};
  const std::vector<std::uint8_t> rest = SaveIrisTemplate(hTemplate);
  HNObject hLoaded = nullptr;
  ASSERT_EQ(NETemplateCreateFromMemory(rest.data(), static_cast<NSizeType>(rest.size()), 0, &info,
                                       &hLoaded),
            0);
  const Object loaded(hLoaded);
  ASSERT_EQ(info.RecordCount, 2);
  EXPECT_EQ(info.RecordInfos[1].Size, kStoredIrisSize);
  NETemplateInfoDispose(&info);
  EXPECT_EQ(info.RecordInfos, nullptr);
  EXPECT_EQ(info.RecordCount, 0);

  ASSERT_EQ(NETemplateClearRecords(hTemplate), 0);
  // What is left is the bare header. Clearing removes the records but not the room for them, so
  // the capacity checked next is still the 40 set at the start.
  EXPECT_EQ(SaveIrisTemplate(hTemplate).size(), 10u);
  ASSERT_EQ(NETemplateGetRecordCapacity(hTemplate, &capacity), 0);
  EXPECT_EQ(capacity, 40);
  EXPECT_EQ(SaveIrisTemplate(hClone), whole);  // the clone keeps its own records
}

// For an add, a failure must leave the record count as it was and hand out no handle. For a
// create, it must leave neither a handle nor record infos. Each operation has to succeed in the
// end, which the counting and freeing after each round depend on.
TEST(TemplateObject, FailedAddOrCreateLeavesNothing) {
  const Object faceTemplate = NewFaceTemplate();
  const HNObject hTemplate = faceTemplate.get();
  for (int i = 0; i < 16; ++i) AddFaceRecord(hTemplate, 1, 1);  // the next add grows the list
  const std::vector<std::uint8_t> face = StoredFace({});
  const std::vector<std::uint8_t> stored = SaveTemplate(hTemplate);
  const Object record = MakeFaceRecord(3, 8, 1, N_FLAG_RELOADABLE);

  HNObject hOut = nullptr;
  NLTemplateInfo info{};
  // Captured by reference in the check below, so the check follows the count as the adds succeed.
  NInt expectedCount = 16;
  const auto unchanged = [&] {
    EXPECT_EQ(RecordCount(hTemplate), expectedCount);
    EXPECT_EQ(hOut, nullptr);
  };
  const std::function<NResult()> adds[] = {
      [&] { return NLTemplateAddRecord(hTemplate, 0, &hOut); },
      [&] { return NLTemplateAddRecordFromMemory(hTemplate, face.data(), 18 + 8, 0, &hOut); },
      [&] { return NLTemplateAddRecordCopy(hTemplate, record.get(), &hOut); },
  };
  for (const auto& add : adds) {
    EveryAllocationFails(
        [&] {
          // An add starts from a null handle, so a non-null one after a failure would have been
          // handed out by the failed call itself.
          hOut = nullptr;
          return add();
        },
        unchanged);
    // The successful add leaves one more record behind: the rounds start from 16, 17 and 18. The
    // template owns these records, so nothing is freed here.
    ++expectedCount;
  }

  const auto nothingMade = [&] {
    EXPECT_EQ(hOut, nullptr);
    EXPECT_EQ(info.RecordInfos, nullptr);
  };
  const std::function<NResult()> creates[] = {
      [&] {
        return NLTemplateCreateFromMemory(stored.data(), static_cast<NSizeType>(stored.size()), 0,
                                          &info, &hOut);
      },
      [&] { return NLTemplateClone(hTemplate, &hOut); },
      [&] { return NLRecordCreateFromNLRecord(record.get(), 2, &hOut); },
      [&] {
        return NLRecordCreateFromMemory(face.data(), 18 + 8, N_FLAG_RELOADABLE, nullptr, &hOut);
      },
  };
  for (const auto& create : creates) {
    EveryAllocationFails(
        [&] {
          // A create starts from a non-null mark instead, so the check proves that a failure
          // clears the handle and does not merely leave it alone.
          hOut = reinterpret_cast<HNObject>(&hOut);
          return create();
        },
        nothingMade);
    // The successful call leaves its results to the test. Disposing also empties info for the next
    // rounds, whose calls do not touch it but whose check still reads it.
    NLTemplateInfoDispose(&info);
    NObjectFree(hOut);
  }

  const Object iris = MakeIrisRecord();
  const std::vector<std::uint8_t> irisStored = SaveIris(iris.get());
  const std::function<NResult()> irisCreates[] = {
      [&] { return NERecordClone(iris.get(), &hOut); },
      [&] {
        return NERecordCreateFromMemory(irisStored.data(), kStoredIrisSize, 0, nullptr, &hOut);
      },
  };
  // The same check for iris records, which are created here without an info, so the handle is the
  // one output to look at.
  for (const auto& create : irisCreates) {
    EveryAllocationFails(
        [&] {
          hOut = reinterpret_cast<HNObject>(&hOut);
          return create();
        },
        [&] { EXPECT_EQ(hOut, nullptr); });
    NObjectFree(hOut);
  }
}

}  // namespace
