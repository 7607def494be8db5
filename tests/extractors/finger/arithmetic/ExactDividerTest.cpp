#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "finger/arithmetic/ExactDivider.h"
#if defined(__SSE2__)
#include "finger/arithmetic/ExactDividerSse2.h"
#endif

namespace fingertest {
namespace {

// Every divisor up to 4096 and the window areas beyond, against the
// hardware division, at the numerators where an inexact reciprocal would
// first show (just below and at multiples of the divisor) and at random.
TEST(ExactDivider, EqualsDivisionBelow2To31) {
  std::mt19937 random(72);
  constexpr NInt kLargest = 0x7FFFFFFF;
  const auto check = [&](NUInt d) {
    const nfe::ExactDivider divider(d);
#if defined(__SSE2__)
    const nfe::ExactDividerSse2 lanes(divider);
#endif
    const auto compare = [&](NInt n) {
      ASSERT_EQ(divider.DivideTruncating(n), n / static_cast<NInt>(d)) << n << " / " << d;
      ASSERT_EQ(divider.DivideTruncating(-n), -n / static_cast<NInt>(d)) << -n << " / " << d;
#if defined(__SSE2__)
      // Every lane of the vector divider, the odd ones included; Divide
      // takes magnitudes.
      alignas(16) NInt quotients[4];
      const NInt magnitude = std::abs(n);
      _mm_store_si128(reinterpret_cast<__m128i*>(quotients),
                      lanes.Divide(_mm_setr_epi32(0, magnitude, 1, magnitude)));
      ASSERT_EQ(quotients[1], magnitude / static_cast<NInt>(d)) << magnitude << " / " << d << " in lanes";
      ASSERT_EQ(quotients[3], magnitude / static_cast<NInt>(d)) << magnitude << " / " << d << " in lanes";
      _mm_store_si128(reinterpret_cast<__m128i*>(quotients), lanes.DivideTruncating(_mm_setr_epi32(n, -n, -n, n)));
      for (int lane = 0; lane < 4; ++lane)
        ASSERT_EQ(quotients[lane], (lane == 1 || lane == 2 ? -n : n) / static_cast<NInt>(d))
            << n << " / " << d << " in lane " << lane;
#endif
    };
    for (const NInt n : {0, 1, kLargest, kLargest - 1}) compare(n);
    const NInt top = kLargest / static_cast<NInt>(d);
    for (const NInt k : {NInt{1}, NInt{2}, top / 2, top}) {
      if (k > top) continue;
      compare(k * static_cast<NInt>(d) - 1);
      compare(k * static_cast<NInt>(d));
    }
    for (int i = 0; i < 64; ++i) compare(static_cast<NInt>(random() & 0x7FFFFFFF));
  };
  for (NUInt d = 1; d <= 4096; ++d) check(d);
  for (const NUInt d : {65u * 65u, 131071u, 0x7FFFFFFFu}) check(d);
}

#if defined(__SSE2__)
// The truncated lane quotients against the hardware division, on
// numerators and divisors across the whole range they take.
TEST(ExactDivider, DividedLanesEqualDivision) {
  std::mt19937 random(73);
  constexpr NInt kLargest = 0x7FFFFFFF;
  for (int i = 0; i < 4096; ++i) {
    alignas(16) NInt a[4], b[4], quotients[4];
    for (int lane = 0; lane < 4; ++lane) {
      // Divisors small and large; numerators on and just below multiples.
      b[lane] = 1 + static_cast<NInt>(random() % (i % 2 == 0 ? 4096 : kLargest));
      const NInt multiple = static_cast<NInt>(random() % (NUInt(kLargest) / NUInt(b[lane]) + 1)) * b[lane];
      a[lane] = lane % 2 == 0 || multiple == 0 ? multiple : multiple - 1;
    }
    if (i == 0) {  // the largest quotient and the largest divisor
      a[0] = kLargest;
      b[0] = 1;
      a[1] = kLargest;
      b[1] = kLargest;
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(quotients),
                    nfe::DivideLanes(_mm_load_si128(reinterpret_cast<const __m128i*>(a)),
                                     _mm_load_si128(reinterpret_cast<const __m128i*>(b))));
    for (int lane = 0; lane < 4; ++lane) ASSERT_EQ(quotients[lane], a[lane] / b[lane]) << a[lane] << " / " << b[lane];
  }
}
#endif

}  // namespace
}  // namespace fingertest
