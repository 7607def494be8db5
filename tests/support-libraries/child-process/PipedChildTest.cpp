/*
 * Runs real system programs as children and checks the lines exchanged, the exit report and the
 * cleanup. cat sends each line back, so replies come in the order written; sh supplies a chosen
 * exit code. Where an answer must come, the limit is a minute, so that a slow machine does not
 * fail the test; a limit of zero asks for the state at once.
 */
#include "childprocess/PipedChild.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>

#include "support/ScopedEnvironment.h"

namespace {

using childprocess::PipedChild;
using Read = PipedChild::Read;
using std::chrono::milliseconds;
using std::chrono::minutes;

constexpr char kCat[] = "/bin/cat";
constexpr char kShell[] = "/bin/sh";

TEST(PipedChildTest, LinesGoBothWaysUntilTheInputCloses) {
  PipedChild child(kCat, {});
  ASSERT_TRUE(child.WriteLine("first"));
  ASSERT_TRUE(child.WriteLine("second"));
  std::string line;
  EXPECT_EQ(child.ReadLine(line, minutes(1)), Read::kLine);
  EXPECT_EQ(line, "first");
  EXPECT_EQ(child.ReadLine(line, minutes(1)), Read::kLine);
  EXPECT_EQ(line, "second");
  // Nothing more is coming while the input stays open.
  EXPECT_EQ(child.ReadLine(line, milliseconds(0)), Read::kSilent);
  EXPECT_EQ(line, "");
  // Closing the input gives cat its end of file, so it ends by itself: the next read reports
  // kClosed instead of kSilent, and the status is 0 without a kill.
  child.CloseInput();
  EXPECT_FALSE(child.WriteLine("late"));
  EXPECT_EQ(child.ReadLine(line, minutes(1)), Read::kClosed);
  const PipedChild::Exit exit = child.Wait(minutes(1));
  EXPECT_EQ(exit.status, 0);
  EXPECT_FALSE(exit.killed);
  EXPECT_EQ(child.Pid(), -1);
  EXPECT_EQ(child.Wait(minutes(1)).status, -1);
}

TEST(PipedChildTest, TheChildSeesTheOverridesAndEndsWithItsCode) {
  // The parent's own value must give way to the override.
  const testsupport::ScopedEnvironment inherited("PIPED_CHILD_WORD", "inherited");
  PipedChild child(kShell, {"-c", "echo \"$PIPED_CHILD_WORD\"; exit 3"},
                   {{"PIPED_CHILD_WORD", "heard"}});
  std::string line;
  EXPECT_EQ(child.ReadLine(line, minutes(1)), Read::kLine);
  EXPECT_EQ(line, "heard");
  const PipedChild::Exit exit = child.Wait(minutes(1));
  EXPECT_EQ(exit.status, 3);
  EXPECT_FALSE(exit.killed);
}

TEST(PipedChildTest, AChildPastItsGraceIsKilled) {
  PipedChild child(kCat, {});
  // With its input still open cat would never end by itself, so no grace at all forces the kill.
  // The status follows the shell's convention, 128 plus the signal number: 137 for SIGKILL.
  const PipedChild::Exit exit = child.Wait(milliseconds(0));
  EXPECT_TRUE(exit.killed);
  EXPECT_EQ(exit.status, 128 + SIGKILL);
}

TEST(PipedChildTest, NothingRunsOnceTheObjectIsGone) {
  pid_t pid = -1;
  {
    PipedChild child(kCat, {});
    pid = child.Pid();
    // kill takes 0 and -1 as whole groups of processes, so the check below means something only
    // for a positive pid.
    ASSERT_GT(pid, 0);
  }
  // Reaped, not merely killed: no such process is left, not even a zombie.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(PipedChildTest, AProgramThatIsNotThereThrows) {
  EXPECT_THROW(PipedChild("/nonexistent/program", {}), std::system_error);
}

}  // namespace
