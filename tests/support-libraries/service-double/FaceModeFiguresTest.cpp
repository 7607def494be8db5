/*
 * Fills the figures with fixed durations and compares the whole printed line, once with nothing
 * measured and once with a small capture, so that wording, rounding and singular or plural are all
 * pinned.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "servicedouble/FaceModeFigures.h"

namespace servicedouble {
namespace {

using std::chrono::milliseconds;

FaceModeFigures Measured() {
  FaceModeFigures figures;
  // The mean is 42 / 3 = 14.00, with 10 and 20 as the range; the single extraction below prints no
  // range.
  for (const int ms : {12, 10, 20}) figures.detection.Add(milliseconds(ms));
  figures.extraction.Add(milliseconds(50));
  // 25 frames shown in 0.96 s: 25 a second.
  for (int frame = 0; frame < 25; ++frame) figures.CountShownFrame(milliseconds(1000 + 40 * frame));
  // The rate counts the 24 gaps between frames: 24 / 0.96 = 25.0, where 25 / 0.96 would print
  // 26.0.
  return figures;
}

TEST(FaceModeFiguresTest, TheLineSaysWhatRanAndHowLong) {
  const struct {
    const char* name;
    FaceModeFigures figures;
    const char* line;
  } cases[] = {
      {"nothing ran", {},
       "shown 0 frames in 0.00 s, 0.0 a second (against 25); ms per detection none, "
       "extraction none, matching none"},
      {"a capture", Measured(),
       "shown 25 frames in 0.96 s, 25.0 a second (against 25); ms per detection 14.00 "
       "(10.00 to 20.00, 3 runs), extraction 50.00 (1 run), matching none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream line;
    WriteFigures(line, c.figures);
    EXPECT_EQ(line.str(), c.line);
  }
}

}  // namespace
}  // namespace servicedouble
