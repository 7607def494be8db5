// Division by a divisor fixed for a whole stage as a multiplication and a
// shift, exact for numerators below 2^31: with 2^l >= d and
// m = ceil(2^(31 + l) / d), n m / 2^(31 + l) exceeds n / d by less than
// 2^-l <= 1 / d, which never reaches the next integer. Hot loops divide
// every pixel's window sums by the window's area; a hardware division
// there costs several times a multiplication.
#pragma once

#include <cstdlib>

#include "NDefs.h"

namespace nfe {

class ExactDivider {
 public:
  // divisor >= 1.
  explicit ExactDivider(NUInt divisor) {
    NInt l = 0;
    while ((NULong{1} << l) < divisor) ++l;
    shift_ = 31 + l;
    multiplier_ = ((NULong{1} << shift_) + divisor - 1) / divisor;
  }

  // n / divisor for 0 <= n < 2^31.
  NUInt Divide(NUInt n) const { return static_cast<NUInt>((NULong{n} * multiplier_) >> shift_); }

  // The multiplier (below 2^32) and the shift, for vector kernels.
  NULong Multiplier() const { return multiplier_; }
  NInt Shift() const { return shift_; }

  // n / divisor truncated towards zero, as C++ divides, for |n| < 2^31.
  NInt DivideTruncating(NInt n) const {
    const auto quotient = static_cast<NInt>(Divide(static_cast<NUInt>(std::abs(n))));
    return n < 0 ? -quotient : quotient;
  }

 private:
  NULong multiplier_;
  NInt shift_;
};

}  // namespace nfe
