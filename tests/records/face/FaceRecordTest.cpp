/*
 * Exercises face records through their C functions, where 0 means success and a negative code a
 * refusal. StoredFace builds input as plain bytes, Truncated and Edited damage it where needed,
 * and after a load FaceFields opens the record's fields for direct inspection. SaveFace turns a
 * record back into bytes, so a load followed by a save can be compared with the input. An Object
 * owns a record, and bytes that a record merely refers to must outlive it. The last test arms an
 * allocation fault, which has to be disarmed before the record is saved.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "records/face/StoredFaceForms.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

using namespace recordtest;

namespace {

constexpr NUInt kReloadable = N_FLAG_RELOADABLE;
// With both flags a record can be loaded again and points into the loaded bytes instead of copying
// them, so those bytes must stay in place while the record uses them.
constexpr NUInt kReferencing = N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER;

// Uses EXPECT because a googletest ASSERT returns without a value, which a function returning an
// Object does not allow.
Object LoadableFaceRecord(NUInt flags) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(NLRecordCreate(flags, &hRecord), 0);
  return Object(hRecord);
}

// The subrecord blocks as bytes, each SubrecordSize long.
std::vector<std::vector<std::uint8_t>> Blocks(HNObject hRecord) {
  // Copies contents, so records can be compared by value although their blocks lie at different
  // addresses. Each slot must point to at least SubrecordSize readable bytes.
  const NLRecord* pRecord = FaceFields(hRecord);
  std::vector<std::vector<std::uint8_t>> blocks;
  for (NInt i = 0; i < pRecord->Subrecords.Count; ++i) {
    const NByte* block = pRecord->Subrecords.Items[i];
    blocks.emplace_back(block, block + pRecord->SubrecordSize);
  }
  return blocks;
}

TEST(FaceRecord, FreshRecordSavesAsEighteenBytes) {
  const Object record = LoadableFaceRecord(0);
  NSizeType size = 0;
  ASSERT_EQ(NLRecordGetSize(record.get(), 0, &size), 0);
  EXPECT_EQ(size, 18u);
  // After signature and version come the total size in four little-endian bytes, header size 18,
  // quality 255, count 0, tag 1, a four-byte subrecord size and a two-byte product type: 4 + 4 + 1
  // + 1 + 1 + 1 + 4 + 2 = 18.
  const std::vector<std::uint8_t> expected = {'N', 'L', 'R', 0x32, 18, 0, 0, 0, 18,
                                              255, 0,   1,   0,    0,  0, 0, 0, 0};
  EXPECT_EQ(SaveFace(record.get()), expected);
}

// Expected values for one minor version. The 3.0 layout has no quality byte, so its quality is 255
// instead of the stored 70.
struct VersionCase {
  std::uint8_t minor;
  NInt loadedCount;
  NByte quality;
  std::uint16_t productType;
};

// Stored count 30, header size 20: only version 3.0 takes all 30 blocks, and
// only 3.2 carries a product type; the others keep the record's own.
TEST(FaceRecord, ReadsEveryVersionFromItsHeaderSize) {
  const VersionCase cases[] = {{0, 30, 255, 0x0777}, {1, 25, 70, 0x0777}, {2, 25, 70, 0x1234}};
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.minor);
    // The fields of the three versions take 15, 16 and 18 bytes, and StoredFace pads the header to
    // 20 with 0xEE. A reader that began the blocks right after the fields it knows would take that
    // filler for block data.
    const std::vector<std::uint8_t> stored =
        StoredFace({.minor = c.minor, .storedCount = 30, .subrecordSize = 3, .headerSize = 20});
    const Object record = LoadableFaceRecord(kReloadable);
    // Differs from the stored 0x1234, so a value kept from before the load can be told from one
    // read from the bytes.
    ASSERT_EQ(NLRecordSetCbeffProductType(record.get(), 0x0777), 0);
    NLRecordInfo info{};
    const ExactCopy buffer(stored);
    ASSERT_EQ(NLRecordLoadFromMemory(record.get(), buffer.Data(), buffer.Size(), 0, &info), 0);

    const NLRecord* pRecord = FaceFields(record.get());
    EXPECT_EQ(pRecord->Subrecords.Count, c.loadedCount);
    EXPECT_EQ(pRecord->Quality, c.quality);
    EXPECT_EQ(pRecord->CbeffProductType, c.productType);
    EXPECT_EQ(pRecord->SubrecordSize, 3);
    EXPECT_EQ(pRecord->Tag, 1);
    const auto blocks = Blocks(record.get());
    for (NInt i = 0; i < c.loadedCount; ++i) {
      EXPECT_EQ(blocks[i], std::vector<std::uint8_t>(3, static_cast<std::uint8_t>(i + 1)));
    }
    EXPECT_EQ(info.Major, 3);
    EXPECT_EQ(info.Minor, c.minor);
    // The info describes the stored form, not what was kept: 20 + 30 * 3 = 110 bytes even when
    // only 25 blocks were loaded.
    EXPECT_EQ(info.Size, 20u + 30 * 3);
    EXPECT_EQ(info.HeaderSize, 20);
  }
}

TEST(FaceRecord, SavesAndReadsBackEveryField) {
  const Object record = MakeFaceRecord(3, 2268, 7);
  ASSERT_EQ(NLRecordSetQuality(record.get(), 42), 0);
  ASSERT_EQ(NLRecordSetCbeffProductType(record.get(), 0xBEEF), 0);
  const std::vector<std::uint8_t> stored = SaveFace(record.get());
  ASSERT_EQ(stored.size(), 18u + 3 * 2268);

  HNObject hCopy = nullptr;
  ASSERT_EQ(NLRecordCreateFromMemory(stored.data(), static_cast<NSizeType>(stored.size()), 0,
                                     nullptr, &hCopy),
            0);
  const Object copy(hCopy);
  NByte quality = 0;
  std::uint16_t productType = 0;
  ASSERT_EQ(NLRecordGetQuality(copy.get(), &quality), 0);
  ASSERT_EQ(NLRecordGetCbeffProductType(copy.get(), &productType), 0);
  EXPECT_EQ(quality, 42);
  EXPECT_EQ(productType, 0xBEEF);
  EXPECT_EQ(Blocks(copy.get()), Blocks(record.get()));
  // Also covers header fields not compared one by one above, such as the tag.
  EXPECT_EQ(SaveFace(copy.get()), stored);
  EXPECT_EQ(NLRecordCheck(stored.data(), static_cast<NSizeType>(stored.size())), 0);
}

TEST(FaceRecord, ReloadNeedsTheReloadableFlag) {
  const std::vector<std::uint8_t> stored = StoredFace({});
  // Referencing a buffer does not by itself permit a reload. The call below passes 18 of the
  // form's 26 bytes, yet expects -7 and not an end-of-stream error, so the flag has to be tested
  // before the body.
  const Object record = LoadableFaceRecord(N_FLAG_REFERENCE_BUFFER);
  EXPECT_EQ(NLRecordLoadFromMemory(record.get(), stored.data(), 18, 0, nullptr), -7);
  EXPECT_LAST_ERROR(-7, u"Attempted to execute operation that is not valid for the object", u"");
}

TEST(FaceRecord, ReferencingRecordPointsIntoTheCallersBuffer) {
  // Both buffers are declared before the record and so are destroyed after it, which keeps the
  // record's pointers valid to its end.
  const std::vector<std::uint8_t> first = StoredFace({.storedCount = 3, .subrecordSize = 5});
  const std::vector<std::uint8_t> second = StoredFace({.storedCount = 2, .subrecordSize = 9});
  const Object record = LoadableFaceRecord(kReferencing);
  for (const auto* stored : {&first, &second, &first}) {
    ASSERT_EQ(NLRecordLoadFromMemory(record.get(), stored->data(),
                                     static_cast<NSizeType>(stored->size()), 0, nullptr),
              0);
    const NLRecord* pRecord = FaceFields(record.get());
    for (NInt i = 0; i < pRecord->Subrecords.Count; ++i) {
      // Blocks lie back to back after the 18-byte header: with a size of 5, block 2 starts at 18 +
      // 2 * 5 = 28. Unlike copied blocks, these cannot be expected to be aligned.
      EXPECT_EQ(pRecord->Subrecords.Items[i], stored->data() + 18 + i * pRecord->SubrecordSize);
    }
  }
  // Freeing the record must not free the caller's bytes (the sanitizer
  // would report it).
}

TEST(FaceRecord, ReloadableRecordKeepsAlignedBlocksThroughGrowthAndShrinking) {
  const Object record = LoadableFaceRecord(kReloadable);
  // Count and size grow, shrink and grow again. In the last step the record goes from one 7-byte
  // block to four of 40 bytes, so room left from an earlier load may only be reused where it is
  // large enough.
  const FaceForm forms[] = {{.storedCount = 3, .subrecordSize = 5},
                            {.storedCount = 5, .subrecordSize = 40},
                            {.storedCount = 1, .subrecordSize = 7},
                            {.storedCount = 4, .subrecordSize = 40}};
  for (const FaceForm& form : forms) {
    const std::vector<std::uint8_t> stored = StoredFace(form);
    ASSERT_EQ(NLRecordLoadFromMemory(record.get(), stored.data(),
                                     static_cast<NSizeType>(stored.size()), 0, nullptr),
              0);
    const NLRecord* pRecord = FaceFields(record.get());
    ASSERT_EQ(pRecord->Subrecords.Count, static_cast<NInt>(form.storedCount));
    for (NInt i = 0; i < pRecord->Subrecords.Count; ++i) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pRecord->Subrecords.Items[i]) % 16, 0u);
    }
    // The forms keep the default minor version and its 18-byte header, the layout a save writes,
    // so the bytes can match exactly.
    EXPECT_EQ(SaveFace(record.get()), StoredFace(form));
  }
}

TEST(FaceRecord, FirstSubrecordOnlyWritesOneBlock) {
  const Object record = MakeFaceRecord(3, 10, 1);
  const std::vector<std::uint8_t> stored = SaveFace(record.get(), NLR_FLAG_FIRST_SUBRECORD_ONLY);
  ASSERT_EQ(stored.size(), 28u);
  EXPECT_EQ(stored[10], 1);  // count
  EXPECT_EQ(stored[27], 1);  // the first block's bytes

  // Without a block to write, the count says none.
  const Object empty = MakeFaceRecord(0, 10);
  const std::vector<std::uint8_t> emptyStored =
      SaveFace(empty.get(), NLR_FLAG_FIRST_SUBRECORD_ONLY);
  ASSERT_EQ(emptyStored.size(), 18u);
  EXPECT_EQ(emptyStored[10], 0);
}

// message and paramName are compared only when result is not 0, hence the nulls in the successful
// rows.
struct CopyCase {
  NInt leave;
  NResult result;
  const char16_t* message;
  const char16_t* paramName;
};

TEST(FaceRecord, CreateFromRecordKeepsTheFirstSubrecords) {
  const Object source = MakeFaceRecord(3, 16, 1, kReloadable);
  // The source has 3 blocks, so 0 to 3 are accepted, both ends included. Too many and less than
  // zero share code -12 and differ only in message and parameter name.
  const CopyCase cases[] = {
      {3, 0, nullptr, nullptr},
      {0, 0, nullptr, nullptr},
      {2, 0, nullptr, nullptr},
      {4, -12, u"subrecordCount is out of range", u"subrecordCount"},
      {-1, -12, u"leaveSubrecordCount is less than zero", u"leaveSubrecordCount"},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.leave);
    HNObject hCopy = reinterpret_cast<HNObject>(&hCopy);
    ASSERT_EQ(NLRecordCreateFromNLRecord(source.get(), c.leave, &hCopy), c.result);
    if (c.result != 0) {
      EXPECT_LAST_ERROR(c.result, c.message, c.paramName);
      // No record was created, so the placeholder in hCopy must not reach an Object, which would
      // try to free it.
      continue;
    }
    const Object copy(hCopy);
    const NLRecord* pCopy = FaceFields(copy.get());
    EXPECT_EQ(pCopy->SubrecordSize, 16);
    EXPECT_EQ(pCopy->IsReloadable, 1);
    EXPECT_EQ(pCopy->ReferencesBuffer, 0);
    auto expected = Blocks(source.get());
    expected.resize(static_cast<std::size_t>(c.leave));
    EXPECT_EQ(Blocks(copy.get()), expected);
    for (NInt i = 0; i < pCopy->Subrecords.Count; ++i) {
      // A shared block would tie the copy to the lifetime of the source.
      EXPECT_NE(pCopy->Subrecords.Items[i], FaceFields(source.get())->Subrecords.Items[i]);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pCopy->Subrecords.Items[i]) % 16, 0u);
    }
  }
}

TEST(FaceRecord, ReaderRefusesDamagedForms) {
  // Two 4-byte blocks after an 18-byte header, 26 bytes in all. The edits below rely on offset 3
  // holding the version, major in the high four bits, and offset 8 the header size.
  const std::vector<std::uint8_t> good = StoredFace({});
  const ReadCase cases[] = {
      {"two bytes", Truncated(good, 2), -15, u"Unexpected end of stream"},
      {"signature", Edited(good, 2, 'X'), -13, u"Invalid NLRecord signature"},
      {"shorter than a header", Truncated(good, 14), -15, u"Unexpected end of stream"},
      {"major 4", Edited(good, 3, 0x42), -13, u"Incompatible NLRecord major version"},
      {"header size 14", Edited(good, 8, 14), -13,
       u"NLRecord stored header size is less than minimal possible value"},
      {"header past the end", Edited(good, 8, 40), -15, u"Unexpected end of stream"},
      {"3.2 fields past a 15-byte header", Truncated(Edited(good, 8, 15), 17), -15,
       u"Unexpected end of stream"},
      {"body one byte short", Truncated(good, good.size() - 1), -15, u"Unexpected end of stream"},
      {"subrecord size over 2^31 without blocks",
       StoredFace({.storedCount = 0, .subrecordSize = 0x80000000u}), -13,
       u"NLRecord stored subrecord size is greater than N_INT_MAX"},
      {"subrecord size over 2^31 with a block",
       StoredFace({.storedCount = 1, .subrecordSize = 0x80000000u, .bodyCount = 0}), -15,
       u"Unexpected end of stream"},
      // 16 x 0x10000001 wraps to 16 in 32 bits; 16 bytes of body are there.
      {"count times size past 32 bits",
       Bytes()
           .Append(StoredFace({.storedCount = 16, .subrecordSize = 0x10000001u, .bodyCount = 0}))
           .Fill(16, 0),
       -15, u"Unexpected end of stream"},
  };
  ExpectReadRefusals(NLRecordCreateFromMemory, NLRecordCheck, cases);
}

TEST(FaceRecord, SaveRefusals) {
  const Object record = MakeFaceRecord(2, 4);
  NSizeType size = 0;
  std::uint8_t buffer[64] = {};
  EXPECT_EQ(NLRecordSaveToMemory(record.get(), buffer, sizeof buffer, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
  EXPECT_EQ(NLRecordSaveToMemory(record.get(), nullptr, 10, 0, &size), -10);
  EXPECT_LAST_ERROR(-10, u"bufferSize is invalid", u"bufferSize");
  // Two 4-byte blocks need 18 + 2 * 4 = 26 bytes, so 25 is one short and 26 fits exactly.
  EXPECT_EQ(NLRecordSaveToMemory(record.get(), buffer, 25, 0, &size), -10);
  EXPECT_LAST_ERROR(-10, u"bufferSize is invalid", u"bufferSize");
  EXPECT_EQ(NLRecordSaveToMemory(record.get(), buffer, 26, 0, &size), 0);
  EXPECT_EQ(size, 26u);

  // A block that someone appended as NULL is refused, not read.
  NLRecord* pRecord = FaceFields(record.get());
  NByte* second = pRecord->Subrecords.Items[1];
  pRecord->Subrecords.Items[1] = nullptr;
  EXPECT_EQ(NLRecordSaveToMemory(record.get(), buffer, sizeof buffer, 0, &size), -7);
  EXPECT_LAST_ERROR(-7, u"NLRecord subrecord block is NULL", u"");
  // Only slot 0 is written with this flag, so the null in slot 1 does not matter.
  EXPECT_EQ(NLRecordSaveToMemory(record.get(), buffer, sizeof buffer, NLR_FLAG_FIRST_SUBRECORD_ONLY,
                                 &size),
            0);
  // Puts the block back before the record is destroyed, since otherwise no slot would hold it any
  // more.
  pRecord->Subrecords.Items[1] = second;
}

TEST(FaceRecord, MoreSubrecordsThanTheCountByteHoldsAreRefused) {
  // One more than a byte can count; 256 would be stored as 0. The buffer below has the full 18 +
  // 256 bytes, so a lack of room cannot be the cause of the refusal.
  const Object record = MakeFaceRecord(256, 1);
  NSizeType size = 0;
  EXPECT_EQ(NLRecordGetSize(record.get(), 0, &size), -8);
  EXPECT_LAST_ERROR(-8, u"NLRecord has more than 255 subrecords to save", u"");
  std::vector<std::uint8_t> buffer(18 + 256);
  EXPECT_EQ(NLRecordSaveToMemory(record.get(), buffer.data(), 18 + 256, 0, &size), -8);
  EXPECT_EQ(NLRecordGetSize(record.get(), NLR_FLAG_FIRST_SUBRECORD_ONLY, &size), 0);
  EXPECT_EQ(size, 19u);
}

TEST(FaceRecord, HandleAndArgumentChecks) {
  const Object record = LoadableFaceRecord(0);
  HNObject hTemplate = nullptr;
  ASSERT_EQ(NLTemplateCreate(&hTemplate), 0);
  const Object faceTemplate(hTemplate);
  NByte quality = 0;
  EXPECT_EQ(NLRecordGetQuality(nullptr, &quality), -11);
  EXPECT_LAST_ERROR(-11, u"hRecord is NULL", u"hRecord");
  // A live object of another type gets past the null check and fails the type check, with -10
  // instead of -11.
  EXPECT_EQ(NLRecordGetQuality(hTemplate, &quality), -10);
  EXPECT_LAST_ERROR(-10, u"hRecord type is not the one that is expected", u"hRecord");
  EXPECT_EQ(NLRecordGetQuality(record.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NLRecordGetCbeffProductType(record.get(), nullptr), -11);
  EXPECT_EQ(NLRecordCreate(0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pHRecord is NULL", u"pHRecord");
  // Buffer and output handle are both null; the error names pBuffer, so that argument is checked
  // first.
  EXPECT_EQ(NLRecordCreateFromMemory(nullptr, 18, 0, nullptr, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(NLRecordLoadFromMemory(record.get(), nullptr, 18, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(NLRecordClone(record.get(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pHClonedRecord is NULL", u"pHClonedRecord");
  EXPECT_EQ(std::u16string(NLRecordTypeOf()->name), u"NLRecord");
  EXPECT_EQ(NLRecordTypeOf()->parentTypeOf(), NObjectTypeOf());
}

// The two readers have separate results because one can succeed where the other fails on the same
// bytes. After a failure the expected value is 0, which the output held before the call.
struct MemCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  NResult qualityResult;
  NByte quality;
  NResult productTypeResult;
  std::uint16_t productType;
};

TEST(FaceRecord, SingleFieldReaders) {
  const std::vector<std::uint8_t> version32 = StoredFace({.quality = 9, .productType = 0xA1B2});
  const MemCase cases[] = {
      {"3.2", version32, 0, 9, 0, 0xA1B2},
      {"3.1", StoredFace({.minor = 1, .quality = 9}), 0, 9, 0, 0},
      {"3.0", StoredFace({.minor = 0}), 0, 255, 0, 0},
      {"3.2 cut inside the product type", Truncated(version32, 17), 0, 9, -15, 0},
      {"short", Truncated(version32, 14), -15, 0, -15, 0},
      {"signature", Edited(version32, 0, 'X'), -13, 0, -13, 0},
      {"major", Edited(version32, 3, 0x22), -13, 0, -13, 0},
  };
  for (const MemCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy buffer(c.bytes);
    NByte quality = 0;
    std::uint16_t productType = 0;
    EXPECT_EQ(NLRecordGetQualityMem(buffer.Data(), buffer.Size(), &quality), c.qualityResult);
    EXPECT_EQ(quality, c.quality);
    EXPECT_EQ(NLRecordGetCbeffProductTypeMem(buffer.Data(), buffer.Size(), &productType),
              c.productTypeResult);
    EXPECT_EQ(productType, c.productType);
  }
  NByte quality = 0;
  EXPECT_EQ(NLRecordGetQualityMem(nullptr, 18, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(NLRecordGetQualityMem(version32.data(), 18, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NLRecordGetQualityMem(Edited(version32, 0, 'X').data(), 18, &quality), -13);
  EXPECT_LAST_ERROR(-13, u"Argument is of invalid format", u"");
}

// A reload that runs out of memory at any allocation leaves a record whose
// every slot holds a block of at least its SubrecordSize: saving it gives
// either the old or the new stored form, never a read of a missing block.
TEST(FaceRecord, FailedReloadLeavesAConsistentRecord) {
  const std::vector<std::uint8_t> before = StoredFace({.storedCount = 3, .subrecordSize = 8});
  const std::vector<std::uint8_t> after = StoredFace({.storedCount = 6, .subrecordSize = 64});
  // k is the allocation that fails, counted from 1. The loop ends at the first k beyond the
  // allocations a reload makes, when the load succeeds.
  for (NInt k = 1;; ++k) {
    const Object record = LoadableFaceRecord(kReloadable);
    ASSERT_EQ(NLRecordLoadFromMemory(record.get(), before.data(),
                                     static_cast<NSizeType>(before.size()), 0, nullptr),
              0);
    // Armed only after the first load, so that k counts the allocations of the reload alone.
    testsupport::FailCoreAllocationAt(k);
    const NResult result = NLRecordLoadFromMemory(record.get(), after.data(),
                                                  static_cast<NSizeType>(after.size()), 0, nullptr);
    // Comes before the checks, because an ASSERT that fails leaves the test at once and would
    // leave the fault armed.
    testsupport::StopFailingCoreAllocations();
    const NLRecord* pRecord = FaceFields(record.get());
    for (NInt i = 0; i < pRecord->Subrecords.Count; ++i) {
      ASSERT_NE(pRecord->Subrecords.Items[i], nullptr);
    }
    if (result == 0) {
      EXPECT_EQ(SaveFace(record.get()), after);
      break;
    }
    EXPECT_EQ(result, -4);
    // The old size must stay after a failure: with 64 already set, a save would read past the end
    // of blocks that hold 8 bytes.
    EXPECT_EQ(pRecord->SubrecordSize, 8);
    // The count is not fixed here, but the saved length must agree with it: 3 blocks give 18 + 3 *
    // 8 = 42.
    EXPECT_EQ(SaveFace(record.get()).size(), 18u + pRecord->Subrecords.Count * 8u);
  }
}

}  // namespace
