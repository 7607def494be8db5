/*
 * Builds an angle table and a square-root table together on first use and answers lookups from
 * them.
 */
#include "finger/common/FingerLookups.h"

#include <cmath>
#include <numbers>

namespace nfe {

namespace {

constexpr NLong kRootRange = 65536;

struct Lookups {
  AtanRows atan;
  NByte root[kRootRange];
};

Lookups Build() {
  Lookups tables{};
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) {
      // atan2(0, 0) would give 0, so the zero gradient is set to half a turn of pi, which is
      // stored as 32.
      const double turn = r == 0 && c == 0 ? 0.5 : std::atan2(r, c) / std::numbers::pi;
      tables.atan[r][c] = static_cast<NByte>(std::lround(64.0 * turn));
    }
  }
  NLong root = 0;
  for (NLong v = 0; v < kRootRange; ++v) {
    // One step is enough, since v grows by 1 and the root can rise by at most 1.
    if ((root + 1) * (root + 1) <= v) ++root;
    tables.root[v] = static_cast<NByte>(root);
  }
  return tables;
}

const Lookups& Tables() {
  // Built once, even when threads race to the first call, then read-only.
  static const Lookups tables = Build();
  return tables;
}

}  // namespace

const AtanRows& NfeAtanTable() { return Tables().atan; }

NInt NfeIsqrt(NLong v) {
  if (v < 0) return 0;
  if (v >= kRootRange) return 255;
  return Tables().root[v];
}

NInt NfeNearestRoot(NLong v) {
  if (v < 0) return 0;
  const NLong s = NfeIsqrt(v);
  // For v = 7, s is 2 and 9 is closer than 4, giving 3; for v = 6 it stays 2.
  const NLong nearest = (s + 1) * (s + 1) - v < v - s * s ? s + 1 : s;
  return nearest > 255 ? 255 : static_cast<NInt>(nearest);
}

}  // namespace nfe
