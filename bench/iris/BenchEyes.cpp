/*
 * Builds the inputs the iris benchmarks have in common, so that both sides of a comparison work
 * from the same pixels and radius ranges. Handles from the C interface are checked first and then
 * given to an ObjectOwner. StoredRecord chains the other helpers: it wraps the eye, extracts with
 * UseSnakes on and serialises the result.
 */
#include "iris/BenchEyes.h"

#include "NEExtractor.h"
#include "NERecord.h"
#include "NImage.h"
#include "NParameters.h"
#include "iris/instance/NEExtractorObject.h"
#include "iris/settings/ExtractorParameters.h"
#include "iristest/SyntheticEye.h"
#include "support/PeerComparison.h"

namespace irisbench {

EyeImage SyntheticInterlacedEye() {
  iristest::EyeShape shape;
  shape.width = 640;
  shape.height = 480;
  // The centres differ by 4 pixels on each axis, so pupil and iris are not concentric; the iris
  // spans x 182 to 462 and y 98 to 378, inside the frame.
  shape.pupil = {318, 242, 56};
  shape.iris = {322, 238, 140};
  shape.interlaceShift = 4;
  return {"synthetic", shape.width, shape.height, iristest::DrawEye(shape)};
}

nfeatures::ObjectOwner WrapEye(EyeImage& eye) {
  HNImage hImage = nullptr;
  // The width doubles as the row stride, so rows must be packed without padding.
  bench::Check(NSucceeded(NImageCreateWrapper(NPF_GRAY8, static_cast<NUInt>(eye.width),
                                              static_cast<NUInt>(eye.height),
                                              static_cast<NUInt>(eye.width), 0, 0,
                                              eye.pixels.data(), NFalse, &hImage)),
               "NImageCreateWrapper");
  return nfeatures::ObjectOwner(hImage);
}

nfeatures::ObjectOwner Extractor(bool useSnakes) {
  HNEExtractor hExtractor = nullptr;
  bench::Check(NSucceeded(NeeCreate(&hExtractor)), "NeeCreate");
  const NBool value = useSnakes ? NTrue : NFalse;
  bench::Check(NSucceeded(NObjectSetParameterW(hExtractor, NEE_PARAMETER_USE_SNAKES, &value)),
               "UseSnakes");
  return nfeatures::ObjectOwner(hExtractor);
}

// The eye is taken by value because WrapEye needs mutable pixels; as a parameter, the copy
// outlives the image handle.
std::vector<NByte> StoredRecord(EyeImage eye) {
  const nfeatures::ObjectOwner image = WrapEye(eye);
  const nfeatures::ObjectOwner extractor = Extractor(true);
  NInt status = 0;
  HNObject hRecord = nullptr;
  const NResult result = NeeExtract(extractor.get(), image.get(), 0, nullptr, &status, &hRecord);
  bench::Check(NSucceeded(result) && hRecord != nullptr, "NeeExtract");
  const nfeatures::ObjectOwner record(hRecord);
  NSizeType size = 0;
  // The call without a buffer obtains the size; the second fills the vector allocated from it.
  NERecordSaveToMemory(hRecord, nullptr, 0, 0, &size);
  std::vector<NByte> stored(size);
  NERecordSaveToMemory(hRecord, stored.data(), stored.size(), 0, &size);
  return stored;
}

PeerEye PeerIrisCircles(const EyeImage& eye) {
  NEExtractor defaults{};
  nee::NeeSetDefaultParams(&defaults);
  const NeeSegmentParams& p = defaults.Segment;
  return FindPeerIris(eye, p.InnerBoundaryFrom, p.InnerBoundaryTo, p.OuterBoundaryFrom,
                      p.OuterBoundaryTo);
}

}  // namespace irisbench
