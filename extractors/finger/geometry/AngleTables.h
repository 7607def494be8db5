// The fixed-point angle tables of generalisation: sines and cosines of the
// 256 directions scaled by 16384, and the first-quarter direction of a
// (sine, cosine) pair of magnitudes up to 255.
#pragma once

#include "NDefs.h"

namespace nfe {

struct AngleTables {
  // S[i] = round(16384 sin(2 pi i / 256)), C[i] likewise with cos.
  NInt sine[256];
  NInt cosine[256];
  // NfeDirectionTable[r][c] = round(128 atan2(r, c) / pi): 0 to 64, in
  // 1/256 turn; 64 for r = c = 0.
  NByte direction[256][256];
};

// Built on first use, once per process, and shared read-only by all threads.
const AngleTables& NfeAngleTables();

}  // namespace nfe
