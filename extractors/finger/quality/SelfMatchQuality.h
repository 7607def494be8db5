// The qualities that self-matching gives a finished record: each
// subrecord's from the match counts of its row, and the record's from the
// cross scores over the self scores.
#pragma once

#include "finger/instance/NFExtractorObject.h"
#include "finger/quality/SelfMatch.h"

namespace nfe {

// What the quality needs of each self-match block: its score S (-1 when not
// compared) and its match count K.
struct SelfMatchScores {
  NInt score[kSubRecordKinds][kSubRecordKinds];
  NInt count[kSubRecordKinds][kSubRecordKinds];
};

SelfMatchScores ScoresOf(const SelfMatchMatrix& matrix);

struct SelfMatchQualities {
  // 255 for a kind that was not compared with itself.
  NByte subRecord[kSubRecordKinds];
  NByte record;
};

// Steps 4 to 7 of the quality: 510 times the mean match count of a row over
// the self-match count for each present kind, and 2550 times the mean cross
// score over the mean self score for the record, both rounded and at most
// 255. The self scores and the present kinds are gathered whatever the
// subrecord qualities are asked for, so that the record's quality does not
// depend on that choice.
SelfMatchQualities QualitiesFromScores(const SelfMatchScores& scores);

// Step 2: the extractor's Mode (a mode the matcher refuses is ignored), the
// four match tolerances halved, and the three SelfMatchNfm choices.
NResult NfeTuneSelfMatchMatcher(const NFExtractor& extractor, HNFMatcher hMatcher);

// The whole quality by self-matching of a new record, as the extraction
// core runs it when UseQuality or UseSubRecordQualities is set: saves the
// record, matches it against itself with a matcher tuned for it (the
// extractor's Mode, halved tolerances, the SelfMatchNfm choices), and writes
// the subrecord qualities (UseSubRecordQualities) and the record's Quality
// (UseQuality).
NResult NfeSelfMatchQuality(const NFExtractor& extractor, HNObject hRecord);

}  // namespace nfe
