/*
 * Steps a per-thread 32-bit state; the same seed, set before drawing, replays the same numbers.
 */
#include "iris/coding/MaskedBits.h"

namespace nee {

namespace {

thread_local std::uint32_t generatorState = 0;

}  // namespace

void SeedMaskedBits(std::uint32_t seed) { generatorState = seed; }

std::uint32_t DrawMaskedBits() {
  generatorState = generatorState * 214013U + 2531011U;
  return (generatorState >> 16) & 0x7FFFU;
}

}  // namespace nee
