#include "finger/elimination/BadMinutiae.h"

#include <algorithm>
#include <cstdlib>

#include "common/ScratchBlock.h"
#include "finger/minutiae/MinutiaLists.h"
#include "finger/orientation/UsableArea.h"
#include "finger/rows/ImageChecks.h"

namespace nfe {

namespace {


// The minutiae in order of y, so that the pair rules, whose distances are
// short, only look at the band of rows that can hold a partner: the work
// stays near linear even on the many minutiae of a noisy image.
class RowOrder {
 public:
  NResult Build(const NFSubRecord& set) {
    count_ = set.Minutiae.Count;
    N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(count_), order_));
    for (NInt i = 0; i < count_; ++i) order_[i] = i;
    const NFMinutia* m = set.Minutiae.Items;
    // Ties keep list order; a plain sort with the index as second key does
    // that without the buffer of a stable sort.
    std::sort(order_.get(), order_.get() + count_,
              [m](NInt a, NInt b) { return m[a].Y != m[b].Y ? m[a].Y < m[b].Y : a < b; });
    N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(count_), rank_));
    for (NInt r = 0; r < count_; ++r) rank_[order_[r]] = r;
    return N_OK;
  }

  // Calls visit(j) for every other minutia j with |y_j - y_i| < band.
  template <typename Visit>
  void ForBand(const NFMinutia* m, NInt i, NInt band, Visit&& visit) const {
    const NInt y = m[i].Y;
    for (NInt r = rank_[i] - 1; r >= 0 && y - m[order_[r]].Y < band; --r) visit(order_[r]);
    for (NInt r = rank_[i] + 1; r < count_ && m[order_[r]].Y - y < band; ++r) visit(order_[r]);
  }

 private:
  NInt count_ = 0;
  nfeatures::Scratch<NInt> order_;
  nfeatures::Scratch<NInt> rank_;
};

NLong SquaredDistance(const NFMinutia& a, const NFMinutia& b) {
  const NLong dx = NLong{a.X} - b.X;
  const NLong dy = NLong{a.Y} - b.Y;
  return dx * dx + dy * dy;
}

bool FacingPair(const NFMinutia& q, const NFMinutia& s, const BadMinutiaeSettings& settings, bool light) {
  if (light) {
    return std::abs(NInt{q.Y} - s.Y) < settings.twoDistance && std::abs(NInt{q.X} - s.X) < settings.twoDistance;
  }
  const NLong v = SquaredDistance(q, s);
  const NLong bifurcations = NLong{settings.bifurcationsDistance} * settings.bifurcationsDistance;
  const NLong ends = NLong{settings.endsDistance} * settings.endsDistance;
  const bool bothBifurcations = q.Type == 2 && s.Type == 2;
  const NInt turn = ((NInt{q.Angle} - s.Angle) % 256 + 256) % 256;
  return v < bifurcations && (bothBifurcations || v < ends) && std::abs(turn - 128) < settings.dirDiff;
}

bool NearEdgeOrUnusable(const NFMinutia& m, const RowImage& orientations, const BadMinutiaeSettings& s) {
  const NLong e = std::clamp(s.edgeDistance, 0, 65535);
  const NLong x = m.X;
  const NLong y = m.Y;
  if (x - e < 0 || y - e < 0 || x + e >= orientations.width || y + e >= orientations.height) return true;
  if (x > s.maxX || y > s.maxY) return true;
  for (NLong j = y - e; j <= y + e; ++j) {
    const NByte* row = orientations.Row(static_cast<NUInt>(j));
    for (NLong i = x - e; i <= x + e; ++i) {
      if (!IsUsable(row[i])) return true;
    }
  }
  return false;
}

}  // namespace

NResult NfeEliminateBadMinutiae(NFSubRecord& subRecord, const RowImage& orientations, bool light,
                                const BadMinutiaeSettings& s) {
  N_CHECK(CheckImage(orientations));
  const NInt n = std::max(0, std::min(subRecord.Minutiae.Count, subRecord.MinutiaeNeighbors.Count));
  subRecord.Minutiae.Count = n;
  subRecord.MinutiaeNeighbors.Count = n;
  if (n == 0) return N_OK;
  nfeatures::Scratch<NInt> marks;
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(n), marks, true));
  RowOrder rows;
  N_CHECK(rows.Build(subRecord));
  const NFMinutia* m = subRecord.Minutiae.Items;
  const NInt distance = std::clamp(s.distance, 0, 1 << 17);
  const NLong squared = NLong{distance} * distance;
  for (NInt i = 0; i < n; ++i) {
    NInt crowd = 0;
    rows.ForBand(m, i, distance, [&](NInt j) { crowd += SquaredDistance(m[i], m[j]) < squared ? 1 : 0; });
    if (crowd > s.count) marks[i] = 1;
  }
  const NInt pairBand =
      std::clamp(light ? s.twoDistance : std::max(s.bifurcationsDistance, s.endsDistance), 0, 1 << 17);
  for (NInt q = 0; q < n; ++q) {
    if (marks[q] != 0) continue;
    rows.ForBand(m, q, pairBand, [&](NInt j) {
      if (marks[j] == 0 && FacingPair(m[q], m[j], s, light)) marks[q] = marks[j] = 1;
    });
  }
  for (NInt i = 0; i < n; ++i) {
    if (marks[i] == 0 && NearEdgeOrUnusable(m[i], orientations, s)) marks[i] = 1;
  }
  // KeepMinutiae keeps the minutiae whose word is not 0.
  for (NInt i = 0; i < n; ++i) marks[i] = marks[i] == 0 ? 1 : 0;
  KeepMinutiae(subRecord, marks.get());
  return N_OK;
}

}  // namespace nfe
