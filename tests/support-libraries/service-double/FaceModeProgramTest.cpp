// The double's program in face mode, as the logon demonstration starts it:
// a process of its own that takes its accounts, enrolled people and the
// person before the camera as commands, and identifies them over the logon
// tool's transport.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "controller/IPCLogonClientEngine.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"
#include "controller/ServiceTest.h"
#include "support/SharedData.h"
#include "support/logonservice/ServiceDoubleChild.h"

namespace {

// Every capture completes within this many frames, a few more than the
// empty frames and the green frames it needs.
constexpr std::uint32_t kMostFrames = 60;

class FaceModeProgramTest : public ServiceTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SHARED_DATA("faces/orl");
    program_.emplace(std::vector<std::string>{"--mode", "face", "--faces",
                                              testsupport::SharedDataPath("faces/orl").string(),
                                              "--frame-ms", "0"});
  }

  std::string Command(const std::string& line) { return program_->Answer(line); }

  // Polls the capture once for each frame the camera makes, until the
  // capture completes; false when it does not.
  bool Capture() {
    control_.StartOperation();
    for (std::uint32_t frame = 0; frame < kMostFrames; ++frame) {
      if (Command("await " + std::to_string(frame)) != "ok") return false;
      if (control_.CaptureCombined().status == zandrel::kCaptureCompleted) return true;
    }
    return false;
  }

  std::optional<testsupport::ServiceDoubleChild> program_;
  zandrel::IPCLogonClientFaceCaptureControl control_{&client_};
  zandrel::IPCLogonClientEngine engine_{&client_};
};

TEST_F(FaceModeProgramTest, AnEnrolledPersonIsIdentifiedAndAStrangerIsNot) {
  for (const char* line : {"account S-1-5-21-7-1001 ann pw-ann", "account S-1-5-21-7-1002 bob pw-bob",
                           "enrol 1 S-1-5-21-7-1001 s1/1.pgm s1/2.pgm s1/3.pgm",
                           "enrol 2 S-1-5-21-7-1002 s2/1.pgm s2/2.pgm s2/3.pgm",
                           "present s1/6.pgm"}) {
    ASSERT_EQ(Command(line), "ok") << line;
  }
  ASSERT_TRUE(Capture());
  std::vector<std::int32_t> ids;
  std::vector<zandrel::LogonCredentials> matches;
  engine_.IdentifyCached(ids, matches);
  EXPECT_EQ(ids, std::vector<std::int32_t>{1});
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].userName, L"ann");
  EXPECT_EQ(matches[0].password.text, L"pw-ann");
  std::istringstream scores(Command("scores"));
  std::string best, threshold;
  double bestScore = 0, thresholdScore = 0;
  scores >> best >> bestScore >> threshold >> thresholdScore;
  EXPECT_EQ(best + threshold, "bestthreshold");
  EXPECT_GT(bestScore, thresholdScore);
  EXPECT_EQ(program_->Process().ReadLine(), "ok");
  const std::string figures = Command("figures");
  EXPECT_TRUE(figures.starts_with("shown ")) << figures;
  EXPECT_NE(figures.find("extraction"), std::string::npos) << figures;
  EXPECT_EQ(figures.find("none"), std::string::npos) << figures;
  EXPECT_EQ(program_->Process().ReadLine(), "ok");

  ASSERT_EQ(Command("present s9/6.pgm"), "ok");
  ASSERT_TRUE(Capture());
  engine_.IdentifyCached(ids, matches);
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(matches.empty());
}

// The scripted mode measures nothing, and says so instead of printing
// figures of stages that never ran.
using ScriptedProgramTest = ServiceTest;

TEST_F(ScriptedProgramTest, ItsFiguresSayNothingRan) {
  testsupport::ChildProcess program(SERVICE_DOUBLE_PROGRAM, {});
  ASSERT_EQ(program.ReadLine(), "ready");
  program.WriteLine("figures");
  EXPECT_EQ(program.ReadLine(), "scripted: no camera frames, detection, extraction or matching run");
  EXPECT_EQ(program.ReadLine(), "ok");
  program.WriteLine("end");
  EXPECT_EQ(program.Wait(), 0);
}

TEST_F(FaceModeProgramTest, APhotoItCannotReadOrANegativeFrameIsAnErrorLine) {
  const std::string answer = Command("present s1/none.pgm");
  EXPECT_EQ(answer.rfind("error ", 0), 0u) << answer;
  EXPECT_EQ(Command("enrol 1 S-1-5-21-7-1001 s1/none.pgm").rfind("error ", 0), 0u);
  // Read as a frame number, "-1" would wait for a frame that never comes.
  EXPECT_EQ(Command("await -1").rfind("error ", 0), 0u);
}

}  // namespace
