/*
 * Fills the angle and square root tables on first use and hands out that one instance afterwards.
 */
#include "finger/arithmetic/FingerLookups.h"

#include <cmath>
#include <numbers>

namespace nfe {

namespace {

FingerLookups BuildFingerLookups() {
  FingerLookups tables{};
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) {
      // atan2(0, 0) would give 0, so the empty gradient is set to a half turn by hand, which
      // scales to 32.
      const double turn = r == 0 && c == 0 ? 0.5 : std::atan2(r, c) / std::numbers::pi;
      tables.atan[r][c] = static_cast<NByte>(std::lround(64.0 * turn));
    }
  }
  NLong root = 0;
  for (NLong v = 0; v < FingerLookups::kRootRange; ++v) {
    // One step suffices, as v grows by one: at v = 9 the root goes from 2 to 3.
    if ((root + 1) * (root + 1) <= v) ++root;
    tables.root[v] = static_cast<NByte>(root);
  }
  return tables;
}

}  // namespace

const FingerLookups& NfeFingerLookups() {
  static const FingerLookups tables = BuildFingerLookups();
  return tables;
}

}  // namespace nfe
