// The pseudo-random bits that replace masked code bits. A linear
// congruential generator whose state belongs to the calling thread, so that
// extractions on different threads neither race nor disturb each other.
#pragma once

#include <cstdint>

namespace nee {

void SeedMaskedBits(std::uint32_t seed);

// The next number from 0 to 32767.
std::uint32_t DrawMaskedBits();

}  // namespace nee
