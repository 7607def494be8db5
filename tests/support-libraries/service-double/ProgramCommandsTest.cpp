// The double's program refuses a command line it cannot carry out as it is
// written, with an error line in place of its "ok", and goes on serving.
#include <gtest/gtest.h>

#include <string>

#include "controller/ServiceProcessTest.h"

namespace {

using ProgramCommandsTest = ServiceProcessTest;

TEST_F(ProgramCommandsTest, ALineItCannotCarryOutIsAnErrorAndChangesNothing) {
  Command("account S-1-5-21-7-1001 ann pw-ann");
  const char* const refused[] = {
      "identfy 7",
      "capture x 64 48",
      "capture 3 64",
      "capture 3 64 48 soon",
      "capture -1 64 48",
      "capture 1 1 -1",
      "capture 1 0 48",
      "capture 1 100000 100000",
      "capture 1 2048 2048",
      // A BMP of 4,095,990 bytes: inside a message alone, not beside the
      // rest of a poll's answer.
      "capture 1 729 1872",
      "profile",
      "profile 7",
      "identify 7 x",
      "verify seven",
      "script",
      "script bogus",
      "script wrongtag",
      "confirm 2",
      "camera",
      "account S-1-5-21-7-1002 bob",
      "account S-1-5-21-7-1002 bob pw old extra",
      "reason 1 2",
      "locked S-1-5-21-7-9999",
      "password S-1-5-21-7-9999",
      "present s1/1.pgm",
  };
  for (const char* line : refused) {
    const std::string answer = service_process_.Answer(line);
    EXPECT_EQ(answer.rfind("error ", 0), 0u) << line << ": " << answer;
  }
  // Nothing refused was kept, and the double still serves.
  EXPECT_EQ(service_process_.Answer("password S-1-5-21-7-1002").rfind("error ", 0), 0u);
  EXPECT_EQ(Query("password S-1-5-21-7-1001"), "pw-ann");
  EXPECT_EQ(Query("requests"), "0");
}

TEST_F(ProgramCommandsTest, OptionalAndEmptyWordsAreAccepted) {
  for (const char* line : {"identify", "verify", "capture 0 1 1", "capture 3 640 480 timeout",
                           "account S-1-5-21-7-1001 ann old-pw new-pw", "confirm 0",
                           "locked S-1-5-21-7-1001"}) {
    Command(line);
  }
}

}  // namespace
