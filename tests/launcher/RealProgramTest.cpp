// The program from the build's binary folder with the real module beside
// it, as a child process against the service double: the whole road from
// the command line through the module and the service to the registry, and
// an end that AddressSanitizer finds clean.
#include <gtest/gtest.h>

#include <string>

#include "launcher/LauncherTest.h"
#include "launcher/ServiceMachine.h"
#include "support/ChildProcess.h"

namespace {

TEST(RealProgramTest, AnEnrolledUsersStartUpTurnsTheWelcomeOffAndEndsCleanly) {
  launchertest::ServiceMachine machine;
  machine.service.Command(std::string("profile 1 ") + launchertest::kUserSid);
  testsupport::ChildProcess launcher(GLIMRA_PROGRAM, {"startup"});
  EXPECT_EQ(launcher.Wait(), 0);
  EXPECT_EQ(launchertest::DisableStartUpText(), L"true");
}

}  // namespace
