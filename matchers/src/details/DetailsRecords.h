// The match details records in memory: creation, reset and release. Every
// record, array and nested record is a block of the core's allocator, owned
// by the record that points to it.
#pragma once

#include <memory>

#include "NMatcher.h"

namespace nmatch {

// A record without arrays, reset. Its pair arrays are reserved block by
// block.
NResult NewNfmMatchDetails(NBool isPalm, NfmMatchDetails** ppDetails);
// Room for capacity pairs in a block that has none yet.
NResult ReservePairs(NfmSubRecordMatch& block, NInt capacity);

// Records with count items (0 to 255, else -12), reset, without nested
// records.
NResult NewNfsmMatchDetails(NBool isPalm, NInt count, NfsmMatchDetails** ppDetails);
NResult NewNemMatchDetails(NemMatchDetails** ppDetails);
NResult NewNesmMatchDetails(NInt count, NesmMatchDetails** ppDetails);
NResult NewNlsmMatchDetails(NInt count, NlsmMatchDetails** ppDetails);
// Without nested records.
NResult NewNMMatchDetails(NMMatchDetails** ppDetails);

// What a comparison finds is written over a reset record: scores 0, gallery
// and probe indexes -1, PairCount, Score and ConsistentPairs of every
// subrecord block -1; nested records reset too.
void ResetDetails(NfmMatchDetails& details);
void ResetDetails(NfsmMatchDetails& details);
void ResetDetails(NemMatchDetails& details);
void ResetDetails(NesmMatchDetails& details);
void ResetDetails(NlsmMatchDetails& details);
void ResetDetails(NMMatchDetails& details);

// Copies what a comparison found, pairs included, into a record of the same
// probe: its pair arrays have room wherever the source holds pairs.
void CopyDetails(const NfmMatchDetails& source, NfmMatchDetails& target);

// NULL is ignored.
void FreeDetails(NfmMatchDetails* pDetails);
void FreeDetails(NfsmMatchDetails* pDetails);
void FreeDetails(NemMatchDetails* pDetails);
void FreeDetails(NesmMatchDetails* pDetails);
void FreeDetails(NlsmMatchDetails* pDetails);
void FreeDetails(NMMatchDetails* pDetails);

struct DetailsDeleter {
  template <typename Details>
  void operator()(Details* pDetails) const {
    FreeDetails(pDetails);
  }
};

// A record under construction, freed unless it is released to its caller.
template <typename Details>
using DetailsOwner = std::unique_ptr<Details, DetailsDeleter>;

}  // namespace nmatch
