// Which subrecords of two finger records are compared, with which weights,
// and the factor of the record score: chosen by the records' kinds (full or
// light extractor), the subrecords they hold and the subrecords in use.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/parameters/FingerParameters.h"

namespace nmatch::finger {

// What of a record the plan depends on.
struct RecordTraits {
  // The high byte of the CBEFF product type: 1 full, 2 light.
  NInt kind;
  // Bit k - 1: the record holds subrecord k (1 Inverted to 5 LightInverted).
  NInt subRecordMask;
};

RecordTraits TraitsOf(const NFRecord& record);

struct SubRecordPair {
  // Subrecord places, 0 to 5; the probe's place is the details block.
  NInt probe;
  NInt gallery;
  NInt weight;
};

struct ComparisonPlan {
  // The first pair decides, by its score, whether the others are compared.
  bool hasFirst;
  SubRecordPair first;
  SubRecordPair others[kSubRecordCount - 1];
  NInt otherCount;
  // The per-mille factor of the record score.
  NInt scoreFactor;
};

ComparisonPlan PlanComparison(const EngineParameters& parameters, const RecordTraits& probe,
                              const RecordTraits& gallery);

}  // namespace nmatch::finger
