// The program form of the application object: a program without a main of
// its own, run as a child process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ProgramApplicationTest, ParseCommandLineStripsOneSwitchAndMarksTheLastWord) {
  struct Case {
    Lines arguments;
    Lines printed;
  };
  const Case cases[] = {
      {{"/manager"}, {"manager flag last", "file "}},
      {{"-x", "report.txt", "startup"}, {"x flag", "report.txt", "startup last", "file report.txt"}},
      {{"//double", "-"}, {"/double flag", " flag last", "file "}},
      {{}, {"file "}},
  };
  for (const Case& each : cases) {
    testsupport::ChildProcess program(MFC_COMMAND_LINE_PROGRAM, each.arguments);
    Lines printed;
    // The file name is the program's last line.
    do {
      printed.push_back(program.ReadLine());
    } while (printed.back().rfind("file ", 0) != 0 && printed.size() < 10);
    EXPECT_EQ(printed, each.printed);
    EXPECT_EQ(program.Wait(), 7) << "the exit code is ExitInstance's";
  }
}

}  // namespace
