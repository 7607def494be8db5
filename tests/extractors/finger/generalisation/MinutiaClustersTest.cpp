/*
 * Feeds hand-written pair lists to NfeBuildClusters and checks which minutiae end up together and
 * which clusters lose their valid flag. A test fills ChosenPairs one block at a time, passes
 * Blocks() with base record 0 and the minutia count of each record, and reads the clusters back
 * through Members as one index per record. The ChosenPairs object must outlive the build call,
 * because the blocks only point into it. A last test checks fixed entries of the angle tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "finger/generalisation/MinutiaClusters.h"
#include "finger/geometry/AngleTables.h"

namespace fingertest {
namespace {

using nfe::kNoMember;

// Pair lists of chosen blocks, kept alive for a PairBlocks that points at
// them.
class ChosenPairs {
 public:
  explicit ChosenPairs(NInt recordCount) { blocks_.recordCount = recordCount; }

  // The pairs are moved into lists_ first and the block is then pointed at the stored copy, since
  // the parameter is gone when the call returns.
  void Set(NInt probe, NInt gallery, std::vector<NfmMinutiaPair> pairs) {
    lists_.push_back(std::move(pairs));
    std::vector<NfmMinutiaPair>& list = lists_.back();
    NfmSubRecordMatch block{};
    block.PairCount = static_cast<NInt>(list.size());
    block.Pairs = list.data();
    storage_.push_back(block);
    blocks_.blocks[probe][gallery] = &storage_.back();
  }

  const nfe::PairBlocks& Blocks() const { return blocks_; }

 private:
  // Value-initialised, so a block that no Set call fills holds a null pointer.
  nfe::PairBlocks blocks_{};
  // Stable addresses: deque-like growth is avoided by reserving.
  std::vector<std::vector<NfmMinutiaPair>> lists_ = Reserved<std::vector<NfmMinutiaPair>>();
  std::vector<NfmSubRecordMatch> storage_ = Reserved<NfmSubRecordMatch>();

  template <typename T>
  static std::vector<T> Reserved() {
    std::vector<T> v;
    // Room for 64 blocks: blocks_ keeps addresses of elements of storage_, and growth past the
    // reserve would move those elements and leave the addresses dangling.
    v.reserve(64);
    return v;
  }
};

// Frees the list in its destructor, so an ASSERT that returns early from a test still releases
// what NfeBuildClusters put there.
struct Clusters {
  NList<nfe::NfeMinutiaCluster> list{INT32_MAX, -2, 0, 0, 0, nullptr};
  ~Clusters() { nbase::ListFree(list); }
};

// Entry r of the result is the cluster's minutia in record r, or kNoMember, so n has to be the
// record count of the blocks.
std::vector<NInt> Members(const nfe::NfeMinutiaCluster& cluster, NInt n) {
  return {cluster.members.index, cluster.members.index + n};
}

TEST(MinutiaClusters, BasePairsJoinAndOtherPairsCompleteClusters) {
  ChosenPairs pairs(3);
  // The two base minutiae give {0, -, -} and {1, -, -}; these two blocks extend them to {0, 0, 0}
  // and {1, 1, -}, which leaves one gap for the block of records 1 and 2.
  pairs.Set(0, 1, {{0, 0}, {1, 1}});
  pairs.Set(0, 2, {{0, 0}});
  // Already together, then completing base minutia 1's cluster in record 2.
  pairs.Set(1, 2, {{0, 0}, {1, 1}});
  const NInt counts[] = {2, 2, 2};
  Clusters clusters;
  ASSERT_EQ(nfe::NfeBuildClusters(pairs.Blocks(), 0, counts, clusters.list), N_OK);
  ASSERT_EQ(clusters.list.Count, 2);
  EXPECT_TRUE(clusters.list.Items[0].valid);
  EXPECT_EQ(Members(clusters.list.Items[0], 3), (std::vector<NInt>{0, 0, 0}));
  EXPECT_EQ(Members(clusters.list.Items[1], 3), (std::vector<NInt>{1, 1, 1}));
}

TEST(MinutiaClusters, OneMinutiaPairedWithTwoInvalidatesItsCluster) {
  ChosenPairs pairs(3);
  pairs.Set(0, 1, {{0, 0}});
  pairs.Set(0, 2, {{0, 0}});
  // Minutia 0 of record 1 with minutiae 0 and 1 of record 2.
  pairs.Set(1, 2, {{0, 0}, {0, 1}});
  const NInt counts[] = {1, 1, 2};
  Clusters clusters;
  ASSERT_EQ(nfe::NfeBuildClusters(pairs.Blocks(), 0, counts, clusters.list), N_OK);
  ASSERT_EQ(clusters.list.Count, 2);
  // The first cluster already holds minutia 0 of record 2, so the pair with minutia 1 contradicts
  // it. Invalid clusters stay in the list: minutia 1 appears in a cluster of its own, which is
  // marked invalid too.
  EXPECT_FALSE(clusters.list.Items[0].valid);
  EXPECT_FALSE(clusters.list.Items[1].valid);
  EXPECT_EQ(Members(clusters.list.Items[1], 3), (std::vector<NInt>{kNoMember, kNoMember, 1}));
}

TEST(MinutiaClusters, NewClustersJoinWhenTheyAgreeAndDieWhenTheyConflict) {
  ChosenPairs pairs(5);
  pairs.Set(1, 2, {{0, 0}});
  pairs.Set(3, 4, {{3, 4}});
  // Joins {-, 0, 0, -, -} and {-, -, -, 3, 4}: the earlier keeps both.
  pairs.Set(4, 1, {{4, 0}});
  // Record 0 has no minutiae, so no cluster starts from the base and the pairs alone create them.
  // Counts 4 and 5 make 3 and 4 the last valid indexes of their records.
  const NInt counts[] = {0, 1, 1, 4, 5};
  Clusters clusters;
  ASSERT_EQ(nfe::NfeBuildClusters(pairs.Blocks(), 0, counts, clusters.list), N_OK);
  ASSERT_EQ(clusters.list.Count, 1);
  EXPECT_TRUE(clusters.list.Items[0].valid);
  EXPECT_EQ(Members(clusters.list.Items[0], 5), (std::vector<NInt>{kNoMember, 0, 0, 3, 4}));

  ChosenPairs conflicting(4);
  conflicting.Set(1, 2, {{0, 0}});
  conflicting.Set(1, 3, {{1, 1}});
  // {-, 0, 0, -} and {-, 1, -, 1} disagree on record 1.
  conflicting.Set(2, 3, {{0, 1}});
  const NInt moreCounts[] = {0, 2, 1, 2};
  Clusters invalidated;
  ASSERT_EQ(nfe::NfeBuildClusters(conflicting.Blocks(), 0, moreCounts, invalidated.list), N_OK);
  // Unlike the merge above, which leaves one cluster, a conflict keeps both in the list and clears
  // both flags.
  ASSERT_EQ(invalidated.list.Count, 2);
  EXPECT_FALSE(invalidated.list.Items[0].valid);
  EXPECT_FALSE(invalidated.list.Items[1].valid);
}

TEST(MinutiaClusters, PairsOutsideTheirSubrecordsAreIgnored) {
  ChosenPairs pairs(3);
  // With one minutia per record only index 0 is valid, so each pair breaks one bound: 5 in record
  // 0, 9 in record 1, and -1 below zero. They are skipped without an error, and base minutia 0
  // keeps its cluster alone.
  pairs.Set(0, 1, {{5, 0}, {0, 9}, {-1, 0}});
  const NInt counts[] = {1, 1, 1};
  Clusters clusters;
  ASSERT_EQ(nfe::NfeBuildClusters(pairs.Blocks(), 0, counts, clusters.list), N_OK);
  ASSERT_EQ(clusters.list.Count, 1);
  EXPECT_EQ(Members(clusters.list.Items[0], 3), (std::vector<NInt>{0, kNoMember, kNoMember}));
}

TEST(AngleTables, SinesCosinesAndDirections) {
  const nfe::AngleTables& tables = nfe::NfeAngleTables();
  // A full turn is 256 steps and 1.0 is 16384, so index 64 is a right angle and sine[32] is 16384
  // x 0.70711 = 11585.
  EXPECT_EQ(tables.sine[0], 0);
  EXPECT_EQ(tables.sine[64], 16384);
  EXPECT_EQ(tables.cosine[128], -16384);
  EXPECT_EQ(tables.sine[32], 11585);
  // The first index acts as the sine part and the second as the cosine part: equal parts give 32,
  // an eighth of a turn. The pair 0, 0 has no angle of its own and is fixed at 64.
  EXPECT_EQ(tables.direction[0][0], 64);
  EXPECT_EQ(tables.direction[0][200], 0);
  EXPECT_EQ(tables.direction[200][0], 64);
  EXPECT_EQ(tables.direction[255][255], 32);
  EXPECT_EQ(&nfe::NfeAngleTables(), &tables);
}

}  // namespace
}  // namespace fingertest
