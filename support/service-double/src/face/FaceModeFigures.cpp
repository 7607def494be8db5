/*
 * Collects how long detection, extraction and matching take and how many frames were shown, and
 * prints it all as one piece of text without a line end. Add and CountShownFrame only update
 * running values, so no single measurement is kept; WriteFigures derives the means and the rate
 * when it prints.
 */
#include "servicedouble/FaceModeFigures.h"

#include <algorithm>
#include <cstdio>

namespace servicedouble {

namespace {

// The capture page polls every 40 ms: 25 frames a second is the most it
// can show, and the camera's own pace.
constexpr int kCameraFramesPerSecond = 25;

void WriteStage(std::ostream& out, const char* name, const StageTimes& stage) {
  char text[96];
  // Without runs there is no mean, least or greatest time to print.
  if (stage.runs == 0) {
    std::snprintf(text, sizeof text, "%s none", name);
  } else if (stage.runs == 1) {
    std::snprintf(text, sizeof text, "%s %.2f (1 run)", name, stage.MeanMs());
  } else {
    std::snprintf(text, sizeof text, "%s %.2f (%.2f to %.2f, %u runs)", name, stage.MeanMs(),
                  stage.minMs, stage.maxMs, stage.runs);
  }
  out << text;
}

}  // namespace

void StageTimes::Add(std::chrono::nanoseconds spent) {
  const double ms = std::chrono::duration<double, std::milli>(spent).count();
  // The first run sets both bounds whatever they held before, which is why runs is raised only at
  // the end.
  minMs = runs == 0 ? ms : std::min(minMs, ms);
  maxMs = runs == 0 ? ms : std::max(maxMs, ms);
  totalMs += ms;
  ++runs;
}

void FaceModeFigures::CountShownFrame(std::chrono::nanoseconds at) {
  if (framesShown == 0) firstShown = at;
  lastShown = at;
  ++framesShown;
}

double FaceModeFigures::ShownPerSecond() const {
  const double seconds = std::chrono::duration<double>(lastShown - firstShown).count();
  // The rate counts the gaps between frames: 26 frames whose first and last are 1 s apart give
  // 25.0. Fewer than two frames, or no time between them, give 0 instead of a division by zero.
  return framesShown < 2 || seconds <= 0 ? 0 : (framesShown - 1) / seconds;
}

void WriteFigures(std::ostream& out, const FaceModeFigures& figures) {
  char shown[128];
  std::snprintf(shown, sizeof shown, "shown %u frames in %.2f s, %.1f a second (against %d)",
                figures.framesShown,
                std::chrono::duration<double>(figures.lastShown - figures.firstShown).count(),
                figures.ShownPerSecond(), kCameraFramesPerSecond);
  out << shown << "; ms per ";
  WriteStage(out, "detection", figures.detection);
  out << ", ";
  WriteStage(out, "extraction", figures.extraction);
  out << ", ";
  WriteStage(out, "matching", figures.matching);
}

}  // namespace servicedouble
