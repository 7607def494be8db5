/*
 * Checks the stored byte form of face and iris templates, mostly through functions that work on
 * raw memory. Container builds a well-formed image, and the tests then change a size, version or
 * signature byte, or cut or extend the image, to reach one particular refusal. Unpack turns the
 * two-call protocol of the unpack functions into one Unpacked value whose record pointers lead
 * into the caller's buffer, so that buffer must outlive the result. The tables pair an input with
 * a result code and message, and the last error is read straight after the call that set it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "records/face/StoredFaceForms.h"
#include "support/ErrorTestSupport.h"

using namespace recordtest;

namespace {

using UnpackFunction = NResult (*)(const void*, NSizeType, NByte*, NByte*, NSizeType*, NByte*,
                                   NInt*, const void**, NSizeType*);

// Builds the image that the tests expect or damage. The total covers header and records, so a
// 12-byte header with records of 28 and 19 bytes stores 59. headerSize must be at least 10: the
// subtraction below is unsigned and would wrap for less. Header bytes past the tenth are 0xEE, so
// a reader that ignored the stored header size would meet filler where it looks for a record
// signature.
std::vector<std::uint8_t> Container(std::string_view signature,
                                    const std::vector<std::vector<std::uint8_t>>& records,
                                    std::uint32_t headerSize = 10) {
  std::vector<std::uint8_t> body;
  for (const auto& record : records) body.insert(body.end(), record.begin(), record.end());
  Bytes bytes;
  bytes.Text(signature).U8(0x10).U32(static_cast<std::uint32_t>(headerSize + body.size()));
  bytes.U8(headerSize).U8(static_cast<std::uint32_t>(records.size()));
  bytes.Fill(headerSize - 10, 0xEE).Append(body);
  return bytes.Data();
}

// The version bytes and the count start at values that no successful case expects, so an output
// the call failed to write shows up in the comparison.
struct Unpacked {
  NResult result = 0;
  NByte major = 0xFF;
  NByte minor = 0xFF;
  NSizeType size = 0;
  NByte headerSize = 0;
  NInt count = -1;
  std::vector<const void*> records;
  std::vector<NSizeType> sizes;
};

// Unpacks as a caller does: once for the count, once with arrays of that size.
Unpacked Unpack(UnpackFunction unpack, const ExactCopy& buffer) {
  Unpacked out;
  out.result = unpack(buffer.Data(), buffer.Size(), &out.major, &out.minor, &out.size,
                      &out.headerSize, &out.count, nullptr, nullptr);
  // After a failure count may still be -1, which the conversion to std::size_t below would turn
  // into an enormous array size.
  if (out.result != 0) return out;
  // Never empty, so that the arrays are given even for no records.
  out.records.resize(std::max<std::size_t>(out.count, 1));
  out.sizes.resize(std::max<std::size_t>(out.count, 1));
  // The header outputs are null here because the first call has already filled them; this call is
  // made for the record pointers and sizes.
  out.result = unpack(buffer.Data(), buffer.Size(), nullptr, nullptr, nullptr, nullptr, nullptr,
                      out.records.data(), out.sizes.data());
  return out;
}

// Pins the header layout byte by byte: three signature bytes, version 1.0 as the nibbles of 0x10,
// the total size as four little-endian bytes, the header size and the count. Loading those ten
// bytes again must give a template without records.
TEST(TemplateContainer, EmptyFaceTemplateIsTenBytes) {
  HNObject hTemplate = nullptr;
  ASSERT_EQ(NLTemplateCreate(&hTemplate), 0);
  const Object faceTemplate(hTemplate);
  const std::vector<std::uint8_t> stored = SaveWith(hTemplate, 0, NLTemplateSaveToMemory);
  EXPECT_EQ(stored, (std::vector<std::uint8_t>{'N', 'L', 'T', 0x10, 10, 0, 0, 0, 10, 0}));
  HNObject hLoaded = nullptr;
  ASSERT_EQ(NLTemplateCreateFromMemory(stored.data(), 10, 0, nullptr, &hLoaded), 0);
  const Object loaded(hLoaded);
  NInt count = -1;
  ASSERT_EQ(NLTemplateGetRecordCount(hLoaded, &count), 0);
  EXPECT_EQ(count, 0);
}

// message is compared for refusals and size for successes, so the other one is a placeholder in
// each row. count is kept apart from sizes.size() so that a row can give a negative count.
struct SizeCase {
  const char* name;
  NInt count;
  std::vector<NSizeType> sizes;
  // Asks for a null pointer explicitly, since data() of an empty vector may or may not be null.
  bool nullSizes;
  NResult result;
  const char16_t* message;
  NSizeType size;
};

TEST(TemplateContainer, CalculateSize) {
  // The rows sit on the limits: a face record needs 15 bytes, so 14 is refused, and 0xFFFFFFF0 +
  // 0x20 is 0x100000010, which no longer fits in 32 bits. The good case adds up to 10 + 15 + 20 =
  // 45. With a count of zero the sizes may be null.
  const SizeCase cases[] = {
      {"negative count", -1, {}, false, -12, u"recordCount is less than zero", 0},
      {"256 records", 256, std::vector<NSizeType>(256, 15), false, -12,
       u"recordCount is greater than NLT_MAX_RECORD_COUNT", 0},
      {"no sizes", 1, {}, true, -11, u"arRecordSizes is NULL", 0},
      {"no records, no sizes", 0, {}, true, 0, nullptr, 10},
      {"a record of 14 bytes",
       2,
       {15, 14},
       false,
       -10,
       u"One of arRecordSizes elements is less than minimal possible value",
       0},
      {"past 32 bits",
       2,
       {0xFFFFFFF0u, 0x20},
       false,
       -8,
       u"NLTemplate size is greater than N_UINT_MAX",
       0},
      {"two records", 2, {15, 20}, false, 0, nullptr, 45},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSizeType size = 0;
    EXPECT_EQ(NLTemplateCalculateSize(c.count, c.nullSizes ? nullptr : c.sizes.data(), &size),
              c.result);
    if (c.result == 0) {
      EXPECT_EQ(size, c.size);
    } else {
      // Compares the message alone, because the table does not record which argument name goes
      // with it.
      EXPECT_EQ(testsupport::LastMessage(), c.message);
    }
  }
  // The smallest iris record is 16 bytes, one more than for a face record. With a count of 1 the
  // 15 is not looked at; with 2 it is refused. The count of 300 must be refused before the sizes
  // are read, as the array holds two.
  const NSizeType irisSizes[] = {16, 15};
  NSizeType size = 0;
  EXPECT_EQ(NETemplateCalculateSize(1, irisSizes, &size), 0);
  EXPECT_EQ(NETemplateCalculateSize(2, irisSizes, &size), -10);
  EXPECT_EQ(NETemplateCalculateSize(300, irisSizes, &size), -12);
  EXPECT_LAST_ERROR(-12, u"recordCount is greater than NET_MAX_RECORD_COUNT", u"");
  // No records and null sizes are a valid pair, so the missing output is what gets reported.
  EXPECT_EQ(NLTemplateCalculateSize(0, nullptr, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
}

// bufferSize is what the call is told, not the real size of the buffer, which stays at 100 bytes
// in every row.
struct PackCase {
  const char* name;
  std::vector<const void*> records;
  std::vector<NSizeType> sizes;
  NSizeType bufferSize;
  NResult result;
  const char16_t* message;
};

TEST(TemplateContainer, PackRefusesBadElementsAndLeavesTheBufferAlone) {
  const std::vector<std::uint8_t> face = StoredFace({});
  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  const auto faceSize = static_cast<NSizeType>(face.size());
  // The first row is one byte short of the 10-byte header plus the record. The iris row passes a
  // face record's size, yet the error concerns the kind of record, not its size. In the last row
  // the given size disagrees with the one stored inside the record.
  const PackCase cases[] = {
      {"buffer too small",
       {face.data()},
       {faceSize},
       10 + faceSize - 1,
       -10,
       u"bufferSize is less than required"},
      {"null element",
       {face.data(), nullptr},
       {faceSize, faceSize},
       100,
       -10,
       u"One of arPRecords elements is NULL"},
      {"iris record",
       {iris.data()},
       {faceSize},
       100,
       -10,
       u"One of arPRecords elements does not specify a NLRecord"},
      {"size differs",
       {face.data()},
       {faceSize - 1},
       100,
       -10,
       u"One of arRecordSizes elements value is not equal to corresponding NLRecord stored size"},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh zeroed buffer for each row, so the comparison after the call shows that neither the
    // header nor an earlier good element was written before the refusal.
    std::vector<std::uint8_t> buffer(100, 0);
    NSizeType size = 0;
    EXPECT_EQ(NLTemplatePack(static_cast<NInt>(c.records.size()), c.records.data(), c.sizes.data(),
                             buffer.data(), c.bufferSize, &size),
              c.result);
    EXPECT_LAST_ERROR(c.result, c.message, u"");
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(100, 0));
  }
  // A null argument gives -11 and is named in the error, unlike the bad elements above, which give
  // -10 and an empty name.
  NSizeType size = 0;
  const NSizeType sizes[] = {faceSize};
  std::uint8_t buffer[64];
  EXPECT_EQ(NLTemplatePack(1, nullptr, sizes, buffer, 64, &size), -11);
  EXPECT_LAST_ERROR(-11, u"arPRecords is NULL", u"arPRecords");
  const void* records[] = {face.data()};
  EXPECT_EQ(NLTemplatePack(1, records, sizes, nullptr, 64, &size), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(NLTemplatePack(1, records, sizes, buffer, 64, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
}

// Records that already lie in the destination, where the packed template
// overlaps them, move like memmove (the sanitizer reports an overlapping
// memcpy).
TEST(TemplateContainer, PackMovesRecordsThatOverlapTheirPlace) {
  // The records take 18 + 2 * 30 = 78 and 18 + 7 = 25 bytes, so the buffer holds 10 + 78 + 25 =
  // 113.
  const std::vector<std::uint8_t> first = StoredFace({.storedCount = 2, .subrecordSize = 30});
  const std::vector<std::uint8_t> second = StoredFace({.storedCount = 1, .subrecordSize = 7});
  std::vector<std::uint8_t> buffer(10 + first.size() + second.size());
  // The first record lies at 5 and must move to 10, so source and destination share 73 bytes. The
  // header will cover bytes 0 to 9, the start of this source included, so it must not be written
  // before the record has been moved or its bytes kept.
  std::copy(first.begin(), first.end(), buffer.begin() + 5);
  // The second record already lies at its final place, offset 88, where the first one ends after
  // its move.
  std::copy(second.begin(), second.end(), buffer.end() - static_cast<long>(second.size()));
  const void* records[] = {buffer.data() + 5, buffer.data() + buffer.size() - second.size()};
  const NSizeType sizes[] = {static_cast<NSizeType>(first.size()),
                             static_cast<NSizeType>(second.size())};
  NSizeType size = 0;
  ASSERT_EQ(NLTemplatePack(2, records, sizes, buffer.data(), static_cast<NSizeType>(buffer.size()),
                           &size),
            0);
  EXPECT_EQ(buffer, Container("NLT", {first, second}));
}

// Two results are kept because the call without arrays checks the header alone: a damaged record
// gives 0 there and fails in the second call, while a bad header fails in both.
struct UnpackCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  NResult countResult;  // the first call, without arrays
  NResult result;       // the second call, walking the records
  const char16_t* message;
};

// Takes the bytes by value, so one good image can serve several rows. Offset 4 is the template's
// total size; a face record has its own size at offset 4 from its start.
std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> bytes, std::size_t offset,
                                   std::uint32_t size) {
  PutU32(bytes, offset, size);
  return bytes;
}

TEST(TemplateContainer, UnpackWalksFaceRecords) {
  // Each record is 18 + 3 = 21 bytes, which makes the two-record image 52 bytes long, with the
  // second record's size field at 10 + 21 + 4 = 35.
  const std::vector<std::uint8_t> small = StoredFace({.storedCount = 1, .subrecordSize = 3});
  const std::vector<std::uint8_t> twoRecords = Container("NLT", {small, small});
  std::vector<std::uint8_t> longer = twoRecords;
  longer.push_back(0);
  // The total is raised along with the extra byte, so the byte belongs to the declared template
  // and is found as a remainder after the walk.
  PutU32(longer, 4, static_cast<std::uint32_t>(longer.size()));
  std::vector<std::uint8_t> emptyButLonger = Container("NLT", {});
  emptyButLonger.resize(12, 0);
  PutU32(emptyButLonger, 4, 12);
  std::vector<std::uint8_t> iris = Container("NLT", {SaveIris(MakeIrisRecord().get())});

  // A size of 22 is one more than the 21 bytes left for the second record. A size of 0 has to be
  // refused as well, since a walk that advanced by it would stay in place. In the row with fewer
  // than 15 bytes left, the second record is cut to 14 and so has no complete header.
  const UnpackCase cases[] = {
      {"neither NLT nor NLR", Bytes().Text("NET").Fill(20, 0), -13, -13,
       u"Invalid NLTemplate format identifier"},
      {"two bytes", Bytes().Text("NL"), -15, -15, u"Unexpected end of stream"},
      {"nine bytes", Bytes().Text("NLT").Fill(6, 0), -15, -15, u"Unexpected end of stream"},
      {"major 2", Bytes().Text("NLT").U8(0x20).U32(10).U8(10).U8(0), -13, -13,
       u"Invalid NLTemplate version"},
      {"header size 9", Bytes().Text("NLT").U8(0x10).U32(10).U8(9).U8(0), -13, -13,
       u"NLTemplate stored header size is less than minimal possible value"},
      {"total below header", WithSize(twoRecords, 4, 9), -13, -13,
       u"NLTemplate stored size is less than expected"},
      {"total past the buffer", WithSize(twoRecords, 4, 100), -15, -15,
       u"Unexpected end of stream"},
      {"record larger than what is left", WithSize(twoRecords, 10 + 21 + 4, 22), 0, -13,
       u"Invalid stored NLTemplate size: no space for NLRecord"},
      {"record below the smallest", WithSize(twoRecords, 10 + 4, 14), 0, -13,
       u"NLTemplate record is not a NLRecord"},
      {"record of size 0", WithSize(twoRecords, 10 + 4, 0), 0, -13,
       u"NLTemplate record is not a NLRecord"},
      {"fewer than 15 bytes left", Container("NLT", {small, Truncated(small, 14)}), 0, -13,
       u"Invalid stored NLTemplate size: no space for NLRecord header"},
      {"an iris record inside", iris, 0, -13, u"NLTemplate record is not a NLRecord"},
      {"bytes after the last record", longer, 0, -13, u"NLTemplate size is greater than expected"},
      {"no records but more bytes", emptyButLonger, 0, -13,
       u"NLTemplate size is greater than expected"},
  };
  for (const UnpackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy buffer(c.bytes);
    NInt count = -1;
    EXPECT_EQ(NLTemplateUnpack(buffer.Data(), buffer.Size(), nullptr, nullptr, nullptr, nullptr,
                               &count, nullptr, nullptr),
              c.countResult);
    // Returns the first failure, so for a bad header this is the result of its count call and for
    // a bad record that of the walk.
    const Unpacked unpacked = Unpack(NLTemplateUnpack, buffer);
    EXPECT_EQ(unpacked.result, c.result);
    EXPECT_LAST_ERROR(c.result, c.message, u"");
  }
}

TEST(TemplateContainer, UnpackReportsHeaderAndRecords) {
  const std::vector<std::uint8_t> first = StoredFace({.storedCount = 2, .subrecordSize = 5});
  const std::vector<std::uint8_t> second = StoredFace({.minor = 0, .storedCount = 1});
  // With a 12-byte header the records start at 12 and 12 + 28 = 40, not at 10 and 38.
  const ExactCopy wideHeader(Container("NLT", {first, second}, 12));
  const Unpacked unpacked = Unpack(NLTemplateUnpack, wideHeader);
  ASSERT_EQ(unpacked.result, 0);
  EXPECT_EQ(unpacked.major, 1);
  EXPECT_EQ(unpacked.minor, 0);
  EXPECT_EQ(unpacked.size, wideHeader.Size());
  EXPECT_EQ(unpacked.headerSize, 12);
  ASSERT_EQ(unpacked.count, 2);
  EXPECT_EQ(unpacked.records[0], wideHeader.Data() + 12);
  EXPECT_EQ(unpacked.records[1], wideHeader.Data() + 12 + first.size());
  EXPECT_EQ(unpacked.sizes[0], 28u);
  EXPECT_EQ(unpacked.sizes[1], 19u);

  // Only the count, without walking: the damaged body goes unnoticed.
  std::vector<std::uint8_t> damaged = Container("NLT", {first, second});
  // Byte 10 is the first signature byte of the first record. The header stays intact, so the count
  // can still be read.
  damaged[10] = 'X';
  const ExactCopy damagedCopy(damaged);
  NInt count = 0;
  EXPECT_EQ(NLTemplateUnpack(damagedCopy.Data(), damagedCopy.Size(), nullptr, nullptr, nullptr,
                             nullptr, &count, nullptr, nullptr),
            0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Unpack(NLTemplateUnpack, damagedCopy).result, -13);

  const ExactCopy empty(Container("NLT", {}));
  const Unpacked none = Unpack(NLTemplateUnpack, empty);
  EXPECT_EQ(none.result, 0);
  EXPECT_EQ(none.count, 0);
}

// A record without a container around it is accepted too. There is no template header to report,
// so version, size and header size come back as zero, and the single record is the whole buffer.
TEST(TemplateContainer, BareRecordIsATemplateOfOneRecord) {
  const ExactCopy face(StoredFace({}));
  const ExactCopy iris(SaveIris(MakeIrisRecord().get()));
  const std::pair<UnpackFunction, const ExactCopy*> cases[] = {{NLTemplateUnpack, &face},
                                                               {NETemplateUnpack, &iris}};
  for (const auto& [unpack, buffer] : cases) {
    const Unpacked unpacked = Unpack(unpack, *buffer);
    ASSERT_EQ(unpacked.result, 0);
    EXPECT_EQ(unpacked.major, 0);
    EXPECT_EQ(unpacked.minor, 0);
    EXPECT_EQ(unpacked.size, 0u);
    EXPECT_EQ(unpacked.headerSize, 0);
    ASSERT_EQ(unpacked.count, 1);
    EXPECT_EQ(unpacked.records[0], buffer->Data());
    EXPECT_EQ(unpacked.sizes[0], buffer->Size());
  }
}

TEST(TemplateContainer, UnpackWalksIrisRecords) {
  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  const std::vector<std::uint8_t> stored = Container("NET", {iris, iris, iris});
  // An iris record takes 2328 bytes here: 10 + 3 * 2328 = 6994.
  ASSERT_EQ(stored.size(), 6994u);
  const ExactCopy buffer(stored);
  const Unpacked unpacked = Unpack(NETemplateUnpack, buffer);
  ASSERT_EQ(unpacked.result, 0);
  ASSERT_EQ(unpacked.count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(unpacked.records[i], buffer.Data() + 10 + i * kStoredIrisSize);
    EXPECT_EQ(unpacked.sizes[i], kStoredIrisSize);
  }

  std::vector<std::uint8_t> tooLarge = stored;
  // Unlike a face record's, the iris record's size field has 16 bits. The third record starts at
  // 10 + 2 * 2328 = 4666 and now claims 2329 bytes, one more than is left.
  PutU16(tooLarge, 10 + 2 * kStoredIrisSize + 4, kStoredIrisSize + 1);
  const ExactCopy tooLargeCopy(tooLarge);
  EXPECT_EQ(Unpack(NETemplateUnpack, tooLargeCopy).result, -13);
  EXPECT_LAST_ERROR(-13, u"Invalid stored NETemplate size: no space for NERecord", u"");

  const ExactCopy belowHeader(WithSize(stored, 4, 9));
  EXPECT_EQ(Unpack(NETemplateUnpack, belowHeader).result, -13);
  EXPECT_LAST_ERROR(-13, u"NETemplate stored size is less than expected", u"");
}

struct CountCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  NResult result;
  NInt count;
  const char16_t* message;
};

TEST(TemplateContainer, RecordCountReader) {
  const std::vector<std::uint8_t> face = StoredFace({});
  // The third signature byte decides how the bytes are read: T leads to the count in the template
  // header, R to a count of 1, and the U of the last row to a refusal. A signature cut to two
  // bytes counts as the end of the stream, not as a wrong format.
  const CountCase cases[] = {
      {"template", Container("NLT", {face, face, face}), 0, 3, nullptr},
      {"bare record", face, 0, 1, nullptr},
      {"nine-byte template", Truncated(Container("NLT", {}), 9), -15, 0,
       u"Unexpected end of stream"},
      {"template major 2", Edited(Container("NLT", {}), 3, 0x20), -13, 0,
       u"Invalid NLTemplate major version"},
      {"short bare record", Truncated(face, 14), -15, 0, u"Unexpected end of stream"},
      {"bare record major 2", Edited(face, 3, 0x22), -13, 0, u"Argument is of invalid format"},
      {"two bytes", Truncated(face, 2), -15, 0, u"Unexpected end of stream"},
      {"other", Edited(face, 2, 'T' + 1), -13, 0, u"Invalid NLTemplate format identifier"},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactCopy buffer(c.bytes);
    NInt count = 0;
    EXPECT_EQ(NLTemplateGetRecordCountMem(buffer.Data(), buffer.Size(), &count), c.result);
    if (c.result == 0) {
      EXPECT_EQ(count, c.count);
    } else {
      EXPECT_LAST_ERROR(c.result, c.message, u"");
    }
  }
  NInt count = 0;
  // Both pointers are null here and pValue is the one named, which fixes the order of the two
  // checks.
  EXPECT_EQ(NLTemplateGetRecordCountMem(nullptr, 10, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NLTemplateGetRecordCountMem(nullptr, 10, &count), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  const std::vector<std::uint8_t> iris = SaveIris(MakeIrisRecord().get());
  // Counting a bare iris record takes its first 16 bytes, not all 2328; with 15 the stream ends
  // too early.
  EXPECT_EQ(NETemplateGetRecordCountMem(iris.data(), 16, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(NETemplateGetRecordCountMem(iris.data(), 15, &count), -15);
}

}  // namespace
