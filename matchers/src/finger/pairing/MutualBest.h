// Mutual-best pairing over a matrix of similarities (rows gallery minutiae,
// columns probe minutiae): a row and a column pair up when each is the
// other's largest positive entry, the first one on ties.
#pragma once

#include <cstdint>

#include "finger/pairing/MinutiaPairs.h"

namespace nmatch::finger {

// Every row or column of the matrix, in order.
struct AllIndexes {
  NInt count;
  NInt operator[](NInt i) const { return i; }
};

// Some rows or columns, in the list's order.
struct IndexList {
  const NInt* items;
  NInt count;
  NInt operator[](NInt i) const { return items[i]; }
};

// Pairs the given rows and columns and lists the pairs in row order in
// scratch.pairs, each weighted with its entry. Answers the sum of all
// positive entries met. The scratch has room for the rows and columns.
template <typename Rows, typename Columns>
std::int64_t PairMutualBest(const MatrixView& matrix, Rows rows, Columns columns,
                            PairingScratch& scratch) {
  NInt* rowChoice = scratch.rowChoice.Data;
  NInt* columnChoice = scratch.columnChoice.Data;
  NInt* columnBest = scratch.columnBest.Data;
  for (NInt c = 0; c < columns.count; ++c) {
    columnChoice[c] = -1;
    columnBest[c] = 0;
  }
  std::int64_t total = 0;
  for (NInt r = 0; r < rows.count; ++r) {
    const NInt* entries = &matrix.At(rows[r], 0);
    NInt best = 0;
    NInt choice = -1;
    for (NInt c = 0; c < columns.count; ++c) {
      const NInt value = entries[columns[c]];
      if (value <= 0) continue;
      total += value;
      if (value > best) {
        best = value;
        choice = c;
      }
      if (value > columnBest[c]) {
        columnBest[c] = value;
        columnChoice[c] = r;
      }
    }
    rowChoice[r] = choice;
  }
  MinutiaPair* pairs = scratch.pairs.Data;
  NInt count = 0;
  for (NInt r = 0; r < rows.count; ++r) {
    const NInt c = rowChoice[r];
    if (c >= 0 && columnChoice[c] == r) pairs[count++] = {columns[c], rows[r], columnBest[c]};
  }
  scratch.pairCount = count;
  return total;
}

}  // namespace nmatch::finger
