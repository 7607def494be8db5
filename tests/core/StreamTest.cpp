// The generic stream functions: handle, state and ability checks in their
// order, for every kind of stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "NFileStream.h"
#include "NMemoryStream.h"
#include "NNullStream.h"
#include "NStopwatch.h"
#include "support/ErrorTestSupport.h"
#include "support/TempDirectory.h"

namespace {

using Operation = NResult (*)(HNStream);

// SetLength needs both seeking and writing; its table entry names the seeking text because that
// ability is checked first.
constexpr const char16_t* kNoSeeking = u"The specified stream does not support seeking";
constexpr const char16_t* kNoReading = u"The specified stream does not support reading";
constexpr const char16_t* kNoWriting = u"The specified stream does not support writing";

// Every generic function that needs an open stream, called with valid
// arguments, and the refusal it gives a stream without the ability it needs.
const struct {
  const char* name;
  // A lambda without captures converts to this plain function pointer. Its out variables are
  // locals that are thrown away, so just the result code and the error record can be checked.
  Operation operation;
  // Null marks an operation that needs no ability; Flush is the one such entry, and the ability
  // test skips it.
  const char16_t* missingAbility;
} kOperations[] = {
    {"Flush", [](HNStream s) { return NStreamFlush(s); }, nullptr},
    {"GetLength", [](HNStream s) { NLong v; return NStreamGetLength(s, &v); }, kNoSeeking},
    {"SetLength", [](HNStream s) { return NStreamSetLength(s, 1); }, kNoSeeking},
    {"GetPosition", [](HNStream s) { NLong v; return NStreamGetPosition(s, &v); }, kNoSeeking},
    {"SetPosition", [](HNStream s) { return NStreamSetPosition(s, 0); }, kNoSeeking},
    {"Seek", [](HNStream s) { return NStreamSeek(s, 0, N_SEEK_ORIGIN_BEGIN); }, kNoSeeking},
    {"ReadByte", [](HNStream s) { NInt v; return NStreamReadByte(s, &v); }, kNoReading},
    {"Read", [](HNStream s) { NByte b[4]; size_t n; return NStreamRead(s, b, sizeof b, &n); },
     kNoReading},
    {"WriteByte", [](HNStream s) { return NStreamWriteByte(s, 1); }, kNoWriting},
    {"Write", [](HNStream s) { return NStreamWrite(s, "ab", 2); }, kNoWriting},
};

enum class Kind { kMemory, kFile, kNull };

// Runs each test once per kind on a newly made, open stream. TearDown frees the stream even when
// the test has closed it, so closing and freeing are separate steps.
class EveryStream : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    switch (GetParam()) {
      case Kind::kMemory:
        ASSERT_EQ(NMemoryStreamCreate(&stream), 0);
        break;
      case Kind::kFile:
        ASSERT_EQ(NFileStreamCreateWithModeA(folder.Path("file").c_str(), N_FILE_STREAM_MODE_CREATE,
                                             &stream),
                  0);
        break;
      case Kind::kNull:
        ASSERT_EQ(NNullStreamCreate(&stream), 0);
        break;
    }
  }
  void TearDown() override { NObjectFree(stream); }

  // Outlives TearDown, which frees the stream on the file before the folder's destructor runs.
  testsupport::TempDirectory folder;
  HNStream stream = nullptr;
};

TEST_P(EveryStream, AClosedStreamRefusesEveryOperation) {
  ASSERT_EQ(NStreamClose(stream), 0);
  for (const auto& entry : kOperations) {
    SCOPED_TRACE(entry.name);
    // The closed state is checked before the abilities: after the close CanRead and CanWrite
    // answer 0 for each kind, yet Read and Write give -7 here and not the -6 of a missing ability.
    EXPECT_EQ(entry.operation(stream), -7);
    EXPECT_LAST_ERROR(-7, u"Can not perform the operation on a closed stream", u"");
  }
  // Starts at -1, which is neither answer, so the first 0 shows that the call wrote it.
  NBool value = -1;
  EXPECT_EQ(NStreamCanRead(stream, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(NStreamCanWrite(stream, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(NStreamClose(stream), 0);
}

TEST_P(EveryStream, OperationsCheckTheHandleFirst) {
  // A live object of an unrelated type: its handle is not null, so it gets past the -11 check and
  // must be stopped by the type check with -10.
  HNObject stopwatch = nullptr;
  ASSERT_EQ(NObjectCreate(NStopwatchTypeOf(), &stopwatch), 0);
  for (const auto& entry : kOperations) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.operation(nullptr), -11);
    EXPECT_LAST_ERROR(-11, u"hStream is NULL", u"hStream");
    EXPECT_EQ(entry.operation(stopwatch), -10);
    EXPECT_LAST_ERROR(-10, u"hStream type is not the one that is expected", u"hStream");
  }
  NObjectFree(stopwatch);
}

TEST_P(EveryStream, NullArgumentsAndCountsAreChecked) {
  size_t count = 99;
  // A null buffer is allowed as long as the count is zero; with a count of 1 the same call below
  // gives -11.
  EXPECT_EQ(NStreamWrite(stream, nullptr, 0), 0);
  EXPECT_EQ(NStreamSeek(stream, 0, N_SEEK_ORIGIN_BEGIN), 0);
  // Each call is checked against the record it leaves.
  auto check = [](NResult result, NResult code, const char16_t* message,
                  const char16_t* paramName) {
    EXPECT_EQ(result, code);
    EXPECT_LAST_ERROR(code, message, paramName);
  };
  // Both pointers are null and the count is 4, yet pCountRead is the one reported, so it is
  // checked before the buffer. The file stream gives -11 here too although it cannot read, so this
  // check also precedes the ability.
  check(NStreamRead(stream, nullptr, 4, nullptr), -11, u"pCountRead is NULL", u"pCountRead");
  check(NStreamWrite(stream, nullptr, 1), -11, u"pBuffer is NULL", u"pBuffer");
  // With a 64-bit size_t the sum is 4294967296, one above the limit. The count must be refused
  // before the buffer is read, as the literal holds just two bytes.
  check(NStreamWrite(stream, "x", size_t{UINT32_MAX} + 1), -12,
        u"count is greater than N_UINT_MAX", u"");
  check(NStreamGetLength(stream, nullptr), -11, u"pValue is NULL", u"pValue");
  check(NStreamGetPosition(stream, nullptr), -11, u"pValue is NULL", u"pValue");
  check(NStreamReadByte(stream, nullptr), -11, u"pValue is NULL", u"pValue");
  check(NStreamCanRead(stream, nullptr), -11, u"pValue is NULL", u"pValue");
  check(NStreamSetPosition(stream, -1), -12, u"value is less than zero", u"value");
  check(NStreamSetLength(stream, -1), -12, u"value is less than zero", u"value");
  if (GetParam() == Kind::kFile) return;  // the file stream cannot read
  EXPECT_EQ(NStreamRead(stream, nullptr, 0, &count), 0);
  EXPECT_EQ(count, 0u);
  check(NStreamRead(stream, nullptr, 1, &count), -11, u"pBuffer is NULL", u"pBuffer");
  NByte byte;
  check(NStreamRead(stream, &byte, size_t{UINT32_MAX} + 1, &count), -12,
        u"count is greater than N_UINT_MAX", u"");
}

TEST_P(EveryStream, MissingAbilitiesAreNotSupported) {
  // Clears the abilities in the stream's own structure, because the stream must stay open: a
  // closed one would answer -7 before its abilities are looked at.
  auto* fields = reinterpret_cast<NStreamFields*>(stream);
  fields->canRead = fields->canWrite = fields->canSeek = NFalse;
  for (const auto& entry : kOperations) {
    if (entry.missingAbility == nullptr) continue;
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.operation(stream), -6);
    EXPECT_LAST_ERROR(-6, entry.missingAbility, u"");
  }
  // A seekable stream that cannot be written has no length to set.
  fields->canSeek = NTrue;
  EXPECT_EQ(NStreamSetLength(stream, 0), -6);
  EXPECT_LAST_ERROR(-6, u"The specified stream does not support writing", u"");
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryStream,
                         ::testing::Values(Kind::kMemory, Kind::kFile, Kind::kNull));

TEST(NullStream, ReadsNothingAndAcceptsEverything) {
  HNStream stream = nullptr;
  ASSERT_EQ(NNullStreamCreate(&stream), 0);
  EXPECT_EQ(NStreamWrite(stream, "abc", 3), 0);
  EXPECT_EQ(NStreamSetLength(stream, 10), 0);
  EXPECT_EQ(NStreamSeek(stream, 5, N_SEEK_ORIGIN_END), 0);
  // Set to -1 so that the length of 0 must come from the call. The length of 10 and the seek to 5
  // past the end were accepted but changed nothing.
  NLong value = -1;
  EXPECT_EQ(NStreamGetLength(stream, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(NStreamGetPosition(stream, &value), 0);
  EXPECT_EQ(value, 0);
  // The out value is wider than a byte, so -1 can mean that there is no data without clashing with
  // the bytes 0 to 255.
  NInt byte = 0;
  EXPECT_EQ(NStreamReadByte(stream, &byte), 0);
  EXPECT_EQ(byte, -1);
  char buffer[4];
  size_t count = 9;
  EXPECT_EQ(NStreamRead(stream, buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(NNullStreamCreate(nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"phStream is NULL", u"phStream");
  NObjectFree(stream);
}

TEST(StreamTypes, DescendFromTheAbstractStream) {
  for (HNType type : {NMemoryStreamTypeOf(), NFileStreamTypeOf(), NNullStreamTypeOf()}) {
    NBool isBase = 0;
    EXPECT_EQ(NTypeIsBaseOf(NStreamTypeOf(), type, &isBase), 0);
    EXPECT_EQ(isBase, 1);
    EXPECT_EQ(type->parentTypeOf(), NStreamTypeOf());
    EXPECT_EQ(type->flags, 0u);
  }
  EXPECT_EQ(NStreamTypeOf()->flags, 1u);
  EXPECT_EQ(NStreamTypeOf()->dispose, nullptr);
  // The stopwatch hangs directly under the object type and not under the stream type, which is
  // what makes it a wrong handle in the test above.
  EXPECT_EQ(NStopwatchTypeOf()->parentTypeOf(), NObjectTypeOf());

  // A zero-filled instance of the abstract type is closed and can do nothing.
  HNStream abstract = nullptr;
  ASSERT_EQ(NObjectCreate(NStreamTypeOf(), &abstract), 0);
  EXPECT_EQ(NStreamWrite(abstract, "x", 1), -7);
  EXPECT_EQ(NStreamClose(abstract), 0);
  NObjectFreeInstance(abstract);
}

}  // namespace
