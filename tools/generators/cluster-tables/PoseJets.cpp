/*
 * Turns one labelled photo into a flat float array of jets. PoseJetsOf reads the image, converts
 * it to grey, then for each pose variant warps the grey image, normalises its lighting and takes
 * the jets, with sizes and grid read from the extractor that CodingSetup holds. One pair of work
 * images and one jet buffer serve all the variants. Require turns a failed library result into an
 * exception.
 */
#include "PoseJets.h"

#include <stdexcept>

#include "NImage.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NObject.h"
#include "face/encode/GaborGrid.h"
#include "face/extract/PoseVariants.h"
#include "face/instance/NLExtractorObject.h"
#include "face/normalise/GeometricNormalisation.h"
#include "face/normalise/PhotometricNormalisation.h"

namespace clustertables {

namespace {

// Frees the image on every way out, including a throw from Require halfway through. Copying is
// deleted because two owners would free the same handle twice.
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

CodingSetup::CodingSetup() { Require(NleCreate(&extractor_), "a new extractor"); }

CodingSetup::~CodingSetup() { NObjectFree(extractor_); }

const NleExtractParams& CodingSetup::Params() const { return NleExtractorOf(extractor_).Extract; }

std::vector<float> PoseJetsOf(const cascadetrain::LabelledFace& face, const CodingSetup& setup) {
  const NleExtractParams& params = setup.Params();
  ImageHandle source;
  ImageHandle gray;
  Require(NImageCreateFromFileA(face.path.c_str(), nullptr, &source.handle),
          "reading " + face.path);
  Require(NImageCreateFromImage(NPF_GRAY8, 0, source.handle, &gray.handle), "gray " + face.path);
  ImageHandle warped;
  ImageHandle normalised;
  for (ImageHandle* image : {&warped, &normalised}) {
    Require(NImageCreate(NPF_GRAY8, params.NormalizedWidth, params.NormalizedHeight,
                         params.NormalizedWidth, 0, 0, &image->handle),
            "a face image");
  }
  // Sub-pixel landmarks: the warp takes them as they are.
  const double outputEyes[] = {kNleNormalisedFirstEyeX, kNleNormalisedEyeY,
                               kNleNormalisedSecondEyeX, kNleNormalisedEyeY};
  // Pairs with outputEyes by position, so the left eye lands on the first normalised eye and the
  // right on the second.
  const double inputEyes[] = {face.leftX, face.leftY, face.rightX, face.rightY};
  std::vector<double> jets(kPointCount * kJetLength);
  std::vector<float> result;
  result.reserve(kVariantCount * jets.size());
  // The loop order fixes the layout: variant v, point p starts at (v * 81 + p) * 129, so v = 2, p
  // = 5 starts at 21543. Each pass warps from gray again, so resampling losses do not build up.
  for (const nle::PoseVariant& variant : nle::kPoseVariants) {
    Require(NleSynthesizeFace(outputEyes, gray.handle, inputEyes, warped.handle,
                              nle::YawRadians(variant, params), nle::PitchRadians(variant, params),
                              kNleNormalisedRadiusCoef),
            "the warp of " + face.path);
    Require(NleNormalizePhotometric(warped.handle, &params, normalised.handle),
            "the lighting of " + face.path);
    Require(NleComputeJets(params.CoarseGrid, normalised.handle, jets.data()), "the jets");
    result.insert(result.end(), jets.begin(), jets.end());
  }
  return result;
}

}  // namespace clustertables
