/*
 * Measures the quality of one detected face in a gray photograph. Measure finds the face, refines
 * it with the facial features, derives the eyes from the refined box, and normalises the
 * photograph at those eyes into a square frame. The quality values and one sharpness come from
 * that frame, a second sharpness from the face's own pixels in the photograph. Failed library
 * calls throw, while a photograph without a face returns early.
 */
#include "FaceMeasures.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "NImage.h"
#include "NPixelFormat.h"
#include "NleFaceDetection.h"
#include "face/locate/EyeLocation.h"
#include "face/normalise/GeometricNormalisation.h"
#include "face/quality/FaceQuality.h"

namespace facequality {

namespace {

// The coder's frame (the extractor's NormalizedWidth and NormalizedHeight),
// rows without padding as the extraction core makes it.
constexpr NUInt kNormalisedSize = 151;

void Check(NResult result, const char* call) {
  if (NFailed(result)) {
    throw std::runtime_error(std::string(call) + " failed with " + std::to_string(result));
  }
}

// Lets unique_ptr release library objects, so that they are freed also when a later Check throws.
struct ObjectFree {
  void operator()(HNObject hObject) const { NObjectFree(hObject); }
};
using OwnedImage = std::unique_ptr<NObject, ObjectFree>;

// An image over the pixels of an 8-bit gray matrix (not copied).
OwnedImage WrapGray(const cv::Mat& gray) {
  HNImage hImage = nullptr;
  // Passing the matrix's own row step keeps padded rows and sub-matrices correct. The matrix must
  // outlive the returned image.
  Check(NImageCreateWrapper(NPF_GRAY8, static_cast<NUInt>(gray.cols),
                            static_cast<NUInt>(gray.rows), static_cast<NUInt>(gray.step[0]), 0, 0,
                            gray.data, 0, &hImage),
        "NImageCreateWrapper");
  return OwnedImage(hImage);
}

double Sharpness(HNImage hImage) {
  double sharpness = 0;
  Check(NleMeasureSharpness(hImage, &sharpness), "NleMeasureSharpness");
  return sharpness;
}

}  // namespace

FaceMeasurer::FaceMeasurer() {
  HNLExtractor hExtractor = nullptr;
  Check(NleCreate(&hExtractor), "NleCreate");
  // The member takes ownership only once creation has succeeded.
  extractor_.reset(hExtractor);
}

FaceMeasures FaceMeasurer::Measure(const cv::Mat& gray) const {
  FaceMeasures measures;
  const OwnedImage photo = WrapGray(gray);
  NleFace face{};
  NBool detected = 0;
  Check(NleDetectFace(extractor_.get(), photo.get(), &detected, &face), "NleDetectFace");
  // No face is an ordinary outcome and not an error: the measures go back with their initial
  // values.
  if (!detected) return measures;
  NleDetectionDetails details{};
  Check(NleDetectFacialFeatures(extractor_.get(), photo.get(), &face, &details),
        "NleDetectFacialFeatures");
  measures.faceFound = true;

  // The eyes the extractor codes at with its defaults (UseDetectedEyes
  // clear): placed in the detected box at its refined roll.
  NlePoint first{};
  NlePoint second{};
  NleDefaultEyes(&details.Face, details.Face.Roll, &first, &second);
  // In pixels of the photograph, as the eyes have not been normalised yet.
  measures.eyeDistance = std::hypot(second.X - first.X, second.Y - first.Y);

  HNImage hNormalised = nullptr;
  Check(NImageCreate(NPF_GRAY8, kNormalisedSize, kNormalisedSize, kNormalisedSize, 0, 0,
                     &hNormalised),
        "NImageCreate");
  const OwnedImage normalised(hNormalised);
  // Fills the empty frame from the photograph; the quality and sharpness calls below read it, so
  // this has to come first.
  Check(NleNormalizeGeometry(&first, &second, photo.get(), normalised.get(), 0, 0),
        "NleNormalizeGeometry");
  NleFaceQualityDetails quality{};
  Check(NleComputeFaceQuality(normalised.get(), &quality), "NleComputeFaceQuality");
  measures.countQuality = quality.CountQuality;
  measures.constantsQuality = quality.ConstantsQuality;
  measures.sharpnessQuality = quality.SharpnessQuality;
  measures.overallQuality = quality.OverallQuality;
  measures.normalisedSharpness = Sharpness(normalised.get());

  // The detected box may reach past the photograph, and taking a sub-matrix outside it would
  // throw. A box at X = -10 with width 100 is cut to X = 0 and width 90.
  const cv::Rect box = cv::Rect(details.Face.X, details.Face.Y, details.Face.Width,
                                details.Face.Height) &
                       cv::Rect(0, 0, gray.cols, gray.rows);
  // With nothing left inside the photograph, photoSharpness keeps its initial value.
  if (!box.empty()) {
    const cv::Mat facePixels = gray(box).clone();
    // The temporary wrapper lasts until the end of this statement, so it is gone before facePixels
    // is.
    measures.photoSharpness = Sharpness(WrapGray(facePixels).get());
  }
  return measures;
}

}  // namespace facequality
