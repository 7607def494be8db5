// The long runs' progress on standard error, with tiny generated inputs: on
// a pipe a line per item with the count, the total and the time left, and on
// a terminal one line that redraws itself. And the camera probe's
// diagnostics: a camera file with a bad line named on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/command-line/BuiltTools.h"
#include "tools/command-line/ToolInputs.h"
#include "tools/command-line/ToolRun.h"

namespace {

using toolstest::ErrorOutput;
using toolstest::RunTool;
using toolstest::ToolInputs;
using toolstest::ToolProgram;

struct LongRun {
  const char* tool;
  // The inputs made and the arguments that run over them.
  std::vector<std::string> (*arguments)(const ToolInputs& inputs);
  // What the progress counts, and how many.
  std::string items;
  int total;
};

const LongRun kLongRuns[] = {
    {"finger_road",
     [](const ToolInputs& inputs) -> std::vector<std::string> {
       return {"--set", inputs.RingPrints(), "--ppi", "500"};
     },
     "set rings: prints", 2},
    {"face_road",
     [](const ToolInputs& inputs) -> std::vector<std::string> {
       return {"--set", inputs.FacePhotos(), "--enrol", "1", "--road", "lbph"};
     },
     "faces, OpenCV LBPH: probes", 4},
    {"iris_road",
     [](const ToolInputs& inputs) -> std::vector<std::string> {
       const std::string eyes = inputs.Path("eyes");
       toolstest::RunTool(ToolProgram("write_synthetic_eyes"), {eyes});
       return {"--set", eyes, "--segment-only"};
     },
     "set eyes: images", 4},
    {"cascade_eval",
     [](const ToolInputs& inputs) -> std::vector<std::string> {
       const ToolInputs::CascadeInputs cascades = inputs.Cascades();
       // The timing of whole frames shows no progress of its own that the
       // case looks at, and would double its run.
       return {"--landmarks", cascades.landmarks, "--negatives", cascades.negatives, "--peer", cascades.peer,
               "--threads", "1", "--time-frames", "0"};
     },
     "faces in scenes", 2},
};

class ProgressTest : public testing::TestWithParam<LongRun> {
 protected:
  void SetUp() override {
    const LongRun& run = GetParam();
    program_ = ToolProgram(run.tool);
    if (program_.empty()) GTEST_SKIP() << run.tool << " is not built here";
    if (std::string(run.tool) == "iris_road" && ToolProgram("write_synthetic_eyes").empty()) {
      GTEST_SKIP() << "the synthetic eyes' writer is not built here";
    }
    arguments_ = run.arguments(inputs_);
  }

  ToolInputs inputs_;
  std::string program_;
  std::vector<std::string> arguments_;
};

TEST_P(ProgressTest, OnAPipeALinePerItemWithTheTimeLeft) {
  const LongRun& expected = GetParam();
  const toolstest::ToolRun run = RunTool(program_, arguments_, ErrorOutput::kPipe);
  const std::string first = expected.items + ": 1 of " + std::to_string(expected.total) + ", ";
  const std::string last = expected.items + ": " + std::to_string(expected.total) + " of " +
                           std::to_string(expected.total) + ", done in ";
  EXPECT_NE(run.err.find(first), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(last), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" left\n"), std::string::npos) << run.err;
}

TEST_P(ProgressTest, OnATerminalOneLineThatRedrawsItself) {
  const LongRun& expected = GetParam();
  const toolstest::ToolRun run = RunTool(program_, arguments_, ErrorOutput::kTerminal);
  const std::string total = std::to_string(expected.total);
  EXPECT_NE(run.err.find("\r\033[K" + expected.items + ": 1 of " + total + " ["), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\r\033[K" + expected.items + ": " + total + " of " + total + " [########################]"),
            std::string::npos)
      << run.err;
}

INSTANTIATE_TEST_SUITE_P(Roads, ProgressTest, testing::ValuesIn(kLongRuns),
                         [](const testing::TestParamInfo<LongRun>& info) { return std::string(info.param.tool); });

// A camera file with a bad line is left out, and the platform's debug
// output, which the probe puts on standard error, names the file and the
// line; with no camera left the probe says so.
TEST(CameraProbeTest, NamesTheCameraFileItLeftOutAndThatNoCameraIsFound) {
  const std::string program = ToolProgram("camera-probe");
  if (program.empty()) GTEST_SKIP() << "camera-probe is not built here";
  const ToolInputs inputs;
  const std::filesystem::path cameras = inputs.Path("root/devices/cameras");
  std::filesystem::create_directories(cameras);
  std::ofstream(cameras / "broken.camera") << "FriendlyName = Broken\nFormats = RGB24 nonsense\n";
  setenv("GLIMRA_PLATFORM_ROOT", inputs.Path("root").c_str(), 1);
  setenv("GLIMRA_CAPTURE_SOURCES", "synthetic", 1);
  const toolstest::ToolRun run = RunTool(program, {"--png", inputs.Path("frame.png")});
  unsetenv("GLIMRA_PLATFORM_ROOT");
  unsetenv("GLIMRA_CAPTURE_SOURCES");
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_TRUE(run.FirstErrorLine().starts_with("camera-probe: platform: synthetic camera left out: ")) << run.err;
  EXPECT_NE(run.FirstErrorLine().find("broken.camera"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("camera-probe: --camera: no camera found\n"), std::string::npos) << run.err;
}

}  // namespace
