// Matched minutia pairs and the scratch room that pairing works in.
#pragma once

#include <cstdint>

#include "nbase/NList.h"

namespace nmatch::finger {

struct MinutiaPair {
  // The probe minutia (the matrix column; sorted order in the current
  // pipeline) and the gallery minutia (the row).
  NInt probe;
  NInt gallery;
  NInt weight;

  bool operator==(const MinutiaPair&) const = default;
};

// The list of pairs and the three per-minutia arrays of mutual-best
// pairing, each with room for a subrecord's minutiae.
struct PairingScratch {
  NBuffer<MinutiaPair> pairs;
  NInt pairCount;
  NBuffer<NInt> rowChoice;
  NBuffer<NInt> columnChoice;
  NBuffer<NInt> columnBest;
};

void InitPairingScratch(PairingScratch& scratch);
// Room for the rows and columns of a matrix.
NResult ReservePairingScratch(PairingScratch& scratch, NInt rows, NInt columns);
void FreePairingScratch(PairingScratch& scratch);

// A matrix of int32 entries, rows x columns, row by row.
struct MatrixView {
  NInt* entries;
  NInt columns;

  NInt& At(NInt row, NInt column) const {
    return entries[static_cast<std::int64_t>(row) * columns + column];
  }
};

}  // namespace nmatch::finger
