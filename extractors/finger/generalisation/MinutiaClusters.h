// The minutia clusters of generalisation: which minutiae of the input
// records are one and the same minutia, found from the pairs the matcher
// matched between every two records.
#pragma once

#include "NFMatcher.h"
#include "nbase/NList.h"

namespace nfe {

inline constexpr NInt kMaxGeneralizedRecords = 10;
inline constexpr NInt kNoMember = -1;

// One minutia index per input record (kNoMember: none).
struct MemberArray {
  NInt index[kMaxGeneralizedRecords];
};

struct NfeMinutiaCluster {
  NBool valid;
  MemberArray members;
};

// The matched pairs of one subrecord kind between every two records:
// blocks[i][j] from matching record i (probe) with record j (gallery); NULL
// on the diagonal. A block with PairCount -1 was not compared.
struct PairBlocks {
  NInt recordCount;
  const NfmSubRecordMatch* blocks[kMaxGeneralizedRecords][kMaxGeneralizedRecords];
};

// Builds the clusters (steps 2 to 4 of the merge) into an empty list: one
// per minutia of the base record's subrecord (baseCount of them), joined by
// the base's pairs with every other record, then grown, joined or
// invalidated by the pairs between every two other records. Pair indexes
// outside their subrecord (minutiaCounts) are ignored.
NResult NfeBuildClusters(const PairBlocks& pairs, NInt base, const NInt* minutiaCounts,
                         NList<NfeMinutiaCluster>& clusters);

}  // namespace nfe
