/*
 * Scores one face record against another and holds the parameters that steer the comparison.
 * Construct makes two reusable work records; Start loads the probe into one and each Next loads a
 * gallery record into the other, so a probe must be loaded before Next runs. Next cuts both
 * records to their subrecord limits, finds the best equal-bit count under the speed gate and turns
 * it into a score. Setters, reset and copy write the derived scale and gate together with the
 * values behind them, because scoring uses the derived ones without recomputing them.
 */
#include "face/FaceMatcher.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "NLRecord.h"
#include "NRecordFlags.h"
#include "biorecords/NRecordLayouts.h"
#include "frame/MatcherFrame.h"
#include "frame/MatcherType.h"
#include "frame/ValueNames.h"

namespace nmatch {

namespace {

// The probe record lacks the reference flag because Next reads it after Start has returned, when
// the caller's probe buffer may no longer exist.
constexpr NUInt kProbeRecordFlags = N_FLAG_RELOADABLE;
// The gallery record is loaded and scored within one Next call, so it can refer to the caller's
// buffer, which has to stay unchanged until that call returns.
constexpr NUInt kGalleryRecordFlags = N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER;
// The smallest step between the two anchors, so that the scale stays finite.
constexpr double kAnchorStep = 0x1p-52;

// Three subrecords against three make 6, which is not above the count, so all 9 pairs are
// compared; three against four make 7 and the gate applies. The best count never falls, so only
// the first pair can end the search.
constexpr FaceGate kLowSpeedGate = {6, 9072};
// With a count of 0 the gate applies as soon as there is a pair to compare.
constexpr FaceGate kHighSpeedGate = {0, 9072};

FaceNormalisation& AsNormalisation(void* group) { return *static_cast<FaceNormalisation*>(group); }

void UpdateScale(FaceNormalisation& normalisation) {
  normalisation.scale = 1.0 / (normalisation.scoreHigh - normalisation.scoreLow);
}

// A ScoreLow that would reach ScoreHigh stays one step below it. Equal
// anchors would make the scale infinite, so they are moved apart too.
NResult SetScoreLow(void* group, const void* pValue) {
  FaceNormalisation& normalisation = AsNormalisation(group);
  const double value = *static_cast<const double*>(pValue);
  // The value is held against the ScoreHigh in force, so the order of calls matters. From 0.4 and
  // 0.6, setting ScoreLow to 0.7 first leaves it just under 0.6, and raising ScoreHigh to 0.9
  // afterwards does not bring the 0.7 back. To move both anchors up, set ScoreHigh first.
  normalisation.scoreLow =
      value >= normalisation.scoreHigh ? normalisation.scoreHigh - kAnchorStep : value;
  UpdateScale(normalisation);
  return N_OK;
}

NResult SetScoreHigh(void* group, const void* pValue) {
  FaceNormalisation& normalisation = AsNormalisation(group);
  const double value = *static_cast<const double*>(pValue);
  // The mirror case: to move both anchors down, set ScoreLow first. A ScoreLow of 1.0 pushes
  // ScoreHigh one step above 1, past the range its descriptor gives.
  normalisation.scoreHigh =
      value <= normalisation.scoreLow ? normalisation.scoreLow + kAnchorStep : value;
  UpdateScale(normalisation);
  return N_OK;
}

// Other speeds keep the gate in force.
void ApplySpeed(FaceMatcher& matcher, NInt speed) {
  matcher.matchingSpeed = speed;
  if (speed == N_MATCHING_SPEED_LOW) matcher.gate = kLowSpeedGate;
  if (speed == N_MATCHING_SPEED_HIGH) matcher.gate = kHighSpeedGate;
}

// Receives the whole matcher rather than the normalisation group, since this parameter sits at the
// root of the tree; the cast depends on that.
NResult SetMatchingSpeed(void* matcher, const void* pValue) {
  ApplySpeed(*static_cast<FaceMatcher*>(matcher), *static_cast<const NInt*>(pValue));
  return N_OK;
}

// The descriptors keep the addresses of these limits, so they have to be objects that live as long
// as the tables.
constexpr double kMinFraction = 0.0;
constexpr double kMaxFraction = 1.0;

// Places here count from the start of FaceNormalisation, not of the matcher; the Normalization
// entry of the parent table adds the group's own offset.
constexpr NParameterDescriptor kNormalisation[] = {
    {.id = NLM_PARAMETER_NORMALIZATION_USE,
     .valueType = N_VALUE_TYPE_BOOL,
     .name = u"Use",
     .place = offsetof(FaceNormalisation, use)},
    {.id = NLM_PARAMETER_NORMALIZATION_SCORE_LOW,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"ScoreLow",
     .place = offsetof(FaceNormalisation, scoreLow),
     .minValue = &kMinFraction,
     .maxValue = &kMaxFraction,
     .setter = SetScoreLow},
    {.id = NLM_PARAMETER_NORMALIZATION_SCORE_HIGH,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"ScoreHigh",
     .place = offsetof(FaceNormalisation, scoreHigh),
     .minValue = &kMinFraction,
     .maxValue = &kMaxFraction,
     .setter = SetScoreHigh},
};
// The two subrecord limits have no range here, so negative values can be stored;
// ComparedSubrecords clamps them when they are used.
constexpr NParameterDescriptor kFaceMatcherParameters[] = {
    {.id = NLM_PARAMETER_LIMIT_PROBE_SUBRECORD_COUNT_TO,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"LimitProbeSubrecordCountTo",
     .place = offsetof(FaceMatcher, limitProbeSubrecordCountTo)},
    {.id = NLM_PARAMETER_LIMIT_GALLERY_SUBRECORD_COUNT_TO,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"LimitGallerySubrecordCountTo",
     .place = offsetof(FaceMatcher, limitGallerySubrecordCountTo)},
    {.id = NLM_PARAMETER_NORMALIZATION,
     .name = u"Normalization",
     .place = offsetof(FaceMatcher, normalisation),
     .childCount = std::size(kNormalisation),
     .children = kNormalisation},
    {.id = NLM_PARAMETER_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"MatchingThreshold",
     .place = offsetof(FaceMatcher, matchingThreshold),
     .minValue = &kMinFraction,
     .maxValue = &kMaxFraction},
    {.id = NLM_PARAMETER_MATCHING_SPEED,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingSpeed",
     .place = offsetof(FaceMatcher, matchingSpeed),
     .setter = SetMatchingSpeed,
     .enumerateValues = FaceMatchingSpeedNames},
};
constexpr NParameterDescriptor kFaceMatcherRoot = {.childCount = std::size(kFaceMatcherParameters),
                                                   .children = kFaceMatcherParameters};

NResult ResetFaceMatcher(HNObject hMatcher) {
  FaceMatcher& matcher = FieldsOf<FaceRecordKind>(hMatcher);
  // Comes before any field changes, so that an identification in progress is not continued under
  // different parameters.
  EndIfBusy<FaceRecordKind>(matcher);
  matcher.limitProbeSubrecordCountTo = INT_MAX;
  matcher.limitGallerySubrecordCountTo = INT_MAX;
  matcher.normalisation.use = NTrue;
  // Both anchors are assigned directly, because the setters would hold each one against whatever
  // the other was before the reset. The scale must then be derived by hand.
  matcher.normalisation.scoreLow = 0.4;
  matcher.normalisation.scoreHigh = 0.6;
  UpdateScale(matcher.normalisation);
  // Applies to the normalised score. With normalisation off, FaceScore converts it back to a
  // fraction: 0.65 / 5 + 0.4 = 0.53.
  matcher.matchingThreshold = 0.65;
  ApplySpeed(matcher, N_MATCHING_SPEED_LOW);
  return N_OK;
}

// The parameter layer has copied the plain values; the values behind the
// setters are taken over as they are, with what they derived.
NResult CopyFaceMatcherParameters(HNObject hDestination, HNObject hSource) {
  // Checked first, so that a refused copy leaves the fields below as they were.
  N_CHECK(CheckCopyTarget<FaceRecordKind>(hDestination));
  FaceMatcher& destination = FieldsOf<FaceRecordKind>(hDestination);
  const FaceMatcher& source = FieldsOf<FaceRecordKind>(hSource);
  // Going through the setters could shift an anchor against the destination's old one; copying
  // both with their scale keeps the source's exact values.
  destination.normalisation.scoreLow = source.normalisation.scoreLow;
  destination.normalisation.scoreHigh = source.normalisation.scoreHigh;
  destination.normalisation.scale = source.normalisation.scale;
  destination.matchingSpeed = source.matchingSpeed;
  destination.gate = source.gate;
  return N_OK;
}

void DisposeFaceMatcher(HNObject hMatcher) {
  // Must precede the shared disposal, since the handle is read from the matcher's own fields.
  NObjectFree(FieldsOf<FaceRecordKind>(hMatcher).galleryRecord);
  DisposeRecordMatcher<FaceRecordKind>(hMatcher);
}

constexpr NParameterSet kFaceMatcherParameterSet = RecordParameterSet<FaceRecordKind>(
    &kFaceMatcherRoot, ResetFaceMatcher, CopyFaceMatcherParameters);
constexpr NType kFaceMatcherType =
    MatcherType(u"NLMatcher", sizeof(FaceMatcher), DisposeFaceMatcher, &kFaceMatcherParameterSet);

// Relies on the record handle being the address of its NLRecord structure.
const NLRecord& RecordOf(HNObject hRecord) { return *reinterpret_cast<const NLRecord*>(hRecord); }

// The record's first subrecords, as many as the limit allows.
FaceSubrecords ComparedSubrecords(const NLRecord& record, NInt limit) {
  // For a record of 9 subrecords, a limit of 5 gives 5, INT_MAX gives 9 and -3 gives 0. The blocks
  // still belong to the record and change when it is loaded again.
  return {record.Subrecords.Items, std::clamp(limit, 0, record.Subrecords.Count)};
}

}  // namespace

NResult FaceRecordKind::Construct(FaceMatcher& matcher) {
  N_CHECK(NLRecordCreate(kProbeRecordFlags, &matcher.probeRecord));
  N_CHECK(NLRecordCreate(kGalleryRecordFlags, &matcher.galleryRecord));
  return N_OK;
}

NResult FaceRecordKind::Start(FaceMatcher& matcher, const void* pProbe, NSizeType probeSize,
                              NoDetails**) {
  // The loaded probe serves every following Next until another Start replaces it.
  N_CHECK(NLRecordLoadFromMemory(matcher.probeRecord, pProbe, probeSize, 0, nullptr));
  return N_OK;
}

NResult FaceRecordKind::Next(FaceMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                             NoDetails*, double* pScore) {
  N_CHECK(NLRecordLoadFromMemory(matcher.galleryRecord, pGallery, gallerySize, 0, nullptr));
  const NLRecord& probe = RecordOf(matcher.probeRecord);
  const NLRecord& gallery = RecordOf(matcher.galleryRecord);
  // The bit comparison uses one size for both sides, so records of different subrecord sizes are
  // refused before any block is read.
  if (probe.SubrecordSize != gallery.SubrecordSize) return nbase::Fail(N_E_FAILED);
  // The limited counts also drive the gate and the count correction: two records of 9 subrecords
  // limited to 3 each count as 6 in all, which the low speed gate lets through.
  const FaceSubrecords probeSubrecords =
      ComparedSubrecords(probe, matcher.limitProbeSubrecordCountTo);
  const FaceSubrecords gallerySubrecords =
      ComparedSubrecords(gallery, matcher.limitGallerySubrecordCountTo);
  const auto subrecordSize = static_cast<std::size_t>(probe.SubrecordSize);
  // With the default anchors, a best fraction of 0.55 normalises to 0.75; one subrecord against
  // one adds 0.015, giving 0.765, which passes the default threshold of 0.65.
  const std::uint64_t best =
      BestEqualBits(probeSubrecords, gallerySubrecords, subrecordSize, matcher.gate);
  *pScore = FaceScore(best, subrecordSize, probeSubrecords.count, gallerySubrecords.count,
                      matcher.normalisation, matcher.matchingThreshold);
  return N_OK;
}

}  // namespace nmatch

HNType NLMatcherTypeOf(void) { return &nmatch::kFaceMatcherType; }
