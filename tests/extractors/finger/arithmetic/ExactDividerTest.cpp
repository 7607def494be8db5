#include <gtest/gtest.h>

#include <random>

#include "finger/arithmetic/ExactDivider.h"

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
    const auto compare = [&](NInt n) {
      ASSERT_EQ(divider.DivideTruncating(n), n / static_cast<NInt>(d)) << n << " / " << d;
      ASSERT_EQ(divider.DivideTruncating(-n), -n / static_cast<NInt>(d)) << -n << " / " << d;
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

}  // namespace
}  // namespace fingertest
