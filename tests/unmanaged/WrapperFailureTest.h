// A fixture for the Windows wrappers: every test gets its own platform root
// and log file, a clean throw-site trace and the framework log level it
// started with, and can check a failure's exception, trace and THROW record.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/LogRecordCapture.h"
#include "support/ScopedPlatformRoot.h"
#include "unmanaged/exceptions/Exceptions.h"

namespace testsupport {

// What a failing wrapper call must leave behind.
struct ExpectedFailure {
  const char* function;      // the function name of the THROW record
  const char* sourceFile;    // the wrapper's source, a file name in unmanaged/src
  const char* className;     // the class of the exception thrown
  std::string text;          // the exception's text (ToString)
  std::size_t traceEntries;  // the throw site and the catch-alls passed
};

// One row of a table of failures.
struct FailureCase {
  const char* name;
  std::function<void()> call;
  ExpectedFailure expected;
};

class WrapperFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { zandrel::ClearThrowSiteTrace(); }
  void TearDown() override {
    zandrel::CurrentLogLevel = level_;
    zandrel::ClearThrowSiteTrace();
  }

  // Runs a call that must throw and checks the exception, that the trace
  // begins at a throw site in the expected source file, and that the call
  // wrote exactly one record: the THROW record of that site.
  void ExpectFailure(const std::function<void()>& call, const ExpectedFailure& expected) {
    zandrel::ClearThrowSiteTrace();
    const std::size_t recordsBefore = log_.Records().size();
    try {
      call();
      ADD_FAILURE() << "nothing was thrown";
      return;
    } catch (const zandrel::Exception& caught) {
      EXPECT_STREQ(caught.TypeName(), expected.className);
      EXPECT_EQ(caught.ToString(), expected.text);
    }
    std::vector<std::string> trace;
    zandrel::ThrowSiteTrace::ForCurrentThread()->FormatEntries(trace);
    ASSERT_EQ(trace.size(), expected.traceEntries);
    // An entry reads "    <path> (<line>)\n"; a record's site "<path>(<line>)".
    const std::size_t lineStart = trace[0].rfind(" (");
    const std::string path = trace[0].substr(4, lineStart - 4);
    const std::string site = path + trace[0].substr(lineStart + 1, trace[0].size() - lineStart - 2);
    // The build names sources by relative or absolute paths, below the
    // framework's source folder.
    EXPECT_TRUE(path.find("/unmanaged/src/") != std::string::npos &&
                path.ends_with(std::string("/") + expected.sourceFile))
        << path;

    const std::vector<std::string> records = log_.Records();
    ASSERT_EQ(records.size(), recordsBefore + 1);
    EXPECT_EQ(records.back(), site + " [" + expected.function + "]: THROW " + expected.className +
                                  " " + expected.text);
  }

  void ExpectFailures(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
      SCOPED_TRACE(c.name);
      ExpectFailure(c.call, c.expected);
    }
  }

  const std::int32_t level_ = zandrel::CurrentLogLevel;
  ScopedPlatformRoot root_;
  LogRecordCapture log_{root_.Path() + "/records.log"};
};

}  // namespace testsupport
