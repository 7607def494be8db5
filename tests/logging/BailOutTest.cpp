/*
 * Sends failure messages through the bail-out functions and compares what arrives at the debugger
 * output, standard error, the bail-out file and the event log. The scoped environment captures
 * these channels and supplies a fixed clock, so whole lines can be compared. The line channels get
 * a time prefix and CR LF and cut long messages, while events carry the bare message under limits
 * of their own. The last test makes the heap fail to show which channels still work.
 */
#include <gtest/gtest.h>

#include <string>

#include "logging/LoggingTestEnvironment.h"
#include "logging/BailOut.h"
#include "logging/LogCodes.h"
#include "logging/LogSeverity.h"
#include "logging/LogStatements.h"
#include "platform/WinDiagnostics.h"
#include "support/FailingHeap.h"

namespace {

// The 21 characters of this prefix are the 21 subtracted in the length sums below.
constexpr char kTimePrefix[] = "20240309-140307.045: ";

}  // namespace

TEST(BailOut, LineGoesToEveryChannel) {
  logging::test::ScopedTestEnvironment environment;
  // The extra bit 0x10 must not disturb the severity: the event is still a warning.
  logging::BailOut(logging::kWarning | 0x10, "lost", "0");
  // A null message is replaced by a fixed text on every channel.
  logging::BailOut(logging::kAlert, nullptr, nullptr);

  const std::string first = std::string(kTimePrefix) + "lost\r\n";
  const std::string second = std::string(kTimePrefix) + "Unspecified failure\r\n";
  const testsupport::DiagnosticCapture& captured = environment.diagnostics();
  EXPECT_EQ(captured.debugOutput, (std::vector<std::string>{first, second}));
  EXPECT_EQ(captured.standardError, first + second);
  EXPECT_EQ(logging::test::ReadWholeFile(environment.PathOf("logging-bailout.txt")),
            first + second);

  ASSERT_EQ(captured.events.size(), 2u);
  EXPECT_EQ(captured.events[0].source, "logging-bailout");
  EXPECT_EQ(captured.events[0].type, EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(captured.events[0].category, 0);
  EXPECT_EQ(captured.events[0].eventId, 1001u);
  // The third argument comes first among the event's strings, then the message without time or
  // line end. A null third argument stays a null string, as the second event shows.
  EXPECT_EQ(captured.events[0].strings,
            (std::vector<std::optional<std::string>>{std::string("0"), std::string("lost")}));
  EXPECT_EQ(captured.events[1].type, EVENTLOG_ERROR_TYPE);
  EXPECT_EQ(captured.events[1].eventId, 1000u);
  EXPECT_EQ(captured.events[1].strings,
            (std::vector<std::optional<std::string>>{std::nullopt, "Unspecified failure"}));
}

TEST(BailOut, EventTypeBySeverity) {
  logging::test::ScopedTestEnvironment environment;
  // Indexed by severity: 0 to 3 give errors, 4 a warning, and 5 to 7 information.
  const WORD expected[] = {EVENTLOG_ERROR_TYPE,       EVENTLOG_ERROR_TYPE,
                           EVENTLOG_ERROR_TYPE,       EVENTLOG_ERROR_TYPE,
                           EVENTLOG_WARNING_TYPE,     EVENTLOG_INFORMATION_TYPE,
                           EVENTLOG_INFORMATION_TYPE, EVENTLOG_INFORMATION_TYPE};
  for (std::int32_t severity = 0; severity < 8; ++severity) {
    logging::BailOut(severity, "m", nullptr);
  }
  ASSERT_EQ(environment.diagnostics().events.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(environment.diagnostics().events[i].type, expected[i]) << i;
  }
}

TEST(BailOut, LongMessagesAreCut) {
  logging::test::ScopedTestEnvironment environment;
  const std::string message(3000, 'm');
  logging::BailOut(logging::kError, message.c_str(), nullptr);
  const testsupport::DiagnosticCapture& captured = environment.diagnostics();
  // The prefix and message together are cut at 2,045 characters, which leaves 2,024 for the
  // message. CR LF brings the line to 2,047, and a NUL to 2,048.
  EXPECT_EQ(captured.standardError, kTimePrefix + message.substr(0, 2045 - 21) + "\r\n");
  // The event keeps the whole message.
  EXPECT_EQ(captured.events.at(0).strings.at(1), message);

  const std::string shortMessage(100, 'm');
  const std::string qualifier(3000, 'q');
  logging::BailOutQualified(logging::kError, shortMessage.c_str(), nullptr, qualifier.c_str());
  // A joined text holds at most 2,047 characters: 100 for the message, 2 for the separator and
  // 1,945 for the qualifier.
  EXPECT_EQ(captured.events.at(1).strings.at(1), shortMessage + ": " + qualifier.substr(0, 1945));
  logging::BailOutQualified(logging::kError, message.c_str(), nullptr, qualifier.c_str());
  // With both parts too long, each keeps 1,022 characters, so neither can push the other out.
  EXPECT_EQ(captured.events.at(2).strings.at(1),
            message.substr(0, 1022) + ": " + qualifier.substr(0, 1022));
  // The line is cut a second time, after joining: 1,022 of the message, the separator and 1,000 of
  // the qualifier make up the 2,024.
  EXPECT_EQ(
      captured.debugOutput.at(2),
      kTimePrefix + (message.substr(0, 1022) + ": " + qualifier).substr(0, 2045 - 21) + "\r\n");
}

TEST(BailOut, QualifierForms) {
  logging::test::ScopedTestEnvironment environment;
  logging::BailOutQualified(logging::kError, "message", nullptr, nullptr);
  logging::BailOutQualified(logging::kError, "message", nullptr, "");
  logging::BailOutQualified(logging::kError, nullptr, nullptr, "qualifier");
  logging::BailOutQualified(logging::kError, "message", "0", "qualifier");
  logging::BailOutQualified(logging::kError, nullptr, nullptr, "");
  std::vector<std::string> messages;
  for (const platform::EventRecord& event : environment.diagnostics().events) {
    messages.push_back(event.strings.at(1).value_or("<null>"));
  }
  // The separator appears only when both parts have text. A null message with an empty qualifier
  // gives an empty string, not the "Unspecified failure" of a plain null message.
  EXPECT_EQ(messages, (std::vector<std::string>{"message", "message", "qualifier",
                                                "message: qualifier", ""}));
}

TEST(BailOut, AssertionFailureIsReportedWhenTheHeapFails) {
  logging::test::ScopedTestEnvironment environment;
  testsupport::DiagnosticCapture& captured = environment.diagnostics();
  // Room for the line, so that capturing it needs no heap.
  captured.standardError.reserve(4096);
  // An entry longer than the stack buffer of a statement needs the heap.
  const std::string message(3000, 'm');
  std::int32_t result = 0;
  {
    // The heap fails only inside this block, because the checks after it build strings and need a
    // working one.
    const testsupport::ScopedFailingHeap failing;
    EXPECT_NO_THROW(result = logging::LogAssertFailure(logging::kError, "file.cpp(12): ",
                                                       message.c_str()));
  }
  EXPECT_EQ(result, logging::kLogOutOfMemory);
  // Standard error needs no heap; the bail-out file and the event log do and
  // are skipped.
  EXPECT_EQ(captured.standardError,
            std::string(kTimePrefix) +
                "out-of-memory condition occurred when reporting assertion failure\r\n");
  // An empty event list shows that the event channel was skipped without an exception reaching the
  // caller.
  EXPECT_TRUE(captured.events.empty());
}
