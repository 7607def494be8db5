/*
 * Describes the finger matcher's parameters to the parameter layer as constant data: for each an
 * id, a type, a name, bounds where they apply and the offset of the field that holds the value.
 * Top-level rows give offsets from the start of FingerMatcher, rows of the Params group offsets
 * from the start of EngineParameters. A change of speed or mode also rewrites engine settings, so
 * these two rows go through setters that call ApplyMatchingSpeed and ApplyMode. Reset replaces all
 * parameter values at once, while copy adds just the two values behind setters.
 */
#include "finger/parameters/ParameterTable.h"

#include <cstddef>

#include "finger/FingerMatcher.h"
#include "finger/parameters/Derivation.h"
#include "finger/parameters/ScannerModes.h"
#include "frame/MatcherFrame.h"
#include "frame/ValueNames.h"

namespace nmatch::finger {

namespace {

// The bounds are named constants with static storage because the descriptors hold pointers to
// them, and a constexpr table can only take addresses of such objects.
constexpr NInt kZero = 0;
// A curvature or G allowance of 0 would divide the similarity by zero.
constexpr NByte kOne = 1;
// The upper bound of MaximalRotation; the byte type alone would admit values up to 255.
constexpr NByte kMaxRotation = 128;

// The static_cast checks nothing at run time, so a setter that uses this may stand only in a table
// whose matchers are FingerMatcher objects.
FingerMatcher& AsFingerMatcher(void* matcher) { return *static_cast<FingerMatcher*>(matcher); }

// Reads an NInt, as the row's INT32 type requires. Since High holds only while EnableBlockedParams
// is on, that parameter has to be set before the speed; with it off, setting High puts Medium in
// force.
NResult SetMatchingSpeed(void* matcher, const void* pValue) {
  FingerMatcher& fields = AsFingerMatcher(matcher);
  ApplyMatchingSpeed(fields.parameters, *static_cast<const NInt*>(pValue), fields.isPalm != 0);
  return N_OK;
}

// Reads an NUInt, as the row's UINT32 type requires. The mode brings back the default tolerances,
// so a caller who wants other tolerances has to set them after the mode, or they are lost.
NResult SetMode(void* matcher, const void* pValue) {
  FingerMatcher& fields = AsFingerMatcher(matcher);
  ApplyMode(fields.parameters, *static_cast<const NUInt*>(pValue), fields.isPalm != 0);
  return N_OK;
}

// UsedSubRecordsNames draws on this table alone, so a new selectable value needs a row here.
constexpr NamedValue kUsedSubRecords[] = {
    {NFM_USED_SUB_RECORDS_NONE, u"None"},
    {NFM_USED_SUB_RECORDS_INVERTED, u"Inverted"},
    {NFM_USED_SUB_RECORDS_NOT_FILTERED, u"NotFiltered"},
    {NFM_USED_SUB_RECORDS_NOT_FILTERED_INVERTED, u"NotFilteredInverted"},
    {NFM_USED_SUB_RECORDS_LIGHT, u"Light"},
    {NFM_USED_SUB_RECORDS_LIGHT_INVERTED, u"LightInverted"},
    {NFM_USED_SUB_RECORDS_NOT_FILTERED_WITH_INVERTED, u"NotFilteredWithInverted"},
    {NFM_USED_SUB_RECORDS_NOT_FILTERED_AND_LIGHT_WITH_INVERTED, u"NotFilteredAndLightWithInverted"},
};

// Binds the table to the function form that a descriptor's enumerateValues takes; NameValue does
// the work and its result is returned unchanged.
NResult UsedSubRecordsNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameValue(kUsedSubRecords, index, pValue, nameBuffer);
}

// Like the builders below, names only the fields its kind of row needs. The rest keep their
// defaults, so a row that needs a setter or value names is written out in full in the tables.
constexpr NParameterDescriptor Bool(NInt id, const NWChar* name, std::size_t place) {
  return {.id = id, .valueType = N_VALUE_TYPE_BOOL, .name = name, .place = NUInt(place)};
}

// Either bound may be left null on its own: MaximalRotation passes a null minimum to give just a
// maximum, while the curvature and G allowances give just a minimum.
constexpr NParameterDescriptor Byte(NInt id, const NWChar* name, std::size_t place,
                                    const NByte* minValue = nullptr,
                                    const NByte* maxValue = nullptr) {
  return {.id = id,
          .valueType = N_VALUE_TYPE_BYTE,
          .name = name,
          .place = NUInt(place),
          .minValue = minValue,
          .maxValue = maxValue};
}

// Factors, weights and counts: at least 0.
constexpr NParameterDescriptor Count(NInt id, const NWChar* name, std::size_t place) {
  // No maxValue is given, so the table itself sets no upper limit on these values.
  return {.id = id,
          .valueType = N_VALUE_TYPE_INT32,
          .name = name,
          .place = NUInt(place),
          .minValue = &kZero};
}

// For values that may be negative: the two score limits of subrecord use carry no bound, unlike
// the rows made by Count.
constexpr NParameterDescriptor Int(NInt id, const NWChar* name, std::size_t place) {
  return {.id = id, .valueType = N_VALUE_TYPE_INT32, .name = name, .place = NUInt(place)};
}

// Places of the top-level parameters count from the matcher.
constexpr std::size_t Top(std::size_t place) { return offsetof(FingerMatcher, parameters) + place; }

// The rows of the Params group. Their places count from EngineParameters and so do without Top:
// UseOld, the first member, has place 0 here although the block lies further into the matcher. A
// place is a bare offset, so the builder chosen for a row must match the type of its field: Bool
// for NBool, Byte for NByte, Count or Int for NInt. The six weight rows address the elements of
// one array and must follow the order of places given at kSubRecordCount.
constexpr NParameterDescriptor kEngineParameters[] = {
    Bool(NFM_PARAMETER_PARAMS_USE_OLD, u"UseOld", offsetof(EngineParameters, useOld)),
    Bool(NFM_PARAMETER_PARAMS_USE_PRO, u"UsePro", offsetof(EngineParameters, usePro)),
    Bool(NFM_PARAMETER_PARAMS_USE_ASM, u"UseAsm", offsetof(EngineParameters, useAsm)),
    Bool(NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS, u"UseMinutiaeParts",
         offsetof(EngineParameters, useMinutiaeParts)),
    Count(NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS, u"MinutiaePartRadius",
          offsetof(EngineParameters, minutiaePartRadius)),
    Count(NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF, u"MaxNeighborDistDiff",
          offsetof(EngineParameters, maxNeighborDistDiff)),
    Byte(NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_ANGLE_DIFF, u"MaxNeighborAngleDiff",
         offsetof(EngineParameters, maxNeighborAngleDiff)),
    Byte(NFM_PARAMETER_PARAMS_MINUTIA_CURVATURE_DIFF_MAX, u"MinutiaCurvatureDiffMax",
         offsetof(EngineParameters, minutiaCurvatureDiffMax), &kOne),
    Byte(NFM_PARAMETER_PARAMS_MINUTIA_G_DIFF_MAX, u"MinutiaGDiffMax",
         offsetof(EngineParameters, minutiaGDiffMax), &kOne),
    Count(NFM_PARAMETER_PARAMS_NEIGHBOR_MINUTIA_TYPE_K, u"NeighborMinutiaTypeK",
          offsetof(EngineParameters, neighborMinutiaTypeK)),
    Count(NFM_PARAMETER_PARAMS_MAX_DIST_DIFF, u"MaxDistDiff",
          offsetof(EngineParameters, maxDistDiff)),
    Byte(NFM_PARAMETER_PARAMS_MAX_ANGLE_DIFF, u"MaxAngleDiff",
         offsetof(EngineParameters, maxAngleDiff)),
    // The first of the two declarations of 20401: reads and sets by id
    // reach this one.
    Count(NFM_PARAMETER_PARAMS_K, u"K", offsetof(EngineParameters, k)),
    Bool(NFM_PARAMETER_PARAMS_USE_FOUR_NEIGHBORS, u"UseFourNeighbors",
         offsetof(EngineParameters, useFourNeighbors)),
    Bool(NFM_PARAMETER_PARAMS_MATCH_MINUTIAE_WITH_SAME_TYPE_ONLY, u"MatchMinutiaeWithSameTypeOnly",
         offsetof(EngineParameters, matchMinutiaeWithSameTypeOnly)),
    Bool(NFM_PARAMETER_PARAMS_USE_CURVATURES, u"UseCurvatures",
         offsetof(EngineParameters, useCurvatures)),
    Bool(NFM_PARAMETER_PARAMS_USE_GS, u"UseGs", offsetof(EngineParameters, useGs)),
    Bool(NFM_PARAMETER_PARAMS_USE_NEIGHBOR_RIDGE_COUNTS, u"UseNeighborRidgeCounts",
         offsetof(EngineParameters, useNeighborRidgeCounts)),
    Bool(NFM_PARAMETER_PARAMS_USE_SUB_RECORD_QUALITIES, u"UseSubRecordQualities",
         offsetof(EngineParameters, useSubRecordQualities)),
    Bool(NFM_PARAMETER_PARAMS_USE_EER_GAIN, u"UseEerGain", offsetof(EngineParameters, useEerGain)),
    Count(NFM_PARAMETER_PARAMS_EER_GAIN_WEIGHT, u"EerGainWeight",
          offsetof(EngineParameters, eerGainWeight)),
    Bool(NFM_PARAMETER_PARAMS_USE_QUALITY, u"UseQuality", offsetof(EngineParameters, useQuality)),
    Count(NFM_PARAMETER_PARAMS_QUALITY_K, u"QualityK", offsetof(EngineParameters, qualityK)),
    Bool(NFM_PARAMETER_PARAMS_USE_SUB_RECORD, u"UseSubRecord",
         offsetof(EngineParameters, useSubRecord)),
    {.id = NFM_PARAMETER_PARAMS_USED_SUB_RECORDS,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"UsedSubRecords",
     .place = offsetof(EngineParameters, usedSubRecords),
     .enumerateValues = UsedSubRecordsNames},
    Int(NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE, u"SubRecordUseMinScore",
        offsetof(EngineParameters, subRecordUseMinScore)),
    Int(NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MAX_SCORE, u"SubRecordUseMaxScore",
        offsetof(EngineParameters, subRecordUseMaxScore)),
    Count(NFM_PARAMETER_PARAMS_SUB_RECORD_WEIGHT, u"SubRecordWeight",
          offsetof(EngineParameters, subRecordWeights[0])),
    Count(NFM_PARAMETER_PARAMS_INVERTED_SUB_RECORD_WEIGHT, u"InvertedSubRecordWeight",
          offsetof(EngineParameters, subRecordWeights[1])),
    Count(NFM_PARAMETER_PARAMS_NOT_FILTERED_SUB_RECORD_WEIGHT, u"NotFilteredSubRecordWeight",
          offsetof(EngineParameters, subRecordWeights[2])),
    Count(NFM_PARAMETER_PARAMS_NOT_FILTERED_INVERTED_SUB_RECORD_WEIGHT,
          u"NotFilteredInvertedSubRecordWeight", offsetof(EngineParameters, subRecordWeights[3])),
    Count(NFM_PARAMETER_PARAMS_LIGHT_SUB_RECORD_WEIGHT, u"LightSubRecordWeight",
          offsetof(EngineParameters, subRecordWeights[4])),
    Count(NFM_PARAMETER_PARAMS_LIGHT_INVERTED_SUB_RECORD_WEIGHT, u"LightInvertedSubRecordWeight",
          offsetof(EngineParameters, subRecordWeights[5])),
    Bool(NFM_PARAMETER_PARAMS_NORMALIZE_SCORE, u"NormalizeScore",
         offsetof(EngineParameters, normalizeScore)),
    // The same id as K, which is found first: this one is reached by reset
    // and copy only.
    Count(NFM_PARAMETER_PARAMS_K, u"NoSubRecordQualitiesK",
          offsetof(EngineParameters, noSubRecordQualitiesK)),
    Count(NFM_PARAMETER_PARAMS_NONE_RIDGE_COUNTS_K, u"NoneRidgeCountsK",
          offsetof(EngineParameters, ridgeCountsK.none)),
    Count(NFM_PARAMETER_PARAMS_FOUR_NEIGHBORS_RIDGE_COUNTS_K, u"FourNeighborsRidgeCountsK",
          offsetof(EngineParameters, ridgeCountsK.fourNeighbors)),
    Count(NFM_PARAMETER_PARAMS_EIGHT_NEIGHBORS_RIDGE_COUNTS_K, u"EightNeighborsRidgeCountsK",
          offsetof(EngineParameters, ridgeCountsK.eightNeighbors)),
    Count(NFM_PARAMETER_PARAMS_SMALL_K, u"SmallK", offsetof(EngineParameters, smallK)),
    Count(NFM_PARAMETER_PARAMS_LARGE_K, u"LargeK", offsetof(EngineParameters, largeK)),
    Count(NFM_PARAMETER_PARAMS_LIGHT_SMALL_K, u"LightSmallK",
          offsetof(EngineParameters, lightSmallK)),
    Count(NFM_PARAMETER_PARAMS_LIGHT_LARGE_K, u"LightLargeK",
          offsetof(EngineParameters, lightLargeK)),
};

// Stops the build when a row is added or lost unnoticed. Each scalar of EngineParameters has one
// row: 33 single fields, 6 elements of subRecordWeights and 3 members of ridgeCountsK make 42. K
// and NoSubRecordQualitiesK count as two rows despite their common id.
static_assert(std::size(kEngineParameters) == 42);

// The top level. The rows of the per-speed factors have no setter: writing one changes the stored
// factor, and the factors in force, ridgeCountsK and k of the engine block, take it up when
// MatchingSpeed or Mode is next set. The Params row holds no value of its own; it gives the place
// of the block from which its children's places count.
constexpr NParameterDescriptor kFingerMatcherDescriptors[] = {
    Bool(NFM_PARAMETER_ENABLE_BLOCKED_PARAMS, u"EnableBlockedParams",
         Top(offsetof(FingerParameters, enableBlockedParams))),
    Count(NFM_PARAMETER_MATCHING_THRESHOLD, u"MatchingThreshold",
          Top(offsetof(FingerParameters, matchingThreshold))),
    Byte(NFM_PARAMETER_MAXIMAL_ROTATION, u"MaximalRotation",
         Top(offsetof(FingerParameters, maximalRotation)), nullptr, &kMaxRotation),
    {.id = NFM_PARAMETER_MATCHING_SPEED,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingSpeed",
     .place = Top(offsetof(FingerParameters, matchingSpeed)),
     .setter = SetMatchingSpeed,
     .enumerateValues = MatchingSpeedNames},
    {.id = NFM_PARAMETER_MODE,
     .valueType = N_VALUE_TYPE_UINT32,
     .name = u"Mode",
     .place = Top(offsetof(FingerParameters, mode)),
     .setter = SetMode,
     .enumerateValues = ScannerModeNames},
    Count(NFM_PARAMETER_LOW_SPEED_NONE_RIDGE_COUNTS_K, u"LowSpeedNoneRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kLowSpeed].none))),
    Count(NFM_PARAMETER_LOW_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K,
          u"LowSpeedFourNeighborsRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kLowSpeed].fourNeighbors))),
    Count(NFM_PARAMETER_LOW_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K,
          u"LowSpeedEightNeighborsRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kLowSpeed].eightNeighbors))),
    Count(NFM_PARAMETER_MEDIUM_SPEED_NONE_RIDGE_COUNTS_K, u"MediumSpeedNoneRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kMediumSpeed].none))),
    Count(NFM_PARAMETER_MEDIUM_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K,
          u"MediumSpeedFourNeighborsRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kMediumSpeed].fourNeighbors))),
    Count(NFM_PARAMETER_MEDIUM_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K,
          u"MediumSpeedEightNeighborsRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kMediumSpeed].eightNeighbors))),
    Count(NFM_PARAMETER_HIGH_SPEED_NONE_RIDGE_COUNTS_K, u"HighSpeedNoneRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kHighSpeed].none))),
    Count(NFM_PARAMETER_HIGH_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K,
          u"HighSpeedFourNeighborsRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kHighSpeed].fourNeighbors))),
    Count(NFM_PARAMETER_HIGH_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K,
          u"HighSpeedEightNeighborsRidgeCountsK",
          Top(offsetof(FingerParameters, speedRidgeCountsK[kHighSpeed].eightNeighbors))),
    Count(NFM_PARAMETER_LOW_SPEED_K, u"LowSpeedK",
          Top(offsetof(FingerParameters, speedK[kLowSpeed]))),
    Count(NFM_PARAMETER_MEDIUM_SPEED_K, u"MediumSpeedK",
          Top(offsetof(FingerParameters, speedK[kMediumSpeed]))),
    Count(NFM_PARAMETER_HIGH_SPEED_K, u"HighSpeedK",
          Top(offsetof(FingerParameters, speedK[kHighSpeed]))),
    {.id = NFM_PARAMETER_PARAMS,
     .name = u"Params",
     .place = Top(offsetof(FingerParameters, params)),
     .childCount = std::size(kEngineParameters),
     .children = kEngineParameters},
};

// A node without id, name or place that only carries the top-level rows.
constexpr NParameterDescriptor kFingerMatcherRoot = {
    .childCount = std::size(kFingerMatcherDescriptors), .children = kFingerMatcherDescriptors};

// The defaults, derived values included, and the end of a running
// identification.
NResult ResetFingerMatcher(HNObject hMatcher) {
  FingerMatcher& matcher = FieldsOf<FingerRecordKind>(hMatcher);
  // Comes before the assignment, so that the parameters are not replaced under an identification
  // that is still running.
  EndIfBusy<FingerRecordKind>(matcher);
  // isPalm is not a parameter and survives the reset; it selects the palm or finger defaults. The
  // struct is assigned whole, without the setters, because DefaultParameters has already derived
  // the factors.
  matcher.parameters = DefaultParameters(matcher.isPalm != 0);
  return N_OK;
}

// The parameter layer has copied the plain values, derived ones included;
// MatchingSpeed and Mode, behind their setters, are taken over as they are.
NResult CopyFingerMatcherParameters(HNObject hDestination, HNObject hSource) {
  FingerMatcher& destination = FieldsOf<FingerRecordKind>(hDestination);
  const FingerMatcher& source = FieldsOf<FingerRecordKind>(hSource);
  // K is derived differently for palms and fingers, so values copied between the two kinds would
  // not fit the destination.
  if (destination.isPalm != source.isPalm) return nbase::Fail(N_E_ARGUMENT);
  // Stands before the first assignment, so a refusal here leaves the destination's speed and mode
  // as they were.
  N_CHECK(CheckCopyTarget<FingerRecordKind>(hDestination));
  // The setters would undo part of the copy: ApplyMode would put the tolerances back to their
  // defaults, and ApplyMatchingSpeed would overwrite UseFourNeighbors and
  // MatchMinutiaeWithSameTypeOnly. If the source was set to Low and its UseFourNeighbors changed
  // afterwards, plain assignment keeps that change in the destination.
  destination.parameters.matchingSpeed = source.parameters.matchingSpeed;
  destination.parameters.mode = source.parameters.mode;
  return N_OK;
}

}  // namespace

// constinit has the set built at compile time, so code that runs during the static initialization
// of other files can already use it. The extern declaration in the header gives this const object
// external linkage.
constinit const NParameterSet kFingerMatcherParameters = RecordParameterSet<FingerRecordKind>(
    &kFingerMatcherRoot, ResetFingerMatcher, CopyFingerMatcherParameters);

}  // namespace nmatch::finger
