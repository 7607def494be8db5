/*
 * Builds two lists of pictures from the finished enrolments, the failing pairs and the seeded
 * sample, and passes each to WriteOverlays with its own folder.
 */
#include "iris-road/RoadOverlays.h"

#include <cstdio>
#include <filesystem>

#include "iris-road/Overlays.h"

namespace {

// The pixels are loaded from the file again, since RunRoad does not keep them after extraction.
JudgedEye Judged(const Enrolment& enrolment, std::string caption) {
  return {LoadEye(enrolment.file), enrolment.circles, enrolment.peerCircles, enrolment.contours,
          std::move(caption)};
}

}  // namespace

void WriteRoadOverlays(const RoadOptions& options, const std::vector<Enrolment>& eyes,
                       const std::vector<ScoredPair>& failing) {
  std::vector<JudgedEye> pairs;
  for (std::size_t p = 0; p < failing.size(); ++p) {
    // Both images of a pair are added side by side and share one number, counted from 1, and one
    // score.
    for (const std::size_t i : {failing[p].first, failing[p].second}) {
      char caption[96];
      std::snprintf(caption, sizeof(caption), "pair %zu %s %.0f", p + 1,
                    std::filesystem::path(eyes[i].file).stem().c_str(), failing[p].score);
      pairs.push_back(Judged(eyes[i], caption));
    }
  }
  WriteOverlays(options.overlays + "/failing", pairs);
  std::vector<JudgedEye> sample;
  for (const std::size_t i : SeededSample(eyes.size(), options.sample, options.seed)) {
    // An empty caption makes the overlay show the file name.
    sample.push_back(Judged(eyes[i], {}));
  }
  WriteOverlays(options.overlays + "/sample", sample);
  std::printf("overlays of %zu failing genuine pairs and %zu sampled images in %s\n",
              failing.size(), sample.size(), options.overlays.c_str());
}
