// The scalar equal-bit count, in 64-bit words. The POPCNT instruction is
// not in the x86-64 baseline, so a word's bits are summed as bit fields.
#include <bit>
#include <cstring>

#include "bits/EqualBits.h"

namespace nmatch {

namespace {

// The partial last word below is read from the run's last 8 bytes, which
// relies on the first byte of a word being its lowest.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t PopCount64(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return (x * 0x0101010101010101u) >> 56;
}

std::uint64_t LoadWord(const NByte* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The bits in which two runs of any size differ: whole words, then the last
// partial word as the run's last 8 bytes with the bytes already counted
// shifted out; runs shorter than a word byte by byte.
std::uint64_t CountDifferingBits(const NByte* a, const NByte* b, std::size_t size) {
  std::uint64_t count = 0;
  if (size < sizeof(std::uint64_t)) {
    for (std::size_t i = 0; i < size; ++i) count += PopCount64(a[i] ^ b[i]);
    return count;
  }
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) count += PopCount64(LoadWord(a + i) ^ LoadWord(b + i));
  const std::size_t rest = size - i;
  if (rest != 0) {
    const std::uint64_t last = LoadWord(a + size - 8) ^ LoadWord(b + size - 8);
    count += PopCount64(last >> (8 * (8 - rest)));
  }
  return count;
}

}  // namespace

std::uint64_t CountEqualBitsScalar(const NByte* a, const NByte* b, std::size_t size) {
  return 8 * std::uint64_t{size} - CountDifferingBits(a, b, size);
}

}  // namespace nmatch
