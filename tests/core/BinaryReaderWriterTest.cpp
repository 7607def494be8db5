/*
 * Checks binary readers and writers by sending values through streams in both byte orders and
 * comparing return codes, bytes, positions and error records. The RoundTrip fixture picks a memory
 * stream or a file for each parameter; its test writes, frees the writer, opens the medium again
 * and reads in the same order. The plain tests pin down what a round trip cannot show: exact byte
 * layout, short reads, the order of argument checks and stream ownership. Ownership decides the
 * cleanup: a reader or writer made with NTrue frees its stream, while one made with NFalse leaves
 * that to the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NBinaryReaderWriter.h"
#include "NFileStream.h"
#include "nbase/NMemoryStreamFields.h"
#include "NStopwatch.h"
#include "support/ErrorTestSupport.h"
#include "support/TempDirectory.h"

namespace {

// Looks straight into the stream's fields, so the handle must be a live memory stream; the cast is
// not checked. The result is a copy of the first length bytes, so it stays valid after the stream
// is freed.
std::vector<NByte> BytesOf(HNStream memoryStream) {
  const auto& memory = *reinterpret_cast<const NMemoryStreamFields*>(memoryStream);
  return {memory.buffer.Data, memory.buffer.Data + memory.length};
}

// A writer and a reader over one medium, in one byte order.
struct Medium {
  // Becomes the test name suffix, so it must be unique and made of characters gtest accepts there.
  const char* name;
  bool file;
  // 0 puts the lowest byte first and 1 the highest byte first.
  NInt byteOrder;
};

class RoundTrip : public ::testing::TestWithParam<Medium> {
 protected:
  // Uses EXPECT because gtest's ASSERT macros cannot return from a function that has a result.
  // After a failure the handle may still be null, and the ASSERT around the caller's create call
  // then ends the test.
  HNStream OpenForWriting() {
    HNStream stream = nullptr;
    if (GetParam().file) {
      EXPECT_EQ(NFileStreamCreateWithModeA(folder.Path("values").c_str(),
                                           N_FILE_STREAM_MODE_CREATE, &stream),
                0);
    } else {
      EXPECT_EQ(NMemoryStreamCreate(&stream), 0);
    }
    return stream;
  }

  // The written bytes as a stream to read: the file reopened, or the memory
  // stream itself from its start.
  HNStream OpenForReading(HNStream written) {
    if (!GetParam().file) {
      // Writing left the position behind the last byte, so without the rewind the first read would
      // already meet the end.
      EXPECT_EQ(NStreamSetPosition(written, 0), 0);
      return written;
    }
    // The writing stream must go before the file is opened again, so that the written bytes have
    // reached the file and the two handles do not overlap. The caller's handle is dead from here
    // on.
    NObjectFree(written);
    HNStream stream = nullptr;
    EXPECT_EQ(NFileStreamCreateForReadA(folder.Path("values").c_str(), &stream), 0);
    return stream;
  }

  // Both open methods use the name "values" in this folder, which is how the reader finds what the
  // writer left. gtest builds a new fixture for each test, so the four media do not share it.
  testsupport::TempDirectory folder;
};

TEST_P(RoundTrip, EveryValueReadsBackAsWritten) {
  const NInt order = GetParam().byteOrder;
  HNBinaryWriter writer = nullptr;
  // The writer borrows its stream; the reader owns the stream it reads.
  ASSERT_EQ(NBinaryWriterCreate(OpenForWriting(), NFalse, order, &writer), 0);
  // The stream was created inside the create call above, so the writer is the one place to get its
  // handle back from. It must be fetched before the writer is freed.
  HNStream stream = nullptr;
  ASSERT_EQ(NBinaryWriterGetBaseStream(writer, &stream), 0);
  ASSERT_EQ(NBinaryWriterWriteByte(writer, 0xF1), 0);
  ASSERT_EQ(NBinaryWriterWriteCharA(writer, 'B'), 0);
  ASSERT_EQ(NBinaryWriterWriteBytes(writer, "\x01\x02\x03", 3), 0);
  ASSERT_EQ(NBinaryWriterWriteCharsA(writer, "MM", 2), 0);
  // The numbers do not read the same with their bytes reversed, so a swap on one side alone
  // changes them. The negative ones also check that the sign survives.
  ASSERT_EQ(NBinaryWriterWriteInt16(writer, -12345), 0);
  ASSERT_EQ(NBinaryWriterWriteUInt16(writer, 0xFEDC), 0);
  ASSERT_EQ(NBinaryWriterWriteInt32(writer, -123456789), 0);
  ASSERT_EQ(NBinaryWriterWriteUInt32(writer, 0xDEADBEEF), 0);
  ASSERT_EQ(NBinaryWriterWriteDouble(writer, -1234.5678e-9), 0);
  // The writer only borrowed the stream, which therefore lives on and is handed to OpenForReading
  // below.
  NObjectFree(writer);

  HNBinaryReader reader = nullptr;
  ASSERT_EQ(NBinaryReaderCreate(OpenForReading(stream), NTrue, order, &reader), 0);
  // The outputs start with values other than the written ones, so a read that reports success
  // without storing anything is caught.
  NByte byte = 0;
  NAChar ch = 0;
  char bytes[3] = {};
  char chars[2] = {};
  NShort int16 = 0;
  NUShort uint16 = 0;
  NInt int32 = 0;
  NUInt uint32 = 0;
  double real = 0;
  // The reads must follow the order and sizes of the writes, since nothing in the stream marks
  // where a value starts or what type it has.
  ASSERT_EQ(NBinaryReaderReadByte(reader, &byte), 0);
  ASSERT_EQ(NBinaryReaderReadCharA(reader, &ch), 0);
  ASSERT_EQ(NBinaryReaderReadBytes(reader, bytes, 3), 0);
  ASSERT_EQ(NBinaryReaderReadCharsA(reader, chars, 2), 0);
  ASSERT_EQ(NBinaryReaderReadInt16(reader, &int16), 0);
  ASSERT_EQ(NBinaryReaderReadUInt16(reader, &uint16), 0);
  ASSERT_EQ(NBinaryReaderReadInt32(reader, &int32), 0);
  ASSERT_EQ(NBinaryReaderReadUInt32(reader, &uint32), 0);
  ASSERT_EQ(NBinaryReaderReadDouble(reader, &real), 0);
  EXPECT_EQ(byte, 0xF1);
  EXPECT_EQ(ch, 'B');
  EXPECT_EQ(std::string(bytes, 3), "\x01\x02\x03");
  EXPECT_EQ(std::string(chars, 2), "MM");
  EXPECT_EQ(int16, -12345);
  EXPECT_EQ(uint16, 0xFEDC);
  EXPECT_EQ(int32, -123456789);
  EXPECT_EQ(uint32, 0xDEADBEEF);
  // Exact equality is right here: the same eight bytes come back, with no conversion through text
  // or rounding.
  EXPECT_EQ(real, -1234.5678e-9);
  NLong position = 0;
  EXPECT_EQ(NBinaryReaderGetPosition(reader, &position), 0);
  // The sum is 27 bytes, one term for each write above. It shows that no padding or length prefix
  // is stored, not even for the byte and character runs.
  EXPECT_EQ(position, 1 + 1 + 3 + 2 + 2 + 2 + 4 + 4 + 8);
  EXPECT_EQ(NBinaryReaderReadByte(reader, &byte), -15);
  EXPECT_LAST_ERROR(-15, u"Unexpected end of stream", u"");
  NObjectFree(reader);  // frees the stream it owns
}

// Runs the same test on each pairing of medium and byte order.
INSTANTIATE_TEST_SUITE_P(Media, RoundTrip,
                         ::testing::Values(Medium{"MemoryLittleEndian", false, 0},
                                           Medium{"MemoryBigEndian", false, 1},
                                           Medium{"FileLittleEndian", true, 0},
                                           Medium{"FileBigEndian", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A round trip would still pass if writer and reader both ignored the byte order, so the raw bytes
// are compared here.
TEST(BinaryWriter, ValuesTakeTheChosenByteOrder) {
  // Each row holds 4 + 2 + 8 bytes for the integer 1, then 0x1234, then 1.0, whose IEEE 754
  // pattern is 0x3FF0000000000000. Order 0 therefore ends in F0 3F, and order 1 starts its double
  // with 3F F0.
  const struct {
    NInt byteOrder;
    std::vector<NByte> expected;
  } cases[] = {
      {0, {0x01, 0x00, 0x00, 0x00, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {1, {0x00, 0x00, 0x00, 0x01, 0x12, 0x34, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byteOrder);
    HNStream stream = nullptr;
    ASSERT_EQ(NMemoryStreamCreate(&stream), 0);
    HNBinaryWriter writer = nullptr;
    ASSERT_EQ(NBinaryWriterCreate(stream, NFalse, c.byteOrder, &writer), 0);
    ASSERT_EQ(NBinaryWriterWriteInt32(writer, 1), 0);
    ASSERT_EQ(NBinaryWriterWriteUInt16(writer, 0x1234), 0);
    ASSERT_EQ(NBinaryWriterWriteDouble(writer, 1.0), 0);
    NObjectFree(writer);
    // Compared after the writer is gone but before the stream is freed, because BytesOf needs a
    // live stream.
    EXPECT_EQ(BytesOf(stream), c.expected);
    NObjectFree(stream);  // the writer did not own it
  }
}

TEST(BinaryReader, ValuesAreReadInTheChosenByteOrder) {
  const NByte bytes[] = {0x12, 0x34};
  for (NInt order : {0, 1}) {
    HNStream stream = nullptr;
    ASSERT_EQ(NMemoryStreamCreateFromBufferForRead(bytes, 2, &stream), 0);
    HNBinaryReader reader = nullptr;
    ASSERT_EQ(NBinaryReaderCreate(stream, NTrue, order, &reader), 0);
    // Starts at a value that is neither order, so the check below proves that the getter stored
    // something.
    NInt byteOrder = -1;
    EXPECT_EQ(NBinaryReaderGetByteOrder(reader, &byteOrder), 0);
    EXPECT_EQ(byteOrder, order);
    NUShort value = 0;
    ASSERT_EQ(NBinaryReaderReadUInt16(reader, &value), 0);
    // The bytes 12 34 give 0x1234 when the first one is the high byte, and 0x3412 when it is the
    // low one.
    EXPECT_EQ(value, order == 1 ? 0x1234 : 0x3412);
    NObjectFree(reader);
  }
}

TEST(BinaryReader, AShortReadIsTheEndOfTheStream) {
  const NByte bytes[] = {1, 2, 3, 4, 5, 6};
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreateFromBufferForRead(bytes, 6, &stream), 0);
  HNBinaryReader reader = nullptr;
  ASSERT_EQ(NBinaryReaderCreate(stream, NTrue, 0, &reader), 0);
  // From position 4 only two of the six bytes are left, while an Int32 needs four.
  ASSERT_EQ(NBinaryReaderSetPosition(reader, 4), 0);
  // A marker that the failed read must leave alone: a partial value is not handed out.
  NInt value = 77;
  EXPECT_EQ(NBinaryReaderReadInt32(reader, &value), -15);
  EXPECT_LAST_ERROR(-15, u"Unexpected end of stream", u"");
  EXPECT_EQ(value, 77);
  NLong position = 0;
  EXPECT_EQ(NBinaryReaderGetPosition(reader, &position), 0);
  EXPECT_EQ(position, 6);  // after the bytes that were there
  char chars[8];
  ASSERT_EQ(NBinaryReaderSetPosition(reader, 0), 0);
  // Asks for seven characters of a six-byte stream, so it fails although the position is at the
  // start.
  EXPECT_EQ(NBinaryReaderReadCharsA(reader, chars, 7), -15);
  NAChar ch = 0;
  // The short read above used up what was there, so even a single character is now past the end.
  EXPECT_EQ(NBinaryReaderReadCharA(reader, &ch), -15);
  NObjectFree(reader);
}

// Gives reader creation the same signature as CreateWriter, so both fit the create column of the
// case table. It passes NFalse, so the streams remain the test's to free.
NResult CreateReader(HNStream stream, NInt byteOrder, HNObject* pHandle) {
  return NBinaryReaderCreate(stream, NFalse, byteOrder, pHandle);
}

NResult CreateWriter(HNStream stream, NInt byteOrder, HNObject* pHandle) {
  return NBinaryWriterCreate(stream, NFalse, byteOrder, pHandle);
}

// Several rows break one rule while the rest of the call is valid; the rows with byte order 2 on
// an unusable stream break two, and the expected message shows which check comes first.
TEST(BinaryReaderWriter, CreationChecksInOrder) {
  HNStream readable = nullptr;
  ASSERT_EQ(NMemoryStreamCreateFromBufferForRead("ab", 2, &readable), 0);
  HNStream writable = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&writable), 0);
  // Closing is not freeing: the handle still names a stream object, so it passes the type check
  // and is refused for being closed.
  HNStream closed = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&closed), 0);
  ASSERT_EQ(NStreamClose(closed), 0);
  // A live object of another type, used to reach the type check on hStream.
  HNObject stopwatch = nullptr;
  ASSERT_EQ(NObjectCreate(NStopwatchTypeOf(), &stopwatch), 0);

  const struct {
    const char* name;
    NResult (*create)(HNStream, NInt, HNObject*);
    HNStream stream;
    // The "closed" and "read-only" rows also carry the invalid order 2, yet expect the message
    // about the stream. The stream's abilities are thus checked before the byte order.
    NInt byteOrder;
    // False passes a null output pointer, which leaves no variable to inspect afterwards.
    bool withVariable;
    NResult code;
    const char16_t* message;
    const char16_t* paramName;
  } cases[] = {
      {"no stream", CreateReader, nullptr, 0, true, -11, u"hStream is NULL", u"hStream"},
      {"no reader variable", CreateReader, readable, 0, false, -11, u"pHReader is NULL",
       u"pHReader"},
      {"no writer variable", CreateWriter, writable, 0, false, -11, u"pHWriter is NULL",
       u"pHWriter"},
      {"not a stream", CreateReader, stopwatch, 0, true, -10,
       u"hStream type is not the one that is expected", u"hStream"},
      {"closed", CreateReader, closed, 2, true, -10,
       u"The specified stream is closed or does not support reading", u""},
      {"read-only", CreateWriter, readable, 2, true, -10,
       u"The specified stream is closed or does not support writing", u""},
      {"byte order 2", CreateReader, readable, 2, true, -10, u"byteOrder is invalid",
       u"byteOrder"},
      {"byte order -1", CreateWriter, writable, -1, true, -10, u"byteOrder is invalid",
       u"byteOrder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A non-null marker, never used as an object. A refused creation must overwrite it with null.
    HNObject made = reinterpret_cast<HNObject>(1);
    EXPECT_EQ(c.create(c.stream, c.byteOrder, c.withVariable ? &made : nullptr), c.code);
    EXPECT_LAST_ERROR(c.code, c.message, c.paramName);
    if (c.withVariable) {
      EXPECT_EQ(made, nullptr);
    }
  }
  for (HNObject object : {readable, writable, closed, stopwatch}) NObjectFree(object);
}

TEST(BinaryReaderWriter, AStreamHasOneOwner) {
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&stream), 0);
  HNBinaryReader first = nullptr;
  HNBinaryReader second = reinterpret_cast<HNBinaryReader>(1);
  ASSERT_EQ(NBinaryReaderCreate(stream, NTrue, 0, &first), 0);
  // The first reader already owns the stream, so a second owner is refused and its output handle
  // is cleared.
  EXPECT_EQ(NBinaryReaderCreate(stream, NTrue, 0, &second), -10);
  EXPECT_LAST_ERROR(-10, u"The specified other object already has an owner", u"");
  EXPECT_EQ(second, nullptr);
  HNBinaryWriter writer = nullptr;
  // Ownership is kept per stream, not per kind of user, so a writer is refused just as a second
  // reader is.
  EXPECT_EQ(NBinaryWriterCreate(stream, NTrue, 0, &writer), -10);

  // A borrowing writer is fine; freeing the stream by hand is ignored.
  ASSERT_EQ(NBinaryWriterCreate(stream, NFalse, 0, &writer), 0);
  NObjectFree(stream);
  // Succeeds because the stream outlived the attempt to free it; its owner still holds it.
  ASSERT_EQ(NBinaryWriterWriteUInt32(writer, 7), 0);
  NObjectFree(writer);
  HNStream base = nullptr;
  ASSERT_EQ(NBinaryReaderGetBaseStream(first, &base), 0);
  EXPECT_EQ(base, stream);
  NObjectFree(first);  // frees the stream too; the sanitizers see a leak otherwise
}

// Reader and writer share one stream, which the writer owns and the reader borrows.
TEST(BinaryReaderWriter, HandlesAreChecked) {
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&stream), 0);
  HNBinaryReader reader = nullptr;
  HNBinaryWriter writer = nullptr;
  ASSERT_EQ(NBinaryReaderCreate(stream, NFalse, 0, &reader), 0);
  ASSERT_EQ(NBinaryWriterCreate(stream, NTrue, 0, &writer), 0);
  NByte byte = 0;
  EXPECT_EQ(NBinaryReaderReadByte(nullptr, &byte), -11);
  EXPECT_LAST_ERROR(-11, u"hReader is NULL", u"hReader");
  // A writer handle given to a reader function is recognised by its object type, not only by being
  // non-null.
  EXPECT_EQ(NBinaryReaderReadByte(writer, &byte), -10);
  EXPECT_LAST_ERROR(-10, u"hReader type is not the one that is expected", u"hReader");
  EXPECT_EQ(NBinaryReaderReadDouble(reader, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pValue is NULL", u"pValue");
  EXPECT_EQ(NBinaryWriterWriteByte(nullptr, 1), -11);
  EXPECT_LAST_ERROR(-11, u"hWriter is NULL", u"hWriter");
  EXPECT_EQ(NBinaryWriterWriteDouble(reader, 1), -10);
  EXPECT_LAST_ERROR(-10, u"hWriter type is not the one that is expected", u"hWriter");
  EXPECT_EQ(NBinaryReaderGetByteOrder(reader, nullptr), -11);
  EXPECT_EQ(NBinaryWriterGetBaseStream(writer, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"phStream is NULL", u"phStream");
  // The borrowing reader goes first, since freeing the writer takes the shared stream with it.
  NObjectFree(reader);
  NObjectFree(writer);
}

// Three entries are spelled out by hand, then the whole table is compared with a mirror computed
// bit by bit.
TEST(ReverseBytes, EveryEntryIsItsIndexMirrored) {
  const NByte* table = NGetReverseBytes();
  EXPECT_EQ(table[1], 0x80);
  EXPECT_EQ(table[2], 0x40);
  EXPECT_EQ(table[3], 0xC0);
  for (unsigned i = 0; i < 256; ++i) {
    unsigned mirrored = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      // Bit 0 moves to 0x80 and bit 7 to 0x01. For i = 3, bits 0 and 1 give 0x80 | 0x40 = 0xC0.
      if ((i & (1u << bit)) != 0) mirrored |= 0x80u >> bit;
    }
    EXPECT_EQ(table[i], mirrored) << i;
    // Mirroring twice must lead back to the start: 1 gives 0x80, and 0x80 gives 1.
    EXPECT_EQ(table[table[i]], i) << i;
  }
}

}  // namespace
