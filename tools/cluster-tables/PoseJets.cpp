/*
 * Computes the jets of one labelled face in each pose variant, as one flat vector of floats.
 * CodingSetup fills the parameters and builds the grid from them; PoseJetsOf then turns the photo
 * to gray and, per variant, warps it, normalises its lighting and takes the jets at the grid. A
 * failing step throws an exception that names it.
 */
#include "PoseJets.h"

#include <stdexcept>

#include "GeometricNormalization.h"
#include "NImage.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NObject.h"
#include "PhotometricNormalization.h"
#include "PoseVariants.h"

namespace clustertables {

namespace {

// Owns one image handle and frees it on scope exit, also when Require throws halfway. Copying is
// barred because two owners would free the same image.
struct ImageHandle {
  HNImage handle = nullptr;
  ImageHandle() = default;
  ImageHandle(const ImageHandle&) = delete;
  ImageHandle& operator=(const ImageHandle&) = delete;
  ~ImageHandle() { NObjectFree(handle); }
};

void Require(NResult result, const std::string& what) {
  if (NFailed(result)) throw std::runtime_error(what + " failed with " + std::to_string(result));
}

}  // namespace

// The settings a new extractor holds: TemplateSize Large, turns of 15
// degrees, the three local photometric normalisations averaged.
CodingSetup::CodingSetup() {
  params_.YawAngle = 15.0;
  params_.PitchAngle = 15.0;
  params_.UsePhotometricNormalization = 1;
  params_.UsePhnSqiWithGlobalHistEq = 1;
  params_.UsePhnLocalHistEq = 1;
  params_.UsePhnLocalNormalization = 1;
  params_.SumPhotometricNormalizations = 1;
  params_.PhnSqiBlurRadius = 4;
  params_.PhnLocalNormalizationRadius = 4;
  params_.PhnLocalHistEqRadius = 4;
  // The grid reaches 4 steps of 15, or 60 pixels, either side of its centre: from 15 to 135 around
  // pixel 75 of 151.
  params_.NormalizedWidth = 151;
  params_.NormalizedHeight = 151;
  params_.FilterScaleCount = 8;
  params_.FilterOrientationCount = 16;
  params_.CoarseGridPointCount = kPointCount;
  // Nine points 15 pixels apart each way around the centre.
  Require(NleGaborGridCreate(4, 15, 15, &params_, &params_.CoarseGrid), "the coarse grid");
}

CodingSetup::~CodingSetup() { NleGaborGridFree(params_.CoarseGrid); }

std::vector<float> PoseJetsOf(const cascadetrain::LabelledFace& face, const CodingSetup& setup) {
  const NleExtractParams& params = setup.Params();
  ImageHandle source;
  ImageHandle gray;
  Require(NImageCreateFromFileA(face.path.c_str(), nullptr, &source.handle), "reading " + face.path);
  Require(NImageCreateFromImage(NPF_GRAY8, 0, source.handle, &gray.handle), "gray " + face.path);
  ImageHandle warped;
  ImageHandle normalised;
  // Both images are made once and overwritten by each variant.
  for (ImageHandle* image : {&warped, &normalised}) {
    Require(NImageCreate(NPF_GRAY8, params.NormalizedWidth, params.NormalizedHeight,
                         params.NormalizedWidth, 0, 0, &image->handle),
            "a face image");
  }
  // Sub-pixel landmarks: the warp takes them as they are.
  const double outputEyes[] = {kNleNormalizedFirstEyeX, kNleNormalizedEyeY,
                               kNleNormalizedSecondEyeX, kNleNormalizedEyeY};
  // Pairs with outputEyes entry by entry: x and y of the first eye, then of the second.
  const double inputEyes[] = {face.leftX, face.leftY, face.rightX, face.rightY};
  std::vector<double> jets(kPointCount * kJetLength);
  std::vector<float> result;
  result.reserve(kVariantCount * jets.size());
  for (const nle::PoseVariant& variant : nle::kPoseVariants) {
    // Each variant starts from the gray photo again, so resampling losses do not add up.
    Require(NleSynthesizeFace(outputEyes, gray.handle, inputEyes, warped.handle,
                              nle::YawRadians(variant, params), nle::PitchRadians(variant, params),
                              kNleNormalizedRadiusCoef),
            "the warp of " + face.path);
    Require(NleNormalizePhotometric(warped.handle, &params, normalised.handle),
            "the lighting of " + face.path);
    Require(NleComputeJets(params.CoarseGrid, normalised.handle, jets.data()), "the jets");
    // jets is overwritten on each pass and its doubles narrow to float here; variant number v,
    // from 0, starts at v * kPointCount * kJetLength.
    result.insert(result.end(), jets.begin(), jets.end());
  }
  return result;
}

}  // namespace clustertables
