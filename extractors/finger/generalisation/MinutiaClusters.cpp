/*
 * Groups minutiae of different records that the matcher paired, one cluster for each supposed real
 * minutia. The list starts with one cluster per base minutia, takes in the base's own pairs by
 * position, and is then changed by each remaining pair through ApplyPair. Contradictions do not
 * remove a cluster but mark it invalid, and it stays in the list so that later pairs touching it
 * are voided too. The caller therefore has to skip clusters that are not valid.
 */
#include "finger/generalisation/MinutiaClusters.h"

#include <algorithm>
#include <iterator>

namespace nfe {

namespace {

bool HasPairs(const NfmSubRecordMatch* block) {
  return block != nullptr && block->PairCount > 0 && block->Pairs != nullptr;
}

bool InRange(NInt index, NInt count) { return index >= 0 && index < count; }

NfeMinutiaCluster NewCluster(bool valid) {
  // The braces set the indexes to 0, which is a real minutia index, so they are overwritten with
  // kNoMember.
  NfeMinutiaCluster cluster{valid ? NTrue : NFalse, {}};
  std::fill(std::begin(cluster.members.index), std::end(cluster.members.index), kNoMember);
  return cluster;
}

// The first clusters holding a at position j and b at position k, or -1.
void FindClusters(const NList<NfeMinutiaCluster>& clusters, NInt j, NInt a, NInt k, NInt b,
                  NInt* pP, NInt* pQ) {
  *pP = -1;
  *pQ = -1;
  // Stops once both are found. P and Q may be the same cluster when it already holds the whole
  // pair.
  for (NInt c = 0; c < clusters.Count && (*pP < 0 || *pQ < 0); ++c) {
    const MemberArray& members = clusters.Items[c].members;
    if (*pP < 0 && members.index[j] == a) *pP = c;
    if (*pQ < 0 && members.index[k] == b) *pQ = c;
  }
}

// Two clusters conflict when some record has a different minutia in each. {3, -1, 5} and {-1, 7,
// 5} can be joined to {3, 7, 5}, while {3, -1, 5} and {-1, 7, 6} conflict at record 2.
bool Conflict(const MemberArray& first, const MemberArray& second, NInt recordCount) {
  for (NInt r = 0; r < recordCount; ++r) {
    if (first.index[r] != kNoMember && second.index[r] != kNoMember &&
        first.index[r] != second.index[r]) {
      return true;
    }
  }
  return false;
}

// Closes the gap by shifting, so clusters before position keep their places.
void RemoveAt(NList<NfeMinutiaCluster>& clusters, NInt position) {
  std::copy(clusters.Items + position + 1, clusters.Items + clusters.Count,
            clusters.Items + position);
  --clusters.Count;
}

NResult Append(NList<NfeMinutiaCluster>& clusters, const NfeMinutiaCluster& cluster) {
  return nbase::ListAdd(clusters, cluster, N_LIST_EXPRESSION(clusters.Count));
}

// One pair (a of record j, b of record k) applied to the clusters.
NResult ApplyPair(NList<NfeMinutiaCluster>& clusters, NInt recordCount, NInt j, NInt a, NInt k,
                  NInt b) {
  NInt p = -1;
  NInt q = -1;
  FindClusters(clusters, j, a, k, b, &p, &q);
  NfeMinutiaCluster* P = p >= 0 ? &clusters.Items[p] : nullptr;
  NfeMinutiaCluster* Q = q >= 0 ? &clusters.Items[q] : nullptr;
  // Invalidity spreads: a pair that touches an invalid cluster also voids the one on its other
  // side.
  if ((P != nullptr && !P->valid) || (Q != nullptr && !Q->valid)) {
    if (P != nullptr) P->valid = NFalse;
    if (Q != nullptr) Q->valid = NFalse;
    return N_OK;
  }
  if (P == nullptr && Q == nullptr) {
    NfeMinutiaCluster cluster = NewCluster(true);
    cluster.members.index[j] = a;
    cluster.members.index[k] = b;
    return Append(clusters, cluster);
  }
  if (P == nullptr || Q == nullptr) {
    // One side found: it takes the other index when it has none there;
    // otherwise the minutia is claimed twice and both claims are void.
    NfeMinutiaCluster& found = P != nullptr ? *P : *Q;
    const NInt position = P != nullptr ? k : j;
    const NInt index = P != nullptr ? b : a;
    if (found.members.index[position] == kNoMember) {
      found.members.index[position] = index;
      return N_OK;
    }
    found.valid = NFalse;
    // The contested index gets an invalid cluster of its own, so that a later pair naming it finds
    // that one instead of starting a valid cluster. Append may move the items, so found must not
    // be used after it.
    NfeMinutiaCluster orphan = NewCluster(false);
    orphan.members.index[position] = index;
    return Append(clusters, orphan);
  }
  if (p == q) return N_OK;
  if (Conflict(P->members, Q->members, recordCount)) {
    P->valid = NFalse;
    Q->valid = NFalse;
    return N_OK;
  }
  // The earlier cluster survives. Clusters of base minutiae come first and conflict with each
  // other at the base's position, so none of them is ever the one dropped.
  const NInt keep = std::min(p, q);
  const NInt drop = std::max(p, q);
  MemberArray& kept = clusters.Items[keep].members;
  const MemberArray& dropped = clusters.Items[drop].members;
  for (NInt r = 0; r < recordCount; ++r) {
    if (kept.index[r] == kNoMember) kept.index[r] = dropped.index[r];
  }
  RemoveAt(clusters, drop);
  return N_OK;
}

}  // namespace

NResult NfeBuildClusters(const PairBlocks& pairs, NInt base, const NInt* minutiaCounts,
                         NList<NfeMinutiaCluster>& clusters) {
  const NInt n = pairs.recordCount;
  const NInt bmc = minutiaCounts[base];
  if (bmc < 0) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"bmc is less than zero");
  for (NInt b = 0; b < bmc; ++b) {
    NfeMinutiaCluster cluster = NewCluster(true);
    cluster.members.index[base] = b;
    N_CHECK(Append(clusters, cluster));
  }
  for (NInt k = 0; k < n; ++k) {
    const NfmSubRecordMatch* block = k != base ? pairs.blocks[base][k] : nullptr;
    if (!HasPairs(block)) continue;
    for (NInt i = 0; i < block->PairCount; ++i) {
      const NfmMinutiaPair& pair = block->Pairs[i];
      if (!InRange(pair.ProbeIndex, bmc) || !InRange(pair.GalleryIndex, minutiaCounts[k])) continue;
      // Cluster b still sits at position b here, so the probe index addresses it directly. This
      // has to come before the loop below, which appends and removes clusters.
      clusters.Items[pair.ProbeIndex].members.index[k] = pair.GalleryIndex;
    }
  }
  // Pairs between other records count in both directions, and k may be the base, so its matches as
  // gallery are applied too.
  for (NInt j = 0; j < n; ++j) {
    if (j == base) continue;
    for (NInt k = 0; k < n; ++k) {
      const NfmSubRecordMatch* block = k != j ? pairs.blocks[j][k] : nullptr;
      if (!HasPairs(block)) continue;
      for (NInt i = 0; i < block->PairCount; ++i) {
        const NfmMinutiaPair& pair = block->Pairs[i];
        if (!InRange(pair.ProbeIndex, minutiaCounts[j]) ||
            !InRange(pair.GalleryIndex, minutiaCounts[k])) {
          continue;
        }
        N_CHECK(ApplyPair(clusters, n, j, pair.ProbeIndex, k, pair.GalleryIndex));
      }
    }
  }
  return N_OK;
}

}  // namespace nfe
