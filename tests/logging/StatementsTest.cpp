/*
 * Checks the logging statements from the call to the file: joined pieces, checked, error, puts,
 * printf and assertion forms. The fixture starts logging and points the file back end at a log in
 * the test's own folder; a test then issues statements, and Entries reads the file back as a list
 * without prefixes. The tests compare the whole list, so a statement that should have been held
 * back shows up as a surplus entry.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "logging/LoggingTestEnvironment.h"
#include "logging/FileBackEnd.h"
#include "logging/IntegerPiece.h"
#include "logging/LogCore.h"
#include "logging/LogStatements.h"
#include "logging/WideToNarrow.h"

using logging::LogPiece;

namespace {

class Statements : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(logging::StartUp(), 0);
    ASSERT_EQ(logging::FileBackEndSetPath(path_.c_str(), 0, 0, 0), 0);
  }
  // Runs before the fixture's members are destroyed, so logging ends while its folder and the
  // virtual clock are still in place.
  void TearDown() override { logging::ShutDown(); }

  // The entries in the log file, in order, each without its prefix and CR LF.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    const std::string text = logging::test::ReadWholeFile(path_);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      // The first "]: " after the line's start ends the prefix. An entry may hold the same
      // characters again, as the one with "::Run]: message" does, and keeps them.
      const std::size_t entry = text.find("]: ", start) + 3;
      entries.push_back(text.substr(entry, end - entry));
    }
    return entries;
  }

  // Must stay ahead of path_, whose initialiser calls PathOf on it.
  logging::test::ScopedTestEnvironment environment_;
  const std::string path_ = environment_.PathOf("statements.log");
};

TEST_F(Statements, PiecesAreJoinedWithoutSeparators) {
  const std::int32_t written =
      logging::LogDispatch(logging::kError, LogPiece{2, "ab"}, LogPiece{0, ""}, LogPiece{1, "cd"});
  // A length of -1 takes the text up to its NUL, and a null text adds nothing, whether its length
  // is -1 or 5.
  logging::LogDispatch(logging::kError, LogPiece{-1, "xyz"}, LogPiece{-1, nullptr},
                       LogPiece{5, nullptr});
  EXPECT_EQ(Entries(), (std::vector<std::string>{"abc", "xyz"}));
  // The result is the bytes written: the whole line.
  EXPECT_EQ(static_cast<std::size_t>(written),
            logging::test::ReadWholeFile(path_).find("\r\n") + 2);
}

TEST_F(Statements, CheckedAndErrorStatements) {
  EXPECT_EQ(logging::LogChecked(logging::kDebug, "hidden", 6), 0);
  // The extra bits lie above the low four and do not lift the severity over the threshold.
  EXPECT_EQ(logging::LogChecked(logging::kInformational | 0x30, "hidden", 6), 0);
  EXPECT_GT(logging::LogChecked(logging::kWarning, "a", 1, "bcd", -1, "ef\0gh", -1), 0);

  logging::IntegerPiece line(42);
  logging::WideToNarrow function(L"Caf\u00E9::Run");
  logging::LogErrorPieces7(-1, "File.cpp", 1, "(", static_cast<int>(line.size()), line.data(), 3,
                           ") [", static_cast<int>(function.size()), function.data(), 3, "]: ", -1,
                           "message");
  logging::LogErrorPieces8(1, "1", 1, "2", 1, "3", 1, "4", 1, "5", 1, "6", 1, "7", 1, "8");
  // The last piece ends at its NUL and adds only "9".
  logging::LogErrorPieces10(1, "0", 1, "1", 1, "2", 1, "3", 1, "4", 1, "5", 1, "6", 1, "7", 1, "8",
                            logging::LazyPieceLength(0, 4), "9\0zz");
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"abcdef", "File.cpp(42) [Caf\xC3\xA9::Run]: message",
                                      "12345678", "0123456789"}));
}

TEST_F(Statements, LongEntriesAreWrittenWhole) {
  const std::string longText(5000, 'L');
  logging::LogDispatch(logging::kError, LogPiece{-1, "<"}, LogPiece{-1, longText.c_str()},
                       LogPiece{-1, ">"});
  EXPECT_EQ(Entries(), std::vector<std::string>{"<" + longText + ">"});
}

TEST_F(Statements, PutsPrintfAndAssertion) {
  EXPECT_EQ(logging::LogPuts(logging::kDebug, "hidden"), 0);
  logging::LogPuts(logging::kError, "puts");
  logging::LogPuts(logging::kError, nullptr);
  logging::LogPrintf(logging::kError, "%s=%d", "value", 7);
  // LogPrintf cuts these 5000 characters to 4095, whereas LogDispatch writes a text of that length
  // whole.
  const std::string longText(5000, 'p');
  logging::LogPrintf(logging::kError, "%s", longText.c_str());
  logging::LogAssertFailure(logging::kError, "File.cpp(9): ", "x > 0");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"puts", "", "value=7", longText.substr(0, 4095),
                                                 "File.cpp(9): x > 0"}));
}

}  // namespace
