// Matching a stored record against itself, subrecord by subrecord.
#pragma once

#include "NFMatchEngine.h"

namespace nfe {

inline constexpr int kSubRecordKinds = NFM_SUBRECORD_COUNT;

// Row i: the record's subrecord of kind i as probe; column j: kind j as
// gallery, kinds in the order of NfmMatchDetails. Every block owns its pair
// list (NULL when the pair count is -1).
struct SelfMatchMatrix {
  NfmSubRecordMatch blocks[kSubRecordKinds][kSubRecordKinds];
};

// Frees the pair lists and leaves every block without one.
void FreeSelfMatchPairs(SelfMatchMatrix& matrix);

// Compares every taking-part subrecord with every taking-part subrecord
// within maximalRotation: kind 0 takes part when the matcher's UseSubRecord
// is set, kind i > 0 when bit i - 1 is set both in its UsedSubRecords and in
// the record's SubRecordMask. Blocks of pairs not compared hold PairCount
// and Score -1. -7 while the matcher has an identification running. On
// failure the matrix holds no pair lists.
NResult NfeSelfMatch(HNFMatcher hMatcher, const void* pRecord, NSizeType recordSize,
                     NInt maximalRotation, SelfMatchMatrix& matrix);

}  // namespace nfe
