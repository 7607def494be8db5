/*
 * Sets the ridge counts between merged minutiae by a vote among the input records. For each
 * neighbour slot, the member arrays translate both merged minutiae into a record's own indexes,
 * and the record votes if its same slot names that neighbour with a known count. The neighbours
 * must have been chosen beforehand.
 */
#include "finger/generalisation/RidgeCountVote.h"

#include <algorithm>

namespace nfe {

namespace {

constexpr NInt kUnknownRidgeCount = 255;

// The vote of record r for slot i of merged minutia u, whose neighbour is v;
// -1 when it casts none.
NInt VoteOf(const NFSubRecord& input, const MemberArray& u, const MemberArray& v, NInt r,
            NInt slot) {
  const NInt f = u.index[r];
  const NInt g = v.index[r];
  if (f == kNoMember || g == kNoMember) return -1;
  // The index comes from the minutiae, and this record's neighbour list may be shorter.
  if (f < 0 || f >= input.MinutiaeNeighbors.Count) return -1;
  const NFMinutiaNeighbor& neighbor = input.MinutiaeNeighbors.Items[f].Neighbors[slot];
  const NInt count = neighbor.RidgeCount & 0xFF;
  if (neighbor.Index != g || count == kUnknownRidgeCount) return -1;
  return count;
}

}  // namespace

void NfeVoteRidgeCounts(NFSubRecord& result, NInt recordCount, const NFSubRecord* const* subRecords,
                        const NList<MemberArray>& members) {
  const NInt merged = std::min(result.MinutiaeNeighbors.Count, members.Count);
  if (merged <= 0) return;
  const NInt slots =
      std::clamp<NInt>(result.MinutiaeNeighbors.Items[0].Count, 0, NFR_MAX_MINUTIA_NEIGHBOR_COUNT);
  for (NInt u = 0; u < merged; ++u) {
    NFMinutiaNeighborList& list = result.MinutiaeNeighbors.Items[u];
    for (NInt i = 0; i < slots; ++i) {
      NFMinutiaNeighbor& neighbor = list.Neighbors[i];
      const NInt v = neighbor.Index;
      if (v < 0 || v >= members.Count) continue;
      // Counts of 0 to 254 fit because VoteOf rejects 255.
      NInt votes[kUnknownRidgeCount] = {};
      NInt best = -1;
      for (NInt r = 0; r < recordCount; ++r) {
        const NInt h = VoteOf(*subRecords[r], members.Items[u], members.Items[v], r, i);
        if (h < 0) continue;
        ++votes[h];
        // A tie goes to the smaller count: votes of 6 and 4 give 4, votes of 4, 6 and 6 give 6.
        if (best < 0 || votes[h] > votes[best] || (votes[h] == votes[best] && h < best)) best = h;
      }
      // Without a vote the slot keeps the count it had.
      if (best >= 0) neighbor.RidgeCount = best;
    }
  }
}

}  // namespace nfe
