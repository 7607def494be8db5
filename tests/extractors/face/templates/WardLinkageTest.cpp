/*
 * Checks Ward clustering and the cutting of its merge table into labelled groups. On random
 * distances the linkage must give the same merges as a plain quadratic-scan reference, with
 * heights equal within a tolerance. Crafted inputs fix what random ones do not reach: ties, NaN,
 * and the floating-point flags. Merge tables are stored column by column, smaller ids, larger ids,
 * then heights, with ids counted from 1 and each new cluster numbered after the items.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "NErrors.h"
#include "face/templates/WardLinkage.h"

namespace nle {
namespace {

// Ids 1 to n are single items, and n + 1 onwards are clusters in the order they were formed.
struct Merge {
  NInt smaller;
  NInt larger;
  double height;
};

// Ward's method in its plain form: every step scans all pairs of the active
// clusters for the smallest squared distance and updates the merged
// cluster's distances with the Lance-Williams formula.
std::vector<Merge> NaiveWard(const std::vector<float>& distances, NInt n) {
  std::vector<std::vector<double>> d(n, std::vector<double>(n, 0.0));
  // The input lists each pair once, row by row: (1, 2), (1, 3) and so on up to (n - 1, n).
  std::size_t at = 0;
  for (NInt a = 0; a < n; ++a) {
    for (NInt b = a + 1; b < n; ++b) {
      d[a][b] = d[b][a] = static_cast<double>(distances[at]) * distances[at];
      ++at;
    }
  }
  std::vector<NInt> ids(n);
  std::vector<double> sizes(n, 1.0);
  std::vector<bool> active(n, true);
  for (NInt i = 0; i < n; ++i) ids[i] = i + 1;
  std::vector<Merge> merges;
  for (NInt step = 0; step < n - 1; ++step) {
    NInt bestA = -1;
    NInt bestB = -1;
    for (NInt a = 0; a < n; ++a) {
      for (NInt b = a + 1; b < n; ++b) {
        // The strict comparison keeps the first of equal pairs, whereas the linkage is expected to
        // take the last, so this reference suits inputs without ties at the minimum.
        if (active[a] && active[b] && (bestA < 0 || d[a][b] < d[bestA][bestB])) {
          bestA = a;
          bestB = b;
        }
      }
    }
    const double e = d[bestA][bestB];
    merges.push_back({std::min(ids[bestA], ids[bestB]), std::max(ids[bestA], ids[bestB]), std::sqrt(e)});
    for (NInt k = 0; k < n; ++k) {
      if (!active[k] || k == bestA || k == bestB) continue;
      // For single items with squared distances 16 and 25 to the pair and e = 4, this gives (2 *
      // 16 + 2 * 25 - 4) / 3 = 26. The sizes must still be those from before the merge, so they
      // are added up after this loop.
      const double updated = ((sizes[bestA] + sizes[k]) * d[k][bestA] + (sizes[bestB] + sizes[k]) * d[k][bestB] -
                              sizes[k] * e) /
                             (sizes[bestA] + sizes[bestB] + sizes[k]);
      d[k][bestB] = d[bestB][k] = updated;
    }
    // The merged cluster lives on in the later position, bestB, under a new id; bestA drops out of
    // later scans.
    active[bestA] = false;
    sizes[bestB] += sizes[bestA];
    ids[bestB] = n + step + 1;
  }
  return merges;
}

std::vector<float> Linkage(const std::vector<float>& distances, NInt n) {
  // n items take n - 1 merges, and each merge has three values.
  std::vector<float> merge(3 * static_cast<std::size_t>(n - 1));
  EXPECT_EQ(NleWardLinkage(distances.data(), n, merge.data()), N_OK);
  return merge;
}

TEST(WardLinkage, MatchesNaiveWardOnRandomDistances) {
  // 70 and 130 items take the larger candidate lists.
  for (const NInt n : {2, 3, 5, 17, 40, 70, 130}) {
    SCOPED_TRACE(n);
    std::mt19937 random(static_cast<unsigned>(n));
    std::uniform_real_distribution<float> distance(1.0f, 1000.0f);
    std::vector<float> distances(static_cast<std::size_t>(n) * (n - 1) / 2);
    for (float& value : distances) value = distance(random);
    const std::vector<float> merge = Linkage(distances, n);
    const std::vector<Merge> expected = NaiveWard(distances, n);
    const std::size_t rows = expected.size();
    for (std::size_t r = 0; r < rows; ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(merge[r], expected[r].smaller);
      EXPECT_EQ(merge[rows + r], expected[r].larger);
      // The heights are floats computed another way, so they are compared relative to their size.
      EXPECT_NEAR(merge[2 * rows + r], expected[r].height, 1e-4 * expected[r].height);
    }
  }
}

TEST(WardLinkage, AmongEqualDistancesMergesThePairScannedLast) {
  const std::vector<float> merge = Linkage({5.0f, 5.0f, 5.0f}, 3);
  // Two rows make the columns start at 0, 2 and 4, so the first merge is entries 0, 2 and 4, and
  // the second is 1, 3 and 5.
  EXPECT_EQ(merge[0], 2.0f);
  EXPECT_EQ(merge[2], 3.0f);
  EXPECT_FLOAT_EQ(merge[4], 5.0f);
  EXPECT_EQ(merge[1], 1.0f);
  EXPECT_EQ(merge[3], 4.0f);
  // Ward height of a point joining a pair: sqrt((2 * 25 + 2 * 25 - 25) / 3).
  EXPECT_FLOAT_EQ(merge[5], std::sqrt(25.0f));
}

TEST(WardLinkage, ChainsClustersInPositionOrderWhenOnlyNaNIsLeft) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> merge = Linkage({nan, nan, nan}, 3);
  EXPECT_EQ(merge[0], 1.0f);
  EXPECT_EQ(merge[2], 2.0f);
  // Items 1 and 2 became cluster 4, which then joins item 3; the smaller id is still written
  // first.
  EXPECT_EQ(merge[1], 3.0f);
  EXPECT_EQ(merge[3], 4.0f);
  EXPECT_TRUE(std::isnan(merge[4]));
  EXPECT_TRUE(std::isnan(merge[5]));
}

TEST(WardLinkage, RestoresTheCallersFloatingPointState) {
  // Infinite distances raise invalid operations inside; the caller's flags
  // are what they were before the call.
  const float infinity = std::numeric_limits<float>::infinity();
  std::feclearexcept(FE_ALL_EXCEPT);
  // One flag is raised beforehand, so the test would notice both flags that leak out and a
  // caller's flag that gets lost.
  std::feraiseexcept(FE_INEXACT);
  Linkage({infinity, 1.0f, infinity, 2.0f, infinity, 3.0f}, 4);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(WardLinkage, RefusesMissingDistances) {
  float merge[3] = {};
  EXPECT_EQ(NleWardLinkage(nullptr, 2, merge), N_E_ARGUMENT_NULL);
}

TEST(CutLinkage, UndoesTheLastMergesInRowOrder) {
  // Merges (2, 3) then (1, 4): records 2 and 3 form the second group.
  const float merge[] = {2.0f, 1.0f, 3.0f, 4.0f, 5.0f, 5.0f};
  struct Case {
    NInt k;
    std::vector<NInt> labels;
  };
  // Two groups undo the last merge, leaving record 1 and cluster 4, which is records 2 and 3. Once
  // k reaches the number of records, each keeps its own number, and a larger k such as 7 changes
  // nothing.
  for (const Case& c : {Case{1, {1, 1, 1}}, Case{2, {1, 2, 2}}, Case{3, {1, 2, 3}}, Case{7, {1, 2, 3}}}) {
    SCOPED_TRACE(c.k);
    std::vector<NInt> labels(3, 0);
    ASSERT_EQ(NleCutLinkage(merge, 2, 3, c.k, labels.data()), N_OK);
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(CutLinkage, LabelsEveryRecordOfAnUndoneClusterTogether) {
  // Merges (1, 2), (3, 4), (5, 7) and (6, 8), cut into three groups: record 5
  // alone, then the cluster (3, 4), then the cluster (1, 2).
  const float merge[] = {1.0f, 3.0f, 5.0f, 6.0f, 2.0f, 4.0f, 7.0f, 8.0f, 1.0f, 2.0f, 3.0f, 4.0f};
  std::vector<NInt> labels(5, 0);
  // Three groups undo the last two rows. Row (5, 7) labels record 5 as 1 and cluster 7 as 2; row
  // (6, 8) labels cluster 6 as 3, while 8 gets no label because it was itself undone.
  ASSERT_EQ(NleCutLinkage(merge, 4, 5, 3, labels.data()), N_OK);
  EXPECT_EQ(labels, (std::vector<NInt>{3, 3, 2, 2, 1}));
}

TEST(CutLinkage, RefusesATableOfAnotherLength) {
  const float merge[] = {2.0f, 1.0f, 3.0f, 4.0f, 5.0f, 5.0f};
  NInt labels[4] = {};
  // Four records need three merges, but the table has two.
  EXPECT_EQ(NleCutLinkage(merge, 2, 4, 2, labels), N_E_ARGUMENT);
}

}  // namespace
}  // namespace nle
