// The image the detector scans: the caller's image, or a copy of it that was
// deinterlaced, reduced by block averaging and contrast-stretched as the Face
// settings ask. The caller's pixels are never changed.
#pragma once

#include "NImage.h"
#include "face/settings/NleFaceParams.h"

namespace nle {

// The integer factor by which an image is reduced before a scan from
// minScale: trunc(minScale + FLT_EPSILON) - 2 when that is at least 2 (a
// smallest window of at least four base windows), else 1.
NUInt DownscaleFactor(float minScale);

class WorkingImage {
 public:
  WorkingImage() = default;
  ~WorkingImage();
  WorkingImage(const WorkingImage&) = delete;
  WorkingImage& operator=(const WorkingImage&) = delete;

  // Deinterlaces a copy when params.Deinterlace is set, reduces by factor
  // (when it is at least 2) and stretches the contrast when
  // params.StretchContrast is set. An image narrower or lower than factor
  // pixels fails to reduce with -12.
  NResult Prepare(HNImage image, const NleFaceParams& params, NUInt factor);

  HNImage Get() const { return owned_ != nullptr ? owned_ : input_; }

 private:
  NResult CopyInput();
  NResult Reduce(NUInt factor);

  HNImage input_ = nullptr;
  // The latest image made here, NULL while the input is used as it is.
  HNImage owned_ = nullptr;
};

}  // namespace nle
