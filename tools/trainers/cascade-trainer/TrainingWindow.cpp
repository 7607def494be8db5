/*
 * Turns a patch of grey pixels into a training window by wrapping it as a library image and
 * copying out its integral image.
 */
#include "cascade-trainer/TrainingWindow.h"

#include <algorithm>
#include <stdexcept>

#include "NImage.h"
#include "NObject.h"

namespace cascadetrain {

TrainingWindow MakeTrainingWindow(const Patch& pixels) {
  TrainingWindow window{};
  window.pixels = pixels;
  HNImage image = nullptr;
  if (NImageCreateWrapper(NPF_GRAY8, kWindowSize, kWindowSize, kWindowSize, 0, 0,
                          const_cast<std::uint8_t*>(window.pixels.data()), NFalse, &image) < 0) {
    throw std::runtime_error("cannot wrap a training patch as an image");
  }
  NleIntegralEntry* integral = nullptr;
  const NResult result = NleComputeIntegralImage(image, 0, 0, &integral);
  // Released before the result is checked, so a failed computation does not leak the image.
  NObjectFree(image);
  if (result < 0) throw std::runtime_error("cannot compute the integral image of a patch");
  // 25 x 25 = 625 entries, copied before the library's buffer is freed.
  std::copy_n(integral, window.integral.size(), window.integral.begin());
  NleFreeIntegralImage(integral);
  return window;
}

}  // namespace cascadetrain
