// Where the samples of one line of a transform node lie: the reflection
// that extends the line past its ends, and the two halves that a split
// leaves in it.
#pragma once

namespace nraster {

// Position i of a line of n samples extended by whole-sample symmetry about
// its first and last sample, reflected as often as needed. Reflection keeps
// the parity of a position, except on a line of one sample.
inline int WsqReflect(int i, int n) {
  if (n == 1) return 0;
  const int period = 2 * n - 2;
  i %= period;
  if (i < 0) i += period;
  return i < n ? i : period - i;
}

// Where the halves of a line of n samples lie: the ceil(n / 2) low-pass
// samples first, or after the high-pass ones on a swapped axis.
struct WsqHalfLayout {
  int lowStart = 0;
  int highStart = 0;

  WsqHalfLayout(int n, bool swap) : lowStart(swap ? n / 2 : 0), highStart(swap ? 0 : n - n / 2) {}

  // The index in the layout of position p of the interleaved line.
  int IndexOf(int p) const { return (p % 2 == 0 ? lowStart : highStart) + p / 2; }
};

}  // namespace nraster
