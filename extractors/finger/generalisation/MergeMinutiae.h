// The merge of one subrecord kind of several records into the generalised
// record: the minutiae that enough records agree on, averaged in the base
// record's frame.
#pragma once

#include <cstdint>

#include "biorecords/NFRecordLayout.h"
#include "finger/generalisation/MinutiaClusters.h"

namespace nfe {

struct MergeInputs {
  PairBlocks pairs;
  NInt base;
  // The subrecord of this kind of every input record.
  const NFSubRecord* subRecords[kMaxGeneralizedRecords];
  // The base record's kind and image, which bound the merged positions.
  bool isPalm;
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t horzResolution;
  std::uint16_t vertResolution;
};

// Appends to pSubRecord every cluster that at least two thirds of the
// records are members of, as one minutia with the rounded mean position,
// direction and attributes of its members (each brought into the base's
// frame by the alignment of the base with its record), the type most
// members agree on, and an empty neighbour list; its member array goes to
// minutiaeIndices in the same order. The subrecord takes the base
// subrecord's quality.
NResult NfeMergeMinutiae(const MergeInputs& inputs, NFSubRecord* pSubRecord,
                         NList<MemberArray>* minutiaeIndices);

}  // namespace nfe
