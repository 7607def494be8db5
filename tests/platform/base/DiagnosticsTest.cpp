/*
 * Checks that debug text, standard error and event log calls arrive at the installed diagnostic
 * sink with their contents intact. A capture object declared at the top of a test collects the
 * output, and the Windows-style calls made after it are compared with what it stored. Refused
 * calls are checked through their return value and last error, and must leave no event behind.
 */
#include <gtest/gtest.h>

#include "platform/WinDiagnostics.h"
#include "platform/WinError.h"
#include "support/DiagnosticCapture.h"

TEST(Diagnostics, DebugOutputAndStandardErrorReachTheSink) {
  testsupport::DiagnosticCapture capture;
  OutputDebugStringA("first line\r\n");
  // A null string adds no entry: the capture holds just the one line afterwards.
  OutputDebugStringA(nullptr);
  platform::WriteStandardError("to stderr\r\n");
  EXPECT_EQ(capture.debugOutput, std::vector<std::string>{"first line\r\n"});
  EXPECT_EQ(capture.standardError, "to stderr\r\n");
}

TEST(Diagnostics, ReportedEventCarriesItsFields) {
  testsupport::DiagnosticCapture capture;
  HANDLE source = RegisterEventSourceA(nullptr, "logging-bailout");
  ASSERT_NE(source, nullptr);
  // The null entry must come through as an absent string in its own position, not be dropped, so
  // that "message" stays at index 1.
  LPCSTR strings[] = {nullptr, "message"};
  const BYTE raw[] = {1, 2};
  ASSERT_TRUE(ReportEventA(source, EVENTLOG_WARNING_TYPE, 7, 1000, nullptr, 2, 2, strings,
                           const_cast<BYTE*>(raw)));
  ASSERT_TRUE(DeregisterEventSource(source));

  ASSERT_EQ(capture.events.size(), 1u);
  const platform::EventRecord& event = capture.events[0];
  EXPECT_EQ(event.source, "logging-bailout");
  EXPECT_EQ(event.type, EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(event.category, 7);
  EXPECT_EQ(event.eventId, 1000u);
  EXPECT_FALSE(event.hasUserSid);
  ASSERT_EQ(event.strings.size(), 2u);
  EXPECT_FALSE(event.strings[0].has_value());
  EXPECT_EQ(event.strings[1], "message");
  EXPECT_EQ(event.rawData, (std::vector<BYTE>{1, 2}));
}

TEST(Diagnostics, EventSourceErrors) {
  testsupport::DiagnosticCapture capture;
  EXPECT_EQ(RegisterEventSourceA("\\\\elsewhere", "source"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);

  HANDLE source = RegisterEventSourceA("", "source");
  ASSERT_NE(source, nullptr);
  // Announces one string but passes no array, which is refused before anything reaches the sink.
  EXPECT_FALSE(ReportEventA(source, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 1, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_TRUE(DeregisterEventSource(source));
  // The handle is gone now.
  EXPECT_FALSE(ReportEventA(source, EVENTLOG_ERROR_TYPE, 0, 1, nullptr, 0, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(DeregisterEventSource(source));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(capture.events.empty());
}
