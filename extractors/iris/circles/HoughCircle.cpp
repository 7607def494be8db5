// The voting search for one circle: vote tables, the half-resolution vote
// and polarity accumulators, the hint weighting, the choice of the best cell
// and, for the coarse search, the check for a darker rival.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "common/ScratchBlock.h"
#include "iris/circles/CircleSearch.h"

namespace nee {

namespace {

constexpr NInt kTableAngles = 181;
// Each edge votes along 11 whole angles starting 5 degrees before its own.
constexpr NInt kVotingAngles = 11;
constexpr NInt kFirstAngleShift = 175;
// A vote counts towards the left-right balance of its cell only when its
// centre lies more than this many columns from the edge.
constexpr NInt kPolaritySpan = 3;
constexpr NInt kDarkerRounds = 2;

// The accumulator's geometry: cells of 2 x 2 pixels, one slice per two radii.
struct Accumulator {
  NInt width;
  NInt height;
  NInt minR;
  NInt columns;
  NInt rows;
  std::size_t sliceCells;
  NInt radii;
  NInt slices;

  Accumulator(const NeeImage& image, NInt minR, NInt maxR)
      : width(image.width),
        height(image.height),
        minR(minR),
        columns((image.width + 1) / 2),
        rows((image.height + 1) / 2),
        sliceCells(static_cast<std::size_t>(columns) * rows),
        radii(maxR - minR + 1),
        slices((radii + 1) / 2) {}

  std::size_t Cells() const { return sliceCells * static_cast<std::size_t>(slices); }
  std::size_t CellOf(NInt slice, NInt x, NInt y) const {
    return slice * sliceCells + static_cast<std::size_t>(y / 2) * columns + x / 2;
  }
  NeeCircle CircleOf(std::size_t cell) const {
    const std::size_t inSlice = cell % sliceCells;
    return {minR + 2 * static_cast<NInt>(cell / sliceCells),
            2 * static_cast<NInt>(inSlice / columns), 2 * static_cast<NInt>(inSlice % columns)};
  }
};

// X[a][j] and Y[a][j]: the offsets of radius minR + j along whole angle a,
// rounded half away from zero.
NResult BuildVoteTables(const Accumulator& grid, nfeatures::Scratch<NInt>& tableX,
                        nfeatures::Scratch<NInt>& tableY) {
  const NULong entries = NULong{kTableAngles} * static_cast<NUInt>(grid.radii);
  N_CHECK(nfeatures::AllocateScratch(entries, tableX));
  N_CHECK(nfeatures::AllocateScratch(entries, tableY));
  for (NInt a = 0; a < kTableAngles; ++a) {
    const double radians = a * std::numbers::pi / 180;
    for (NInt j = 0; j < grid.radii; ++j) {
      const std::size_t at = static_cast<std::size_t>(a) * grid.radii + j;
      tableX[at] = static_cast<NInt>(std::lround((grid.minR + j) * std::cos(radians)));
      tableY[at] = static_cast<NInt>(std::lround((grid.minR + j) * std::sin(radians)));
    }
  }
  for (NInt j = 0; j < grid.radii; ++j) {
    tableX[static_cast<std::size_t>(90) * grid.radii + j] = 0;
    tableY[static_cast<std::size_t>(180) * grid.radii + j] = 0;
  }
  return N_OK;
}

// [first, last) of one axis: near the hint when there is one.
void VoteRange(NInt hint, NInt tolerance, NInt maxR, NInt size, NInt* first, NInt* last) {
  if (hint == -1 || tolerance == -1) {
    *first = 0;
    *last = size;
    return;
  }
  *first = std::max(0, hint - maxR - tolerance);
  *last = std::min(size, hint + maxR + tolerance + 1);
}

struct Votes {
  NInt* votes;
  NInt* polarity;
};

void CastVotes(const Accumulator& grid, const NeeImage& edges, const float* direction,
               const float* orientation, const NInt* tableX, const NInt* tableY, bool precise,
               NInt hintX, NInt hintY, NInt tolerance, NInt maxR, Votes accumulator) {
  NInt firstX, lastX, firstY, lastY;
  VoteRange(hintX, tolerance, maxR, edges.width, &firstX, &lastX);
  VoteRange(hintY, tolerance, maxR, edges.height, &firstY, &lastY);
  for (NInt y = firstY; y < lastY; ++y) {
    for (NInt x = firstX; x < lastX; ++x) {
      NByte& edge = edges.At(x, y);
      if (edge == 0) continue;
      const std::size_t at = static_cast<std::size_t>(y) * edges.width + x;
      const NInt angle = static_cast<NInt>(orientation[at] + 0.5F);
      // Near-horizontal edges (orientation about 90 degrees) are where the
      // eyelids cross the boundary.
      if (precise && angle > 60 && angle < 120) {
        edge = 0;
        continue;
      }
      // Towards the darker side: against the gradient.
      const NInt sign = direction[at] >= 0 ? -1 : 1;
      const NInt first = (angle + kFirstAngleShift) % 180;
      for (NInt k = 0; k < kVotingAngles; ++k) {
        const std::size_t row = static_cast<std::size_t>((first + k) % 180) * grid.radii;
        for (NInt j = 0; j < grid.radii; j += 2) {
          const NInt dx = sign * tableX[row + j];
          const NInt cx = x + dx;
          const NInt cy = y - sign * tableY[row + j];
          if (cx < 0 || cy < 0 || cx >= grid.width || cy >= grid.height) continue;
          const std::size_t cell = grid.CellOf(j / 2, cx, cy);
          accumulator.votes[cell] += 1;
          // +1 for an edge right of the centre, -1 for one left of it.
          if (dx < -kPolaritySpan) accumulator.polarity[cell] += 1;
          if (dx > kPolaritySpan) accumulator.polarity[cell] -= 1;
        }
      }
    }
  }
}

NInt Weighted(double weight, NInt votes) { return static_cast<NInt>(weight * votes + 0.5); }

// The best cell after cell 0, compared by strictly more votes (the first
// maximum wins). The scan ends (S - 1) * g cells in, as the search has
// always done: it leaves out the last g cells and changes which circles are
// found. With weigh, cells farther than the tolerance from the hint are
// skipped and the others weighted down by their distance.
std::size_t BestCell(const Accumulator& grid, NInt* votes, bool weigh, NInt hintX, NInt hintY,
                     NInt tolerance) {
  std::size_t best = 0;
  const std::size_t end = (grid.sliceCells - 1) * static_cast<std::size_t>(grid.slices);
  const std::int64_t tolerance2 = std::int64_t{tolerance} * tolerance;
  for (std::size_t i = grid.sliceCells; i < end; ++i) {
    if (weigh && tolerance > -1) {
      const std::size_t inSlice = i % grid.sliceCells;
      const std::int64_t dx = hintX - 2 * static_cast<std::int64_t>(i % grid.columns);
      const std::int64_t dy = hintY - 2 * static_cast<std::int64_t>(inSlice / grid.columns);
      const std::int64_t distance2 = dx * dx + dy * dy;
      if (distance2 > tolerance2) continue;
      votes[i] = tolerance == 0
                     ? 0
                     : Weighted(1 - static_cast<double>(distance2) / tolerance2, votes[i]);
    }
    if (votes[i] > votes[best]) best = i;
  }
  return best;
}

// The median gray value plus 1 over the disc of the circle (0 for a disc of
// fewer than two pixels).
NInt MedianCount(const NeeImage& gray, const NeeCircle& circle) {
  NInt histogram[256] = {};
  NInt n = 0;
  const std::int64_t r2 = std::int64_t{circle.r} * circle.r;
  for (NInt y = std::max(0, circle.y - circle.r); y < std::min(gray.height, circle.y + circle.r);
       ++y) {
    for (NInt x = std::max(0, circle.x - circle.r);
         x < std::min(gray.width, circle.x + circle.r); ++x) {
      const std::int64_t dx = x - circle.x;
      const std::int64_t dy = y - circle.y;
      if (dx * dx + dy * dy > r2) continue;
      ++histogram[gray.At(x, y)];
      ++n;
    }
  }
  if (n / 2 == 0) return 0;
  NInt sum = 0;
  for (NInt bin = 0; bin < 256; ++bin) {
    sum += histogram[bin];
    if (sum >= n / 2) return bin + 1;
  }
  return 256;
}

// Clears every slice's cells whose centres lie in the circle's bounding
// square, so that the next search finds a different circle.
void ClearAround(const Accumulator& grid, NInt* votes, const NeeCircle& circle) {
  for (NInt y = std::max(0, circle.y - circle.r); y < std::min(grid.height, circle.y + circle.r);
       y += 2) {
    for (NInt x = std::max(0, circle.x - circle.r); x < std::min(grid.width, circle.x + circle.r);
         x += 2) {
      for (NInt slice = 0; slice < grid.slices; ++slice) votes[grid.CellOf(slice, x, y)] = 0;
    }
  }
}

// A pupil is the darkest disc around: a rival with at least half the winner's
// votes whose interior is clearly darker takes its place.
NeeCircle PreferDarkerInterior(const Accumulator& grid, NInt* votes, const NeeImage& gray,
                               NeeCircle circle, NInt bestVotes, double cellZeroWeight) {
  NeeCircle saved = circle;
  for (NInt round = 0; round < kDarkerRounds; ++round) {
    ClearAround(grid, votes, circle);
    circle = saved;
    const NInt savedCount = MedianCount(gray, saved);
    votes[0] = Weighted(cellZeroWeight, votes[0]);
    const std::size_t rival = BestCell(grid, votes, false, 0, 0, 0);
    if (rival != 0 && 2 * static_cast<std::int64_t>(votes[rival]) > bestVotes) {
      circle = grid.CircleOf(rival);
      if (2 * MedianCount(gray, circle) < savedCount) saved = circle;
    }
  }
  return saved;
}

}  // namespace

NResult NeeHoughCircle(NInt maxR, NeeCircle* circle, const NeeImage& gray, const NeeImage& edges,
                       const float* direction, const float* orientation, NInt minR, bool smooth,
                       NInt hintX, NInt hintY, NInt tolerance, bool precise) {
  *circle = NeeCircle{};
  if (minR > maxR) return N_OK;
  const Accumulator grid(edges, minR, maxR);
  // An image halved to nothing (1 pixel wide or high) has no cell, not even
  // cell 0 to weigh.
  if (grid.Cells() == 0) return N_OK;
  nfeatures::Scratch<NInt> tableX;
  nfeatures::Scratch<NInt> tableY;
  N_CHECK(BuildVoteTables(grid, tableX, tableY));
  nfeatures::Scratch<NInt> votes;
  nfeatures::Scratch<NInt> polarity;
  N_CHECK(nfeatures::AllocateScratch(grid.Cells(), votes, true));
  N_CHECK(nfeatures::AllocateScratch(grid.Cells(), polarity, true));
  CastVotes(grid, edges, direction, orientation, tableX.get(), tableY.get(), precise, hintX, hintY,
            tolerance, maxR, {votes.get(), polarity.get()});

  if (smooth) {
    // Halved towards zero: a missing hint (-1) becomes cell 0 and no width.
    const NInt slices = grid.radii / 2;
    for (NInt* accumulator : {votes.get(), votes.get(), polarity.get(), polarity.get()}) {
      NeeSmoothAccumulator(accumulator, slices, grid.rows, grid.columns, hintX / 2, hintY / 2,
                           tolerance / 2);
    }
  }
  // Votes from one side only (a straight edge, an eyelid) make no circle.
  if (!precise) {
    for (std::size_t i = 0; i < grid.Cells(); ++i) {
      if (std::abs(polarity[i]) > votes[i] / 2) votes[i] = 0;
    }
  }
  const std::int64_t hint2 = std::int64_t{hintX} * hintX + std::int64_t{hintY} * hintY;
  const std::int64_t tolerance2 = std::int64_t{tolerance} * tolerance;
  const double cellZeroWeight =
      tolerance == 0 ? 0.0 : std::max(0.0, 1 - static_cast<double>(hint2) / tolerance2);
  votes[0] = Weighted(cellZeroWeight, votes[0]);

  const std::size_t best = BestCell(grid, votes.get(), true, hintX, hintY, tolerance);
  if (best == 0) return N_OK;
  *circle = grid.CircleOf(best);
  if (!precise) {
    *circle = PreferDarkerInterior(grid, votes.get(), gray, *circle, votes[best], cellZeroWeight);
  }
  return N_OK;
}

}  // namespace nee
