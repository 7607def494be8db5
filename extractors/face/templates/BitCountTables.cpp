/*
 * Fills both lookup tables at compile time from one template.
 */
#include "face/templates/BitCountTables.h"

#include <bit>

namespace nle {

namespace {

// With countEqual the entry counts the clear bits: for 16 bits, index 3 has two set bits and gives
// 14.
template <std::size_t Size, int Bits>
constexpr std::array<NByte, Size> MakeTable(bool countEqual) {
  std::array<NByte, Size> table{};
  for (std::size_t i = 0; i < Size; ++i) {
    const int setBits = std::popcount(static_cast<unsigned>(i));
    table[i] = static_cast<NByte>(countEqual ? Bits - setBits : setBits);
  }
  return table;
}

}  // namespace

constexpr std::array<NByte, 65536> kEqualBits = MakeTable<65536, 16>(true);
constexpr std::array<NByte, 256> kBitCounts = MakeTable<256, 8>(false);

}  // namespace nle
