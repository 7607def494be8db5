/*
 * Checks the text that the throw and catch macros write to the log. Small functions throw from
 * lines whose numbers are held in constants, and the expected records are built from those
 * numbers. A throw macro writes its record and, except for the LocalAlloc one, adds its site to
 * the thread's trace. The report in the catch handler then writes the whole chain with that trace
 * and clears it. The fixture captures the records in a file under a temporary platform root and
 * puts back the global log level, which one test changes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/LogRecordCapture.h"
#include "support/ScopedPlatformRoot.h"
#include "unmanaged/exceptions/Exceptions.h"

namespace {

using namespace zandrel;

// Throw and catch sites at known lines.
const int kThrowNotFoundLine = __LINE__ + 3;
void ThrowNotFound() {
  const std::wstring path = L"C:\\x.set";
  ZANDREL_THROW("zandrel::Sample::Open", ObjectNotFoundException(texts::kFileNotFound, path));
}

// The offset counts from this line to the line of the macro: 2 means the throw stands two lines
// further down. A line added or removed between a constant and its macro, even a comment, makes
// the expected site wrong, so the offset must change with it.
const int kThrowDeniedLine = __LINE__ + 2;
void ThrowDenied() {
  ZANDREL_THROW("zandrel::AdminValidator::InitializeCheck", LogonException::AccessDenied());
}

const int kThrowWinApiLine = __LINE__ + 2;
void ThrowInternetError() {
  ZANDREL_THROW_WINAPI(sites::kWinLibraryCreate, 12002, sites::kLoadLibrary);
}

const int kLocalAllocLine = __LINE__ + 1;
void FailLocalAlloc() { ZANDREL_THROW_LOCALALLOC(sites::kWinSidConstructor); }

// A layer that converts the failure of the layer below.
const int kWrapLine = __LINE__ + 7;
void ThrowWrapped() {
  try {
    ThrowInternetError();
  } catch (const Exception& inner) {
    IPCException outer(inner);
    outer.SetValue(L"Attempt", 3);
    ZANDREL_THROW("zandrel::Sample::Connect", outer);
  }
}

// Every catch record in these tests carries this one line, since RaiseAndCatch reports through
// this function whatever was raised.
const int kCatchLine = __LINE__ + 1;
void ReportCaught() { ZANDREL_REPORT_CAUGHT("zandrel::Sample::Run"); }

// Runs the callable and reports whatever it throws. The report must be made inside the handler,
// while the exception is still the current one; a callable that returns normally leaves no catch
// record.
template <typename Raise>
void RaiseAndCatch(Raise raise) {
  try {
    raise();
  } catch (...) {
    ReportCaught();
  }
}

std::string Site(int line, const char* function) {
  return __FILE__ "(" + std::to_string(line) + ") [" + function + "]: ";
}

// A trace line has a space before the parenthesis and no function name, unlike the start of a
// record.
std::string StackLine(int line) { return "    " __FILE__ " (" + std::to_string(line) + ")\n"; }

class ExceptionRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearThrowSiteTrace(); }
  // The log level is a global, so a test that sets it to 0 would otherwise silence the tests that
  // run after it.
  void TearDown() override {
    CurrentLogLevel = level_;
    ClearThrowSiteTrace();
  }

  std::vector<std::string> Records() const { return log_.Records(); }

  const std::int32_t level_ = CurrentLogLevel;
  testsupport::ScopedPlatformRoot root_;
  // Must stay declared after root_: members are initialised in this order, and the path is taken
  // from root_. It is also destroyed first, before the root goes away.
  testsupport::LogRecordCapture log_{root_.Path() + "/records.log"};
};

TEST_F(ExceptionRecordsTest, ThrowRecordsNameTheClassAndTheExceptionText) {
  EXPECT_THROW(ThrowNotFound(), ObjectNotFoundException);
  EXPECT_THROW(ThrowDenied(), LogonException);
  EXPECT_THROW(ThrowInternetError(), WinAPIInternetException);

  // EXPECT_THROW catches the exceptions without reporting them, so the log holds three throw
  // records, in the order of the calls, and no catch record.
  EXPECT_EQ(
      Records(),
      (std::vector<std::string>{
          Site(kThrowNotFoundLine, "zandrel::Sample::Open") +
              "THROW ObjectNotFoundException MsgId = Exception::FileNotFound, "
              "${NotFoundObject} = C:\\x.set",
          Site(kThrowDeniedLine, "zandrel::AdminValidator::InitializeCheck") +
              "THROW LogonException MsgId = Exception::LogonException::AccessDenied, "
              "${Error} = 7",
          Site(kThrowWinApiLine, "zandrel::WinLibrary::Create") +
              "THROW WinAPIInternetException MsgId = Exception::Win32APIError::Internet::12002, "
              "${ErrorCode} = 12002, ${Function} = LoadLibrary, "
              "${ErrorDescription} = Error description is not available.\n"}));
}

TEST_F(ExceptionRecordsTest, CatchRecordOfOneNode) {
  RaiseAndCatch(ThrowNotFound);

  const std::vector<std::string> records = Records();
  // Record 0 is the one written by the throw, record 1 the one written by the report.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], Site(kCatchLine, "zandrel::Sample::Run") +
                            "EXCEPTION CATCHED: \n"
                            "[Exception 0]: Exception::FileNotFound\n"
                            "  [Exception.Data] :\n"
                            "    ${NotFoundObject}: C:\\x.set\n"
                            "[Exception.Stack] :\n" +
                            StackLine(kThrowNotFoundLine));
}

TEST_F(ExceptionRecordsTest, CatchRecordOfTwoNodesWithValues) {
  RaiseAndCatch(ThrowWrapped);

  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 3u);
  // Record 0 belongs to the inner throw. The throw record of the wrapping exception names only its
  // own values, not those of the wrapped one.
  EXPECT_EQ(records[1], Site(kWrapLine, "zandrel::Sample::Connect") +
                            "THROW IPCException MsgId = "
                            "Exception::CannotEstabishInterProcCommunicationWithTheServer, "
                            "${Reason} = 1, ${Attempt} = 3");
  // ThrowWrapped catches the inner exception without reporting it, so its site stays in the trace
  // and comes before the wrapping site. The blank line after the description arises because that
  // text already ends in a line break and the format adds another.
  EXPECT_EQ(records[2],
            Site(kCatchLine, "zandrel::Sample::Run") +
                "EXCEPTION CATCHED: \n"
                "[Exception 0]: Exception::CannotEstabishInterProcCommunicationWithTheServer\n"
                "  [Exception.Data] :\n"
                "    ${Reason}: 1\n"
                "    ${Attempt}: 3\n"
                "[Exception 1]: Exception::Win32APIError::Internet::12002\n"
                "  [Exception.Data] :\n"
                "    ${ErrorCode}: 12002\n"
                "    ${Function}: LoadLibrary\n"
                "    ${ErrorDescription}: Error description is not available.\n\n"
                "[Exception.Stack] :\n" +
                StackLine(kThrowWinApiLine) + StackLine(kWrapLine));
}

TEST_F(ExceptionRecordsTest, CatchRecordsOfStandardAndUnknownExceptions) {
  RaiseAndCatch([] {
    // A plain throw adds nothing to the trace, so the site is pushed by hand. The report clears
    // it, which is why the second record, for the int, has no stack.
    PushThrowSite("Reader.cpp", 5);
    throw std::runtime_error("disk gone");
  });
  RaiseAndCatch([] { throw 42; });

  EXPECT_EQ(Records(),
            (std::vector<std::string>{
                Site(kCatchLine, "zandrel::Sample::Run") + "EXCEPTION CATCHED: \n"
                                                           "[std::exception]: disk gone\n"
                                                           "[Exception.Stack] :\n"
                                                           "    Reader.cpp (5)\n",
                Site(kCatchLine, "zandrel::Sample::Run") + "UNKNOWN EXCEPTION CATCHED.\n"
                                                           "[Exception.Stack] : not available\n"}));
}

TEST_F(ExceptionRecordsTest, LocalAllocRecord) {
  EXPECT_THROW(FailLocalAlloc(), std::bad_alloc);

  EXPECT_EQ(Records(), std::vector<std::string>{Site(kLocalAllocLine, "zandrel::WinSID::WinSID") +
                                                "LocalAlloc failed."});
}

TEST_F(ExceptionRecordsTest, WithLoggingOffNothingIsWrittenButTheTraceIsKeptAndCleared) {
  CurrentLogLevel = 0;

  EXPECT_THROW(ThrowNotFound(), ObjectNotFoundException);
  EXPECT_THROW(FailLocalAlloc(), std::bad_alloc);
  // The one entry is from ThrowNotFound, as the LocalAlloc macro adds none. The next call adds a
  // second, and its report empties the trace even though no record is written.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 1u);
  RaiseAndCatch(ThrowNotFound);

  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);
  EXPECT_TRUE(Records().empty());
}

}  // namespace
