#include "finger/singular/RingIndex.h"

#include <cstdlib>

namespace nfe {

namespace {

// Distance of two directions of 256 units per turn.
NInt CircularDistance(NInt p, NInt q) {
  const NInt d = std::abs(p - q);
  return d > 128 ? 256 - d : d;
}

}  // namespace

NInt NfeRingIndex(const NByte* values, NInt count) {
  // An orientation v is also the direction v + 128; each step takes the one
  // nearer the previous direction, and the turns add up.
  NInt previous = values[count - 1];
  NInt sum = 0;
  for (NInt i = 0; i < count; ++i) {
    const NInt value = values[i];
    const NInt opposite = (value + 128) % 256;
    const NInt toValue = CircularDistance(previous, value);
    const NInt toOpposite = CircularDistance(previous, opposite);
    if (toValue == toOpposite) return 0;
    const NInt chosen = toOpposite < toValue ? opposite : value;
    NInt step = chosen - previous;
    if (step > 128) step -= 256;
    if (step < -128) step += 256;
    sum += step;
    previous = chosen;
  }
  return sum / 128;
}

}  // namespace nfe
