/*
 * Tests the two functions that build bail-out text in a fixed buffer: one puts a time before a
 * message and CR LF after it, the other joins a message and its qualifier. Long input is cut to
 * fit, never refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "bailout/BailOutText.h"

using logging::kBailOutLineCapacity;

namespace {

// The return converts up to the first NUL, so this also relies on the join ending its text.
std::string Joined(const std::string& message, const std::string& qualifier) {
  char buffer[kBailOutLineCapacity];
  logging::JoinQualifiedMessage(message, qualifier, buffer);
  return buffer;
}

}  // namespace

TEST(BailOutText, LinePrefixAndCut) {
  SYSTEMTIME time{};
  time.wYear = 2024;
  time.wMonth = 3;
  time.wDay = 9;
  time.wHour = 7;
  time.wMinute = 5;
  time.wSecond = 2;
  time.wMilliseconds = 45;
  char line[kBailOutLineCapacity];
  // 21 for the prefix, 7 for the message and 2 for CR LF; the NUL is not counted.
  EXPECT_EQ(logging::ComposeBailOutLine(time, "failure", line), 30u);
  EXPECT_STREQ(line, "20240309-070502.045: failure\r\n");

  const std::string message(3000, 'm');
  EXPECT_EQ(logging::ComposeBailOutLine(time, message, line), 2047u);
  EXPECT_EQ(std::string(line), "20240309-070502.045: " + message.substr(0, 2045 - 21) + "\r\n");
}

TEST(BailOutText, QualifiedCuts) {
  // Both parts share 2,045 characters. When they exceed that, a part of up to 1,022 stays whole
  // and the other gets the rest: 1,500 and 1,000 become 1,045 and 1,000. If both are longer, each
  // keeps 1,022.
  struct Case {
    std::size_t message;
    std::size_t qualifier;
    std::size_t keptMessage;
    std::size_t keptQualifier;
  } const cases[] = {
      {100, 200, 100, 200},   {100, 3000, 100, 1945},   {3000, 3000, 1022, 1022},
      {3000, 100, 1945, 100}, {1500, 1000, 1045, 1000}, {1000, 1500, 1000, 1045},
      {1400, 700, 1345, 700}, {1000, 1045, 1000, 1045}, {2044, 1, 2044, 1},
  };
  for (const Case& c : cases) {
    const std::string message(c.message, 'm');
    const std::string qualifier(c.qualifier, 'q');
    EXPECT_EQ(Joined(message, qualifier),
              std::string(c.keptMessage, 'm') + ": " + std::string(c.keptQualifier, 'q'))
        << c.message << " and " << c.qualifier;
  }
  EXPECT_EQ(Joined("message", ""), "message");
}
