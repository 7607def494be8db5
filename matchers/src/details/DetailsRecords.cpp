/*
 * Builds, resets, copies and frees the match details records as trees of separately allocated
 * blocks. Creation starts from zeroed memory and then applies the reset values, so a record has
 * null pointers wherever nothing has been attached yet. The container kinds share templates that
 * allocate, reset and free the item array and, where the item type has them, the nested details. A
 * container under construction sits in a DetailsOwner until it is complete, so a failed step frees
 * what was already built. Resetting keeps the allocated arrays, which lets one record take the
 * results of many comparisons.
 */
#include "details/DetailsRecords.h"

#include <algorithm>

#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "frame/MatcherTexts.h"

namespace nmatch {

namespace {

// Writes ppRecord only on success. The zero fill matters: the free functions read the pointers of
// half-built records.
template <typename Record>
NResult AllocateZeroed(NSizeType size, Record** ppRecord) {
  void* block = nullptr;
  N_CHECK(NCAlloc(size, &block));
  *ppRecord = static_cast<Record*>(block);
  return N_OK;
}

// A record of a container kind with count zeroed items.
template <typename Container>
NResult NewContainer(NInt count, DetailsOwner<Container>* pOwner) {
  // The upper limit also lets the count fit the single byte that the stored forms give it.
  if (count < 0 || count > N_MATCHER_MAX_PROBE_RECORD_COUNT) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, texts::kTooManyProbeRecords);
  }
  Container* pDetails = nullptr;
  N_CHECK(AllocateZeroed(sizeof(Container), &pDetails));
  // Ownership is taken before the items are allocated, so a failure there still frees the
  // container.
  pOwner->reset(pDetails);
  // An empty container keeps Items null and Count 0.
  if (count == 0) return N_OK;
  N_CHECK(
      AllocateZeroed(static_cast<NSizeType>(count * sizeof(*pDetails->Items)), &pDetails->Items));
  // Count is set only once Items exists, because the reset and free loops index Items up to Count.
  pDetails->Count = count;
  return N_OK;
}

template <typename Container>
void ResetContainer(Container& details) {
  // Empty braces give zero for integer and floating-point scores alike.
  details.Score = {};
  for (NInt i = 0; i < details.Count; ++i) {
    auto& item = details.Items[i];
    item.Score = {};
    item.GalleryIndex = -1;
    // Decided at compile time: item types without a Details member, such as the face items, skip
    // the nested reset.
    if constexpr (requires { item.Details; }) {
      if (item.Details != nullptr) ResetDetails(*item.Details);
    }
  }
}

template <typename Container>
void FreeContainer(Container* pDetails) {
  if (pDetails == nullptr) return;
  if constexpr (requires { pDetails->Items->Details; }) {
    // Nested records go first, since their pointers live in the item array freed below. The null
    // test covers a container whose item allocation failed.
    for (NInt i = 0; pDetails->Items != nullptr && i < pDetails->Count; ++i) {
      FreeDetails(pDetails->Items[i].Details);
    }
  }
  NFree(pDetails->Items);
  NFree(pDetails);
}

}  // namespace

NResult NewNfmMatchDetails(NBool isPalm, NfmMatchDetails** ppDetails) {
  N_CHECK(AllocateZeroed(sizeof(NfmMatchDetails), ppDetails));
  (*ppDetails)->IsPalm = isPalm;
  // Zeroed memory is not yet the reset state: PairCount, Score and ConsistentPairs of the blocks
  // must become -1.
  ResetDetails(**ppDetails);
  return N_OK;
}

NResult ReservePairs(NfmSubRecordMatch& block, NInt capacity) {
  // A stored PairCount of -1 or 0 ends here and leaves Pairs null.
  if (capacity <= 0) return N_OK;
  return AllocateZeroed(static_cast<NSizeType>(capacity * sizeof(NfmMinutiaPair)), &block.Pairs);
}

NResult NewNfsmMatchDetails(NBool isPalm, NInt count, NfsmMatchDetails** ppDetails) {
  DetailsOwner<NfsmMatchDetails> owner;
  N_CHECK(NewContainer(count, &owner));
  owner->IsPalm = isPalm;
  ResetDetails(*owner);
  *ppDetails = owner.release();
  return N_OK;
}

NResult NewNemMatchDetails(NemMatchDetails** ppDetails) {
  // Zeroed memory already equals the reset state of this kind, whose reset only sets Score to 0.
  return AllocateZeroed(sizeof(NemMatchDetails), ppDetails);
}

NResult NewNesmMatchDetails(NInt count, NesmMatchDetails** ppDetails) {
  DetailsOwner<NesmMatchDetails> owner;
  N_CHECK(NewContainer(count, &owner));
  ResetDetails(*owner);
  *ppDetails = owner.release();
  return N_OK;
}

NResult NewNlsmMatchDetails(NInt count, NlsmMatchDetails** ppDetails) {
  DetailsOwner<NlsmMatchDetails> owner;
  N_CHECK(NewContainer(count, &owner));
  ResetDetails(*owner);
  *ppDetails = owner.release();
  return N_OK;
}

NResult NewNMMatchDetails(NMMatchDetails** ppDetails) {
  return AllocateZeroed(sizeof(NMMatchDetails), ppDetails);
}

// Leaves IsPalm and the Pairs pointers alone, so the reserved arrays stay usable for the next
// comparison.
void ResetDetails(NfmMatchDetails& details) {
  details.Score = 0;
  for (NfmSubRecordMatch& block : details.SubRecords) {
    block.CenterX = 0;
    block.CenterY = 0;
    block.Rotation = 0;
    block.TranslationX = 0;
    block.TranslationY = 0;
    block.PairCount = -1;
    block.Score = -1;
    block.ConsistentPairs = -1;
  }
}

void CopyDetails(const NfmMatchDetails& source, NfmMatchDetails& target) {
  target.IsPalm = source.IsPalm;
  target.Score = source.Score;
  for (NInt k = 0; k < NFM_SUBRECORD_COUNT; ++k) {
    const NfmSubRecordMatch& from = source.SubRecords[k];
    NfmSubRecordMatch& to = target.SubRecords[k];
    // The struct assignment below also overwrites Pairs. Without saving and restoring the pointer,
    // both records would own the source's array and it would be freed twice, while the target's
    // own array would leak.
    NfmMinutiaPair* const pairs = to.Pairs;
    to = from;
    to.Pairs = pairs;
    // With PairCount -1 or 0 nothing is copied; older pairs may remain in the array, but PairCount
    // tells readers to ignore them.
    if (from.PairCount > 0) std::copy_n(from.Pairs, from.PairCount, to.Pairs);
  }
}

void ResetDetails(NfsmMatchDetails& details) { ResetContainer(details); }

void ResetDetails(NemMatchDetails& details) { details.Score = 0; }

void ResetDetails(NesmMatchDetails& details) { ResetContainer(details); }

void ResetDetails(NlsmMatchDetails& details) {
  ResetContainer(details);
  details.ProbeIndex = -1;
}

void ResetDetails(NMMatchDetails& details) {
  details.Score = 0;
  // A nested record that was never attached is null and is skipped; the others keep their memory
  // and are reset in place.
  if (details.Fingers != nullptr) ResetDetails(*details.Fingers);
  if (details.Faces != nullptr) ResetDetails(*details.Faces);
  if (details.Irises != nullptr) ResetDetails(*details.Irises);
  if (details.Palms != nullptr) ResetDetails(*details.Palms);
}

void FreeDetails(NfmMatchDetails* pDetails) {
  if (pDetails == nullptr) return;
  for (NfmSubRecordMatch& block : pDetails->SubRecords) NFree(block.Pairs);
  NFree(pDetails);
}

void FreeDetails(NfsmMatchDetails* pDetails) { FreeContainer(pDetails); }

void FreeDetails(NemMatchDetails* pDetails) { NFree(pDetails); }

void FreeDetails(NesmMatchDetails* pDetails) { FreeContainer(pDetails); }

void FreeDetails(NlsmMatchDetails* pDetails) { FreeContainer(pDetails); }

void FreeDetails(NMMatchDetails* pDetails) {
  if (pDetails == nullptr) return;
  FreeDetails(pDetails->Fingers);
  FreeDetails(pDetails->Faces);
  FreeDetails(pDetails->Irises);
  FreeDetails(pDetails->Palms);
  NFree(pDetails);
}

}  // namespace nmatch
