// The repair of interlaced frames before the strip is sampled.
#include <cstdlib>

#include "iris/normalisation/Normalisation.h"

namespace nee {

namespace {

// Below this mean difference between paired rows the frame is taken as
// progressive: ordinary vertical detail differs by less.
constexpr NLong kInterlaceThreshold = 10;

}  // namespace

void NeeDeinterlace(const NeeImage& image) {
  if (image.height < 3 || image.width <= 0) return;
  NLong sum = 0;
  NLong count = 0;
  for (NInt pair = 0; pair < (image.height - 1) / 2; ++pair) {
    const NByte* even = &image.At(0, 2 * pair);
    const NByte* odd = even + image.width;
    for (NInt x = 0; x < image.width; ++x) sum += std::abs(even[x] - odd[x]);
    count += image.width;
  }
  if (count == 0 || (sum + count / 2) / count < kInterlaceThreshold) return;
  for (NInt y = 1; y < image.height - 1; y += 2) {
    const NByte* above = &image.At(0, y - 1);
    NByte* row = &image.At(0, y);
    const NByte* below = &image.At(0, y + 1);
    for (NInt x = 0; x < image.width; ++x) {
      row[x] = static_cast<NByte>((above[x] + below[x] + 1) / 2);
    }
  }
}

}  // namespace nee
