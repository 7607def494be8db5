/*
 * Tests memory streams through the public calls and, where those don't show enough, by reading the
 * structure behind the handle. A table runs single operations at and around the end of a stream
 * and checks result, position and length. Further tests cover the kinds of buffer: the stream's
 * own, one lent by the caller, one handed over to the stream and one handed back by detaching. The
 * last part sets hooks in the structure, which lets an embedding object limit growth and hear of
 * length changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "NMemory.h"
#include "nbase/NMemoryStreamFields.h"
#include "NNullStream.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

NMemoryStreamFields& FieldsOf(HNStream stream) {
  // Treats the handle as a pointer to the fields without any check, so it may be used only with
  // memory streams. The reference ends with the stream.
  return *reinterpret_cast<NMemoryStreamFields*>(stream);
}

std::string Contents(HNStream stream) {
  const NMemoryStreamFields& memory = FieldsOf(stream);
  // Copies length bytes, not the whole capacity, and reads the block directly so that the stream's
  // position stays where it is.
  return {reinterpret_cast<const char*>(memory.buffer.Data), static_cast<std::size_t>(memory.length)};
}

// A new growable stream holding the given number of bytes 0, 1, 2, ...
HNStream StreamOfLength(NLong length) {
  HNStream stream = nullptr;
  EXPECT_EQ(NMemoryStreamCreate(&stream), 0);
  std::vector<NByte> bytes(static_cast<std::size_t>(length));
  std::iota(bytes.begin(), bytes.end(), NByte{0});
  // The write leaves the position at the end, so tests that need another place set it themselves.
  // A length of 0 writes nothing and must still succeed.
  EXPECT_EQ(NStreamWrite(stream, bytes.data(), bytes.size()), 0);
  return stream;
}

NResult ReadCount(HNStream stream, size_t count, size_t expected) {
  std::vector<NByte> buffer(count);
  // 99 is larger than the counts asked for here, so a count that was not stored is noticed.
  size_t countRead = 99;
  const NResult result = NStreamRead(stream, buffer.data(), count, &countRead);
  EXPECT_EQ(countRead, expected);
  return result;
}

NResult ReadByteExpecting(HNStream stream, NInt expected) {
  // Starts at -2 because -1 is a real answer, the one for the end of the stream.
  NInt value = -2;
  const NResult result = NStreamReadByte(stream, &value);
  EXPECT_EQ(value, expected);
  return result;
}

TEST(MemoryStream, EdgeCases) {
  // Each row starts from a fresh stream holding 0, 1, 2, ..., so the byte at position 9 is 9. The
  // position may stand beyond the end and reads there give nothing, but a write must start at the
  // end or before it: with 10 bytes, position 10 appends and position 11 fails. Shortening to 2
  // leaves the position at 4, unlike a file stream. The overflow row adds INT64_MAX to a length of
  // 100.
  const struct Case {
    const char* name;
    NLong length;
    NLong position;
    NResult (*operation)(HNStream);
    NResult code;
    const char16_t* message;
    const char16_t* paramName;
    NLong positionAfter;
    NLong lengthAfter;
  } cases[] = {
      {"short read at the end", 10, 8, [](HNStream s) { return ReadCount(s, 5, 2); }, 0, nullptr,
       nullptr, 10, 10},
      {"read at the end", 10, 10, [](HNStream s) { return ReadCount(s, 5, 0); }, 0, nullptr,
       nullptr, 10, 10},
      {"read past the end", 10, 12, [](HNStream s) { return ReadCount(s, 5, 0); }, 0, nullptr,
       nullptr, 12, 10},
      {"byte at the end", 10, 10, [](HNStream s) { return ReadByteExpecting(s, -1); }, 0, nullptr,
       nullptr, 10, 10},
      {"byte inside", 10, 9, [](HNStream s) { return ReadByteExpecting(s, 9); }, 0, nullptr,
       nullptr, 10, 10},
      {"negative position", 10, 3, [](HNStream s) { return NStreamSetPosition(s, -1); }, -12,
       u"value is less than zero", u"value", 3, 10},
      {"position past the end", 10, 3, [](HNStream s) { return NStreamSetPosition(s, 20); }, 0,
       nullptr, nullptr, 20, 10},
      {"seek before the start", 10, 3,
       [](HNStream s) { return NStreamSeek(s, -1, N_SEEK_ORIGIN_BEGIN); }, -10,
       u"Can not set stream position before the start of the stream", u"", 3, 10},
      {"seek back from the current position", 10, 3,
       [](HNStream s) { return NStreamSeek(s, -2, N_SEEK_ORIGIN_CURRENT); }, 0, nullptr, nullptr,
       1, 10},
      {"seek back from the end", 100, 3,
       [](HNStream s) { return NStreamSeek(s, -10, N_SEEK_ORIGIN_END); }, 0, nullptr, nullptr, 90,
       100},
      {"seek past the end", 100, 3, [](HNStream s) { return NStreamSeek(s, 10, N_SEEK_ORIGIN_END); },
       0, nullptr, nullptr, 110, 100},
      {"seek before the start from the end", 100, 3,
       [](HNStream s) { return NStreamSeek(s, -101, N_SEEK_ORIGIN_END); }, -10,
       u"Can not set stream position before the start of the stream", u"", 3, 100},
      {"unknown origin", 100, 3, [](HNStream s) { return NStreamSeek(s, 0, 3); }, -10,
       u"origin is invalid", u"origin", 3, 100},
      {"seek overflow", 100, 3,
       [](HNStream s) { return NStreamSeek(s, INT64_MAX, N_SEEK_ORIGIN_END); }, -8,
       u"Overflow occured", u"", 3, 100},
      {"write past the end", 10, 11, [](HNStream s) { return NStreamWrite(s, "ab", 2); }, -14,
       u"Can not write beyond the end of the memory stream", u"", 11, 10},
      {"byte past the end", 10, 11, [](HNStream s) { return NStreamWriteByte(s, 1); }, -14,
       u"Can not write byte beyond the end of the memory stream", u"", 11, 10},
      {"write at the end appends", 10, 10, [](HNStream s) { return NStreamWrite(s, "ab", 2); }, 0,
       nullptr, nullptr, 12, 12},
      {"write across the end", 10, 9, [](HNStream s) { return NStreamWrite(s, "ab", 2); }, 0,
       nullptr, nullptr, 11, 11},
      {"byte at the end appends", 10, 10, [](HNStream s) { return NStreamWriteByte(s, 1); }, 0,
       nullptr, nullptr, 11, 11},
      {"byte inside overwrites", 10, 4, [](HNStream s) { return NStreamWriteByte(s, 1); }, 0,
       nullptr, nullptr, 5, 10},
      {"shorter length", 10, 4, [](HNStream s) { return NStreamSetLength(s, 2); }, 0, nullptr,
       nullptr, 4, 2},
      {"length of 4 GiB", 10, 4, [](HNStream s) { return NStreamSetLength(s, 1LL << 32); }, -12,
       u"value is greater than NBuffer.MaxLength", u"", 4, 10},
      {"length far beyond 4 GiB", 10, 4, [](HNStream s) { return NStreamSetLength(s, INT64_MAX); },
       -12, u"value is greater than NBuffer.MaxLength", u"", 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HNStream stream = StreamOfLength(c.length);
    ASSERT_EQ(NStreamSetPosition(stream, c.position), 0);
    EXPECT_EQ(c.operation(stream), c.code);
    // Rows that succeed have no message and skip this check, since a success code says nothing
    // about the last error.
    if (c.message != nullptr) EXPECT_LAST_ERROR(c.code, c.message, c.paramName);
    NLong value = -1;
    // Checked for failures as well: those rows repeat the starting position and length, because a
    // refused call must change neither.
    EXPECT_EQ(NStreamGetPosition(stream, &value), 0);
    EXPECT_EQ(value, c.positionAfter);
    EXPECT_EQ(NStreamGetLength(stream, &value), 0);
    EXPECT_EQ(value, c.lengthAfter);
    NObjectFree(stream);
  }
}

TEST(MemoryStream, GrowingTheLengthGivesZeroBytes) {
  HNStream stream = StreamOfLength(0);
  ASSERT_EQ(NStreamWrite(stream, "abcdef", 6), 0);
  // Cuts the length to 2 while "cdef" was already written behind it. Growing to 40 must then show
  // 38 zeros and not those old bytes.
  ASSERT_EQ(NStreamSetLength(stream, 2), 0);
  ASSERT_EQ(NStreamSetLength(stream, 40), 0);
  EXPECT_EQ(Contents(stream), std::string("ab") + std::string(38, '\0'));
  NObjectFree(stream);
}

TEST(MemoryStream, ABufferOfItsOwnGrowsAndIsPublic) {
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreateWithCapacity(108, &stream), 0);
  EXPECT_EQ(FieldsOf(stream).buffer.Capacity, 108u);
  void* block = nullptr;
  ASSERT_EQ(NMemoryStreamGetBuffer(stream, &block), 0);
  // The caller gets the live block and not a copy. The write of 300 bytes below outgrows 108, so
  // this address is not used after it.
  EXPECT_EQ(block, FieldsOf(stream).buffer.Data);
  const std::string text(300, 'x');
  ASSERT_EQ(NStreamWrite(stream, text.data(), text.size()), 0);
  EXPECT_EQ(Contents(stream), text);
  EXPECT_EQ(FieldsOf(stream).buffer.Capacity, 324u);  // 108 grown by 108 twice
  NObjectFree(stream);

  ASSERT_EQ(NMemoryStreamCreate(&stream), 0);
  EXPECT_EQ(FieldsOf(stream).buffer.Capacity, 16u);
  EXPECT_EQ(FieldsOf(stream).length, 0);
  NObjectFree(stream);
}

TEST(MemoryStream, ACallerBufferIsNeverReallocated) {
  char block[4] = {};
  HNStream stream = nullptr;
  // The block lies on the test's stack, so the stream must neither resize nor free it. Four bytes
  // fit, and the fifth needs growth that is refused.
  ASSERT_EQ(NMemoryStreamCreateFromBufferForWrite(block, sizeof block, &stream), 0);
  for (char c : std::string("abcd")) ASSERT_EQ(NStreamWriteByte(stream, static_cast<NByte>(c)), 0);
  EXPECT_EQ(NStreamWriteByte(stream, 'e'), -7);
  EXPECT_LAST_ERROR(-7, u"NBuffer is not growable", u"");
  EXPECT_EQ(NStreamSetLength(stream, 5), -12);
  EXPECT_LAST_ERROR(-12, u"value is greater than NBuffer.MaxLength", u"");
  // Even the present size of 4 is refused, because the buffer can't be resized at all. A size of 8
  // gives -12 instead, so the upper limit is checked first.
  EXPECT_EQ(NMemoryStreamSetCapacity(stream, 4), -7);
  EXPECT_EQ(NMemoryStreamSetCapacity(stream, 8), -12);
  EXPECT_LAST_ERROR(-12, u"value is greater than NBuffer.MaxLength", u"");
  EXPECT_EQ(std::string(block, 4), "abcd");
  EXPECT_EQ(FieldsOf(stream).buffer.Data, reinterpret_cast<NByte*>(block));
  NObjectFree(stream);
}

TEST(MemoryStream, ReadOnlyStreamsShowTheCallersBytes) {
  const char bytes[] = "0123456789";
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreateFromBufferForRead(bytes, 10, &stream), 0);
  NBool canWrite = 1;
  EXPECT_EQ(NStreamCanWrite(stream, &canWrite), 0);
  EXPECT_EQ(canWrite, 0);
  char buffer[4] = {};
  size_t count = 0;
  ASSERT_EQ(NStreamSeek(stream, 6, N_SEEK_ORIGIN_BEGIN), 0);
  ASSERT_EQ(NStreamRead(stream, buffer, 4, &count), 0);
  EXPECT_EQ(std::string(buffer, count), "6789");
  void* block = nullptr;
  // This way of creating a stream keeps the block hidden: the caller can read through the stream
  // but can't get at the address.
  EXPECT_EQ(NMemoryStreamGetBuffer(stream, &block), -7);
  EXPECT_LAST_ERROR(-7, u"Memory stream buffer is not publically visible", u"");
  NObjectFree(stream);

  // The image library's way to read from caller memory: visible, not owned.
  ASSERT_EQ(NMemoryStreamCreateFromBuffer(const_cast<char*>(bytes), 10, 0, 0, 1, &stream), 0);
  // The const was cast away for the call above, but the stream still refuses to write, and the
  // bytes are compared again below.
  EXPECT_EQ(NStreamWrite(stream, "x", 1), -6);
  ASSERT_EQ(NMemoryStreamGetBuffer(stream, &block), 0);
  EXPECT_EQ(block, bytes);
  EXPECT_EQ(Contents(stream), "0123456789");
  NObjectFree(stream);
}

TEST(MemoryStream, AnAdoptedBlockGrowsAndIsFreedWithTheStream) {
  void* block = nullptr;
  // The block comes from NAlloc because the stream takes it over, resizes it and frees it. The
  // test must not free it afterwards.
  ASSERT_EQ(NAlloc(3, &block), 0);
  std::memcpy(block, "abc", 3);
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreateFromBuffer(block, 3, 1, 1, 0, &stream), 0);
  // Moves behind "abc", so that the 23 letters are appended to the 3 and make 26.
  ASSERT_EQ(NStreamSeek(stream, 0, N_SEEK_ORIGIN_END), 0);
  ASSERT_EQ(NStreamWrite(stream, "defghijklmnopqrstuvwxyz", 23), 0);
  EXPECT_EQ(Contents(stream), "abcdefghijklmnopqrstuvwxyz");
  NObjectFree(stream);
}

TEST(MemoryStream, CreationChecksItsArguments) {
  // A value other than null, so that finding null after the failed call below proves that the
  // handle was cleared.
  HNStream stream = reinterpret_cast<HNStream>(1);
  EXPECT_EQ(NMemoryStreamCreate(nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"phStream is NULL", u"phStream");
  EXPECT_EQ(NMemoryStreamCreateFromBufferForRead(nullptr, 3, &stream), -11);
  EXPECT_LAST_ERROR(-11, u"pBuffer is NULL", u"pBuffer");
  EXPECT_EQ(stream, nullptr);
  // A null buffer is accepted when its size is 0. The stream then has no room, and its first write
  // is refused as growth.
  EXPECT_EQ(NMemoryStreamCreateFromBufferForWrite(nullptr, 0, &stream), 0);
  EXPECT_EQ(NStreamWriteByte(stream, 1), -7);
  NObjectFree(stream);
#if defined(GLIMRA_TEST_SEAMS)
  // Fails the first and then the second allocation of a creation. Either way the caller must see
  // -4 and a null handle.
  for (int k = 1; k <= 2; ++k) {
    stream = reinterpret_cast<HNStream>(1);
    testsupport::FailCoreAllocationAt(k);
    EXPECT_EQ(NMemoryStreamCreateWithCapacity(64, &stream), -4);
    EXPECT_EQ(stream, nullptr);
  }
#endif
}

TEST(MemoryStream, DetachedBytesGoToTheCaller) {
  HNStream stream = StreamOfLength(0);
  ASSERT_EQ(NStreamWrite(stream, "abc", 3), 0);
  void* block = nullptr;
  NSizeType size = 0;
  ASSERT_EQ(NMemoryStreamDetachBuffer(stream, &block, &size), 0);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::string(static_cast<char*>(block), size), "abc");
  // Detaching passes ownership on, so the caller frees the block and the stream no longer refers
  // to it.
  NFree(block);

  // The stream is empty afterwards and writes into a block of its own.
  NLong value = -1;
  EXPECT_EQ(NStreamGetLength(stream, &value), 0);
  EXPECT_EQ(value, 0);
  // Succeeds only because detaching also takes the position back to 0: a position left at 3 would
  // lie beyond the empty stream's end, where writes are refused.
  ASSERT_EQ(NStreamWrite(stream, "de", 2), 0);
  EXPECT_EQ(Contents(stream), "de");
  NObjectFree(stream);

  char callerBlock[8];
  ASSERT_EQ(NMemoryStreamCreateFromBufferForWrite(callerBlock, 8, &stream), 0);
  EXPECT_EQ(NMemoryStreamDetachBuffer(stream, &block, &size), -7);
  EXPECT_LAST_ERROR(-7, u"Memory stream does not own its buffer", u"");
  // The stream does not own its buffer here either, yet the null argument is what gets reported,
  // so arguments are checked before ownership.
  EXPECT_EQ(NMemoryStreamDetachBuffer(stream, nullptr, &size), -11);
  EXPECT_LAST_ERROR(-11, u"ppBuffer is NULL", u"ppBuffer");
  EXPECT_EQ(NMemoryStreamDetachBuffer(stream, &block, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pSize is NULL", u"pSize");
  NObjectFree(stream);
}

TEST(MemoryStream, SetCapacityKeepsTheBytes) {
  HNStream stream = StreamOfLength(20);
  EXPECT_EQ(NMemoryStreamSetCapacity(stream, 19), -12);
  EXPECT_LAST_ERROR(-12, u"value is less than stream length", u"");
  ASSERT_EQ(NMemoryStreamSetCapacity(stream, 20), 0);
  EXPECT_EQ(FieldsOf(stream).buffer.Capacity, 20u);
  EXPECT_EQ(NStreamSetLength(stream, 1), 0);
  // With one byte left a capacity of 5 would be enough, but 16 is the least the buffer takes.
  ASSERT_EQ(NMemoryStreamSetCapacity(stream, 5), 0);
  EXPECT_EQ(FieldsOf(stream).buffer.Capacity, 16u);
  // The byte that remains is the first of the series, which is 0.
  EXPECT_EQ(Contents(stream), std::string(1, '\0'));

  HNStream other = nullptr;
  ASSERT_EQ(NNullStreamCreate(&other), 0);
  // A stream of another kind is a valid handle and gives -10, while a null handle gives -11.
  EXPECT_EQ(NMemoryStreamSetCapacity(other, 5), -10);
  EXPECT_LAST_ERROR(-10, u"hStream type is not the one that is expected", u"hStream");
  void* block = nullptr;
  EXPECT_EQ(NMemoryStreamGetBuffer(other, &block), -10);
  EXPECT_EQ(NMemoryStreamGetBuffer(nullptr, &block), -11);
  EXPECT_LAST_ERROR(-11, u"hStream is NULL", u"hStream");
  NObjectFree(other);

  // Closing does not release the object: the handle still answers with an error and has to be
  // freed.
  ASSERT_EQ(NStreamClose(stream), 0);
  EXPECT_EQ(NMemoryStreamSetCapacity(stream, 64), -7);
  EXPECT_LAST_ERROR(-7, u"Can not perform the operation on a closed stream", u"");
  NObjectFree(stream);
}

#if defined(GLIMRA_TEST_SEAMS)
TEST(MemoryStream, AFailedWriteChangesNothing) {
  // Sixteen bytes fill the first capacity of 16. Four more from position 14 need 18, so the write
  // has to allocate.
  HNStream stream = StreamOfLength(16);
  ASSERT_EQ(NStreamSetPosition(stream, 14), 0);
  testsupport::FailCoreAllocationAt(1);
  EXPECT_EQ(NStreamWrite(stream, "abcd", 4), -4);
  NLong value = -1;
  // Two of the four bytes would have fitted without growth, but a failed write must not move the
  // stream or change its length part of the way.
  EXPECT_EQ(NStreamGetLength(stream, &value), 0);
  EXPECT_EQ(value, 16);
  EXPECT_EQ(NStreamGetPosition(stream, &value), 0);
  EXPECT_EQ(value, 14);
  NObjectFree(stream);
}
#endif

// An embedding object: counts length changes and allows growth up to a limit.
struct Embedder {
  NLong limit;
  int lengthChanges;
};

NBool CanGrow(NLong newLength, void* context) {
  // The limit itself is allowed: with 4, a new length of 4 passes and 5 does not.
  return newLength <= static_cast<Embedder*>(context)->limit ? NTrue : NFalse;
}

void LengthChanged(void* context) { ++static_cast<Embedder*>(context)->lengthChanges; }

TEST(MemoryStream, AnEmbeddedStreamAsksBeforeGrowingAndStaysOpen) {
  Embedder embedder = {4, 0};
  HNStream stream = StreamOfLength(0);
  NMemoryStreamFields& memory = FieldsOf(stream);
  memory.embedded = NTrue;
  // The hooks get this pointer back as their context, so the object has to outlive the stream's
  // use of it.
  memory.hookContext = &embedder;
  memory.canGrowHook = CanGrow;
  memory.lengthChangedHook = LengthChanged;

  ASSERT_EQ(NStreamWrite(stream, "abc", 3), 0);
  ASSERT_EQ(NStreamWriteByte(stream, 'd'), 0);
  // One call per write, not per byte: "abc" and 'd' make two.
  EXPECT_EQ(embedder.lengthChanges, 2);
  const struct {
    const char* name;
    NResult (*operation)(HNStream);
  } growths[] = {
      {"Write", [](HNStream s) { return NStreamWrite(s, "e", 1); }},
      {"WriteByte", [](HNStream s) { return NStreamWriteByte(s, 'e'); }},
      {"SetLength", [](HNStream s) { return NStreamSetLength(s, 5); }},
  };
  // Each operation asks for a length of 5. The buffer's 16 bytes would hold it, so the refusal
  // comes from the hook and not from the capacity.
  for (const auto& growth : growths) {
    SCOPED_TRACE(growth.name);
    EXPECT_EQ(growth.operation(stream), -8);
    EXPECT_LAST_ERROR(-8, u"Can not grow embedded memory stream beyond its length", u"");
    EXPECT_EQ(memory.length, 4);
  }
  ASSERT_EQ(NStreamSetLength(stream, 2), 0);
  // Two writes and this shortening make three, which also shows that the refused calls above did
  // not report a change.
  EXPECT_EQ(embedder.lengthChanges, 3);

  // Closing an embedded stream succeeds but leaves it open.
  ASSERT_EQ(NStreamClose(stream), 0);
  EXPECT_EQ(memory.stream.isOpen, NTrue);
  // The mark is taken off first, so that the stream is freed as an ordinary one.
  memory.embedded = NFalse;
  NObjectFree(stream);
}

}  // namespace
