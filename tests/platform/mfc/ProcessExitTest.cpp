// A process that ends while platform threads run: whatever a thread's end
// touches outlives the statics that are destroyed at exit, so that a static
// may still stop and join a thread, and a thread may still run, then.
#include <gtest/gtest.h>

#include <string>

#include "support/ChildProcess.h"
#include "support/ScopedPlatformRoot.h"

namespace {

TEST(ProcessExitTest, AStaticJoinsItsThreadAndTheProcessEndsWithItsOwnExitCode) {
  testsupport::ScopedPlatformRoot root;
  for (const std::string how : {"return", "exit"}) {
    SCOPED_TRACE(how);
    testsupport::ChildProcess program(MFC_EXITING_PROGRAM, {how});
    EXPECT_EQ(program.ReadLine(), "running");
    EXPECT_EQ(program.ReadLine(), "joined 7");
    EXPECT_EQ(program.Wait(), 0);
  }
}

}  // namespace
