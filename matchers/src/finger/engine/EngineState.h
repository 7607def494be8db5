// The work state of one finger matcher, made with it and reused by every
// identification: the work records, the prepared subrecords, the matrices
// and the pairing scratch. Room is made at creation for N minutiae per
// subrecord (255 for fingers, 2048 for palms) and for matrices of two
// finger records, and grows only when a record needs more, so that after
// the first comparisons comparing allocates nothing.
#pragma once

#include "NFMatcher.h"
#include "nbase/NList.h"
#include "finger/pairing/Consistency.h"
#include "finger/pairing/MinutiaPairs.h"
#include "finger/preparation/PreparedSubRecord.h"
#include "finger/similarity/SimilaritySettings.h"

namespace nmatch::finger {

// What one identification fixes at its start.
struct IdentificationSettings {
  PreparationRules probeRules;
  PreparationRules galleryRules;
  // The current pipeline (sorted probe, windows, vector form).
  bool currentPipeline;
  SimilaritySettings similarity;
  ConsistencySettings consistency;
  // Load flags of the gallery records.
  NUInt galleryLoadFlags;
  // The ridge-counts type both records are converted to: 5 or 6.
  NInt ridgeCountsType;
};

struct EngineState {
  // The work records that the probe and the gallery records are loaded into.
  HNObject probeRecord;
  HNObject galleryRecord;
  PreparedSubRecord probe[NFM_SUBRECORD_COUNT];
  PreparedSubRecord gallery;
  // The ridge-counts types the two records were stored with.
  NInt probeStoredRidgeCountsType;
  NInt galleryStoredRidgeCountsType;
  IdentificationSettings settings;
  // gallery x probe minutiae each: the similarities, and the support that
  // the consistency check spreads over the pairs.
  NBuffer<NInt> similarity;
  NBuffer<NInt> support;
  PairingScratch pairing;
  // Filled when the caller asks for no details; it holds no pairs.
  NfmMatchDetails scoreOnly;
};

// Makes room for minutiaCapacity minutiae per subrecord (and matrices for
// at most 255 each way) and creates the work records. A state that failed to be made, or a
// zero-filled one, is safe to free.
NResult CreateEngineState(EngineState& state, NBool isPalm, NInt minutiaCapacity);
void FreeEngineState(EngineState& state);

// Room for comparing subrecords of these minutia counts: the matrices and
// the pairing scratch. Fails with -12 beyond the matrices' limit.
NResult ReserveComparison(EngineState& state, NInt probeMinutiae, NInt galleryMinutiae);

// The two matrices for the current comparison, cleared.
MatrixView ClearedSimilarity(EngineState& state, NInt probeMinutiae, NInt galleryMinutiae);
MatrixView ClearedSupport(EngineState& state, NInt probeMinutiae, NInt galleryMinutiae);

}  // namespace nmatch::finger
