// Where a column filter that runs down a transform node in place puts its
// output rows.
//
// Output row p belongs in row home(p) of the node, but that row may still
// hold input that later outputs read: in the synthesis, row p holds low-pass
// sample p until output 2p + reach has been summed. Holding back every
// output until its home is free would take half the node. Instead each
// output goes into whichever row no later output reads, or into one of a
// few spare rows while none is free, and afterwards every output moves home
// exactly once, along the chains and cycles that the placement formed. The
// filter then reads whole rows, one after the other, instead of strips of
// columns far apart in memory, and the move home can carry the work that
// follows (the row filter of the synthesis) at no extra pass.
//
// Rows are numbered 0 to n - 1 in the node, then the spares n, n + 1, ...;
// the spare after the last that the placement uses holds one row of a cycle.
#pragma once

#include <algorithm>
#include <vector>

namespace nraster {

class WsqRowPlacement {
 public:
  // Plans a pass over the n outputs of a filter of the reach, where
  // input(p, k) is the row that output p reads at offset k (-reach to reach),
  // or a negative number for a row of zeros, and home(p) the row that
  // output p ends in, a one-to-one map of 0 to n - 1.
  template <typename Input, typename Home>
  void Plan(int n, int reach, Input input, Home home) {
    n_ = n;
    Reset(lastReader_, n, -1);
    for (int p = 0; p < n; ++p) {
      for (int k = -reach; k <= reach; ++k) {
        const int row = input(p, k);
        if (row >= 0) lastReader_[row] = p;
      }
    }
    Reset(outputFor_, n, 0);
    for (int p = 0; p < n; ++p) outputFor_[home(p)] = p;
    PlanSpares();
  }

  // The spare rows that the pass needs, the one for cycles included.
  int SpareCount() const { return spareCount_ + 1; }

  // The row that output p goes into, for p = 0, 1, ... in turn.
  int Take(int p) {
    const int row = free_.back();
    free_.pop_back();
    slotOf_[p] = row;
    outputIn_[row] = p;
    return row;
  }

  // Frees the rows that output p was the last to read.
  void Release(int p) {
    for (int i = releaseStart_[p + 1]; i < releaseStart_[p + 2]; ++i) {
      free_.push_back(releaseOrder_[i]);
    }
  }

  // Brings every output home with move(from, to), each exactly once, into
  // a row that holds no output still to be moved (from == to where an
  // output is already home), and copy(from, to) where an output that move
  // sent to the cycle row goes home. Rows are numbered as Take's.
  template <typename Move, typename Copy>
  void MoveHome(Move move, Copy copy) {
    // Chains start at a home that no output went into and end at a spare;
    // what is left are outputs at home and cycles among the node's rows.
    for (int home = 0; home < n_; ++home) {
      if (outputIn_[home] == kEmpty) FollowChain(home, move, copy);
    }
    const int cycleRow = n_ + spareCount_;
    for (int home = 0; home < n_; ++home) {
      const int occupant = outputIn_[home];
      if (occupant == kHome) continue;
      if (occupant == outputFor_[home]) {
        move(home, home);
        outputIn_[home] = kHome;
        continue;
      }
      move(home, cycleRow);
      slotOf_[occupant] = cycleRow;
      outputIn_[home] = kEmpty;
      FollowChain(home, move, copy);
    }
  }

 private:
  static constexpr int kEmpty = -1;
  static constexpr int kHome = -2;

  static void Reset(std::vector<int>& values, int size, int value) {
    values.assign(static_cast<std::size_t>(size), value);
  }

  // Sorts the rows by the output after which no output reads them (rows
  // no output reads first), and counts the spares that keep a free row at
  // hand for every output.
  void PlanSpares() {
    // releaseStart_[p + 1] is where the rows freed after output p begin in
    // releaseOrder_, and so also the count of rows free before output p.
    Reset(releaseStart_, n_ + 2, 0);
    for (int row = 0; row < n_; ++row) ++releaseStart_[lastReader_[row] + 2];
    for (int i = 1; i < n_ + 2; ++i) releaseStart_[i] += releaseStart_[i - 1];
    nextInBucket_.assign(releaseStart_.begin(), releaseStart_.end());
    Reset(releaseOrder_, n_, 0);
    for (int row = 0; row < n_; ++row) releaseOrder_[nextInBucket_[lastReader_[row] + 1]++] = row;

    spareCount_ = 0;
    for (int p = 0; p < n_; ++p) {
      spareCount_ = std::max(spareCount_, p + 1 - releaseStart_[p + 1]);
    }
    // Room for every row at once, so that the pass itself allocates nothing.
    free_.clear();
    free_.reserve(static_cast<std::size_t>(n_ + spareCount_));
    for (int spare = n_ + spareCount_ - 1; spare >= n_; --spare) free_.push_back(spare);
    for (int i = 0; i < releaseStart_[1]; ++i) free_.push_back(releaseOrder_[i]);
    Reset(slotOf_, n_, 0);
    Reset(outputIn_, n_ + spareCount_ + 1, kEmpty);
  }

  // Fills the free home and, from there on, the row that the output just
  // moved has left, until that row is a spare. An output waiting in the
  // cycle row is copied home, which closes its cycle.
  template <typename Move, typename Copy>
  void FollowChain(int home, Move& move, Copy& copy) {
    for (;;) {
      const int from = slotOf_[outputFor_[home]];
      outputIn_[home] = kHome;
      if (from == n_ + spareCount_) {
        copy(from, home);
        return;
      }
      move(from, home);
      outputIn_[from] = kEmpty;
      if (from >= n_) return;
      home = from;
    }
  }

  int n_ = 0;
  int spareCount_ = 0;
  std::vector<int> lastReader_;
  std::vector<int> outputFor_;
  std::vector<int> releaseStart_;
  std::vector<int> nextInBucket_;
  std::vector<int> releaseOrder_;
  std::vector<int> free_;
  std::vector<int> slotOf_;
  std::vector<int> outputIn_;
};

}  // namespace nraster
