/*
 * Checks what the throw and catch macros do to the exception and to the thread's trace. A throw
 * macro adds its own line, a function wrapped in the catch-all macro adds another as the exception
 * passes through, and reporting at the final catch site empties the trace. Further tests cover the
 * class chosen from a Windows error code and the LocalAlloc failure, which stays out of the trace.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "unmanaged/exceptions/Exceptions.h"

namespace {

using namespace zandrel;

// Each constant counts the lines down to its macro, so nothing may be inserted between the two
// without changing the offset.
const int kThrowLine = __LINE__ + 2;
void ThrowNotFound() {
  ZANDREL_THROW("zandrel::Sample::Throw", ObjectNotFoundException(texts::kFileNotFound, L"P"));
}

// Here the counted line is that of the catch-all macro, which forms the handler of the function
// try block.
const int kCatchAllLine = __LINE__ + 2;
void Instrumented() try { ThrowNotFound(); }
ZANDREL_CATCH_ALL_TRACE

std::string SiteLine(int line) {
  return "    " + std::string(__FILE__) + " (" + std::to_string(line) + ")\n";
}

class ThrowPatternTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearThrowSiteTrace(); }
  void TearDown() override { ClearThrowSiteTrace(); }
};

TEST_F(ThrowPatternTest, TheTraceReadsFromTheThrowSiteOutwards) {
  try {
    Instrumented();
    FAIL() << "nothing was thrown";
  } catch (const ObjectNotFoundException& caught) {
    // The exception passes through the catch-all handler with its class and values unchanged.
    EXPECT_EQ(caught.ToString(), "MsgId = Exception::FileNotFound, ${NotFoundObject} = P");
  }

  // The handler above does not report, so the trace can still be read here.
  EXPECT_EQ(ThrowSiteTrace::Format(),
            "[Exception.Stack] :\n" + SiteLine(kThrowLine) + SiteLine(kCatchAllLine));
}

TEST_F(ThrowPatternTest, TheCatchSiteClearsTheTraceForTheNextException) {
  try {
    Instrumented();
  } catch (...) {
    ZANDREL_REPORT_CAUGHT("zandrel::Sample::First");
  }
  // Had the first two sites stayed, the second exception would be shown with three lines instead
  // of its own one.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);

  try {
    ThrowNotFound();
  } catch (...) {
    EXPECT_EQ(ThrowSiteTrace::Format(), "[Exception.Stack] :\n" + SiteLine(kThrowLine));
  }
}

struct ErrorRangeCase {
  std::uint32_t code;
  const char* typeName;
  const char* messageId;
};

class WinApiFailureTest : public ThrowPatternTest,
                          public ::testing::WithParamInterface<ErrorRangeCase> {};

TEST_P(WinApiFailureTest, TheErrorRangePicksTheClass) {
  const ErrorRangeCase& c = GetParam();
  try {
    ZANDREL_THROW_WINAPI(sites::kWinLibraryCreate, c.code, sites::kLoadLibrary);
  } catch (const WinAPIException& caught) {
    EXPECT_STREQ(caught.TypeName(), c.typeName);
    EXPECT_STREQ(caught.what(), c.messageId);
    // Place 1 is Function; ErrorCode comes before it at place 0.
    EXPECT_EQ(caught.GetValue(1), "LoadLibrary");
  }
  // The macro adds one entry for either class, and a case that threw nothing would not pass
  // unnoticed.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 1u);
}

// The internet class covers 12000 to 12174, both included. The cases 11999 and 12175 lie just
// outside and get the general class, whose message id lacks the "Internet" part.
INSTANTIATE_TEST_SUITE_P(
    Codes, WinApiFailureTest,
    ::testing::Values(ErrorRangeCase{11999, "WinAPIException", "Exception::Win32APIError::11999"},
                      ErrorRangeCase{12000, "WinAPIInternetException",
                                     "Exception::Win32APIError::Internet::12000"},
                      ErrorRangeCase{12002, "WinAPIInternetException",
                                     "Exception::Win32APIError::Internet::12002"},
                      ErrorRangeCase{12174, "WinAPIInternetException",
                                     "Exception::Win32APIError::Internet::12174"},
                      ErrorRangeCase{12175, "WinAPIException", "Exception::Win32APIError::12175"}));

TEST_F(ThrowPatternTest, AFailedLocalAllocThrowsBadAllocWithItsTextAndLeavesTheTrace) {
  try {
    ZANDREL_THROW_LOCALALLOC(sites::kWinSidConstructor);
    FAIL() << "nothing was thrown";
  } catch (const std::bad_alloc& caught) {
    EXPECT_STREQ(caught.what(), "LocalAlloc failed.");
  }
  // Unlike the other throw macros, this one adds no entry.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
}

}  // namespace
