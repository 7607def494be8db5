// The compiled evaluators of the detector's cascades against the generic
// evaluator, on the same 640 x 480 frame with the same model: every window of
// every scale from 24-pixel windows up by 2^(1/3), as the detector scans a
// frame. The upright cascade (entry 0) and the turned one (entry 1) stand for
// the two families. Before timing, both evaluators' detections and best
// records are checked to be equal.
//
// Rates are frame pixels per second; "ours" is the compiled evaluator and
// "peer" the generic one, so the ratio is the compiled evaluator's speed-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameScan.h"
#include "face/detect/compiled/CascadeModels.h"
#include "facetest/CompiledCascadeSupport.h"
#include "support/PeerComparison.h"

namespace {

constexpr double kFramePixels = double{facebench::kFrameWidth} * facebench::kFrameHeight;

NleCascadeModel EntryWith(int index, bool compiled) {
  NleCascadeModel entry = kNleCascadeModels[index];
  if (!compiled) entry.Evaluate = nullptr;
  return entry;
}

struct EntryScanner : facebench::Scanner {
  EntryScanner(const facebench::Frame& frame, const NleCascadeModel& entry)
      : facebench::Scanner(
            frame, [&entry](NleCascadeClassifier* c) { return facetest::BindEntry(c, entry); }) {}
};

bool SameDetections(const EntryScanner& a, const EntryScanner& b) {
  const auto& x = a.detected;
  const auto& y = b.detected;
  return x.Count == y.Count && std::memcmp(x.Items, y.Items, sizeof(NleDetection) * x.Count) == 0 &&
         std::memcmp(&a.best, &b.best, sizeof(NleDetection)) == 0;
}

void ExpectEqualResults(const facebench::Frame& frame, int index) {
  EntryScanner compiled(frame, EntryWith(index, true));
  EntryScanner generic(frame, EntryWith(index, false));
  compiled.ScanAll();
  generic.ScanAll();
  if (!SameDetections(compiled, generic)) {
    std::fprintf(stderr, "entry %d: the compiled and the generic evaluator disagree\n", index);
    std::exit(1);
  }
}

void ScanFrame(benchmark::State& state, const facebench::Frame* frame, int index, bool compiled) {
  EntryScanner scanner(*frame, EntryWith(index, compiled));
  for (auto _ : state) scanner.ScanAll();
  bench::CountPixels(state, kFramePixels);
  state.counters["windows_per_scan"] = scanner.WindowsPerScan();
  state.counters["passed_per_scan"] = scanner.detected.Count;
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter, const facebench::Frame& frame) {
  const struct {
    int index;
    const char* family;
  } entries[] = {{0, "upright"}, {1, "turned"}};
  for (const auto& entry : entries) {
    ExpectEqualResults(frame, entry.index);
    const std::string compiled = std::string("ScanFrame/") + entry.family + "/compiled";
    const std::string generic = std::string("ScanFrame/") + entry.family + "/generic";
    benchmark::RegisterBenchmark(compiled.c_str(), ScanFrame, &frame, entry.index, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(generic.c_str(), ScanFrame, &frame, entry.index, false)
        ->Unit(benchmark::kMillisecond);
    reporter.Compare({std::string("Cascade ") + entry.family + " (640x480, compiled/generic)",
                      compiled, generic});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const facebench::Frame frame;
  return bench::RunComparisons(argc, argv, [&frame](bench::PeerRatioReporter& reporter) {
    RegisterBenchmarks(reporter, frame);
  });
}
