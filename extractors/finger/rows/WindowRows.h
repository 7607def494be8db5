// The row kernels of the square windows the image stages move down an
// image: rows of bytes entering and leaving the column sums (or the column
// counts of the bytes above a threshold), the prefix
// sums of a row of column sums, and from them the sums and the truncated
// means of every window along the row (windows cut at the row's ends).
// Each has a scalar twin and an SSE2 kernel that gives the same values; the
// stages call the kernel for this machine.
#pragma once

#include <algorithm>

#include "NDefs.h"

namespace nfe {

// The columns of the window of radius around x, cut at the row's ends.
inline NULong WindowColumns(NULong x, NULong width, NULong radius) {
  return std::min(x + radius, width - 1) - (x > radius ? x - radius : 0) + 1;
}

// The sum of the window around x from the prefix sums of its row, modulo
// 2^32: exact for any window whose sum is below 2^32.
inline NUInt WindowSumAt(const NUInt* prefix, NULong x, NULong width, NULong radius) {
  return prefix[std::min(x + radius + 1, width)] - prefix[x > radius ? x - radius : 0];
}

// The truncated mean of the window around x over rowCount rows.
inline NByte WindowMeanAt(const NUInt* prefix, NULong x, NULong width, NULong radius, NULong rowCount) {
  return static_cast<NByte>(WindowSumAt(prefix, x, width, radius) / (rowCount * WindowColumns(x, width, radius)));
}

// sums[x] += entering[x] - leaving[x] for x < width, modulo 2^32; either
// row may be null (nothing enters or nothing leaves).
void ExchangeRowsScalar(const NByte* entering, const NByte* leaving, NUInt* sums, NULong width);
void ExchangeRowsSse2(const NByte* entering, const NByte* leaving, NUInt* sums, NULong width);

// counts[x] += (entering[x] > threshold) - (leaving[x] > threshold) for
// x < width, modulo 2^32: the column counts of the bytes above a threshold.
// Either row may be null, as for ExchangeRows.
void ExchangeCountsAboveScalar(const NByte* entering, const NByte* leaving, NByte threshold, NUInt* counts,
                               NULong width);
void ExchangeCountsAboveSse2(const NByte* entering, const NByte* leaving, NByte threshold, NUInt* counts,
                             NULong width);

// prefix[0] = 0 and prefix[x + 1] = prefix[x] + columns[x], modulo 2^32.
void PrefixSumsScalar(const NUInt* columns, NULong width, NUInt* prefix);
void PrefixSumsSse2(const NUInt* columns, NULong width, NUInt* prefix);

// windows[x] = WindowSumAt(prefix, x, width, radius).
void SumsAlongRowScalar(const NUInt* prefix, NULong width, NULong radius, NUInt* windows);
void SumsAlongRowSse2(const NUInt* prefix, NULong width, NULong radius, NUInt* windows);

// means[x] = WindowMeanAt(prefix, x, width, radius, rowCount), where the
// prefix sums are of column sums of rowCount rows of bytes (so the means
// are bytes).
void MeansAlongRowScalar(const NUInt* prefix, NULong width, NULong radius, NULong rowCount, NByte* means);
void MeansAlongRowSse2(const NUInt* prefix, NULong width, NULong radius, NULong rowCount, NByte* means);

// The kernels for this machine.
inline void ExchangeRows(const NByte* entering, const NByte* leaving, NUInt* sums, NULong width) {
#if defined(__SSE2__)
  ExchangeRowsSse2(entering, leaving, sums, width);
#else
  ExchangeRowsScalar(entering, leaving, sums, width);
#endif
}

inline void ExchangeCountsAbove(const NByte* entering, const NByte* leaving, NByte threshold, NUInt* counts,
                                NULong width) {
#if defined(__SSE2__)
  ExchangeCountsAboveSse2(entering, leaving, threshold, counts, width);
#else
  ExchangeCountsAboveScalar(entering, leaving, threshold, counts, width);
#endif
}

inline void PrefixSums(const NUInt* columns, NULong width, NUInt* prefix) {
#if defined(__SSE2__)
  PrefixSumsSse2(columns, width, prefix);
#else
  PrefixSumsScalar(columns, width, prefix);
#endif
}

inline void SumsAlongRow(const NUInt* prefix, NULong width, NULong radius, NUInt* windows) {
#if defined(__SSE2__)
  SumsAlongRowSse2(prefix, width, radius, windows);
#else
  SumsAlongRowScalar(prefix, width, radius, windows);
#endif
}

inline void MeansAlongRow(const NUInt* prefix, NULong width, NULong radius, NULong rowCount, NByte* means) {
#if defined(__SSE2__)
  MeansAlongRowSse2(prefix, width, radius, rowCount, means);
#else
  MeansAlongRowScalar(prefix, width, radius, rowCount, means);
#endif
}

}  // namespace nfe
