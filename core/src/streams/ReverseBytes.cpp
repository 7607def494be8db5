/*
 * Builds at compile time a 256-entry table that maps a byte to its bits in reverse order, and
 * hands out a pointer to it.
 */
#include <array>

#include "NBinaryReaderWriter.h"

namespace {

constexpr NByte ReverseBits(unsigned value) {
  unsigned reversed = 0;
  // Bit 1 moves to bit 6 and bit 2 to bit 5, so 0x06 becomes 0x60.
  for (int bit = 0; bit < 8; ++bit) reversed |= ((value >> bit) & 1u) << (7 - bit);
  return static_cast<NByte>(reversed);
}

constexpr std::array<NByte, 256> MakeReverseBytes() {
  std::array<NByte, 256> table{};
  for (unsigned i = 0; i < table.size(); ++i) table[i] = ReverseBits(i);
  return table;
}

constexpr std::array<NByte, 256> kReverseBytes = MakeReverseBytes();

}  // namespace

const NByte* NGetReverseBytes(void) { return kReverseBytes.data(); }
