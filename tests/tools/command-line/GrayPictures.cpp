/*
 * Fills a row-by-row buffer from the caller's function, wraps it as an image and saves that,
 * throwing std::runtime_error when either library call fails.
 */
#include "tools/command-line/GrayPictures.h"

#include <stdexcept>
#include <vector>

#include <NImage.h>
#include <NImageFile.h>
#include <NObject.h>
#include <NPixelFormat.h>

namespace toolstest {

void WriteGrayPng(const std::string& path, int width, int height,
                  const std::function<std::uint8_t(int x, int y)>& value) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = value(x, y);
  }
  HNImage image = nullptr;
  // The row stride equals the width, as the buffer holds one byte a pixel with no padding.
  if (NFailed(NImageCreateWrapper(NPF_GRAY8, static_cast<NUInt>(width), static_cast<NUInt>(height),
                                  static_cast<NUInt>(width), 0, 0, pixels.data(), NFalse, &image))) {
    throw std::runtime_error("cannot wrap the pixels of " + path);
  }
  const NResult saved = NImageSaveToFileA(image, path.c_str(), nullptr);
  // Released before the result is checked, so a failed save frees the image too.
  NObjectFree(image);
  if (NFailed(saved)) throw std::runtime_error("cannot write " + path);
}

}  // namespace toolstest
