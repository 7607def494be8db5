// The branches of a skeleton junction as eyes elimination traces them: up
// to three branches of at most 30 points each, how each ended, and the
// spread of their directions.
#pragma once

#include "finger/skeleton/PixelTrail.h"

namespace nfe {

inline constexpr NInt kBranchPoints = 30;

enum class BranchEnd : NInt {
  // Stopped at a pixel of crossing number 3 or more, or at the margin.
  kJunction = -1,
  // The ridge ended (crossing number 0).
  kEnded = 0,
  // The step limit was reached.
  kLimit = 1,
  // Ran into a point of an earlier branch, or into a pixel of crossing
  // number 2 (its ridge goes on past a pixel already erased).
  kMet = 2,
};

struct Branch {
  // The junction is the first point.
  PixelPoint points[kBranchPoints];
  NInt count;
  BranchEnd end;
  NInt direction;

  PixelPoint Last() const { return points[count - 1]; }
  bool Contains(PixelPoint p, NInt from = 0) const;
};

struct BranchRecord {
  PixelPoint junction;
  Branch branches[3];
  NInt count;
  // Circular differences of the directions of branches 0-1, 1-2 and 0-2;
  // -1 each without three branches.
  NInt d01;
  NInt d12;
  NInt d02;
};

// Traces the branches of the junction at (x, y), at most steps steps each
// (clamped to 30: a branch holds 30 points), leaving every traced pixel
// erased; EraseBranch and RestoreBranch work on the record afterwards.
void NfeTraceBranches(const RowImage& skeleton, NInt x, NInt y, NInt steps, bool oldDirCompute,
                      BranchRecord& record);

void EraseBranch(const RowImage& skeleton, const Branch& branch);
void RestoreBranch(const RowImage& skeleton, const Branch& branch);
// The first count points only.
void RestoreBranchStart(const RowImage& skeleton, const Branch& branch, NInt count);
void RestoreBranches(const RowImage& skeleton, const BranchRecord& record);

struct JunctionClasses {
  NInt dir1;
  NInt dir2;
  NInt dir3;
  NInt dir4;
  NInt dir5;
};

// 1 for a junction whose widest angle exceeds dir1 with both others between
// dir4 and dir3, 2 for one whose widest exceeds dir2 with the others
// between dir5 and dir2, 0 otherwise (and without three branches).
NInt NfeClassifyJunction(const BranchRecord& record, const JunctionClasses& classes);

}  // namespace nfe
