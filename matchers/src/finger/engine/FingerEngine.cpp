/*
 * Scores a probe record against gallery records by comparing pairs of their subrecords.
 * PrepareProbe comes first: it fixes the settings and prepares the probe in the EngineState, after
 * which CompareGallery loads one gallery record per call, plans the pairs and combines their
 * weighted scores. PrepareSelfMatch instead loads one record on both sides, and
 * CompareLoadedSubRecords then compares chosen pairs of it. Both routes meet in CompareSubRecords,
 * which reuses the state's single gallery slot and matrices, so a state can serve only one
 * comparison at a time.
 */
#include "finger/engine/FingerEngine.h"

#include "NProcessorInfo.h"
#include "details/DetailsRecords.h"
#include "finger/pairing/SubRecordComparison.h"
#include "finger/preparation/RecordLoading.h"
#include "finger/score/ComparisonPlan.h"
#include "finger/score/DetailsBlock.h"
#include "finger/score/RecordScore.h"
#include "finger/score/SubRecordScore.h"
#include "frame/MatcherTexts.h"
#include "frame/ScoreThreshold.h"

namespace nmatch::finger {

namespace {

// The subrecords in the order of their places.
constexpr NFSubRecord NFRecord::*kSubRecords[NFM_SUBRECORD_COUNT] = {
    &NFRecord::SubRecord,      &NFRecord::InvertedSubRecord,
    &NFRecord::AuxSubRecord,   &NFRecord::AuxInvertedSubRecord,
    &NFRecord::LightSubRecord, &NFRecord::LightInvertedSubRecord};

NFRecord& RecordOf(HNObject hRecord) { return *reinterpret_cast<NFRecord*>(hRecord); }

// The palm condition mirrors currentPipeline in MakeSettings, so a palm probe is only accepted
// when the current pipeline will run.
NResult CheckCombination(const EngineParameters& params, NBool isPalm) {
  if (isPalm && (params.useOld || !params.usePro)) {
    return nbase::Fail(N_E_NOT_SUPPORTED, texts::kPalmParameterCombination);
  }
  // A radius of 0 is how MakeSettings says that parts are off, so it can't also be a radius in
  // use.
  if (params.useMinutiaeParts && params.minutiaePartRadius == 0) {
    return nbase::Fail(N_E_ARGUMENT, texts::kMinutiaePartRadiusZero);
  }
  return N_OK;
}

IdentificationSettings MakeSettings(const FingerParameters& parameters) {
  const EngineParameters& params = parameters.params;
  IdentificationSettings settings{};
  // useOld wins over usePro: with both set, the older pipeline runs.
  settings.currentPipeline = params.usePro && !params.useOld;
  const bool vectorAllowed = params.useAsm && NProcessorInfoIsSse2Supported();
  settings.similarity = MakeSimilaritySettings(parameters, vectorAllowed);
  settings.consistency = MakeConsistencySettings(params);
  settings.galleryLoadFlags = GalleryLoadFlags(params);
  settings.ridgeCountsType = MatchedRidgeCountsType(params);
  // Minutiae parts serve the current pipeline only.
  const NInt partRadius =
      settings.currentPipeline && params.useMinutiaeParts ? params.minutiaePartRadius : 0;
  // The slot count comes from the similarity settings, so those must be made first.
  settings.probeRules = {settings.similarity.slotCount, params.useNeighborRidgeCounts != 0,
                         params.useSubRecordQualities != 0, settings.currentPipeline, partRadius};
  settings.galleryRules = settings.probeRules;
  // Only the probe is ever sorted by type; in all else both sides are prepared by the same rules.
  settings.galleryRules.sortByType = false;
  return settings;
}

// Compares one pair of subrecords and fills the probe subrecord's block.
NResult CompareSubRecords(EngineState& state, const SubRecordPair& pair,
                          const ScoreSettings& scoreSettings, NfmMatchDetails& details,
                          bool withPairs, NInt* pScore) {
  const IdentificationSettings& settings = state.settings;
  const PreparedSubRecord& probe = state.probe[pair.probe];
  PreparedSubRecord& gallery = state.gallery;
  // There is one gallery slot, so a gallery subrecord that occurs in two pairs is prepared twice,
  // while the probe's were prepared once at the start.
  N_CHECK(PrepareSubRecord(RecordOf(state.galleryRecord).*kSubRecords[pair.gallery],
                           settings.galleryRules, gallery));
  // Needs both minutia counts, so it follows the preparation, and it must precede the comparison,
  // which works in these matrices. Pairs above 4096 x 4096 entries fail here.
  N_CHECK(ReserveComparison(state, probe.count, gallery.count));
  const SubRecordFindings findings = settings.currentPipeline
                                         ? CompareCurrent(state, probe, gallery, withPairs)
                                         : CompareOlder(state, probe, gallery);
  const SubRecordMeasures measures = {findings.support,   findings.totalSimilarity,
                                      probe.count,        gallery.count,
                                      probe.subRecord->G, gallery.subRecord->G};
  // Blocks go by the probe's place: a pair of probe 0 and gallery 1 fills block 0.
  NfmSubRecordMatch& block = details.SubRecords[pair.probe];
  block.Score = SubRecordScore(measures, scoreSettings);
  block.ConsistentPairs = findings.consistentPairs;
  // The score-only details have no room for pairs, so they must come with withPairs false.
  if (withPairs) {
    FillDetailsBlock(state.pairing.pairs.Data, state.pairing.pairCount, probe, gallery, block);
  }
  *pScore = block.Score;
  return N_OK;
}

}  // namespace

NResult PrepareProbe(EngineState& state, const FingerParameters& parameters, NBool isPalm,
                     const void* pProbe, NSizeType probeSize) {
  N_CHECK(CheckCombination(parameters.params, isPalm));
  // Must precede the load, which converts the record to the ridge-counts type chosen here.
  state.settings = MakeSettings(parameters);
  N_CHECK(LoadRecord(state.probeRecord, pProbe, probeSize, ProbeLoadFlags(parameters.params),
                     isPalm, state.settings.ridgeCountsType, &state.probeStoredRidgeCountsType));
  NFRecord& probe = RecordOf(state.probeRecord);
  // Which subrecords get compared depends on the gallery record too, so all of the probe's are
  // prepared now.
  for (NInt k = 0; k < NFM_SUBRECORD_COUNT; ++k) {
    N_CHECK(PrepareSubRecord(probe.*kSubRecords[k], state.settings.probeRules, state.probe[k]));
  }
  return N_OK;
}

NResult CompareGallery(EngineState& state, const FingerParameters& parameters, NBool isPalm,
                       const void* pGallery, NSizeType gallerySize, NfmMatchDetails& details,
                       bool withPairs, NInt* pScore) {
  const EngineParameters& params = parameters.params;
  // The details are reset only after a successful load, so a gallery record that fails to load
  // leaves their earlier contents in place.
  N_CHECK(LoadRecord(state.galleryRecord, pGallery, gallerySize, state.settings.galleryLoadFlags,
                     isPalm, state.settings.ridgeCountsType, &state.galleryStoredRidgeCountsType));
  ResetDetails(details);
  const NFRecord& probe = RecordOf(state.probeRecord);
  const NFRecord& gallery = RecordOf(state.galleryRecord);
  const ComparisonPlan plan = PlanComparison(params, TraitsOf(probe), TraitsOf(gallery));
  // Loading converted both records to one ridge-counts type, so the factor has to come from the
  // types they were stored with.
  const ScoreSettings scoreSettings =
      MakeScoreSettings(params, RidgeCountsFactor(params, state.probeStoredRidgeCountsType,
                                                  state.galleryStoredRidgeCountsType));

  WeightedScores scores{};
  const auto compare = [&](const SubRecordPair& pair, NInt* pSubRecordScore) {
    N_CHECK(CompareSubRecords(state, pair, scoreSettings, details, withPairs, pSubRecordScore));
    // The product is widened before it is added, so a large score times its weight can't overflow.
    // Scores of 100 at weight 3 and 40 at weight 1 give a sum of 340 and weights of 4.
    scores.sum += static_cast<__int128>(*pSubRecordScore) * pair.weight;
    scores.weights += pair.weight;
    return N_OK;
  };
  bool settled = false;
  if (plan.hasFirst) {
    NInt firstScore = 0;
    N_CHECK(compare(plan.first, &firstScore));
    // A first score outside the band decides the match alone. With a band from 20 to 60, say, 10
    // or 75 skips the other pairs, while 40 goes on to them.
    settled = !IsWithin(SubRecordScoreBand(params), firstScore);
  }
  for (NInt i = 0; i < plan.otherCount && !settled; ++i) {
    NInt score = 0;
    N_CHECK(compare(plan.others[i], &score));
  }
  // A plan without pairs arrives here with a sum and weights of 0.
  const NInt score = RecordScore(scores, params, probe.Quality, gallery.Quality, plan.scoreFactor);
  details.Score = Thresholded(score, parameters.matchingThreshold);
  *pScore = details.Score;
  return N_OK;
}

NResult PrepareSelfMatch(EngineState& state, const FingerParameters& parameters, NBool isPalm,
                         const void* pRecord, NSizeType recordSize, NInt maximalRotation) {
  N_CHECK(PrepareProbe(state, parameters, isPalm, pRecord, recordSize));
  // PrepareProbe rebuilds the settings from the parameters, so the override must follow it; it
  // lasts until the next PrepareProbe.
  state.settings.similarity.maximalRotation = maximalRotation;
  N_CHECK(LoadRecord(state.galleryRecord, pRecord, recordSize, state.settings.galleryLoadFlags,
                     isPalm, state.settings.ridgeCountsType, &state.galleryStoredRidgeCountsType));
  return N_OK;
}

NResult CompareLoadedSubRecords(EngineState& state, const FingerParameters& parameters,
                                NInt probeKind, NInt galleryKind, NfmMatchDetails& details) {
  const EngineParameters& params = parameters.params;
  const ScoreSettings scoreSettings =
      MakeScoreSettings(params, RidgeCountsFactor(params, state.probeStoredRidgeCountsType,
                                                  state.galleryStoredRidgeCountsType));
  NInt score = 0;
  // The weight of 1 plays no part, as only CompareGallery combines scores. The local score is
  // dropped because the block already holds it, without the matching threshold applied.
  return CompareSubRecords(state, {probeKind, galleryKind, 1}, scoreSettings, details, true,
                           &score);
}

}  // namespace nmatch::finger
