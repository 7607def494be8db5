#include "finger/elimination/BranchTrace.h"

#include <algorithm>
#include <cstdint>

#include "finger/geometry/VectorDirection.h"
#include "finger/skeleton/SideGuard.h"
#include "finger/skeleton/Trace.h"

namespace nfe {

namespace {

// Branches keep two pixels inside the image, so that every junction they
// meet can be traced in turn.
bool InsideMargin(const RowImage& skeleton, PixelPoint p) {
  return p.x >= 2 && p.y >= 2 && p.x + 2 < static_cast<NInt>(skeleton.width) &&
         p.y + 2 < static_cast<NInt>(skeleton.height);
}

// Whether two ridge 4-neighbours of the junction are at right angles.
bool RightAngledFourNeighbours(const RowImage& skeleton, PixelPoint j) {
  const bool a = IsRidge(PixelAt(skeleton, j.x, j.y - 1));
  const bool r = IsRidge(PixelAt(skeleton, j.x + 1, j.y));
  const bool b = IsRidge(PixelAt(skeleton, j.x, j.y + 1));
  const bool l = IsRidge(PixelAt(skeleton, j.x - 1, j.y));
  return (a && r) || (r && b) || (b && l) || (l && a);
}

// The points of the branches traced so far beyond their first two, one bit
// each: a branch steps one 8-neighbour at a time from the junction, so each
// of its at most kBranchPoints points lies within kBranchPoints - 1 pixels
// of the junction on both axes, and a grid of 64 x 64 bits centred on the
// junction holds them all. A later branch asks it at every step, in place of
// a search through the earlier branches' points.
class EarlierBranches {
 public:
  explicit EarlierBranches(PixelPoint junction) : junction_(junction) {}

  void Add(const Branch& branch) {
    for (NInt i = 2; i < branch.count; ++i) {
      const Cell cell = CellOf(branch.points[i]);
      rows_[cell.row] |= cell.bit;
    }
  }

  bool Hold(PixelPoint p) const {
    const Cell cell = CellOf(p);
    return (rows_[cell.row] & cell.bit) != 0;
  }

 private:
  static constexpr NInt kCentre = 32;
  static_assert(kBranchPoints - 1 < kCentre, "a branch point leaves the grid");

  struct Cell {
    NInt row;
    std::uint64_t bit;
  };

  Cell CellOf(PixelPoint p) const {
    return {p.y - junction_.y + kCentre, std::uint64_t{1} << (p.x - junction_.x + kCentre)};
  }

  PixelPoint junction_;
  std::uint64_t rows_[2 * kCentre] = {};
};

// Traces one branch from the junction; false when the junction's crossing
// number is 0 at the start (no branch is left).
bool TraceBranch(const RowImage& skeleton, BranchRecord& record, NInt index, NInt steps,
                 const EarlierBranches& earlier) {
  Branch& branch = record.branches[index];
  branch.count = 0;
  branch.end = BranchEnd::kJunction;
  const PixelPoint junction = record.junction;
  PixelPoint at = junction;
  SideGuard guard;
  const bool rightAngle = RightAngledFourNeighbours(skeleton, junction);
  for (NInt made = 0; InsideMargin(skeleton, at); ++made) {
    if (made == steps) {
      branch.end = BranchEnd::kLimit;
      break;
    }
    // Clearing the pixel leaves its neighbours' pattern as it was.
    const NUInt pattern = PatternAt(skeleton, at.x, at.y);
    const NInt crossing = kCrossingNumbers[pattern];
    if (made == 0 && crossing == 0) return false;
    if (crossing != 0 || made != 0) branch.points[branch.count++] = at;
    if (earlier.Hold(at)) {
      PixelAt(skeleton, at.x, at.y) = kBackgroundPixel;
      branch.end = BranchEnd::kMet;
      break;
    }
    if (crossing != 1 && made >= 2) {
      branch.end = crossing == 0 ? BranchEnd::kEnded : crossing == 2 ? BranchEnd::kMet : BranchEnd::kJunction;
      break;
    }
    PixelAt(skeleton, at.x, at.y) = kBackgroundPixel;
    const PixelPoint from = at;
    StepByPattern(pattern, at.x, at.y);
    if (made == 0 && rightAngle) guard.Raise(skeleton, junction.x, junction.y, at.x - from.x, at.y - from.y);
    if (made == 1) guard.Lower();
  }
  guard.Lower();
  return true;
}

}  // namespace

bool Branch::Contains(PixelPoint p, NInt from) const {
  return std::find(points + std::min(from, count), points + count, p) != points + count;
}

void NfeTraceBranches(const RowImage& skeleton, NInt x, NInt y, NInt steps, bool oldDirCompute,
                      BranchRecord& record) {
  const NInt limit = std::clamp(steps, 0, kBranchPoints);
  record.junction = {x, y};
  record.count = 0;
  record.d01 = record.d12 = record.d02 = -1;
  EarlierBranches earlier(record.junction);
  for (NInt k = 0; k < 3; ++k) {
    if (!TraceBranch(skeleton, record, k, limit, earlier)) break;
    Branch& branch = record.branches[k];
    if (branch.count == 0) branch.points[branch.count++] = record.junction;
    earlier.Add(branch);
    const PixelPoint last = branch.Last();
    branch.direction = NfeVectorDirection(last.x - x, last.y - y, oldDirCompute);
    ++record.count;
  }
  if (record.count == 3) {
    record.d01 = CircularDifference(record.branches[0].direction, record.branches[1].direction);
    record.d12 = CircularDifference(record.branches[1].direction, record.branches[2].direction);
    record.d02 = CircularDifference(record.branches[0].direction, record.branches[2].direction);
  }
}

void EraseBranch(const RowImage& skeleton, const Branch& branch) {
  for (NInt i = 0; i < branch.count; ++i) PixelAt(skeleton, branch.points[i].x, branch.points[i].y) = kBackgroundPixel;
}

void RestoreBranchStart(const RowImage& skeleton, const Branch& branch, NInt count) {
  const NInt end = std::clamp(count, 0, branch.count);
  for (NInt i = 0; i < end; ++i) PixelAt(skeleton, branch.points[i].x, branch.points[i].y) = kRidgePixel;
}

void RestoreBranch(const RowImage& skeleton, const Branch& branch) {
  RestoreBranchStart(skeleton, branch, branch.count);
}

void RestoreBranches(const RowImage& skeleton, const BranchRecord& record) {
  for (NInt k = 0; k < record.count; ++k) RestoreBranch(skeleton, record.branches[k]);
}

NInt NfeClassifyJunction(const BranchRecord& record, const JunctionClasses& c) {
  if (record.count != 3) return 0;
  NInt d[3] = {record.d01, record.d12, record.d02};
  std::sort(d, d + 3);
  const NInt widest = d[2];
  const auto between = [&](NInt low, NInt high) { return d[0] > low && d[0] < high && d[1] > low && d[1] < high; };
  if (widest > c.dir1 && between(c.dir4, c.dir3)) return 1;
  if (widest > c.dir2 && between(c.dir5, c.dir2)) return 2;
  return 0;
}

}  // namespace nfe
