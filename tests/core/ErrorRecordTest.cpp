/*
 * Checks the error record that each thread keeps for its latest failure: setting it, chaining
 * older records behind it, appending call stack frames, and reading it back through getters that
 * accept a null record. Tests set a record and then fetch it again with NErrorGetLast, because a
 * later set or reset replaces it. Where the test seams are compiled in, the last test makes
 * allocations fail one by one to show that a record is either complete or absent.
 */
#include <gtest/gtest.h>

#include <thread>

#include "NErrors.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

using testsupport::LastCode;
using testsupport::LastMessage;
using testsupport::ReadText;

namespace {

// The record is shared by all tests on the main thread, so it is cleared on both sides of each
// one. Otherwise a leftover could satisfy an append or turn up as an inner record.
class ErrorRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { NErrorReset(); }
  void TearDown() override { NErrorReset(); }
};

std::u16string FrameFunction(HNError record, NInt index) {
  NWChar buffer[64];
  return NErrorRecordGetCallStackFunctionW(record, index, buffer) < 0 ? u"<none>" : buffer;
}

TEST_F(ErrorRecordTest, EveryCodeHasItsDefaultText) {
  struct Case {
    // Codes outside the known groups, such as -25, -95 and -102 just past their ends, share the
    // unknown text. Zero and positive codes are not failures and give an empty text.
    NResult code;
    const char16_t* text;
  } const cases[] = {
      {-1, u"Operation failed"},
      {-2, u"Core error occured"},
      {-3, u"Attemted to reference a NULL object"},
      {-4, u"Out of memory"},
      {-5, u"Operation is not implemented"},
      {-6, u"Operation is not supported"},
      {-7, u"Attempted to execute operation that is not valid for the object"},
      {-8, u"Overflow occured"},
      {-9, u"Access with index was out of range"},
      {-10, u"Invalid argument"},
      {-11, u"Argument is NULL"},
      {-12, u"Argument is out of range"},
      {-13, u"Argument is of invalid format"},
      {-14, u"IO error occured"},
      {-15, u"Unexpected end of stream"},
      {-16, u"Argument is an invalid enum value"},
      {-17, u"Arithmetic error occured"},
      {-18, u"The cast is invalid"},
      {-19, u"Directory not found"},
      {-20, u"Drive not found"},
      {-21, u"File not found"},
      {-22, u"Error loading module from file"},
      {-23, u"Path is too long"},
      {-24, u"Security error occured"},
      {-90, u"External error occured"},
      {-91, u"Win32 error occured"},
      {-92, u"COM error occured"},
      {-93, u"CLR error occured"},
      {-94, u"Sys error occured"},
      {-100, u"Invalid parameter Id"},
      {-101, u"Attempted to set read-only parameter"},
      {-25, u"Unknown error occured"},
      {-95, u"Unknown error occured"},
      {-102, u"Unknown error occured"},
      {-1000, u"Unknown error occured"},
      {0, u""},
      {7, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(NErrorGetDefaultMessage(c.code)), c.text) << c.code;
    // With a null message the record takes the default text of its code, which ties NErrorSet to
    // the same table.
    NErrorSet(c.code, nullptr, nullptr, nullptr, nullptr, 0, NFalse);
    EXPECT_EQ(LastMessage(), c.text) << c.code;
  }
  NWChar buffer[32];
  // The result counts units without the terminator: "Out of memory" has 13.
  EXPECT_EQ(NErrorCopyDefaultMessageW(-4, buffer), 13);
  EXPECT_EQ(std::u16string(buffer), u"Out of memory");
  // A null buffer asks for the length alone, so a caller can size its buffer first.
  EXPECT_EQ(NErrorCopyDefaultMessageW(-4, nullptr), 13);
  // Code 0 has no text to copy, which is reported as -1 rather than as a length of 0.
  EXPECT_EQ(NErrorCopyDefaultMessageW(0, buffer), -1);
}

TEST_F(ErrorRecordTest, SetStoresMessageParameterAndFrame) {
  NErrorSet(-10, nullptr, nullptr, nullptr, nullptr, 0, NFalse);
  EXPECT_LAST_ERROR(-10, u"Invalid argument", u"");
  // A missing parameter name stays null inside the record, although the helper above reads it as
  // empty text.
  EXPECT_EQ(NErrorGetLast()->paramName, nullptr);
  // Without a function name no frame is stored.
  EXPECT_EQ(NErrorRecordGetCallStackCount(NErrorGetLast()), 0);

  // The function name, file and line given here become frame 0 of the new record.
  NErrorSet(-11, u"ppBlock is NULL", u"ppBlock", "NAlloc", u"Memory.cpp", 42, NFalse);
  HNError record = NErrorGetLast();
  EXPECT_LAST_ERROR(-11, u"ppBlock is NULL", u"ppBlock");
  ASSERT_EQ(NErrorRecordGetCallStackCount(record), 1);
  EXPECT_EQ(FrameFunction(record, 0), u"NAlloc");
  NWChar file[32];
  EXPECT_EQ(NErrorRecordGetCallStackFileW(record, 0, file), 10);
  EXPECT_EQ(std::u16string(file), u"Memory.cpp");
  EXPECT_EQ(NErrorRecordGetCallStackLine(record, 0), 42);
  // The record has one frame, so index 1 is past the end and gives -1.
  EXPECT_EQ(NErrorRecordGetCallStackLine(record, 1), -1);
  EXPECT_EQ(NErrorRecordGetInner(record), nullptr);
}

TEST_F(ErrorRecordTest, KeepInnerChainsAndResetFreesTheChain) {
  NErrorSet(-1, u"first", nullptr, nullptr, nullptr, 0, NFalse);
  // NTrue keeps the previous record as the inner one of the new record. After three sets the chain
  // runs -3, -2, -1 from newest to oldest.
  NErrorSet(-2, u"second", nullptr, nullptr, nullptr, 0, NTrue);
  NErrorSet(-3, u"third", nullptr, nullptr, nullptr, 0, NTrue);
  HNError record = NErrorGetLast();
  EXPECT_EQ(NErrorRecordGetCode(record), -3);
  EXPECT_EQ(NErrorRecordGetCode(NErrorRecordGetInner(record)), -2);
  EXPECT_EQ(NErrorRecordGetCode(NErrorRecordGetInner(NErrorRecordGetInner(record))), -1);
  EXPECT_EQ(ReadText(NErrorRecordGetInner(NErrorRecordGetInner(record)), NErrorRecordGetMessageW),
            u"first");

  // NFalse starts afresh, so the new record has no inner one and the old chain of three is
  // dropped.
  NErrorSet(-4, nullptr, nullptr, nullptr, nullptr, 0, NFalse);
  EXPECT_EQ(NErrorRecordGetInner(NErrorGetLast()), nullptr);
  EXPECT_EQ(NErrorReset(), 0);
  EXPECT_EQ(NErrorGetLast(), nullptr);  // LeakSanitizer checks the chain went with it
}

TEST_F(ErrorRecordTest, AppendAddsFramesOnlyToAnExistingRecord) {
  // With no record there is nothing to add a frame to, and the call does not create one.
  NErrorAppend("Caller", nullptr, 12);
  EXPECT_EQ(NErrorGetLast(), nullptr);

  NErrorSet(-7, nullptr, nullptr, nullptr, nullptr, 0, NFalse);
  // A null function name adds no frame, even though a file and a line are given.
  NErrorAppend(nullptr, u"ignored.cpp", 1);
  EXPECT_EQ(NErrorRecordGetCallStackCount(NErrorGetLast()), 0);
  // Frames are numbered in the order they are added, so the place nearest the failure is frame 0
  // and its callers follow.
  NErrorAppend("Inner", u"a.cpp", 5);
  NErrorAppend("Caller", nullptr, 12);
  HNError record = NErrorGetLast();
  ASSERT_EQ(NErrorRecordGetCallStackCount(record), 2);
  EXPECT_EQ(FrameFunction(record, 0), u"Inner");
  EXPECT_EQ(FrameFunction(record, 1), u"Caller");
  NWChar file[8];
  // A frame without a file reports -1 for the file text but still keeps its line number.
  EXPECT_EQ(NErrorRecordGetCallStackFileW(record, 1, file), -1);
  EXPECT_EQ(NErrorRecordGetCallStackLine(record, 1), 12);
}

TEST_F(ErrorRecordTest, Win32FailureKeepsErrorNumberOnlyForWin32Code) {
  // The Win32 number and function name are passed in; the message comes from the default text for
  // -91.
  NErrorSetWin32W(-91, 5, nullptr, "ReadFile");
  EXPECT_EQ(NErrorRecordGetExternalErrorCode(NErrorGetLast()), 5);
  EXPECT_EQ(ReadText(NErrorGetLast(), NErrorRecordGetExternalFunctionNameW), u"ReadFile");
  EXPECT_EQ(LastMessage(), u"Win32 error occured");

  // With another code the number 5 is not kept and the getter gives 0. The path is stored as the
  // parameter name.
  NErrorSetWin32W(-24, 5, u"C:\\secret.txt", "CreateFileW");
  EXPECT_EQ(NErrorRecordGetExternalErrorCode(NErrorGetLast()), 0);
  EXPECT_LAST_ERROR(-24, u"Security error occured", u"C:\\secret.txt");
}

TEST_F(ErrorRecordTest, Win32MappingTable) {
  struct Case {
    // Several numbers may share one result: 32, 5 and 65 all give -24. Numbers without a closer
    // match, such as 0, 87 and 1113 here, give the general Win32 code -91.
    NUInt win32;
    NResult code;
  } const cases[] = {
      {0, -91},   {1, -6},    {50, -6},   {2, -21},   {3, -19},  {4, -14},   {32, -24},
      {183, -14}, {223, -14}, {5, -24},   {65, -24},  {8, -4},   {14, -4},   {15, -20},
      {38, -15},  {111, -23}, {206, -23}, {120, -5},  {122, -10}, {160, -10}, {161, -10},
      {534, -8},  {87, -91},  {1113, -91},
  };
  const NWChar* name = u"file.bin";
  for (const Case& c : cases) {
    // Starts non-null so that the call has to clear it.
    const NWChar* out = u"stale";
    EXPECT_EQ(NErrorWin32ToNResultW(c.win32, name, &out), c.code) << c.win32;
    // Of these cases only number 2, file not found, hands the name back. Pointers are compared, so
    // it must be the caller's own string and not a copy.
    EXPECT_EQ(out, c.win32 == 2 ? name : nullptr) << c.win32;
  }
}

// Null counts as a record without contents: texts, counts and lines give -1, while codes, external
// data and the inner record give 0 or null.
TEST_F(ErrorRecordTest, GettersOnNullRecord) {
  NWChar buffer[4];
  EXPECT_EQ(NErrorRecordGetCode(nullptr), 0);
  EXPECT_EQ(NErrorRecordGetMessageW(nullptr, buffer), -1);
  EXPECT_EQ(NErrorRecordGetParamNameW(nullptr, buffer), -1);
  EXPECT_EQ(NErrorRecordGetExternalFunctionNameW(nullptr, buffer), -1);
  EXPECT_EQ(NErrorRecordGetCallStackCount(nullptr), -1);
  EXPECT_EQ(NErrorRecordGetCallStackFunctionW(nullptr, 0, buffer), -1);
  EXPECT_EQ(NErrorRecordGetCallStackFileW(nullptr, 0, buffer), -1);
  EXPECT_EQ(NErrorRecordGetCallStackLine(nullptr, 0), -1);
  EXPECT_EQ(NErrorRecordGetInner(nullptr), nullptr);
  EXPECT_EQ(NErrorRecordGetExternalData(nullptr), 0);
  EXPECT_EQ(NErrorRecordGetExternalErrorCode(nullptr), 0);
  NErrorRecordFree(nullptr);
}

TEST_F(ErrorRecordTest, RecordsArePerThreadAndFreedWithTheThread) {
  NErrorSet(-10, u"main thread", nullptr, nullptr, nullptr, 0, NFalse);
  // Starts non-null, so the null seen later must come from the worker, which finds its own slot
  // empty despite the main thread's record.
  HNError seen = reinterpret_cast<HNError>(1);
  std::thread([&] {
    seen = NErrorGetLast();
    // Left in the slot on purpose: the thread's end must free it.
    NErrorSet(-4, nullptr, u"worker", "Worker", u"w.cpp", 1, NFalse);
    // Chains onto the worker's first record, so the thread ends with two records to free.
    NErrorSet(-5, nullptr, nullptr, nullptr, nullptr, 0, NTrue);
  }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(LastMessage(), u"main thread");
}

#if defined(GLIMRA_TEST_SEAMS)
TEST_F(ErrorRecordTest, AllocationFailureLeavesNoRecordRatherThanAPartialOne) {
  // Each allocation of a set or append fails in turn; afterwards the thread
  // has either no record or a complete one, never a partial one.
  for (NInt k = 1; k <= 8; ++k) {
    NErrorReset();
    // Made before failures are switched on, so an inner record is there for the set below to keep.
    NErrorSet(-1, u"old", nullptr, nullptr, nullptr, 0, NFalse);
    testsupport::FailCoreAllocationAt(k);
    NErrorSet(-11, u"pData is NULL", u"pData", "Function", u"file.cpp", 3, NTrue);
    // Switched off before the checks, so a failure that has not yet struck cannot hit a later
    // call.
    testsupport::StopFailingCoreAllocations();
    HNError record = NErrorGetLast();
    // No record is an accepted outcome; if there is one, its message, parameter, frame and inner
    // record must all be in place.
    if (record != nullptr) {
      EXPECT_EQ(LastMessage(), u"pData is NULL") << k;
      EXPECT_EQ(testsupport::LastParamName(), u"pData") << k;
      EXPECT_EQ(FrameFunction(record, 0), u"Function") << k;
      EXPECT_EQ(NErrorRecordGetCode(NErrorRecordGetInner(record)), -1) << k;
    }
  }

  for (NInt k = 1; k <= 4; ++k) {
    NErrorSet(-7, nullptr, nullptr, "First", nullptr, 1, NFalse);
    testsupport::FailCoreAllocationAt(k);
    NErrorAppend("Second", u"second.cpp", 2);
    testsupport::StopFailingCoreAllocations();
    const NInt count = NErrorRecordGetCallStackCount(NErrorGetLast());
    // A failed append may lose the new frame but must leave the record and its first frame intact.
    ASSERT_TRUE(count == 1 || count == 2) << k;
    EXPECT_EQ(FrameFunction(NErrorGetLast(), 0), u"First") << k;
    if (count == 2) {
      EXPECT_EQ(FrameFunction(NErrorGetLast(), 1), u"Second") << k;
    }
  }

  testsupport::FailCoreAllocationAt(1);
  NErrorSetWin32W(-91, 5, u"x", "ReadFile");
  // The loop above left a record behind, so null here also shows that a failed set does not leave
  // the older failure standing as the latest one.
  EXPECT_EQ(NErrorGetLast(), nullptr);
}
#endif

}  // namespace
