/*
 * Checks how finger and palm templates are told apart, packed, unpacked, filled and saved. The
 * first tests work on stored bytes built from bare record headers and compare the unpacking
 * functions with the readers of a single field, which must agree on kind and count. The later ones
 * work on template objects: the kind flag, the refusal of records of the other kind, and a full
 * save and load in each record version. Throughout, the signature decides the kind of a container,
 * while the impression type decides that of a version 3 record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "records/face/StoredFaceForms.h"
#include "records/finger/RandomFingerRecords.h"
#include "support/ErrorTestSupport.h"
#include "records/templates/StoredTemplateForms.h"

using namespace recordtest;

namespace {

using fingertest::IsPalmTemplate;
using fingertest::NewFingerTemplate;

// The arguments are major version, impression type and length. Impression types from 10 up mean a
// palm, so 9 is the last finger value and 12 is a palm. The three lengths differ, so a size
// reported for the wrong record shows.
const std::vector<std::uint8_t> kFingerV2 = FingerRecordHeader(2, 3, 40);
const std::vector<std::uint8_t> kFingerV3 = FingerRecordHeader(3, 9, 36);
const std::vector<std::uint8_t> kPalmV3 = FingerRecordHeader(3, 12, 48);

// What the two calls of Unpack gave. The kind, version and count start at values that no
// successful call returns, so an output left unwritten does not pass for a result.
struct Unpacked {
  NResult result = 0;
  NBool isPalm = -1;
  NByte major = 0xFF;
  NSizeType size = 0;
  NInt count = -1;
  std::vector<NSizeType> sizes;
};

// Unpacks as a caller does: once for the count, once with arrays of that size.
Unpacked Unpack(const std::vector<std::uint8_t>& stored) {
  const ExactCopy buffer(stored);
  Unpacked out;
  out.result = NFTemplateUnpack(buffer.Data(), buffer.Size(), nullptr, &out.major, nullptr,
                                &out.size, nullptr, &out.count, nullptr, nullptr);
  if (out.result != 0) return out;
  // One spare element keeps the array pointers from being null for a template without records,
  // where an empty vector may give a null pointer and so look like an array that was not asked
  // for. The spare size is cut off after the call, so that the sizes compare exactly.
  std::vector<const void*> records(out.count + 1);
  out.sizes.resize(out.count + 1);
  out.result = NFTemplateUnpack(buffer.Data(), buffer.Size(), &out.isPalm, nullptr, nullptr,
                                nullptr, nullptr, nullptr, records.data(), out.sizes.data());
  out.sizes.resize(out.count);
  return out;
}

// One stored form and what unpacking it must give. A refused form is judged by result and message
// alone, so its kind and sizes stay at their defaults.
struct KindCase {
  const char* name;
  std::vector<std::uint8_t> stored;
  NResult result;
  const char16_t* message = nullptr;
  NBool isPalm = 0;
  std::vector<NSizeType> sizes = {};
};

TEST(FingerTemplate, UnpackTellsFingersFromPalms) {
  const char16_t* otherKind = u"Palm NFTemplate contains finger NFRecord or vice versa";
  // The forms cover containers of both kinds, bare records and refusals. The 18-byte entry is one
  // byte short of the smallest record header, 19 bytes. The last argument of StoredContainer is
  // the version byte, where 0x20 means major version 2.
  const std::vector<KindCase> cases = {
      {"fingers of both versions",
       StoredContainer("NFT", {kFingerV2, kFingerV3}),
       0,
       nullptr,
       0,
       {40, 36}},
      {"palms", StoredContainer("NPT", {kPalmV3, kPalmV3}), 0, nullptr, 1, {48, 48}},
      {"empty palms", StoredContainer("NPT", {}), 0, nullptr, 1, {}},
      {"bare palm record", kPalmV3, 0, nullptr, 1, {48}},
      {"bare finger record", kFingerV3, 0, nullptr, 0, {36}},
      // Version 2 has no palm records, whatever its impression type says; the
      // single-field readers agree.
      {"bare version 2 record", FingerRecordHeader(2, 12, 30), 0, nullptr, 0, {30}},
      {"finger record in palms", StoredContainer("NPT", {kPalmV3, kFingerV2}), -13, otherKind},
      {"palm record in fingers", StoredContainer("NFT", {kPalmV3}), -13, otherKind},
      {"record entry shorter than a header",
       StoredContainer("NFT", {kFingerV3, std::vector<std::uint8_t>(18, 0)}), -13,
       u"Invalid stored NFTemplate size: no space for NFRecord header"},
      {"record of another kind", StoredContainer("NFT", {StoredFace({})}), -13,
       u"NFTemplate record is not a NFRecord"},
      {"face template", StoredContainer("NLT", {}), -13, u"Invalid NFTemplate format identifier"},
      {"version 2 container", StoredContainer("NPT", {}, 0x20), -13, u"Invalid NFTemplate version"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Unpacked unpacked = Unpack(c.stored);
    EXPECT_EQ(unpacked.result, c.result);
    if (c.result != 0) {
      EXPECT_LAST_ERROR(c.result, c.message, u"");
      continue;
    }
    EXPECT_EQ(unpacked.isPalm, c.isPalm);
    EXPECT_EQ(unpacked.sizes, c.sizes);
    // The third letter tells a bare record, NFR, from a container, NFT or NPT. A bare record has
    // no container header, so version and size come back as 0 although one record is reported.
    const bool bare = c.stored[2] == 'R';
    EXPECT_EQ(unpacked.major, bare ? 0 : 1);
    EXPECT_EQ(unpacked.size, bare ? 0 : c.stored.size());

    const ExactCopy buffer(c.stored);
    NBool isPalm = -1;
    NInt count = -1;
    // The readers of a single field must give the same answer as the full unpacking for each
    // accepted form.
    EXPECT_EQ(NFTemplateIsPalmMem(buffer.Data(), buffer.Size(), &isPalm), 0);
    EXPECT_EQ(NFTemplateGetRecordCountMem(buffer.Data(), buffer.Size(), &count), 0);
    EXPECT_EQ(isPalm, c.isPalm);
    EXPECT_EQ(count, static_cast<NInt>(c.sizes.size()));
  }
}

// A bare record too short to hold its version or its impression type is
// taken as a finger record, and nothing past its end is read.
TEST(FingerTemplate, ShortBareRecordsAreFingers) {
  const std::vector<std::uint8_t> palm = FingerRecordHeader(3, 12, 19);
  // The signature fills the first 3 bytes, the version is byte 3 and the impression type byte 10.
  // Only at length 11 is there enough to see a palm: at 10 the version is known but the impression
  // type is still missing.
  for (std::size_t length = 3; length <= 11; ++length) {
    SCOPED_TRACE(length);
    const ExactCopy buffer(palm, length);
    NBool isPalm = -1;
    NInt count = 0;
    NSizeType recordSize = 0;
    const void* record = nullptr;
    // A bare record counts as one, so single variables can stand in for the arrays of pointers and
    // sizes.
    ASSERT_EQ(NFTemplateUnpack(buffer.Data(), buffer.Size(), &isPalm, nullptr, nullptr, nullptr,
                               nullptr, &count, &record, &recordSize),
              0);
    EXPECT_EQ(isPalm, length == 11 ? 1 : 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(recordSize, length);

    const void* fingers = nullptr;
    const void* palms = nullptr;
    // The general template reader must put the same bytes in its finger or palm slot by the same
    // rule, so that both readers agree on every length.
    ASSERT_EQ(
        NTemplateUnpack(buffer.Data(), buffer.Size(), nullptr, nullptr, nullptr, nullptr, &fingers,
                        nullptr, nullptr, nullptr, nullptr, nullptr, &palms, nullptr),
        0);
    EXPECT_EQ(fingers != nullptr, length < 11);
    EXPECT_EQ(palms != nullptr, length == 11);
  }
}

// A null message means that only the result code is compared; the cases for input that ends too
// early, -15, use it.
struct RefusedFieldCase {
  const char* name;
  std::vector<std::uint8_t> stored;
  NResult result;
  const char16_t* message;
};

TEST(FingerTemplate, SingleFieldReadersRefuseWhatTheyCannotRead) {
  // The high half of byte 3 is the major version, so 0x40 is version 4, one that the readers do
  // not know.
  std::vector<std::uint8_t> majorFour = kFingerV3;
  majorFour[3] = 0x40;
  // The lengths are each one below what is needed: 9 for the 10-byte container header, 18 for the
  // smallest record header and 31 for the 32 bytes of a version 3 header. The last shows that the
  // version raises the length required.
  const std::vector<RefusedFieldCase> cases = {
      {"two bytes", {'N', 'F'}, -15, nullptr},
      {"short container", Truncated(StoredContainer("NFT", {}), 9), -15, nullptr},
      {"container version 2", StoredContainer("NFT", {}, 0x21), -13,
       u"Invalid NFTemplate major version"},
      {"record shorter than its header", Truncated(kPalmV3, 18), -15, nullptr},
      {"version 3 record shorter than its header", Truncated(kPalmV3, 31), -15, nullptr},
      {"record version 4", majorFour, -13, u"Invalid NFRecord major version"},
      {"iris template", StoredContainer("NET", {}), -13, u"Invalid NFTemplate format identifier"},
  };
  for (const RefusedFieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy buffer(c.stored);
    // Both outputs start at 7 and must still be 7 afterwards: a refused call may not write a
    // partial answer.
    NBool isPalm = 7;
    NInt count = 7;
    EXPECT_EQ(NFTemplateIsPalmMem(buffer.Data(), buffer.Size(), &isPalm), c.result);
    EXPECT_EQ(NFTemplateGetRecordCountMem(buffer.Data(), buffer.Size(), &count), c.result);
    if (c.message != nullptr) EXPECT_LAST_ERROR(c.result, c.message, u"");
    EXPECT_EQ(isPalm, 7);
    EXPECT_EQ(count, 7);
  }
  EXPECT_EQ(NFTemplateIsPalmMem(kPalmV3.data(), kPalmV3.size(), nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  NInt count = 0;
  // A null buffer is refused by name even when the size given with it is not zero.
  EXPECT_EQ(NFTemplateGetRecordCountMem(nullptr, 40, &count), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
}

TEST(FingerTemplate, PackWritesTheKindsSignatureOverRecordsOfThatKind) {
  const std::vector<const void*> palms = {kPalmV3.data(), kPalmV3.data()};
  const std::vector<NSizeType> palmSizes = {48, 48};
  // The size is 10 bytes of container header and two records of 48, which makes 106 with no room
  // to spare.
  std::vector<std::uint8_t> buffer(106);
  NSizeType size = 0;
  ASSERT_EQ(
      NFTemplatePack(NTrue, 2, palms.data(), palmSizes.data(), buffer.data(), buffer.size(), &size),
      0);
  EXPECT_EQ(size, 106u);
  EXPECT_EQ(buffer, StoredContainer("NPT", {kPalmV3, kPalmV3}));

  // Records saved into the buffer itself, one behind the other from its
  // start, each overlapping its final place.
  const std::vector<std::uint8_t> expected = buffer;
  std::fill(buffer.begin(), buffer.end(), 0);
  // The records lie at 0 and 48 and belong at 10 and 58. Moving the first one first would
  // overwrite the first 10 bytes of the second, so the packing has to take them from the last
  // backwards or keep a copy.
  std::copy(kPalmV3.begin(), kPalmV3.end(), buffer.begin());
  std::copy(kFingerV3.begin(), kFingerV3.end(), buffer.begin() + 48);
  // Impression type 14 at offset 10 turns the finger header into a palm one, so the second record
  // fits the template's kind. Its length of 36 makes the total 10 + 48 + 36 = 94.
  buffer[48 + 10] = 14;
  const std::vector<const void*> inPlace = {buffer.data(), buffer.data() + 48};
  const std::vector<NSizeType> inPlaceSizes = {48, 36};
  ASSERT_EQ(NFTemplatePack(NTrue, 2, inPlace.data(), inPlaceSizes.data(), buffer.data(), 94, &size),
            0);
  std::vector<std::uint8_t> secondPalm = kFingerV3;
  secondPalm[10] = 14;
  EXPECT_EQ(Truncated(buffer, 94), StoredContainer("NPT", {kPalmV3, secondPalm}));

  const std::vector<const void*> mixed = {kFingerV2.data(), kPalmV3.data()};
  const std::vector<NSizeType> mixedSizes = {40, 48};
  // The list holds one record of each kind, so it is refused whichever kind is asked for.
  for (NBool isPalm : {NFalse, NTrue}) {
    EXPECT_EQ(NFTemplatePack(isPalm, 2, mixed.data(), mixedSizes.data(), buffer.data(),
                             buffer.size(), &size),
              -10);
    EXPECT_LAST_ERROR(
        -10,
        u"One of arPRecords elements specifies finger NFRecord in palm NFTemplate or vice versa",
        u"");
  }
  // The kind is checked before the size.
  const std::vector<NSizeType> wrongSize = {40, 47};
  EXPECT_EQ(NFTemplatePack(NFalse, 2, mixed.data(), wrongSize.data(), buffer.data(), buffer.size(),
                           &size),
            -10);
  EXPECT_LAST_ERROR(
      -10, u"One of arPRecords elements specifies finger NFRecord in palm NFTemplate or vice versa",
      u"");
  // Calculating a size sees no record bytes, only lengths, yet it must refuse 18 as too short for
  // a record header.
  const std::vector<NSizeType> tooSmall = {40, 18};
  EXPECT_EQ(NFTemplateCalculateSize(NFalse, 2, tooSmall.data(), &size), -10);
}

TEST(FingerTemplate, PalmFlagIsKeptAsGivenAndChoosesTheSignature) {
  // Any value other than 0 means palms. Five, not 1, shows whether the flag is kept as it is or
  // reduced to true or false.
  const Object palms = NewFingerTemplate(5);
  EXPECT_EQ(IsPalmTemplate(palms.get()), 5);
  const std::vector<std::uint8_t> stored = SaveWith(palms.get(), 0, NFTemplateSaveToMemory);
  // An empty template is just its header: signature, version 1.0, a 32-bit total size of 10 and a
  // 16-bit header size of 10.
  EXPECT_EQ(stored, (std::vector<std::uint8_t>{'N', 'P', 'T', 0x10, 10, 0, 0, 0, 10, 0}));

  HNObject hClone = nullptr;
  ASSERT_EQ(NFTemplateClone(palms.get(), &hClone), 0);
  const Object clone(hClone);
  EXPECT_EQ(IsPalmTemplate(hClone), 5);

  HNObject hLoaded = nullptr;
  ASSERT_EQ(NFTemplateCreateFromMemory(stored.data(), stored.size(), 0, nullptr, &hLoaded), 0);
  const Object loaded(hLoaded);
  // The stored form keeps only the signature, so the 5 that survived cloning comes back from a
  // load as 1.
  EXPECT_EQ(IsPalmTemplate(hLoaded), 1);

  HNObject hFingers = nullptr;
  ASSERT_EQ(NFTemplateCreate(&hFingers), 0);
  const Object fingers(hFingers);
  EXPECT_EQ(IsPalmTemplate(hFingers), 0);
  EXPECT_EQ(SaveWith(hFingers, 0, NFTemplateSaveToMemory),
            (std::vector<std::uint8_t>{'N', 'F', 'T', 0x10, 10, 0, 0, 0, 10, 0}));

  EXPECT_EQ(NFTemplateIsPalm(hFingers, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  // A template of another type has a valid handle but no such flag, so the call must fail on the
  // type of the object.
  HNObject hFaces = nullptr;
  ASSERT_EQ(NLTemplateCreate(&hFaces), 0);
  const Object faces(hFaces);
  NBool value = 0;
  EXPECT_EQ(NFTemplateIsPalm(hFaces, &value), -10);
  EXPECT_LAST_ERROR(-10, u"hTemplate type is not the one that is expected", u"hTemplate");
}

// Uses EXPECT because the ASSERT macros of GoogleTest return without a value and cannot stand in a
// function that returns one. If the call fails without writing, the count stays -1.
NInt RecordCount(HNObject hTemplate) {
  NInt count = -1;
  EXPECT_EQ(NFTemplateGetRecordCount(hTemplate, &count), 0);
  return count;
}

TEST(FingerTemplate, AddRefusesRecordsOfTheOtherKind) {
  const Object palms = NewFingerTemplate(NTrue);
  const Object fingers = NewFingerTemplate(NFalse);
  HNObject hPalmRecord = nullptr;
  HNObject hFingerRecord = nullptr;
  // A record made by the template itself takes on the template's kind, which the impression types
  // confirm: 10 or more for the palm, less for the finger.
  ASSERT_EQ(NFTemplateAddRecord(palms.get(), 300, 200, 500, 500, 0, &hPalmRecord), 0);
  ASSERT_EQ(NFTemplateAddRecord(fingers.get(), 300, 200, 500, 500, 0, &hFingerRecord), 0);
  NInt impressionType = -1;
  ASSERT_EQ(NFRecordGetImpressionType(hPalmRecord, &impressionType), 0);
  EXPECT_GE(impressionType, 10);
  ASSERT_EQ(NFRecordGetImpressionType(hFingerRecord, &impressionType), 0);
  EXPECT_LT(impressionType, 10);

  // Each template is offered the record of the other. A refusal must leave the output handle null
  // and the template with the one record it had.
  for (const auto& [hTemplate, hRecord] :
       {std::pair{fingers.get(), hPalmRecord}, std::pair{palms.get(), hFingerRecord}}) {
    HNObject hAdded = nullptr;
    EXPECT_EQ(NFTemplateAddRecordCopy(hTemplate, hRecord, &hAdded), -10);
    EXPECT_LAST_ERROR(-10, u"Can not add to palm NFTemplate finger NFRecord or vice versa", u"");
    EXPECT_EQ(hAdded, nullptr);
    EXPECT_EQ(RecordCount(hTemplate), 1);
  }
  HNObject hAdded = nullptr;
  ASSERT_EQ(NFTemplateAddRecordCopy(palms.get(), hPalmRecord, &hAdded), 0);
  EXPECT_EQ(RecordCount(palms.get()), 2);
}

// Version 0 leaves the choice to the library, which stores finger records as major version 2 and
// palm records as 3. There is no row for palms in version 2, which is refused at the end of the
// test.
struct VersionCase {
  NBool isPalm;
  NUInt version;
  NByte storedMajor;
};

TEST(FingerTemplate, RecordsReadBackInTheVersionSaved) {
  const std::vector<VersionCase> cases = {
      {NFalse, 0, 2}, {NFalse, 2, 2}, {NFalse, 3, 3}, {NTrue, 0, 3}, {NTrue, 3, 3}};
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "palm " << c.isPalm << ", version " << c.version);
    const Object fingerTemplate = NewFingerTemplate(c.isPalm);
    std::vector<fingertest::FingerRecordSnapshot> expected;
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      // The records are limited to what each version in the table can keep: version 2 refuses
      // minutia type 3, and an orientation grid is stored only when a save flag asks for it, which
      // this test does not pass.
      const Object record = fingertest::RandomFingerRecord(
          seed, {.isPalm = c.isPalm != NFalse, .maxMinutiaType = 2, .blockOrientations = false});
      HNObject hAdded = nullptr;
      ASSERT_EQ(NFTemplateAddRecordCopy(fingerTemplate.get(), record.get(), &hAdded), 0);
      // The expectation is taken from the copy inside the template, since that is the object the
      // save writes.
      expected.push_back(fingertest::Snapshot(hAdded));
    }
    const NUInt flags = c.version << NFR_VERSION_SHIFT;
    const std::vector<std::uint8_t> stored =
        SaveWith(fingerTemplate.get(), flags, NFTemplateSaveToMemory);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(NFTemplateCheck(stored.data(), stored.size()), 0);

    NFTemplateInfo info{};
    HNObject hLoaded = nullptr;
    const ExactCopy buffer(stored);
    // The load fills info with a description of each record, where the major version shows in
    // which form the record was really stored.
    ASSERT_EQ(NFTemplateCreateFromMemory(buffer.Data(), buffer.Size(), 0, &info, &hLoaded), 0);
    const Object loaded(hLoaded);
    EXPECT_EQ(IsPalmTemplate(hLoaded), c.isPalm);
    ASSERT_EQ(info.RecordCount, 3);
    for (NInt i = 0; i < 3; ++i) {
      EXPECT_EQ(info.RecordInfos[i].Major, c.storedMajor);
      HNObject hRecord = nullptr;
      ASSERT_EQ(NFTemplateGetRecord(hLoaded, i, &hRecord), 0);
      EXPECT_EQ(fingertest::Difference(expected[i], fingertest::Snapshot(hRecord)), "");
    }
    // The record descriptions belong to info, so it is disposed of only after the loop has read
    // them.
    NFTemplateInfoDispose(&info);
    // Saving the loaded template with the same flags must give the same bytes, which also covers
    // stored details that a snapshot might not compare.
    EXPECT_EQ(SaveWith(hLoaded, flags, NFTemplateSaveToMemory), stored);
  }
  const Object palms = NewFingerTemplate(NTrue);
  HNObject hRecord = nullptr;
  ASSERT_EQ(NFTemplateAddRecord(palms.get(), 300, 200, 500, 500, 0, &hRecord), 0);
  NSizeType size = 0;
  // The size request already fails for a palm in version 2, so a caller learns of it before
  // providing a buffer.
  EXPECT_EQ(NFTemplateGetSize(palms.get(), 2u << NFR_VERSION_SHIFT, &size), -7);
  EXPECT_LAST_ERROR(-7, u"Can not save palmprint NFRecord in V2 format", u"");
}

}  // namespace
