// Every reader of stored forms, fed damaged copies of good buffers: cut at
// every length, every bit of the structure flipped (the bytes of a feature
// block are opaque to the readers and stay as they are), and size, count and
// header fields set to values around their limits. Each copy is an exact-size heap block, so that
// the address sanitizer reports any read past its end. A reader may accept a
// damaged form that is still well formed; otherwise it answers -13 or -15.
// A form cut short is never well formed for a reader of the whole form; only
// the single-field readers, which look at the header alone, may take it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "records/face/StoredFaceForms.h"
#include "finger/FingerRecord.h"
#include "records/finger/FingerRecordTestSupport.h"
#include "records/finger/RandomFingerRecords.h"
#include "records/finger/StoredFingerForms.h"
#include "records/templates/StoredTemplateForms.h"

using namespace recordtest;

namespace {

using Reader = std::function<NResult(const std::uint8_t*, NSizeType)>;

// What of a form a reader looks at: the whole form, or its header alone (the
// single-field readers, and the template unpackers on a bare record, which
// they hand on whole).
enum class Reads { WholeForm, HeaderOnly };

// A reader and how much of the form it needs. The default is the strict one: a reader listed
// without a third member must refuse every cut copy.
struct NamedReader {
  const char* name;
  Reader read;
  Reads reads = Reads::WholeForm;
};

// A size, count or header-size field of a stored form.
struct Field {
  // The width is 1, 2 or 4 bytes, low byte first. Offset and width must lie inside the form,
  // because the bytes are indexed without a check.
  std::size_t offset;
  std::size_t width;
};

// Bytes [begin, end) of a stored form.
struct Range {
  std::size_t begin;
  std::size_t end;
};

// Holds one good form and derives its damaged copies in three passes: cuts, bit flips, field
// edits. Each copy carries a single kind of damage at a single place, since every pass starts
// again from bytes_. A form of 10 bytes with one 2-byte field and the default range gives 10 cuts,
// 80 flips and 15 edits, 105 copies in all.
class Mutations {
 public:
  // Bits are flipped within the structure ranges, the whole form by default.
  Mutations(std::vector<std::uint8_t> bytes, std::vector<Field> fields,
            std::vector<Range> structure = {})
      : bytes_(std::move(bytes)), fields_(std::move(fields)), structure_(std::move(structure)) {
    // Uses the member, not the parameter, which has been moved from by now. Ranges limit the flips
    // only; cuts and field edits take no notice of them.
    if (structure_.empty()) structure_.push_back({0, bytes_.size()});
  }

  // Calls visit(description, copy, cut) for every damaged copy; cut tells a
  // copy that ends early.
  void ForEach(const std::function<void(const std::string&, const ExactCopy&, bool)>& visit) const {
    // Runs from the empty buffer to one byte short of the form; the full length is left out
    // because it would not be a cut. For length 0 the copy still has a non-null pointer, with size
    // 0.
    for (std::size_t length = 0; length < bytes_.size(); ++length) {
      visit("cut at " + std::to_string(length), ExactCopy(bytes_, length), true);
    }
    // One working copy serves all flips, which saves copying the form for each bit; it equals
    // bytes_ whenever a new flip begins.
    std::vector<std::uint8_t> flipped = bytes_;
    for (const Range& range : structure_) {
      for (std::size_t offset = range.begin; offset < range.end; ++offset) {
        for (int bit = 0; bit < 8; ++bit) {
          flipped[offset] ^= static_cast<std::uint8_t>(1 << bit);
          visit("bit " + std::to_string(bit) + " of byte " + std::to_string(offset),
                ExactCopy(flipped), false);
          // Undoes the flip before the next one. Without it the damage would add up, and the
          // description would no longer tell what the reader was given.
          flipped[offset] = bytes_[offset];
        }
      }
    }
    for (const Field& field : fields_) {
      for (std::uint32_t value : FieldValues(field)) {
        std::vector<std::uint8_t> edited = bytes_;
        // Writes the low bytes of value and drops the rest. With a stored 0 in a 2-byte field,
        // stored - 1 is 0xFFFFFFFF and FF FF is written, while the description still shows the
        // untruncated 4294967295.
        for (std::size_t i = 0; i < field.width; ++i) {
          edited[field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        visit("field at " + std::to_string(field.offset) + " = " + std::to_string(value),
              ExactCopy(edited), false);
      }
    }
  }

 private:
  // Picks the values to try in a field. One byte is tried in full; a wider field gets 15 values:
  // small ones, neighbours of the stored value and its double, and the middle and top of the
  // range. A 2-byte field holding 2328 gets 2327, 2329, 4656, 32767, 32768, 65534 and 65535
  // besides the small ones. Duplicates are possible and only repeat a copy.
  std::vector<std::uint32_t> FieldValues(const Field& field) const {
    if (field.width == 1) {
      std::vector<std::uint32_t> all(256);
      for (std::uint32_t i = 0; i < 256; ++i) all[i] = i;
      return all;
    }
    // Rebuilds the stored value from the undamaged form, low byte first: 18 09 in hexadecimal
    // gives 0x0918, which is 2328.
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < field.width; ++i) {
      stored |= std::uint32_t{bytes_[field.offset + i]} << (8 * i);
    }
    // Any width other than 2 that gets here is given the 32-bit limit, so a new width needs its
    // own case.
    const std::uint32_t max = field.width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    return {0,          1,          9,          10,      14,          15,      16, 17,
            stored - 1, stored + 1, 2 * stored, max / 2, max / 2 + 1, max - 1, max};
  }

  std::vector<std::uint8_t> bytes_;
  std::vector<Field> fields_;
  std::vector<Range> structure_;
};

// Gives every copy to every reader and judges the result code alone. -13 and -15 are fine for any
// copy; 0 is fine for a full-length copy, and for a cut one only if the reader is marked
// HeaderOnly. Any other code is a failure even when the form is badly damaged.
void ExpectOnlyFormatFailures(const Mutations& mutations, const std::vector<NamedReader>& readers) {
  int unexpected = 0;
  mutations.ForEach([&](const std::string& description, const ExactCopy& buffer, bool cut) {
    for (const NamedReader& reader : readers) {
      const NResult result = reader.read(buffer.Data(), buffer.Size());
      const bool refused = result == -13 || result == -15;
      const bool mayAccept = !cut || reader.reads == Reads::HeaderOnly;
      // The counter stands last in the condition, so it rises only for unexpected results. The
      // first five are reported and the rest stay silent, which keeps a broken reader from
      // flooding the log with thousands of lines.
      if (!refused && !(result == 0 && mayAccept) && unexpected++ < 5) {
        ADD_FAILURE() << reader.name << ", " << description << ": " << result;
      }
    }
  });
}

// Makes an empty record to be reloaded later. EXPECT is used because a function that returns a
// value cannot hold an ASSERT; if creation leaves the handle null, the owner holds nothing and
// frees nothing.
Object NewRecord(NResult (*create)(NUInt, HNObject*), NUInt flags) {
  HNObject hRecord = nullptr;
  EXPECT_EQ(create(flags, &hRecord), 0);
  return Object(hRecord);
}

// Creates an object from the bytes and frees it again.
template <typename Create>
Reader Creating(Create create, NUInt flags) {
  // The function and flags are captured by value, so the reader may outlive the call to Creating.
  // The object is freed before returning, while the buffer still exists, which matters when the
  // flags let the object refer to that buffer.
  return [=](const std::uint8_t* data, NSizeType size) {
    HNObject hObject = nullptr;
    const NResult result = create(data, size, flags, nullptr, &hObject);
    NObjectFree(hObject);
    return result;
  };
}

// Loads each copy into the same record, so a load starts from whatever the load before it left,
// refused or not. The handle is borrowed: the caller's Object must live as long as the reader.
template <typename Load>
Reader Reloading(Load load, HNObject hRecord) {
  return [=](const std::uint8_t* data, NSizeType size) {
    return load(hRecord, data, size, 0, nullptr);
  };
}

// T is named by the caller and must be the type the export writes through its pointer; the value
// read is dropped and only the result code counts.
template <typename T, typename ReadField>
Reader ReadingField(ReadField read) {
  return [=](const std::uint8_t* data, NSizeType size) {
    T value{};
    return read(data, size, &value);
  };
}

// Fits unpackers with nine parameters. The first call asks for the record count alone, the second
// for the records' pointers and sizes.
template <typename Unpack>
Reader Walking(Unpack unpack) {
  return [=](const std::uint8_t* data, NSizeType size) {
    NInt count = 0;
    N_CHECK(unpack(data, size, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr));
    // Sized for the largest count a form can state, not for the count just read: the header stores
    // it in one byte, so 255 is the most and 256 entries are enough even for a damaged form.
    std::vector<const void*> records(256);
    std::vector<NSizeType> sizes(256);
    return unpack(data, size, nullptr, nullptr, nullptr, nullptr, nullptr, records.data(),
                  sizes.data());
  };
}

// Writes a face container by hand: a 10-byte header of signature, the byte 0x10, total size,
// header size and count, then the records back to back. Records of 20 and 30 bytes give a total of
// 60 and start at offsets 10 and 30. The count is one byte, so no more than 255 records fit.
std::vector<std::uint8_t> FaceContainer(const std::vector<std::vector<std::uint8_t>>& records) {
  Bytes bytes;
  std::uint32_t total = 10;
  for (const auto& record : records) total += static_cast<std::uint32_t>(record.size());
  bytes.Text("NLT").U8(0x10).U32(total).U8(10).U8(static_cast<std::uint32_t>(records.size()));
  for (const auto& record : records) bytes.Append(record);
  return bytes.Data();
}

// The caller says how the unpacker is to be judged: HeaderOnly when the form is a bare record,
// WholeForm for a container. The creators and the check must refuse cuts in both cases, and the
// count reader never has to.
std::vector<NamedReader> FaceTemplateReaders(Reads unpackReads = Reads::WholeForm) {
  return {
      {"NLTemplateCreateFromMemory", Creating(NLTemplateCreateFromMemory, 0)},
      {"NLTemplateCreateFromMemory referencing",
       Creating(NLTemplateCreateFromMemory, N_FLAG_REFERENCE_BUFFER)},
      {"NLTemplateUnpack", Walking(NLTemplateUnpack), unpackReads},
      {"NLTemplateCheck", NLTemplateCheck},
      {"NLTemplateGetRecordCountMem", ReadingField<NInt>(NLTemplateGetRecordCountMem),
       Reads::HeaderOnly},
  };
}

// The iris counterpart, with the same rule for unpackReads; it has no creator that references the
// buffer.
std::vector<NamedReader> IrisTemplateReaders(Reads unpackReads = Reads::WholeForm) {
  return {
      {"NETemplateCreateFromMemory", Creating(NETemplateCreateFromMemory, 0)},
      {"NETemplateUnpack", Walking(NETemplateUnpack), unpackReads},
      {"NETemplateCheck", NETemplateCheck},
      {"NETemplateGetRecordCountMem", ReadingField<NInt>(NETemplateGetRecordCountMem),
       Reads::HeaderOnly},
  };
}

// Offsets count from the start of a record, so a test on a container has to add the place where
// the record begins.
const std::vector<Field> kFaceRecordFields = {{4, 4}, {8, 1}, {10, 1}, {12, 4}};

// Two work records live through all three runs, one loaded without N_FLAG_REFERENCE_BUFFER and one
// with it, so each load meets the state left by earlier damage.
TEST(StoredFormMutation, FaceRecordReaders) {
  const Object aligned = NewRecord(NLRecordCreate, N_FLAG_RELOADABLE);
  const Object referencing = NewRecord(NLRecordCreate, N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER);
  std::vector<NamedReader> readers = {
      {"NLRecordCreateFromMemory", Creating(NLRecordCreateFromMemory, 0)},
      {"NLRecordLoadFromMemory aligned", Reloading(NLRecordLoadFromMemory, aligned.get())},
      {"NLRecordLoadFromMemory referencing", Reloading(NLRecordLoadFromMemory, referencing.get())},
      {"NLRecordCheck", NLRecordCheck},
      {"NLRecordGetQualityMem", ReadingField<NByte>(NLRecordGetQualityMem), Reads::HeaderOnly},
      {"NLRecordGetCbeffProductTypeMem", ReadingField<uint16_t>(NLRecordGetCbeffProductTypeMem),
       Reads::HeaderOnly},
  };
  // Template readers also take a bare record, so they get the same damaged records; their unpacker
  // is then excused for cut ones.
  for (const NamedReader& reader : FaceTemplateReaders(Reads::HeaderOnly)) {
    readers.push_back(reader);
  }

  ExpectOnlyFormatFailures(
      Mutations(StoredFace({.storedCount = 3, .subrecordSize = 5}), kFaceRecordFields), readers);
  ExpectOnlyFormatFailures(Mutations(StoredFace({.minor = 1, .storedCount = 2, .subrecordSize = 3}),
                                     {{4, 4}, {8, 1}, {10, 1}, {12, 4}}),
                           readers);
  // A form with minor 0 has its own field places: four bytes at 9 and one at 13 instead of one at
  // 10 and four at 12.
  ExpectOnlyFormatFailures(Mutations(StoredFace({.minor = 0, .storedCount = 2, .subrecordSize = 3}),
                                     {{4, 4}, {8, 1}, {9, 4}, {13, 1}}),
                           readers);
  // What the reloaded record holds after all that is still a record.
  EXPECT_FALSE(SaveFace(aligned.get()).empty());
}

TEST(StoredFormMutation, FaceTemplateReaders) {
  const std::vector<std::uint8_t> first = StoredFace({.storedCount = 2, .subrecordSize = 4});
  const std::vector<std::uint8_t> second =
      StoredFace({.minor = 0, .storedCount = 1, .subrecordSize = 3});
  // The container's own total size, header size and count; the fields of the records follow.
  std::vector<Field> fields = {{4, 4}, {8, 1}, {9, 1}};
  // The first record begins right after the 10-byte header, the second where the first ends. With
  // four fields for each record and three for the container, eleven fields are edited.
  for (std::size_t start : {std::size_t{10}, 10 + first.size()}) {
    for (const Field& field : kFaceRecordFields) {
      fields.push_back({start + field.offset, field.width});
    }
  }
  ExpectOnlyFormatFailures(Mutations(FaceContainer({first, second}), fields),
                           FaceTemplateReaders());
}

// The offsets hold only for the features MakeIrisRecord adds. The first feature header is at 16,
// and its 64 x 32 = 2048 bytes run from 20 to 2068; the second is at 2068, and its 16 x 16 = 256
// bytes run from 2072 to 2328, which is kStoredIrisSize. Other feature sizes move the last two
// fields and the second structure range.
const std::vector<Field> kIrisRecordFields = {{4, 2},  {6, 1},    {15, 1},  {16, 2},
                                              {18, 2}, {2068, 2}, {2070, 2}};
// The header and the two feature headers; the rest is feature data.
const std::vector<Range> kIrisRecordStructure = {{0, 20}, {2068, 2072}};

TEST(StoredFormMutation, IrisRecordReaders) {
  // NERecordCreate takes two more arguments than NewRecord passes on, so a lambda supplies them;
  // it captures nothing and therefore converts to the plain function pointer that NewRecord
  // expects.
  const Object copying = NewRecord(
      [](NUInt flags, HNObject* pHRecord) { return NERecordCreate(1, 1, flags, pHRecord); },
      N_FLAG_RELOADABLE);
  const Object referencing = NewRecord(
      [](NUInt flags, HNObject* pHRecord) { return NERecordCreate(1, 1, flags, pHRecord); },
      N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER);
  std::vector<NamedReader> readers = {
      {"NERecordCreateFromMemory", Creating(NERecordCreateFromMemory, 0)},
      {"NERecordLoadFromMemory copying", Reloading(NERecordLoadFromMemory, copying.get())},
      {"NERecordLoadFromMemory referencing", Reloading(NERecordLoadFromMemory, referencing.get())},
      {"NERecordGetWidthMem", ReadingField<uint16_t>(NERecordGetWidthMem), Reads::HeaderOnly},
      {"NERecordGetPositionMem", ReadingField<NInt>(NERecordGetPositionMem), Reads::HeaderOnly},
      {"NERecordGetCbeffProductTypeMem", ReadingField<uint16_t>(NERecordGetCbeffProductTypeMem),
       Reads::HeaderOnly},
  };
  for (const NamedReader& reader : IrisTemplateReaders(Reads::HeaderOnly)) {
    readers.push_back(reader);
  }
  // The structure ranges cover 24 bytes, so 192 bits are flipped instead of the 18624 of the whole
  // form. Cuts still fall at every length, inside the feature data too.
  ExpectOnlyFormatFailures(
      Mutations(SaveIris(MakeIrisRecord().get()), kIrisRecordFields, kIrisRecordStructure),
      readers);
  // The record loaded without N_FLAG_REFERENCE_BUFFER is the one saved here, because every damaged
  // copy has been freed by now.
  EXPECT_FALSE(SaveIris(copying.get()).empty());
}

TEST(StoredFormMutation, IrisTemplateReaders) {
  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  Bytes bytes;
  // The same record twice behind a 10-byte header, with a total of 10 + 2 x 2328 = 4666.
  bytes.Text("NET").U8(0x10).U32(10 + 2 * kStoredIrisSize).U8(10).U8(2).Append(iris).Append(iris);
  std::vector<Field> fields = {{4, 4}, {8, 1}, {9, 1}};
  std::vector<Range> structure = {{0, 10}};
  // Shifts the record's fields and ranges to both places. For the second record, which starts at
  // 2338, the ranges become 2338 to 2358 and 4406 to 4410.
  for (std::size_t start : {std::size_t{10}, 10 + std::size_t{kStoredIrisSize}}) {
    for (const Field& field : kIrisRecordFields) {
      fields.push_back({start + field.offset, field.width});
    }
    for (const Range& range : kIrisRecordStructure) {
      structure.push_back({start + range.begin, start + range.end});
    }
  }
  ExpectOnlyFormatFailures(Mutations(bytes.Data(), fields, structure), IrisTemplateReaders());
}

// Finger records read eagerly, with their minutia sets deferred and then
// parsed, reloaded with the matchers' gallery flags, and checked.
std::vector<NamedReader> FingerRecordReaders(HNObject hWork) {
  // The flags of the gallery reload below, which leaves out several parts of the record; the two
  // creating readers run without them.
  constexpr NUInt kGallery = NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS |
                             NFR_SKIP_CURVATURES | NFR_SKIP_GS | NFR_MAIN_SUBRECORD_ONLY;
  // Updates each minutia set through the table of member pointers. Damage inside a deferred set
  // may show only here, so a deferred reader's answer is the load's result followed by this one.
  const auto updateAll = [](HNObject hRecord) {
    NFRecord& record = *fingertest::FingerFields(hRecord);
    for (NFSubRecord NFRecord::*set : nrec::kSubRecords)
      N_CHECK(NFSubRecordUpdate(&(record.*set).header));
    return NResult{N_OK};
  };
  return {
      {"NFRecordCreateFromMemory", Creating(NFRecordCreateFromMemory, 0)},
      {"NFRecordCreateFromMemory deferred",
       [=](const std::uint8_t* data, NSizeType size) {
         HNObject hRecord = nullptr;
         NResult result =
             NFRecordCreateFromMemory(data, size, N_FLAG_REFERENCE_BUFFER, nullptr, &hRecord);
         // The sets are updated only if a record was made, and before it is freed; the buffer they
         // refer to lives until the reader returns.
         if (result == 0) result = updateAll(hRecord);
         NObjectFree(hRecord);
         return result;
       }},
      {"NFRecordLoadFromMemory gallery",
       [=](const std::uint8_t* data, NSizeType size) {
         // The load and the update must share one call: hWork refers to the buffer, which is gone
         // once the visit ends.
         N_CHECK(NFRecordLoadFromMemory(hWork, data, size, kGallery | N_FLAG_REFERENCE_BUFFER,
                                        nullptr));
         return updateAll(hWork);
       }},
      {"NFRecordCheck", NFRecordCheck},
  };
}

// Bits are flipped after the signature: a buffer without it is version 1.
std::vector<Range> AfterSignature(const std::vector<std::uint8_t>& bytes) {
  // Leaves the first three bytes out of the flips. Cuts are not affected and still include lengths
  // below three, which every whole-form reader must refuse.
  return {{3, bytes.size()}};
}

TEST(StoredFormMutation, FingerRecordReaders) {
  const Object work = fingertest::NewFingerRecord(N_FLAG_RELOADABLE);
  const std::vector<NamedReader> readers = FingerRecordReaders(work.get());
  // These places belong to the exact bytes GoldenVersion2 returns and serve both versions tried
  // below; a change to that form has to be followed here.
  const std::vector<Field> version2Fields = {{4, 2},  {6, 1},  {24, 1}, {25, 1}, {36, 1}, {37, 2},
                                             {51, 1}, {52, 1}, {57, 1}, {58, 1}, {66, 1}, {67, 1},
                                             {72, 2}, {74, 1}, {75, 1}, {79, 1}, {85, 2}};
  for (const std::uint32_t version : {0x23u, 0x22u}) {
    const std::vector<std::uint8_t> bytes = fingertest::GoldenVersion2(version);
    ExpectOnlyFormatFailures(Mutations(bytes, version2Fields, AfterSignature(bytes)), readers);
  }
  // The field at 4 is four bytes wide here, against two in version 2, and the other places differ
  // as well, so the two lists cannot be shared.
  const std::vector<Field> version3Fields = {{4, 4},  {8, 2},  {23, 1}, {27, 1}, {28, 1},
                                             {29, 1}, {30, 1}, {32, 4}, {36, 1}, {38, 2},
                                             {40, 4}, {72, 4}, {76, 1}, {78, 2}, {80, 4}};
  const std::vector<std::uint8_t> palmVersion3 = fingertest::GoldenVersion3();
  ExpectOnlyFormatFailures(Mutations(palmVersion3, version3Fields, AfterSignature(palmVersion3)),
                           readers);
  // A finger record in version 3 keeps compact ridge counts.
  const std::vector<std::uint8_t> fingerVersion3 = SaveWith(
      fingertest::GoldenFingerRecord().get(), 3u << NFR_VERSION_SHIFT, NFRecordSaveToMemory);
  // Only some of the version 3 fields are edited for this form; the bit flips still reach
  // everything after the signature.
  ExpectOnlyFormatFailures(Mutations(fingerVersion3, {{4, 4}, {32, 4}, {36, 1}, {38, 2}, {40, 4}},
                                     AfterSignature(fingerVersion3)),
                           readers);
  // What the work record holds after all that is still a record.
  NSizeType size = 0;
  EXPECT_EQ(NFRecordGetSize(work.get(), 0, &size), 0);
}

// A version 1 form with every part: ten minutiae with curvatures and Gs,
// four singular points and a 6 x 5 grid with runs, differences and skips.
std::vector<std::uint8_t> StoredFingerV1() {
  // Builds the record through the public calls and saves it. The checks are EXPECT because the
  // function returns a value.
  const Object record = fingertest::NewFingerRecord();
  EXPECT_EQ(NFRecordSetMinutiaFormat(record.get(), 7), 0);
  for (uint16_t i = 0; i < 10; ++i) {
    // The factors keep all ten minutiae different and in range: for i = 9 the first two members
    // are 383 and 351, and 25 x 9 = 225 still fits a byte.
    const NFMinutia minutia = {static_cast<uint16_t>(50 + 37 * i),
                               static_cast<uint16_t>(900 - 61 * i),
                               i % 3,
                               static_cast<NByte>(25 * i),
                               0,
                               static_cast<NByte>(i),
                               static_cast<NByte>(200 - i)};
    EXPECT_EQ(NFRecordAddMinutia(record.get(), &minutia), 0);
  }
  const NFCore core = {400, 400, 77};
  const NFDelta delta = {300, 700, -1, -1, -1};
  const NFDoubleCore doubleCore = {420, 380};
  // The same core is added twice on purpose of count: with the delta and the double core that
  // makes the four singular points on which the offsets in the V1 test rest.
  EXPECT_EQ(NFRecordAddCore(record.get(), &core), 0);
  EXPECT_EQ(NFRecordAddCore(record.get(), &core), 0);
  EXPECT_EQ(NFRecordAddDelta(record.get(), &delta), 0);
  EXPECT_EQ(NFRecordAddDoubleCore(record.get(), &doubleCore), 0);
  // The grid must be provided before the copy below, which writes 6 x 5 = 30 bytes into it.
  EXPECT_EQ(NTestNFRecordProvideBlockOrientations(record.get(), 6, 5, NFalse), 0);
  // Mixes the patterns a stored grid can have: steps of 2 from 10 to 20, a run of three 30s, runs
  // of three and twelve 255s, and a jump from 5 to 119.
  const NByte grid[30] = {10,  12,  14,  16,  18,  20,  255, 255, 255, 30, 30,  30,  255, 255, 255,
                          255, 255, 255, 255, 255, 255, 255, 255, 255, 5,  119, 255, 7,   8,   9};
  std::memcpy(fingertest::FingerFields(record.get())->BlockOrientations, grid, sizeof grid);
  return SaveWith(record.get(), NFR_SAVE_BLOCKED_ORIENTS, NFRecordSaveToMemoryV1);
}

TEST(StoredFormMutation, FingerRecordV1Readers) {
  const Object reloaded = fingertest::NewFingerRecord(N_FLAG_RELOADABLE);
  const std::vector<NamedReader> readers = {
      {"NFRecordCreateFromMemory", Creating(NFRecordCreateFromMemory, 0)},
      {"NFRecordCreateFromMemory skipping",
       Creating(NFRecordCreateFromMemory,
                NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS | NFR_SKIP_CURVATURES)},
      {"NFRecordLoadFromMemory", Reloading(NFRecordLoadFromMemory, reloaded.get())},
      {"NFRecordCheck", NFRecordCheck},
      {"NFRecordGetGMem", ReadingField<NByte>(NFRecordGetGMem), Reads::HeaderOnly},
      {"NFRecordGetWidthMem", ReadingField<uint16_t>(NFRecordGetWidthMem), Reads::HeaderOnly},
  };
  const std::vector<std::uint8_t> bytes = StoredFingerV1();
  // The offsets below hold only for this kind of form, so the test stops here if the first byte is
  // another.
  ASSERT_EQ(bytes[0], 15);
  // The counts: minutiae, singular points, the grid's two sides.
  const std::size_t points = 7 + 10 * 5;
  // Seven bytes come before the ten minutiae of five bytes each, so the count of singular points
  // is at 57. Four points of four bytes follow it, which puts the grid's sides at 74 and 75. No
  // range is given, so the first bytes are flipped too.
  ExpectOnlyFormatFailures(
      Mutations(bytes, {{5, 2}, {points, 1}, {points + 1 + 4 * 4, 1}, {points + 2 + 4 * 4, 1}}),
      readers);
  EXPECT_FALSE(SaveWith(reloaded.get(), NFR_SAVE_BLOCKED_ORIENTS, NFRecordSaveToMemoryV1).empty());
}

// Small records, so that every bit of the templates around them can be
// flipped: finger records in versions 2 and 3 and a palm record.
std::vector<std::uint8_t> SmallStoredFingerRecord(std::uint32_t seed, bool isPalm, NUInt version) {
  // The limits keep the form short, since each byte costs eight copies and each copy goes to every
  // reader.
  const fingertest::RandomRecordShape shape = {.isPalm = isPalm,
                                               .maxMinutiae = 4,
                                               .maxMinutiaType = 2,
                                               .additionalSets = false,
                                               .blockOrientations = false};
  std::vector<std::uint8_t> stored = SaveWith(fingertest::RandomFingerRecord(seed, shape).get(),
                                              version << NFR_VERSION_SHIFT, NFRecordSaveToMemory);
  // SaveWith answers a failure with an empty vector; it is caught here, before ContainerFields
  // looks into the record.
  EXPECT_FALSE(stored.empty());
  return stored;
}

// The container's size, header size and count, and each record's size.
std::vector<Field> ContainerFields(std::size_t start,
                                   const std::vector<std::vector<std::uint8_t>>& records) {
  // The start is where the container itself begins, so the function also serves a container nested
  // in another. With start 0 and records of 60 and 90 bytes, the records' size fields are at 14
  // and 74.
  std::vector<Field> fields = {{start + 4, 4}, {start + 8, 1}, {start + 9, 1}};
  std::size_t offset = start + 10;
  for (const auto& record : records) {
    // The high half of a record's fourth byte tells the width of its size field: 0x23 gives 2 and
    // so two bytes, anything else four. The record must have at least four bytes.
    fields.push_back({offset + 4, record[3] >> 4 == 2 ? std::size_t{2} : std::size_t{4}});
    offset += record.size();
  }
  return fields;
}

// Mutations of a form that every reader takes as it is.
Mutations OfReadable(const std::vector<std::uint8_t>& bytes, std::vector<Field> fields,
                     const std::vector<NamedReader>& readers) {
  // The undamaged form has to pass first. If a reader refused it, it would refuse nearly every
  // copy as well, and the mutation run would pass without testing much.
  const ExactCopy buffer(bytes);
  for (const NamedReader& reader : readers) {
    EXPECT_EQ(reader.read(buffer.Data(), buffer.Size()), 0) << reader.name;
  }
  return Mutations(bytes, std::move(fields));
}

std::vector<NamedReader> FingerTemplateReaders() {
  return {
      {"NFTemplateCreateFromMemory", Creating(NFTemplateCreateFromMemory, 0)},
      {"NFTemplateCreateFromMemory deferred",
       Creating(NFTemplateCreateFromMemory, N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER)},
      {"NFTemplateUnpack",
       [](const std::uint8_t* data, NSizeType size) {
         // Walking does not fit, because this unpacker has one more output, isPalm. The two passes
         // are the same: count first, then records and sizes into arrays that hold any one-byte
         // count.
         NInt count = 0;
         N_CHECK(NFTemplateUnpack(data, size, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                  nullptr, nullptr));
         std::vector<const void*> records(256);
         std::vector<NSizeType> sizes(256);
         NBool isPalm = 0;
         return NFTemplateUnpack(data, size, &isPalm, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 records.data(), sizes.data());
       }},
      {"NFTemplateCheck", NFTemplateCheck},
      {"NFTemplateIsPalmMem", ReadingField<NBool>(NFTemplateIsPalmMem), Reads::HeaderOnly},
      {"NFTemplateGetRecordCountMem", ReadingField<NInt>(NFTemplateGetRecordCountMem),
       Reads::HeaderOnly},
  };
}

TEST(StoredFormMutation, FingerTemplateReaders) {
  // One record in version 2 and one in version 3, so that both widths of the size field occur in
  // one container.
  const std::vector<std::vector<std::uint8_t>> fingers = {SmallStoredFingerRecord(1, false, 2),
                                                          SmallStoredFingerRecord(2, false, 3)};
  const std::vector<std::vector<std::uint8_t>> palms = {SmallStoredFingerRecord(3, true, 3)};
  const std::vector<NamedReader> readers = FingerTemplateReaders();
  ExpectOnlyFormatFailures(
      OfReadable(StoredContainer("NFT", fingers), ContainerFields(0, fingers), readers), readers);
  ExpectOnlyFormatFailures(
      OfReadable(StoredContainer("NPT", palms), ContainerFields(0, palms), readers), readers);
}

TEST(StoredFormMutation, MultiTemplateReaders) {
  const std::vector<std::vector<std::uint8_t>> fingers = {SmallStoredFingerRecord(4, false, 2)};
  const std::vector<std::vector<std::uint8_t>> faces = {
      StoredFace({.storedCount = 1, .subrecordSize = 3})};
  const std::vector<std::vector<std::uint8_t>> palms = {SmallStoredFingerRecord(5, true, 3)};
  // Three bytes are too few for ContainerFields, which reads a record's fourth byte; the loop
  // below therefore gives it an empty list for this part.
  const std::vector<std::vector<std::uint8_t>> unknown = {std::vector<std::uint8_t>(3, 7)};
  // Five parts in stored order: three with a record of a known kind, one with an unknown
  // signature, and NET with no records, which is a bare container header.
  const std::vector<std::pair<std::string_view, std::vector<std::vector<std::uint8_t>>>> parts = {
      {"NFT", fingers}, {"NLT", faces}, {"NXT", unknown}, {"NET", {}}, {"NPT", palms}};
  std::vector<std::vector<std::uint8_t>> stored;
  std::vector<Field> fields = {{4, 4}, {8, 1}, {9, 1}};
  // Tracks where the next part begins. The first follows the outer 10-byte header, so its size,
  // header size and count are at 14, 18 and 19.
  std::size_t start = 10;
  for (const auto& [signature, records] : parts) {
    stored.push_back(StoredContainer(signature, records));
    // The unknown part's content is opaque.
    for (const Field& field :
         ContainerFields(start, signature == "NXT" ? decltype(records){} : records)) {
      fields.push_back(field);
    }
    start += stored.back().size();
  }
  const std::vector<NamedReader> readers = {
      {"NTemplateCreateFromMemory", Creating(NTemplateCreateFromMemory, 0)},
      {"NTemplateUnpack",
       [](const std::uint8_t* data, NSizeType size) {
         // Four pairs of outputs for a form of five parts: the unknown one has no pair of its own.
         // All start as null and zero, and their final values are not checked.
         const void* parts[4] = {};
         NSizeType sizes[4] = {};
         return NTemplateUnpack(data, size, nullptr, nullptr, nullptr, nullptr, &parts[0],
                                &sizes[0], &parts[1], &sizes[1], &parts[2], &sizes[2], &parts[3],
                                &sizes[3]);
       }},
      {"NTemplateCheck", NTemplateCheck},
  };
  // The parts are nested whole, so flips and cuts reach the outer header, the part headers and the
  // records inside them in one run.
  ExpectOnlyFormatFailures(OfReadable(StoredContainer(kMultiSignature, stored), fields, readers),
                           readers);
}

}  // namespace
