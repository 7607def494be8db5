// A process that returns from main with a manager still initialised and its
// devices capturing ends with main's exit code: what the library's threads
// use at their end outlives the statics that go first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/ScopedPlatformRoot.h"
#include "support/TempDirectory.h"

namespace devicetest {
namespace {

const std::filesystem::path kPrints =
    std::filesystem::path(GLIMRA_SHARED_DATA_DIR) / "formats" / "wsq";

// `name` becomes the suffix of the test's name, and `kinds` goes to the child as its second
// argument, with one letter for each manager to use: "sci" stands for all three.
struct Managers {
  const char* name;
  const char* kinds;
};

class ExitTest : public testing::TestWithParam<Managers> {
 protected:
  // Without the shared prints the test is skipped rather than failed, because the scripted scanner
  // file below points at that folder. GTEST_SKIP returns from here, and the test body then doesn't
  // run.
  void SetUp() override {
    if (!std::filesystem::is_directory(kPrints)) {
      GTEST_SKIP() << "no WSQ prints in " << kPrints << " (the shared data is absent)";
    }
    // Modules of all three kinds are installed for every parameter, so the cases differ only in
    // the letters that the child receives.
    Install(SIMULATED_SCANNER, "FPSmm", "FPSmmSimulated.so");
    Install(SIMULATED_IRIS_CAMERA, "ICmm", "ICmmSimulated.so");
    Install(CAMERA_MODULE, "Cmm", "CmmVideoCapture.so");
    Write("fingerprint/left.scanner",
          "id=Simulated scanner\ndelay=100\nprints=" + kPrints.string() + "\n");
    Write("iris/eye.iris", "id=Simulated iris camera\nseed=42\n");
    Write("cameras/a.camera", "FriendlyName = Cam\nFormats = RGB24 320x240@30\n");
  }

  void Install(const std::string& module, const std::string& folder, const std::string& file) {
    std::filesystem::create_directories(layout_.Folder() / folder);
    std::filesystem::copy_file(module, layout_.Folder() / folder / file);
  }

  // The stream is a temporary that is closed at the end of its statement, so each file is complete
  // on disk before the child starts.
  void Write(const std::string& file, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(root_.Path()) / "devices" / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  testsupport::TempDirectory layout_;
  testsupport::ScopedPlatformRoot root_;
};

TEST_P(ExitTest, ReturningFromMainWithTheManagerInitialisedEndsWithItsExitCode) {
  testsupport::ChildProcess child(EXIT_CHILD_PROGRAM, {layout_.Folder().string(), GetParam().kinds});
  // The child reports "ready" before it is told to return, so its exit can't begin ahead of the
  // state under test.
  ASSERT_EQ(child.ReadLine(), "ready");
  child.WriteLine("return");
  // Seven is neither 0 nor the usual failure code 1, so an ordinary exit can't pass for the value
  // returned from main.
  EXPECT_EQ(child.Wait(), 7);
}

INSTANTIATE_TEST_SUITE_P(Capturing, ExitTest,
                         testing::Values(Managers{"Scanners", "s"}, Managers{"Cameras", "c"},
                                         Managers{"IrisCameras", "i"}, Managers{"All", "sci"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace devicetest
