// The logon demo as a newcomer runs it: its own process, on the real clock,
// with the module and the service double of this build. In scripted mode it
// runs everywhere; in face mode where the shared faces are. All five
// scenarios (four at the LogonUI screen, one through Winlogon and msgina's
// dialog) end as expected, the summary says which mode ran, what the double
// measured in each scenario (in face mode the camera it captured from and
// the frames that camera delivered) and the IPC round trip, and every
// picture the index names is there (under screenshots/e2e/, for a person to
// look at).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SharedData.h"

namespace {

struct Mode {
  const char* name;
  // The shared data folder the demo takes its faces from; none in
  // scripted mode.
  const char* faces;
  const char* firstLine;
  // What every scenario's figures begin with, and in face mode the line
  // that names the camera and the frames it delivered.
  const char* figures;
  const char* camera;
};

const Mode kModes[] = {
    {"Scripted", nullptr, "mode: scripted", "  scripted: no camera frames", nullptr},
    {"Face", "faces", "mode: face", "  ms per detection ", "  camera [0] Front camera delivered "},
};

class LogonDemoTest : public ::testing::TestWithParam<Mode> {};

TEST_P(LogonDemoTest, EveryScenarioEndsAsExpectedWithItsPictures) {
  const Mode& mode = GetParam();
  const std::filesystem::path out =
      std::filesystem::path(LOGON_DEMO_PICTURES) / (std::string("demo_") + mode.name);
  std::filesystem::remove_all(out);
  std::vector<std::string> arguments{"--out", out.string()};
  if (mode.faces != nullptr) {
    const std::filesystem::path faces = testsupport::SharedDataPath(mode.faces);
    if (!std::filesystem::is_directory(faces / "orl")) {
      GTEST_SKIP() << "the face mode needs the ORL photos in " << (faces / "orl");
    }
    arguments.insert(arguments.end(), {"--faces", faces.string()});
  }

  testsupport::ChildProcess demo(LOGON_DEMO, arguments);
  std::vector<std::string> summary;
  // The summary comes once every scenario has run, which in the sanitizer
  // build on a busy machine can take minutes.
  constexpr std::chrono::minutes kWholeRun{5};
  for (std::string line = demo.ReadLine(kWholeRun); !line.empty();
       line = demo.ReadLine(kWholeRun)) {
    summary.push_back(line);
  }
  std::ostringstream printed;
  for (const std::string& line : summary) printed << line << '\n';
  EXPECT_EQ(demo.Wait(), 0) << printed.str();
  ASSERT_FALSE(summary.empty());
  EXPECT_TRUE(summary.front().starts_with(mode.firstLine)) << summary.front();
  int scenarios = 0;
  int figures = 0;
  int cameras = 0;
  int roundTrips = 0;
  for (const std::string& line : summary) {
    figures += line.starts_with(mode.figures);
    cameras += mode.camera != nullptr && line.starts_with(mode.camera);
    roundTrips += line.starts_with("IPC round trip ");
    if (!line.starts_with("scenario ")) continue;
    ++scenarios;
    EXPECT_TRUE(line.ends_with(": as expected")) << line;
  }
  EXPECT_EQ(scenarios, 5) << printed.str();
  EXPECT_EQ(figures, scenarios) << printed.str();
  EXPECT_EQ(cameras, mode.camera != nullptr ? scenarios : 0) << printed.str();
  EXPECT_EQ(roundTrips, 1) << printed.str();

  std::ifstream index(out / "index.html");
  std::stringstream html;
  html << index.rdbuf();
  const std::string text = html.str();
  constexpr std::string_view kLink = "href=\"";
  int pictures = 0;
  for (std::size_t at = text.find(kLink); at != std::string::npos; at = text.find(kLink, at)) {
    at += kLink.size();
    const std::string file = text.substr(at, text.find('"', at) - at);
    ++pictures;
    EXPECT_TRUE(std::filesystem::is_regular_file(out / file)) << file;
  }
  EXPECT_GT(pictures, 0) << "index.html names the steps' pictures";
}

INSTANTIATE_TEST_SUITE_P(Modes, LogonDemoTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
