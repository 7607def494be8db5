/*
 * Runs the library's NleDetectFaces over a gray image and hands its faces back as FaceBox values.
 * The constructor creates and configures one extractor, Detect reuses it for each image, and the
 * destructor frees it. A negative result from a checked library call becomes a std::runtime_error
 * naming the step.
 */
#include "DriverDetector.h"

#include <stdexcept>
#include <string>

#include "NImageOperations.h"
#include "NMemory.h"
#include "NObject.h"
#include "NParameters.h"
#include "NleFaceDetection.h"

namespace cascadeeval {

namespace {

void RequireDriverCall(NResult result, const char* what) {
  if (result < 0) throw std::runtime_error(std::string("face detection failed: ") + what);
}

}  // namespace

DriverDetector::DriverDetector(NInt minIod, NShort maxRollDeviation,
                               std::optional<float> imageRatioStep) {
  RequireDriverCall(NleCreate(&extractor_), "create an extractor");
  RequireDriverCall(NObjectSetParameterW(extractor_, NLE_PARAMETER_MIN_IOD, &minIod), "MinIod");
  RequireDriverCall(
      NObjectSetParameterW(extractor_, NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, &maxRollDeviation),
      "MaxRollAngleDeviation");
  if (imageRatioStep) {
    RequireDriverCall(NObjectSetParameterW(extractor_, NLE_PARAMETER_IMAGE_RATIO_STEP, &*imageRatioStep),
            "ImageRatioStep");
  }
}

DriverDetector::~DriverDetector() { NObjectFree(extractor_); }

std::vector<FaceBox> DriverDetector::Detect(const cascadetrain::GrayImage& image) {
  HNImage hImage = nullptr;
  RequireDriverCall(NImageCreateFromData(NPF_GRAY8, image.width, image.height, 0, 0, 0, image.width,
                               image.pixels.data(), &hImage),
          "image");
  NInt count = 0;
  NleFace* faces = nullptr;
  const NResult detected = NleDetectFaces(extractor_, hImage, &count, &faces);
  // Freed before the result is checked, because a throw would skip the release.
  NObjectFree(hImage);
  RequireDriverCall(detected, "NleDetectFaces");
  // Confidence is twice the score's excess over 25% of the largest.
  std::vector<FaceBox> boxes;
  for (NInt i = 0; i < count; ++i) {
    const NleFace& face = faces[i];
    // Solved for the score: a confidence of 50 gives 50, one of 150 gives 100. The support is a
    // fixed 1, as no window count is read from the face.
    boxes.push_back({double(face.X), double(face.Y), double(face.Width), double(face.Height),
                     double(face.Roll), 1, face.Confidence / 2 + 25});
  }
  // The boxes hold copies of the values, so the returned array can go.
  NFree(faces);
  return boxes;
}

}  // namespace cascadeeval
