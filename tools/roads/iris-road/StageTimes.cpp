/*
 * Repeats the extraction step by step with a clock around each step, adding to totals that the
 * caller owns. The library's steps share one record: segmentation writes the circles to it, and
 * the eye test, contour fit and normalisation work from it, so their order is fixed. The peer's
 * two steps also return their results, which the road uses for matching.
 */
#include "iris-road/StageTimes.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "NERecord.h"
#include "NObject.h"
#include "common/GrayRaster.h"
#include "common/ObjectOwner.h"
#include "iris/circles/CircleSearch.h"
#include "iris/coding/IrisCode.h"
#include "iris/contours/ContourFit.h"
#include "iris/extract/Stages.h"
#include "iris/plausibility/EyeEvidence.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs step and adds its milliseconds to total.
template <typename Step>
auto Timed(double& total, Step step) {
  // A step that throws adds nothing to the total.
  const auto start = Clock::now();
  auto result = step();
  total += Milliseconds(Clock::now() - start);
  return result;
}

// A failing stage ends the whole run, naming the stage and the image; it is not treated as an eye
// that failed to enrol.
void Require(NResult result, const char* stage, const eyesets::EyeImage& eye) {
  if (NFailed(result)) throw std::runtime_error(std::string(stage) + " failed on " + eye.path);
}

}  // namespace

void TimeOurStages(const NEExtractor& extractor, const eyesets::EyeImage& eye, OurStageTimes& times) {
  const auto width = static_cast<NUInt>(eye.width);
  const auto height = static_cast<NUInt>(eye.height);
  // The segmentation only reads the caller's pixels.
  const nfeatures::GrayRaster raster{width, height, width, const_cast<NByte*>(eye.pixels.data())};
  // The stages' own images, as NeeExtract allocates them.
  std::vector<NByte> workPixels(eye.pixels.begin(), eye.pixels.end());
  // The exclusion image stays all zero from here until normalisation reads it.
  std::vector<NByte> exclusionPixels(eye.pixels.size(), 0);
  const nee::NeeImage work{eye.width, eye.height, workPixels.data()};
  const nee::NeeImage exclusion{eye.width, eye.height, exclusionPixels.data()};
  HNObject hRecord = nullptr;
  Require(NERecordCreate(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, &hRecord),
          "NERecordCreate", eye);
  // Frees the record on the early returns and when Require throws.
  const nfeatures::ObjectOwner owner(hRecord);
  auto* record = reinterpret_cast<NERecord*>(hRecord);

  Require(Timed(times.circles, [&] { return nee::NeeSegment(raster, record, extractor.Segment); }),
          "NeeSegment", eye);
  // Without both circles the later stages have nothing to work on, so they add no time for this
  // image.
  if (!record->FirstBoxPresent || !record->SecondBoxPresent) return;
  // The test's own time is counted even when it rejects the eye; only what follows is skipped.
  if (!Timed(times.plausibility, [&] { return nee::NeeRecordCirclesShowAnEye(raster, *record); })) {
    return;
  }
  // When the contours are switched off their total stays 0 and normalisation uses the record as
  // segmentation left it.
  if (extractor.Segment.UseSnakes) {
    Require(Timed(times.contours, [&] { return nee::NeeFitContours(work, record); }), "NeeFitContours",
            eye);
  }
  const NInt stripWidth = extractor.Extract.Width;
  const NInt stripHeight = extractor.Extract.Height;
  // Both buffers hold one byte per strip sample, and the size is multiplied as size_t so that it
  // cannot overflow NInt.
  std::vector<NByte> strip(static_cast<std::size_t>(stripWidth) * stripHeight);
  std::vector<NByte> stripMask(strip.size());
  Require(Timed(times.normalisation,
                [&] {
                  return nee::NeeNormalizeStage(extractor, work, exclusion, *record, strip.data(),
                                           stripMask.data());
                }),
          "NeeNormalizeStage", eye);
  // Coding reads the strip and mask just filled by normalisation, so the two calls cannot change
  // places.
  Require(Timed(times.coding,
                [&] {
                  return nee::NeeEncodeStage(strip.data(), stripMask.data(), stripWidth, stripHeight,
                                        record);
                }),
          "NeeEncodeStage", eye);
}

bool TimePeerStages(const NEExtractor& extractor, const eyesets::EyeImage& eye, irispeer::PeerEye* circles,
                    irispeer::PeerCode* code, PeerStageTimes& times) {
  const NeeSegmentParams& segment = extractor.Segment;
  *circles = Timed(times.circles, [&] {
    // The peer searches the same radius ranges as the library's segmentation, so neither gets a
    // narrower search.
    return irispeer::FindPeerIris(eye, segment.InnerBoundaryFrom, segment.InnerBoundaryTo,
                                  segment.OuterBoundaryFrom, segment.OuterBoundaryTo);
  });
  // This runs even without circles: EncodePeerEye then clears the code and returns false, which
  // becomes this function's answer, and its brief time still counts as coding.
  return Timed(times.coding, [&] { return irispeer::EncodePeerEye(eye, *circles, code); });
}
