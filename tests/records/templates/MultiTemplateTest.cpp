/*
 * Exercises NTemplate, a container with one slot each for fingers, faces, irises and palms,
 * through its object interface and through the calls that work on stored bytes. Its stored form is
 * a 10-byte header followed by the parts, each with a 10-byte header that begins with its own
 * signature and holds its size. Tests build expected bytes with StoredContainer and compare them
 * with what saving, packing or unpacking gives. Parts reads the four slots in a fixed order, which
 * the tests use as indexes. Refused calls are checked for their result code, and often also for
 * the error text and for what they left unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "records/face/StoredFaceForms.h"
#include "records/finger/RandomFingerRecords.h"
#include "support/ErrorTestSupport.h"
#include "records/templates/StoredTemplateForms.h"

using namespace recordtest;

namespace {

using fingertest::IsPalmTemplate;
using fingertest::NewFingerTemplate;

// Layout of the header: signature in bytes 0 to 2, version 1.0 as 0x10, a little-endian 32-bit
// total size of 10, the header size 10, and the part count 0 in byte 9.
const std::vector<std::uint8_t> kEmptyMulti = {'N', 'T', 0, 0x10, 10, 0, 0, 0, 10, 0};
// Finger and palm templates share their object type, NFTemplate, and differ in the stored
// signature, NPT against NFT.
const std::vector<std::uint8_t> kEmptyPalms = StoredContainer("NPT", {});
const std::vector<std::uint8_t> kEmptyFingers = StoredContainer("NFT", {});

Object NewMultiTemplate() {
  HNObject hTemplate = nullptr;
  EXPECT_EQ(NTemplateCreate(&hTemplate), 0);
  return Object(hTemplate);
}

std::vector<std::uint8_t> SaveMulti(HNObject hTemplate) {
  return SaveWith(hTemplate, 0, NTemplateSaveToMemory);
}

// The four parts' handles, or NULL for the absent ones.
std::array<HNObject, 4> Parts(HNObject hTemplate) {
  // The order is fingers 0, faces 1, irises 2, palms 3, the same as in UnpackedMulti::parts and
  // BareCase::part. Changing it here means changing the indexes in the tests.
  std::array<HNObject, 4> parts{};
  EXPECT_EQ(NTemplateGetFingers(hTemplate, &parts[0]), 0);
  EXPECT_EQ(NTemplateGetFaces(hTemplate, &parts[1]), 0);
  EXPECT_EQ(NTemplateGetIrises(hTemplate, &parts[2]), 0);
  EXPECT_EQ(NTemplateGetPalms(hTemplate, &parts[3]), 0);
  return parts;
}

// A multi-modal template with an empty finger part, a face part and an iris
// part of one record each, and an empty palm part.
Object MakeFullMultiTemplate() {
  Object multi = NewMultiTemplate();
  // Both handles are reused for several calls and are not freed here, since what they refer to
  // belongs to the multi-modal template. The records passed in are temporaries, which is enough
  // because the add calls copy them.
  HNObject hPart = nullptr;
  HNObject hRecord = nullptr;
  EXPECT_EQ(NTemplateAddFingers(multi.get(), &hPart), 0);
  EXPECT_EQ(NTemplateAddFaces(multi.get(), &hPart), 0);
  EXPECT_EQ(NLTemplateAddRecordCopy(hPart, MakeFaceRecord(2, 6).get(), &hRecord), 0);
  EXPECT_EQ(NTemplateAddIrises(multi.get(), &hPart), 0);
  EXPECT_EQ(NETemplateAddRecordCopy(hPart, MakeIrisRecord().get(), &hRecord), 0);
  EXPECT_EQ(NTemplateAddPalms(multi.get(), &hPart), 0);
  return multi;
}

TEST(MultiTemplate, EmptySavesAsTenBytes) {
  const Object multi = NewMultiTemplate();
  EXPECT_EQ(SaveMulti(multi.get()), kEmptyMulti);
  HNObject hLoaded = nullptr;
  ASSERT_EQ(NTemplateCreateFromMemory(kEmptyMulti.data(), 10, 0, nullptr, &hLoaded), 0);
  const Object loaded(hLoaded);
  // All four slots of a template loaded from a bare header are null; an absent part is not turned
  // into an empty one.
  EXPECT_EQ(Parts(hLoaded), (std::array<HNObject, 4>{}));
  EXPECT_EQ(NTemplateCheck(kEmptyMulti.data(), 10), 0);
}

TEST(MultiTemplate, FaceAndPalmPartsFollowTheHeaderInStoredOrder) {
  const Object multi = NewMultiTemplate();
  HNObject hPalms = nullptr;
  HNObject hFaces = nullptr;
  HNObject hRecord = nullptr;
  // Palms are added before faces on purpose. The stored order follows the kind of part and not the
  // order of the calls, so faces are expected first.
  ASSERT_EQ(NTemplateAddPalms(multi.get(), &hPalms), 0);
  ASSERT_EQ(NTemplateAddFaces(multi.get(), &hFaces), 0);
  ASSERT_EQ(NLTemplateAddRecordCopy(hFaces, MakeFaceRecord(2, 6).get(), &hRecord), 0);
  EXPECT_EQ(IsPalmTemplate(hPalms), 1);

  const std::vector<std::uint8_t> faces = SaveWith(hFaces, 0, NLTemplateSaveToMemory);
  const std::vector<std::uint8_t> stored = SaveMulti(multi.get());
  EXPECT_EQ(stored, StoredContainer(kMultiSignature, {faces, kEmptyPalms}));
  // Byte 9 is the part count. The empty palm part is counted as well.
  EXPECT_EQ(stored[9], 2);
  EXPECT_EQ(NTemplateCheck(stored.data(), stored.size()), 0);

  NTemplateInfo info{};
  HNObject hLoaded = nullptr;
  const ExactCopy buffer(stored);
  ASSERT_EQ(NTemplateCreateFromMemory(buffer.Data(), buffer.Size(), 0, &info, &hLoaded), 0);
  const Object loaded(hLoaded);
  EXPECT_EQ(info.Major, 1);
  EXPECT_EQ(info.Size, stored.size());
  EXPECT_EQ(info.HeaderSize, 10);
  EXPECT_EQ(info.FingersInfo, nullptr);
  EXPECT_EQ(info.IrisesInfo, nullptr);
  ASSERT_NE(info.FacesInfo, nullptr);
  ASSERT_NE(info.PalmsInfo, nullptr);
  EXPECT_EQ(info.FacesInfo->RecordCount, 1);
  // The face template is a 10-byte header and one record, so the record's size is the part's size
  // less 10.
  EXPECT_EQ(info.FacesInfo->RecordInfos[0].Size, faces.size() - 10);
  EXPECT_EQ(info.PalmsInfo->RecordCount, 0);
  // Releases the nested part infos that the load allocated. The pointers are expected to be null
  // afterwards, so that they cannot be followed by mistake.
  NTemplateInfoDispose(&info);
  EXPECT_EQ(info.FacesInfo, nullptr);
  EXPECT_EQ(info.PalmsInfo, nullptr);

  const std::array<HNObject, 4> parts = Parts(hLoaded);
  EXPECT_EQ(parts[0], nullptr);
  EXPECT_EQ(parts[2], nullptr);
  EXPECT_EQ(IsPalmTemplate(parts[3]), 1);
  EXPECT_EQ(SaveMulti(hLoaded), stored);
}

// Collects the outputs of NTemplateUnpack. Version, size and header size start at nonzero values,
// so zeros found in them after a call must have been written by it.
struct UnpackedMulti {
  NResult result = 0;
  std::array<NByte, 2> version{0xFF, 0xFF};
  NSizeType size = 1;
  NByte headerSize = 1;
  std::array<const void*, 4> parts{};
  std::array<NSizeType, 4> sizes{};
};

// The part pointers in the result point into the given buffer, so they may be used just as long as
// that buffer lives.
UnpackedMulti Unpack(const ExactCopy& buffer) {
  UnpackedMulti out;
  out.result =
      NTemplateUnpack(buffer.Data(), buffer.Size(), &out.version[0], &out.version[1], &out.size,
                      &out.headerSize, &out.parts[0], &out.sizes[0], &out.parts[1], &out.sizes[1],
                      &out.parts[2], &out.sizes[2], &out.parts[3], &out.sizes[3]);
  return out;
}

// A stored form without a surrounding multi-modal header, and the index of the slot it should land
// in.
struct BareCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int part;
};

TEST(MultiTemplate, BarePartsAndRecordsFillTheirSlot) {
  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  const std::vector<std::uint8_t> face = StoredFace({});
  const std::vector<BareCase> cases = {
      {"finger template", kEmptyFingers, 0},
      {"version 3 finger record", FingerRecordHeader(3, 2, 40), 0},
      {"version 2 record", FingerRecordHeader(2, 12, 40), 0},
      {"face record", face, 1},
      {"face template", StoredContainer("NLT", {face}), 1},
      {"iris record", iris, 2},
      {"iris template", StoredContainer("NET", {iris}), 2},
      {"palm template", kEmptyPalms, 3},
      {"version 3 palm record", FingerRecordHeader(3, 12, 40), 3},
  };
  for (const BareCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy buffer(c.bytes);
    const UnpackedMulti unpacked = Unpack(buffer);
    ASSERT_EQ(unpacked.result, 0);
    // There is no multi-modal header to read, so version, size and header size come back as zero.
    EXPECT_EQ(unpacked.version, (std::array<NByte, 2>{0, 0}));
    EXPECT_EQ(unpacked.size, 0u);
    EXPECT_EQ(unpacked.headerSize, 0);
    for (int i = 0; i < 4; ++i) {
      // The whole input becomes the part, from its first byte and with its full length, and the
      // other three slots stay null with size 0.
      EXPECT_EQ(unpacked.parts[i], i == c.part ? buffer.Data() : nullptr) << i;
      EXPECT_EQ(unpacked.sizes[i], i == c.part ? buffer.Size() : 0) << i;
    }
  }
  // A bare record is read into a part of one record.
  HNObject hLoaded = nullptr;
  ASSERT_EQ(NTemplateCreateFromMemory(iris.data(), iris.size(), 0, nullptr, &hLoaded), 0);
  const Object loaded(hLoaded);
  NInt count = 0;
  ASSERT_EQ(NETemplateGetRecordCount(Parts(hLoaded)[2], &count), 0);
  EXPECT_EQ(count, 1);

  // The first input begins like a finger template but has an unknown third letter. The second has
  // the multi-modal signature with its zero byte changed to 1.
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{'N', 'F', 'X', 0x10}, Edited(kEmptyMulti, 2, 1)}) {
    // The temporary buffer is gone after this statement, so the part pointers in the result must
    // not be followed; here just the result code is read.
    const UnpackedMulti unpacked = Unpack(ExactCopy(bytes));
    EXPECT_EQ(unpacked.result, -13);
    EXPECT_LAST_ERROR(-13, u"Invalid NTemplate format identifier", u"");
  }
}

TEST(MultiTemplate, UnpackSkipsUnknownPartsAndRefusesDuplicates) {
  const std::vector<std::uint8_t> faces = StoredContainer("NLT", {StoredFace({})});
  const std::vector<std::uint8_t> irises = StoredContainer("NET", {});
  // A part with an unfamiliar signature, 10 header bytes and 7 of content. The walk can step over
  // its 17 bytes because the size is read from the part's own header.
  const std::vector<std::uint8_t> unknown =
      StoredContainer("NXT", {std::vector<std::uint8_t>(7, 1)});
  const std::vector<std::uint8_t> stored =
      StoredContainer(kMultiSignature, {faces, unknown, irises});
  const ExactCopy buffer(stored);
  const UnpackedMulti unpacked = Unpack(buffer);
  ASSERT_EQ(unpacked.result, 0);
  EXPECT_EQ(unpacked.version, (std::array<NByte, 2>{1, 0}));
  EXPECT_EQ(unpacked.size, stored.size());
  EXPECT_EQ(unpacked.parts[1], buffer.Data() + 10);
  // The iris part is found behind the skipped one, which shows that the unknown part's size was
  // added to the position.
  EXPECT_EQ(unpacked.parts[2], buffer.Data() + 10 + faces.size() + unknown.size());
  EXPECT_EQ(unpacked.sizes,
            (std::array<NSizeType, 4>{0, static_cast<NSizeType>(faces.size()), 10, 0}));
  EXPECT_EQ(NTemplateCheck(buffer.Data(), buffer.Size()), 0);

  std::vector<std::uint8_t> shortPart = StoredContainer(kMultiSignature, {faces, irises});
  // The iris part starts at 10 + faces.size() and its size field is 4 bytes further on. A size of
  // 9 is less than the part's own header, while 11, set below, is one byte more than remains.
  PutU32(shortPart, 10 + faces.size() + 4, 9);
  std::vector<std::uint8_t> longPart = StoredContainer(kMultiSignature, {faces, irises});
  PutU32(longPart, 10 + faces.size() + 4, 11);
  const std::vector<ReadCase> cases = {
      {"two face parts", StoredContainer(kMultiSignature, {faces, faces}), -13,
       u"More than one NLTemplate in a NTemplate"},
      {"two palm parts", StoredContainer(kMultiSignature, {kEmptyPalms, irises, kEmptyPalms}), -13,
       u"More than one palm NFTemplate in a NTemplate"},
      {"part shorter than a header", shortPart, -13,
       u"Invalid stored NTemplate size: no space for sub template header"},
      {"part longer than what is left", longPart, -13,
       u"Invalid stored NTemplate size: no space for sub template"},
      {"count beyond the parts", Edited(StoredContainer(kMultiSignature, {faces}), 9, 2), -13,
       u"Invalid stored NTemplate size: no space for sub template header"},
      {"bytes behind the parts", Edited(StoredContainer(kMultiSignature, {faces, irises}), 9, 1),
       -13, u"NTemplate size is greater than expected"},
      {"version 2", Edited(kEmptyMulti, 3, 0x20), -13, u"Invalid NTemplate version"},
      {"header size 9", Edited(kEmptyMulti, 8, 9), -13,
       u"NTemplate stored header size is less than minimal possible value"},
      {"size below the header", Edited(kEmptyMulti, 4, 9), -13,
       u"NTemplate stored size is less than expected"},
      {"cut short", Truncated(stored, stored.size() - 1), -15, u"Reached the end of a stream"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy copy(c.bytes);
    EXPECT_EQ(Unpack(copy).result, c.result);
    if (c.result == -13) EXPECT_LAST_ERROR(c.result, c.message, u"");
    // Starts as a non-null value that is not an object, so the null expected after the failed call
    // shows that the call itself reset the output.
    HNObject hLoaded = reinterpret_cast<HNObject>(&hLoaded);
    EXPECT_EQ(NTemplateCreateFromMemory(copy.Data(), copy.Size(), 0, nullptr, &hLoaded), c.result);
    EXPECT_EQ(hLoaded, nullptr);
    EXPECT_EQ(NTemplateCheck(copy.Data(), copy.Size()), c.result);
  }
  // Without part outputs the parts are not walked.
  const std::vector<std::uint8_t> twice = StoredContainer(kMultiSignature, {faces, faces});
  NSizeType size = 0;
  // The same duplicate face part that is refused above passes here, because the header alone is
  // enough to answer a question about the size.
  EXPECT_EQ(NTemplateUnpack(twice.data(), twice.size(), nullptr, nullptr, &size, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(size, twice.size());
}

TEST(MultiTemplate, SlotsTakeOnePartOfTheirKind) {
  const Object multi = NewMultiTemplate();
  const HNObject hMulti = multi.get();
  HNObject hFaces = nullptr;
  ASSERT_EQ(NTemplateAddFaces(hMulti, &hFaces), 0);
  HNObject hOut = nullptr;
  // A second add must neither replace the existing part nor hand out a handle. The first face
  // handle is still found in the slot afterwards.
  EXPECT_EQ(NTemplateAddFacesEx(hMulti, 0, &hOut), -7);
  EXPECT_LAST_ERROR(-7, u"NTemplate already contains faces", u"");
  EXPECT_EQ(hOut, nullptr);
  EXPECT_EQ(Parts(hMulti)[1], hFaces);

  // Finger and palm templates have the same object type, so the add calls have to look at the palm
  // flag to keep them out of the wrong slot.
  const Object palms = NewFingerTemplate(NTrue);
  const Object fingers = NewFingerTemplate(NFalse);
  EXPECT_EQ(NTemplateAddFingersCopy(hMulti, palms.get(), &hOut), -10);
  EXPECT_LAST_ERROR(-10, u"Can not add palm NFTemplate as fingers to the NTemplate", u"");
  EXPECT_EQ(NTemplateAddFingersFromMemory(hMulti, kEmptyPalms.data(), 10, 0, &hOut), -10);
  EXPECT_LAST_ERROR(-10, u"Can not add palm NFTemplate as fingers to the NTemplate", u"");
  EXPECT_EQ(NTemplateAddPalmsCopy(hMulti, fingers.get(), &hOut), -10);
  EXPECT_LAST_ERROR(-10, u"Can not add finger NFTemplate as palms to the NTemplate", u"");
  EXPECT_EQ(hOut, nullptr);
  EXPECT_EQ(Parts(hMulti), (std::array<HNObject, 4>{nullptr, hFaces, nullptr, nullptr}));

  EXPECT_EQ(NTemplateAddFingersEx(hMulti, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pHFingers is NULL", u"pHFingers");
  EXPECT_EQ(NTemplateAddIrisesCopy(hMulti, nullptr, &hOut), -11);
  EXPECT_LAST_ERROR(-11, u"hSrcIrises is NULL", u"hSrcIrises");
  EXPECT_EQ(NTemplateAddPalmsFromMemory(hMulti, kEmptyPalms.data(), 10, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pHPalms is NULL", u"pHPalms");
  EXPECT_EQ(NTemplateGetIrises(hMulti, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  // A handle of another object type is refused with -10 and the name of the parameter, rather than
  // being used as a multi-modal template.
  EXPECT_EQ(NTemplateAddFaces(palms.get(), &hOut), -10);
  EXPECT_LAST_ERROR(-10, u"hTemplate type is not the one that is expected", u"hTemplate");

  ASSERT_EQ(NTemplateAddPalmsFromMemory(hMulti, kEmptyPalms.data(), 10, 0, &hOut), 0);
  EXPECT_EQ(Parts(hMulti)[3], hOut);
  // The iris slot is empty at this point, and removing from an empty slot still counts as success.
  EXPECT_EQ(NTemplateRemoveIrises(hMulti), 0);
  EXPECT_EQ(NTemplateRemovePalms(hMulti), 0);
  EXPECT_EQ(Parts(hMulti), (std::array<HNObject, 4>{nullptr, hFaces, nullptr, nullptr}));
}

TEST(MultiTemplate, CloneCopiesEveryPartAndClearEmptiesEverySlot) {
  const Object multi = MakeFullMultiTemplate();
  const std::vector<std::uint8_t> stored = SaveMulti(multi.get());
  // Empty finger and palm parts count too, so all four kinds are stored.
  ASSERT_EQ(stored[9], 4);
  HNObject hClone = nullptr;
  ASSERT_EQ(NTemplateClone(multi.get(), &hClone), 0);
  const Object clone(hClone);
  const std::array<HNObject, 4> originals = Parts(multi.get());
  const std::array<HNObject, 4> copies = Parts(hClone);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(copies[i], nullptr);
    // Different handles mean the clone owns parts of its own and does not share those of the
    // original.
    EXPECT_NE(copies[i], originals[i]);
  }
  EXPECT_EQ(IsPalmTemplate(copies[0]), 0);
  // The palm flag has to survive cloning, as it is what separates the two NFTemplate slots.
  EXPECT_EQ(IsPalmTemplate(copies[3]), 1);

  ASSERT_EQ(NTemplateClear(multi.get()), 0);
  EXPECT_EQ(Parts(multi.get()), (std::array<HNObject, 4>{}));
  EXPECT_EQ(SaveMulti(multi.get()), kEmptyMulti);
  // The clone still saves to the full bytes after the original was cleared, so the two share no
  // state that clearing could destroy.
  EXPECT_EQ(SaveMulti(hClone), stored);

  EXPECT_EQ(NTemplateClone(hClone, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"Argument is NULL", u"pHClonedTemplate");
}

struct MultiSaveCase {
  const char* name;
  bool withBuffer;
  NSizeType bufferSize;
  NResult result;
  // Null where the text is not compared, either because the call succeeds or because just the
  // result code is of interest.
  const char16_t* message;
};

TEST(MultiTemplate, SaveRefusesBuffersThatCannotHoldIt) {
  const Object multi = MakeFullMultiTemplate();
  NSizeType size = 0;
  ASSERT_EQ(NTemplateGetSize(multi.get(), 0, &size), 0);
  const std::vector<MultiSaveCase> cases = {
      {"no buffer with a size", false, size, -11, u"pBuffer is NULL"},
      {"buffer of size 0", true, 0, -10, u"bufferSize is less than required"},
      {"smaller than the header", true, 9, -10, u"bufferSize is less than required"},
      {"one byte short", true, size - 1, -10, nullptr},
      {"exactly the size", true, size, 0, nullptr},
  };
  for (const MultiSaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The real buffer has the full size in each case; just the announced bufferSize varies, so a
    // call that ignored it would still stay within the memory.
    std::vector<std::uint8_t> buffer(size);
    NSizeType written = 0;
    EXPECT_EQ(NTemplateSaveToMemory(multi.get(), c.withBuffer ? buffer.data() : nullptr,
                                    c.bufferSize, 0, &written),
              c.result);
    if (c.message != nullptr) {
      EXPECT_EQ(testsupport::LastMessage(), c.message);
    }
    // A refused save reports 0 bytes written, not the size that would have been needed.
    EXPECT_EQ(written, c.result == 0 ? size : 0);
  }
  EXPECT_EQ(NTemplateGetSize(multi.get(), 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
}

TEST(MultiTemplate, CalculateSizeChecksEachPartInOrder) {
  NSizeType size = 0;
  // A size of 0 means the part is absent. The result is the 10-byte header plus 10 for fingers and
  // 30 for irises.
  EXPECT_EQ(NTemplateCalculateSize(10, 0, 30, 0, &size), 0);
  EXPECT_EQ(size, 50u);
  // Both faces (5) and palms (3) are below the 10-byte minimum. The message names faces, which
  // fixes the order of the checks.
  EXPECT_EQ(NTemplateCalculateSize(0, 5, 0, 3, &size), -10);
  EXPECT_LAST_ERROR(-10, u"facesTemplateSize is less than minimal possible value", u"");
  EXPECT_EQ(NTemplateCalculateSize(10, 10, 10, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
  // The two sizes add up to 2^32, which no longer fits in 32 bits, so the sum has to be checked
  // before it is returned.
  EXPECT_EQ(NTemplateCalculateSize(0x80000000u, 0x80000000u, 0, 0, &size), -8);
  EXPECT_LAST_ERROR(-8, u"NTemplate size is greater than N_UINT_MAX", u"");
}

TEST(MultiTemplate, PackChecksEveryPartBeforeWriting) {
  const std::vector<std::uint8_t> faces = StoredContainer("NLT", {StoredFace({})});
  const std::vector<std::uint8_t> irises = StoredContainer("NET", {});
  const auto facesSize = static_cast<NSizeType>(faces.size());
  // Room for the outer header, the face part and the 10-byte empty palm part. The 0xAB filling
  // makes writes by a refused call visible.
  std::vector<std::uint8_t> buffer(10 + faces.size() + 10, 0xAB);
  const std::vector<std::uint8_t> untouched = buffer;
  NSizeType size = 0;
  // Packs faces and the empty palm part, with fingers and irises absent as null and 0. The three
  // parameters are the ones the refusals below vary.
  const auto pack = [&](const void* pFaces, NSizeType facesTemplateSize, NSizeType bufferSize) {
    return NTemplatePack(nullptr, 0, pFaces, facesTemplateSize, nullptr, 0, kEmptyPalms.data(), 10,
                         buffer.data(), bufferSize, &size);
  };
  EXPECT_EQ(pack(nullptr, facesSize, buffer.size()), -11);
  EXPECT_LAST_ERROR(-11, u"pFacesTemplate is NULL", u"pFacesTemplate");
  // An iris template with a matching size, so the signature is what is wrong with it.
  EXPECT_EQ(pack(irises.data(), 10, buffer.size()), -10);
  EXPECT_LAST_ERROR(-10, u"pFacesTemplate does not specify a NLTemplate", u"");
  EXPECT_EQ(pack(faces.data(), facesSize - 1, buffer.size()), -10);
  EXPECT_LAST_ERROR(-10, u"facesTemplateSize value is not equal to NLTemplate stored size", u"");
  // A pointer with size 0 is not treated as an absent part; the size is compared with the one
  // stored in the template.
  EXPECT_EQ(pack(faces.data(), 0, buffer.size()), -10);
  EXPECT_LAST_ERROR(-10, u"facesTemplateSize value is not equal to NLTemplate stored size", u"");
  EXPECT_EQ(pack(faces.data(), facesSize, buffer.size() - 1), -10);
  EXPECT_LAST_ERROR(-10, u"bufferSize is less than required", u"");
  // Covers the five refusals above at once: the checks have to be finished before the first byte
  // is written.
  EXPECT_EQ(buffer, untouched);

  ASSERT_EQ(pack(faces.data(), facesSize, buffer.size()), 0);
  EXPECT_EQ(size, buffer.size());
  const std::vector<std::uint8_t> expected = StoredContainer(kMultiSignature, {faces, kEmptyPalms});
  EXPECT_EQ(buffer, expected);

  // Parts saved into the buffer itself, one behind the other from its start,
  // each overlapping its final place.
  std::fill(buffer.begin(), buffer.end(), 0);
  std::copy(faces.begin(), faces.end(), buffer.begin());
  std::copy(kEmptyPalms.begin(), kEmptyPalms.end(), buffer.begin() + faces.size());
  // Both parts move up by 10 to make room for the header. The face part's final place covers the
  // bytes where the palm part still lies, and the header covers the start of the face part.
  // Packing in place thus needs the last part moved first and the header written at the end, or
  // data would be overwritten before it is moved.
  ASSERT_EQ(NTemplatePack(nullptr, 0, buffer.data(), facesSize, nullptr, 0,
                          buffer.data() + faces.size(), 10, buffer.data(), buffer.size(), &size),
            0);
  EXPECT_EQ(buffer, expected);
}

TEST(MultiTemplate, FailedCreateCloneOrAddLeavesNothing) {
  const Object multi = MakeFullMultiTemplate();
  const std::vector<std::uint8_t> stored = SaveMulti(multi.get());
  HNObject hOut = nullptr;
  NTemplateInfo info{};
  // The first function is the call under test and the second checks what a failed attempt left
  // behind. The series ends in a successful call, whose results remain in hOut and info.
  EveryAllocationFails(
      [&] { return NTemplateCreateFromMemory(stored.data(), stored.size(), 0, &info, &hOut); },
      [&] {
        EXPECT_EQ(hOut, nullptr);
        EXPECT_EQ(info.FingersInfo, nullptr);
        EXPECT_EQ(info.FacesInfo, nullptr);
        EXPECT_EQ(info.IrisesInfo, nullptr);
        EXPECT_EQ(info.PalmsInfo, nullptr);
      });
  // Releases what the successful attempt at the end produced.
  NTemplateInfoDispose(&info);
  NObjectFree(hOut);
  // hOut still holds the value of the handle freed above, so finding null after a failure means
  // that the clone call reset it.
  EveryAllocationFails([&] { return NTemplateClone(multi.get(), &hOut); },
                       [&] { EXPECT_EQ(hOut, nullptr); });
  NObjectFree(hOut);

  const Object target = NewMultiTemplate();
  // The handle belongs to multi, which outlives its use here as a copy source.
  const HNObject hFaces = Parts(multi.get())[1];
  EveryAllocationFails(
      [&] {
        // Cleared before each attempt because it still holds the freed clone's handle. The check
        // then shows that a failed add gives out no handle.
        hOut = nullptr;
        return NTemplateAddFacesCopy(target.get(), hFaces, &hOut);
      },
      [&] {
        EXPECT_EQ(hOut, nullptr);
        // The slot must be empty again after a failure, since the next attempt would otherwise be
        // refused because the template already contains faces.
        EXPECT_EQ(Parts(target.get()), (std::array<HNObject, 4>{}));
      });
  // The last attempt succeeded, so the target now holds the face part and nothing else; no
  // leftovers of the failed ones are saved with it.
  EXPECT_EQ(SaveMulti(target.get()),
            StoredContainer(kMultiSignature, {SaveWith(hFaces, 0, NLTemplateSaveToMemory)}));
}

// The records of a finger or palm part.
std::vector<fingertest::FingerRecordSnapshot> RecordsOf(HNObject hFingerTemplate) {
  NInt count = 0;
  EXPECT_EQ(NFTemplateGetRecordCount(hFingerTemplate, &count), 0);
  std::vector<fingertest::FingerRecordSnapshot> records;
  for (NInt i = 0; i < count; ++i) {
    HNObject hRecord = nullptr;
    EXPECT_EQ(NFTemplateGetRecord(hFingerTemplate, i, &hRecord), 0);
    // Takes a snapshot of each record, so two templates can be compared by content although their
    // handles differ.
    records.push_back(fingertest::Snapshot(hRecord));
  }
  return records;
}

void ExpectSameRecords(HNObject hExpected, HNObject hActual) {
  const auto expected = RecordsOf(hExpected);
  const auto actual = RecordsOf(hActual);
  // Must come before the loop, which uses the length of expected to index actual. A failed ASSERT
  // leaves this helper but not the calling test.
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Difference gives an empty string for equal records, so a failure prints what differs along
    // with the record's index.
    EXPECT_EQ(fingertest::Difference(expected[i], actual[i]), "") << i;
  }
}

TEST(MultiTemplate, FingerAndPalmPartsKeepTheirRecords) {
  const Object multi = NewMultiTemplate();
  HNObject hFingers = nullptr;
  HNObject hPalms = nullptr;
  HNObject hRecord = nullptr;
  ASSERT_EQ(NTemplateAddFingers(multi.get(), &hFingers), 0);
  ASSERT_EQ(NTemplateAddPalms(multi.get(), &hPalms), 0);
  // Fixed seeds make the random records repeatable: 1 and 2 for the fingers, 3 for the palm below.
  for (std::uint32_t seed = 1; seed <= 2; ++seed) {
    const Object finger =
        fingertest::RandomFingerRecord(seed, {.maxMinutiaType = 2, .blockOrientations = false});
    ASSERT_EQ(NFTemplateAddRecordCopy(hFingers, finger.get(), &hRecord), 0);
  }
  const Object palm = fingertest::RandomFingerRecord(3, {.isPalm = true});
  // This add overwrites hRecord, so from here on it refers to the palm record inside hPalms. The
  // bare save further down depends on that.
  ASSERT_EQ(NFTemplateAddRecordCopy(hPalms, palm.get(), &hRecord), 0);

  const std::vector<std::uint8_t> stored = SaveMulti(multi.get());
  EXPECT_EQ(NTemplateCheck(stored.data(), stored.size()), 0);
  HNObject hLoaded = nullptr;
  ASSERT_EQ(NTemplateCreateFromMemory(stored.data(), stored.size(), 0, nullptr, &hLoaded), 0);
  const Object loaded(hLoaded);
  const std::array<HNObject, 4> parts = Parts(hLoaded);
  ExpectSameRecords(hFingers, parts[0]);
  ExpectSameRecords(hPalms, parts[3]);
  // Compares the bytes as well, in addition to the record contents checked above.
  EXPECT_EQ(SaveMulti(hLoaded), stored);

  // A bare stored palm record becomes a palm part of one record.
  const std::vector<std::uint8_t> bare = SaveWith(hRecord, 0, NFRecordSaveToMemory);
  // The high four bits of byte 3 hold the major version. It has to be 3 for the checks below, as a
  // version 2 record would be placed in the finger slot.
  ASSERT_EQ(bare[3] >> 4, 3);
  HNObject hBare = nullptr;
  ASSERT_EQ(NTemplateCreateFromMemory(bare.data(), bare.size(), 0, nullptr, &hBare), 0);
  const Object fromBare(hBare);
  const std::array<HNObject, 4> bareParts = Parts(hBare);
  EXPECT_EQ(bareParts[0], nullptr);
  EXPECT_EQ(IsPalmTemplate(bareParts[3]), 1);
  // hPalms holds this one record, so the part made from the bare bytes must match it in count as
  // well as content.
  ExpectSameRecords(hPalms, bareParts[3]);
}

}  // namespace
