// What the face mode measures of itself for a demonstration's summary: the
// wall time of each stage that runs on real faces, and the frames the logon
// tool was handed. Plain counters, so that the camera thread counts every
// frame without allocating.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

namespace servicedouble {

// The runs of one stage: how many, and their total, shortest and longest
// wall time.
struct StageTimes {
  std::uint32_t runs = 0;
  double totalMs = 0;
  double minMs = 0;
  double maxMs = 0;

  void Add(std::chrono::nanoseconds spent);
  double MeanMs() const { return runs == 0 ? 0 : totalMs / runs; }
};

// Wall time of the work since it was made, on the host's steady clock: a
// stage's cost is the same whichever mode the platform clock runs in.
class Stopwatch {
 public:
  std::chrono::nanoseconds Elapsed() const { return std::chrono::steady_clock::now() - began_; }

 private:
  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

struct FaceModeFigures {
  // Detection with eye location, on every frame the camera makes.
  StageTimes detection;
  // Coding a completed capture's best frame into a template.
  StageTimes extraction;
  // Matching that template against the enrolled ones asked about:
  // identification at logon, verification at unlock.
  StageTimes matching;
  // CaptureCombined answers that carried a frame the answer before did not:
  // the frames the logon tool's capture page was given to draw. Their span
  // is on the platform clock, which paces both the camera and the page.
  std::uint32_t framesShown = 0;
  std::chrono::nanoseconds firstShown{};
  std::chrono::nanoseconds lastShown{};

  void CountShownFrame(std::chrono::nanoseconds at);
  // Frames a second from the first shown frame to the last; 0 below two.
  double ShownPerSecond() const;
};

// One line, for example
//   shown 97 frames in 3.92 s, 24.7 a second (against 25); ms per
//   detection 14.1 (9.8 to 31.0, 130 runs), extraction 52.3 (1 run),
//   matching 0.41 (1 run)
// with "none" for a stage that did not run.
void WriteFigures(std::ostream& out, const FaceModeFigures& figures);

}  // namespace servicedouble
