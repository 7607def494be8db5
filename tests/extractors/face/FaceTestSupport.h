// Owners and builders shared by the face detection tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "NImage.h"
#include "nbase/NList.h"
#include "NObject.h"
#include "NPixelFormat.h"
#include "common/ObjectOwner.h"
#include "face/detect/cascade/CascadeClassifier.h"
#include "face/detect/cascade/IntegralOwner.h"

namespace facetest {

using ImagePtr = nfeatures::ObjectOwner;

struct ClassifierDeleter {
  void operator()(NleCascadeClassifier* classifier) const { NleCascadeClassifierFree(classifier); }
};
using ClassifierPtr = std::unique_ptr<NleCascadeClassifier, ClassifierDeleter>;

using IntegralPtr = nle::IntegralOwner;

// An 8-bit gray image of width x height pixels, rows of stride bytes (0:
// the default), with pixels[y * width + x] as its pixels.
inline ImagePtr MakeGrayImage(NUInt width, NUInt height, const std::vector<uint8_t>& pixels,
                              NUInt stride = 0) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreate(NPF_GRAY8, width, height, stride, 0, 0, &hImage), N_OK);
  NUInt rowStride = 0;
  NImageGetStride(hImage, &rowStride);
  void* first = nullptr;
  if (width != 0 && height != 0) NImageGetPixels(hImage, &first);
  for (NUInt y = 0; y < height && first != nullptr; ++y) {
    auto* row = static_cast<uint8_t*>(first) + std::size_t{y} * rowStride;
    std::copy_n(pixels.begin() + std::size_t{y} * width, width, row);
  }
  return ImagePtr(hImage);
}

inline ClassifierPtr MakeClassifier(NUInt imageWidth, NUInt imageHeight) {
  NleCascadeClassifier* classifier = nullptr;
  EXPECT_EQ(NleCascadeClassifierCreate(&classifier, imageWidth, imageHeight), N_OK);
  return ClassifierPtr(classifier);
}

// An empty detection list that frees its block.
struct DetectionList {
  NList<NleDetection> list{};
  DetectionList() { EXPECT_EQ(nbase::ListInit(list), N_OK); }
  ~DetectionList() { nbase::ListFree(list); }
  DetectionList(const DetectionList&) = delete;
  DetectionList& operator=(const DetectionList&) = delete;
  std::vector<NleDetection> Items() const { return {list.Items, list.Items + list.Count}; }
};

// Every field, for comparisons that print what differs.
inline auto FieldsOf(const NleDetection& d) {
  return std::make_tuple(d.X, d.Y, d.Width, d.Height, d.Yaw, d.Pitch, d.Roll, d.Score);
}

inline std::vector<decltype(FieldsOf(NleDetection{}))> FieldsOf(
    const std::vector<NleDetection>& detections) {
  std::vector<decltype(FieldsOf(NleDetection{}))> fields;
  for (const auto& d : detections) fields.push_back(FieldsOf(d));
  return fields;
}

}  // namespace facetest
