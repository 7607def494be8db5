// An image handle freed with NObjectFree when it goes out of scope, for the
// converted copies the codecs write and the images they build.
#pragma once

#include "NImage.h"

namespace nraster {

class ScopedImage {
 public:
  ScopedImage() = default;
  ScopedImage(const ScopedImage&) = delete;
  ScopedImage& operator=(const ScopedImage&) = delete;
  ~ScopedImage() { NObjectFree(handle_); }

  HNImage get() const { return handle_; }
  // The place for a create function to store the new image.
  HNImage* Out() {
    NObjectFree(handle_);
    handle_ = nullptr;
    return &handle_;
  }
  // Hands the image over to the caller.
  HNImage Release() {
    HNImage handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  HNImage handle_ = nullptr;
};

}  // namespace nraster
