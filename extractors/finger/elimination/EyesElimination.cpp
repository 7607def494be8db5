#include "finger/elimination/EyesElimination.h"

#include "finger/geometry/DigitalLine.h"
#include "finger/skeleton/CrossingRows.h"
#include "finger/skeleton/Trace.h"

namespace nfe {

namespace {

// Junctions this close to the edge are left alone: their branches and the
// junctions those meet must all be traceable inside the image.
constexpr NInt kEdge = 21;

// The branch that ends where another ends, as the pair (first, second), for
// the pairs 0-1, 1-2 and 0-2 in that order; the last match wins.
bool LoopPair(const BranchRecord& record, NInt& first, NInt& second) {
  constexpr NInt kPairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  bool found = false;
  for (const auto& pair : kPairs) {
    if (record.branches[pair[0]].Last() == record.branches[pair[1]].Last()) {
      first = pair[0];
      second = pair[1];
      found = true;
    }
  }
  return found;
}

// Draws ridge from c to p, both included; nothing when they are equal.
void DrawRidgeLine(const RowImage& skeleton, PixelPoint c, PixelPoint p) {
  if (c == p) return;
  WalkDigitalLine(c.x, c.y, p.x, p.y, [&](NInt x, NInt y) {
    PixelAt(skeleton, x, y) = kRidgePixel;
    return true;
  });
  PixelAt(skeleton, p.x, p.y) = kRidgePixel;
}

// Whether B's branch is the bridge back: it holds the middle point of
// branch k, or reaches this junction, beyond its own start.
bool IsBridge(const Branch& ofB, const Branch& bridge, PixelPoint junction) {
  return ofB.Contains(bridge.points[bridge.count / 2], 1) || ofB.Contains(junction, 1);
}

// Puts back the start of this junction's other branches and B's branches
// other than the bridge, after the bridge was erased or thinned.
void RestoreSides(const RowImage& skeleton, const BranchRecord& here, NInt k, const BranchRecord& atB,
                  const EyesSettings& s) {
  const Branch& bridge = here.branches[k];
  for (NInt other = 0; other < 3; ++other) {
    if (other != k) RestoreBranchStart(skeleton, here.branches[other], s.lengthT);
  }
  for (NInt other = 0; other < 3; ++other) {
    if (!IsBridge(atB.branches[other], bridge, here.junction)) RestoreBranch(skeleton, atB.branches[other]);
  }
}

// The two directions of a junction's branches other than skip, as their
// circular difference; skip is -1 to find the bridge of B.
NInt OtherBranchesSpread(const BranchRecord& record, NInt skip) {
  NInt directions[2];
  NInt n = 0;
  for (NInt k = 0; k < 3 && n < 2; ++k) {
    if (k != skip) directions[n++] = record.branches[k].direction;
  }
  return CircularDifference(directions[0], directions[1]);
}

NInt BridgeOf(const BranchRecord& atB, const Branch& bridge, PixelPoint junction) {
  for (NInt k = 0; k < 3; ++k) {
    if (IsBridge(atB.branches[k], bridge, junction)) return k;
  }
  return -1;
}

// The rules of a bridge k between this junction and B; true when one
// changed the skeleton. stop is set when B is not a junction of three.
bool ReplaceBridge(const RowImage& skeleton, const BranchRecord& here, NInt k, NInt shortBranches,
                   const EyesSettings& s, bool& stop) {
  const Branch& bridge = here.branches[k];
  const PixelPoint b = bridge.Last();
  BranchRecord atB;
  NfeTraceBranches(skeleton, b.x, b.y, s.traceLength, s.oldDirCompute, atB);
  RestoreBranches(skeleton, atB);
  if (atB.count != 3) {
    stop = true;
    return false;
  }
  if (shortBranches > 1) {
    for (NInt other = 0; other < 3; ++other) {
      if (other == k) continue;
      for (NInt m = 0; m < 3; ++m) {
        if (!(here.branches[other].Last() == atB.branches[m].Last())) continue;
        // A small triangle: three branches replaced by a star from its
        // centre.
        EraseBranch(skeleton, bridge);
        EraseBranch(skeleton, here.branches[other]);
        EraseBranch(skeleton, atB.branches[m]);
        const PixelPoint end = here.branches[other].Last();
        const PixelPoint c{(here.junction.x + b.x + end.x) / 3, (here.junction.y + b.y + end.y) / 3};
        DrawRidgeLine(skeleton, c, here.junction);
        DrawRidgeLine(skeleton, c, b);
        DrawRidgeLine(skeleton, c, end);
        return true;
      }
    }
  }
  if (bridge.count < s.length2 && NfeClassifyJunction(here, s.classes) == 2 &&
      NfeClassifyJunction(atB, s.classes) == 2) {
    EraseBranch(skeleton, bridge);
    RestoreSides(skeleton, here, k, atB, s);
    return true;
  }
  const NInt bridgeOfB = BridgeOf(atB, bridge, here.junction);
  if (bridge.count <= s.length3 && OtherBranchesSpread(here, k) <= s.dirDiff &&
      OtherBranchesSpread(atB, bridgeOfB) <= s.dirDiff) {
    for (NInt i = 1; i + 1 < bridge.count; ++i) PixelAt(skeleton, bridge.points[i].x, bridge.points[i].y) = kBackgroundPixel;
    RestoreSides(skeleton, here, k, atB, s);
    return true;
  }
  return false;
}

void ExamineJunction(const RowImage& skeleton, NInt x, NInt y, const EyesSettings& s) {
  BranchRecord here;
  NfeTraceBranches(skeleton, x, y, s.traceLength, s.oldDirCompute, here);
  if (here.count < 3) {
    RestoreBranches(skeleton, here);
    return;
  }
  bool met = false;
  for (const Branch& branch : here.branches) met = met || branch.end == BranchEnd::kMet;
  if (!met) {
    RestoreBranches(skeleton, here);
    return;
  }
  NInt first = 0;
  NInt second = 0;
  if (LoopPair(here, first, second)) {
    // The loop is opened at its longer side; ties keep the later branch of
    // the pair erased.
    const NInt longer = here.branches[first].count > here.branches[second].count ? first : second;
    const NInt tieBreak = first == 0 && second == 1 ? 0 : (first == 1 ? 1 : 2);
    const NInt open = here.branches[first].count == here.branches[second].count ? tieBreak : longer;
    for (NInt k = 0; k < 3; ++k) {
      if (k != open) RestoreBranch(skeleton, here.branches[k]);
    }
    return;
  }
  RestoreBranches(skeleton, here);
  NInt shortBranches = 0;
  for (const Branch& branch : here.branches) shortBranches += branch.count <= s.length1 ? 1 : 0;
  for (NInt k = 0; k < 3; ++k) {
    if (here.branches[k].end != BranchEnd::kMet) continue;
    bool stop = false;
    if (ReplaceBridge(skeleton, here, k, shortBranches, s, stop) || stop) return;
  }
}

}  // namespace

void NfeEliminateEyes(const RowImage& skeleton, const RowImage& orientations, const EyesSettings& settings) {
  const NInt width = static_cast<NInt>(skeleton.width);
  const NInt height = static_cast<NInt>(skeleton.height);
  for (NInt y = kEdge; y + kEdge < height; ++y) {
    const CrossingRows rows = RowsAround(skeleton, y, orientations.Row(static_cast<NUInt>(y)));
    ForEachCrossingPixel(rows, skeleton.width, kEdge, width - kEdge, CrossingSet(3), [&](NInt x) {
      ExamineJunction(skeleton, x, y, settings);
      return true;
    });
  }
}

}  // namespace nfe
