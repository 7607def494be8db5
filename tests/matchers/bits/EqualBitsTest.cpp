// The equal-bit count: the SSE2 form against its scalar twin and both
// against a count bit by bit, over every run size up to a few vectors and
// sizes around whole and partial blocks of 16 vectors, at every alignment
// within a vector, on random and on extreme bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bits/EqualBits.h"

namespace {

using nmatch::CountEqualBitsScalar;

std::uint64_t EqualBitsOneByOne(const NByte* a, const NByte* b, std::size_t size) {
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < size; ++i) {
    for (int bit = 0; bit < 8; ++bit) count += ((a[i] >> bit) & 1) == ((b[i] >> bit) & 1);
  }
  return count;
}

std::vector<NByte> RandomBytes(std::size_t size, std::mt19937& random) {
  std::vector<NByte> bytes(size);
  for (NByte& byte : bytes) byte = static_cast<NByte>(random());
  return bytes;
}

// How the second run is made from the first.
struct Partner {
  const char* name;
  NByte (*byteFor)(NByte a, std::mt19937& random);
};

TEST(EqualBits, ScalarAndSse2AgreeWithACountBitByBit) {
  std::vector<std::size_t> sizes;
  for (std::size_t size = 0; size <= 300; ++size) sizes.push_back(size);
  for (const std::size_t size : {511, 512, 513, 767, 2268, 4111}) sizes.push_back(size);
  constexpr std::size_t kAlignments = 16;
  std::mt19937 random(2268);
  const Partner partners[] = {
      {"random", [](NByte, std::mt19937& r) { return static_cast<NByte>(r()); }},
      {"equal", [](NByte a, std::mt19937&) { return a; }},
      {"opposite", [](NByte a, std::mt19937&) { return static_cast<NByte>(~a); }},
  };
  for (const Partner& partner : partners) {
    SCOPED_TRACE(partner.name);
    const std::vector<NByte> a = RandomBytes(sizes.back() + kAlignments, random);
    std::vector<NByte> b(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) b[i] = partner.byteFor(a[i], random);
    for (std::size_t offset = 0; offset < kAlignments; ++offset) {
      for (const std::size_t size : sizes) {
        const NByte* pa = a.data() + offset;
        const NByte* pb = b.data() + offset;
        const std::uint64_t expected = EqualBitsOneByOne(pa, pb, size);
        ASSERT_EQ(CountEqualBitsScalar(pa, pb, size), expected) << "size " << size;
#if defined(__SSE2__)
        ASSERT_EQ(nmatch::CountEqualBitsSse2(pa, pb, size), expected) << "size " << size;
#endif
      }
    }
  }
}

// A run of a face subrecord's size, read where it ends at the very end of
// its block: no form reads past it (the address sanitizer watches).
TEST(EqualBits, ReadsNothingBeyondTheRuns) {
  constexpr std::size_t kSize = 2268;
  std::mt19937 random(9072);
  for (const std::size_t size : {kSize, kSize - 1, std::size_t{15}, std::size_t{7}}) {
    const std::vector<NByte> a = RandomBytes(size, random);
    const std::vector<NByte> b = RandomBytes(size, random);
    const std::uint64_t expected = EqualBitsOneByOne(a.data(), b.data(), size);
    EXPECT_EQ(CountEqualBitsScalar(a.data(), b.data(), size), expected);
    EXPECT_EQ(nmatch::CountEqualBits(a.data(), b.data(), size), expected);
  }
}

}  // namespace
