/*
 * Wraps the match engine behind integer get and set calls, and builds on them a matcher set to
 * fixed defaults. Creation ends in the reset, which lays the table over the library's own reset,
 * then sets the palm-dependent switch, and sets the speed last. A one-to-one comparison runs as a
 * start, next, end sequence on such a matcher. Apart from the constant table, no state is kept
 * here: settings live in the handle, and a failing step returns its code at once.
 */
#include "finger/quality/InternalMatcher.h"

#include "nbase/NCheck.h"
#include "NParameters.h"

namespace nfe {

namespace {

// One row of the table, applied in array order. The value is a full NInt whatever the parameter's
// own type, because the setter passes the address of an NInt.
struct MatcherDefault {
  NInt id;
  NInt value;
};

// In the matcher's parameter names. NoSubRecordQualitiesK (1220) shares its
// id with K and is left to the matcher's own reset, which sets it so.
constexpr MatcherDefault kMatcherDefaults[] = {
    {NFM_PARAMETER_ENABLE_BLOCKED_PARAMS, 0},
    {NFM_PARAMETER_MODE, 0},
    {NFM_PARAMETER_MATCHING_THRESHOLD, 48},
    {NFM_PARAMETER_MAXIMAL_ROTATION, 128},
    {NFM_PARAMETER_LOW_SPEED_NONE_RIDGE_COUNTS_K, 887},
    {NFM_PARAMETER_LOW_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K, 962},
    {NFM_PARAMETER_LOW_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K, 1050},
    {NFM_PARAMETER_MEDIUM_SPEED_NONE_RIDGE_COUNTS_K, 847},
    {NFM_PARAMETER_MEDIUM_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K, 944},
    {NFM_PARAMETER_MEDIUM_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K, 1080},
    {NFM_PARAMETER_HIGH_SPEED_NONE_RIDGE_COUNTS_K, 929},
    {NFM_PARAMETER_HIGH_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K, 1063},
    {NFM_PARAMETER_HIGH_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K, 1090},
    {NFM_PARAMETER_LOW_SPEED_K, 1000},
    {NFM_PARAMETER_MEDIUM_SPEED_K, 1200},
    {NFM_PARAMETER_HIGH_SPEED_K, 1000},
    {NFM_PARAMETER_PARAMS_USE_OLD, 0},
    {NFM_PARAMETER_PARAMS_USE_PRO, 1},
    {NFM_PARAMETER_PARAMS_USE_ASM, 1},
    {NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS, 256},
    {NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF, 15},
    {NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_ANGLE_DIFF, 11},
    {NFM_PARAMETER_PARAMS_MINUTIA_CURVATURE_DIFF_MAX, 30},
    {NFM_PARAMETER_PARAMS_MINUTIA_G_DIFF_MAX, 40},
    {NFM_PARAMETER_PARAMS_NEIGHBOR_MINUTIA_TYPE_K, 1126},
    {NFM_PARAMETER_PARAMS_MAX_DIST_DIFF, 14},
    {NFM_PARAMETER_PARAMS_MAX_ANGLE_DIFF, 13},
    {NFM_PARAMETER_PARAMS_USE_FOUR_NEIGHBORS, 0},
    {NFM_PARAMETER_PARAMS_MATCH_MINUTIAE_WITH_SAME_TYPE_ONLY, 0},
    {NFM_PARAMETER_PARAMS_USE_CURVATURES, 1},
    {NFM_PARAMETER_PARAMS_USE_GS, 1},
    {NFM_PARAMETER_PARAMS_USE_NEIGHBOR_RIDGE_COUNTS, 1},
    {NFM_PARAMETER_PARAMS_USE_SUB_RECORD_QUALITIES, 1},
    {NFM_PARAMETER_PARAMS_USE_EER_GAIN, 0},
    {NFM_PARAMETER_PARAMS_EER_GAIN_WEIGHT, 10},
    {NFM_PARAMETER_PARAMS_USE_QUALITY, 0},
    {NFM_PARAMETER_PARAMS_QUALITY_K, 1000},
    {NFM_PARAMETER_PARAMS_USE_SUB_RECORD, 1},
    {NFM_PARAMETER_PARAMS_USED_SUB_RECORDS,
     NFM_USED_SUB_RECORDS_NOT_FILTERED_AND_LIGHT_WITH_INVERTED},
    {NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE, 20},
    {NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MAX_SCORE, 200},
    {NFM_PARAMETER_PARAMS_SUB_RECORD_WEIGHT, 1},
    {NFM_PARAMETER_PARAMS_INVERTED_SUB_RECORD_WEIGHT, 1},
    {NFM_PARAMETER_PARAMS_NOT_FILTERED_SUB_RECORD_WEIGHT, 1},
    {NFM_PARAMETER_PARAMS_NOT_FILTERED_INVERTED_SUB_RECORD_WEIGHT, 1},
    {NFM_PARAMETER_PARAMS_LIGHT_SUB_RECORD_WEIGHT, 1},
    {NFM_PARAMETER_PARAMS_LIGHT_INVERTED_SUB_RECORD_WEIGHT, 1},
    {NFM_PARAMETER_PARAMS_NORMALIZE_SCORE, 1},
    {NFM_PARAMETER_PARAMS_SMALL_K, 1000},
    {NFM_PARAMETER_PARAMS_LARGE_K, 1500},
    {NFM_PARAMETER_PARAMS_LIGHT_SMALL_K, 1000},
    {NFM_PARAMETER_PARAMS_LIGHT_LARGE_K, 1500},
};

}  // namespace

// pValue must point to a word, since it is written before the library is asked. Zeroing matters
// for narrow parameters: a call that stores a single byte would otherwise leave three bytes of
// whatever the caller had there.
NResult NfeGetMatcherValue(HNFMatcher hMatcher, NInt id, NInt* pValue) {
  // Byte and boolean values land in the low bytes of the zeroed word.
  *pValue = 0;
  return NObjectGetParameterW(hMatcher, id, pValue);
}

// The library is given the address of this function's own copy, which lives only for the call.
NResult NfeSetMatcherValue(HNFMatcher hMatcher, NInt id, NInt value) {
  return NObjectSetParameterW(hMatcher, id, &value);
}

// Stops at the first failing step and undoes nothing, so after an error the matcher may hold a
// mixture of library and table values. NfeCreateMatcher frees it in that case.
NResult NfeResetMatcher(HNFMatcher hMatcher) {
  // Must come first: run later, the library's reset could undo the values set below. Parameters
  // that the table does not name keep what this call gives them.
  N_CHECK(NObjectReset(hMatcher));
  for (const MatcherDefault& entry : kMatcherDefaults) {
    N_CHECK(NfeSetMatcherValue(hMatcher, entry.id, entry.value));
  }
  // The engine itself is asked for its kind, so a reset needs nothing but the handle. The
  // minutiae-parts switch follows the answer, on for palms and off for fingers, which is why the
  // table has no row for it.
  NBool isPalm = NFalse;
  N_CHECK(NfmEngineIsPalm(hMatcher, &isPalm));
  N_CHECK(NfeSetMatcherValue(hMatcher, NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS, isPalm));
  // Setting the speed derives K and the three ridge-count factors from the
  // speed factors and the mode just set.
  return NfeSetMatcherValue(hMatcher, NFM_PARAMETER_MATCHING_SPEED, N_MATCHING_SPEED_LOW);
}

// Ownership passes to the caller only with N_OK, and the caller then releases the handle with
// NObjectFree.
NResult NfeCreateMatcher(NBool isPalm, HNFMatcher* pHMatcher) {
  if (pHMatcher == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  *pHMatcher = nullptr;
  // Kept in a local until the defaults are in place, so the caller never sees a matcher that is
  // only half set up.
  HNFMatcher hMatcher = nullptr;
  N_CHECK(NfmEngineCreate(isPalm, &hMatcher));
  const NResult result = NfeResetMatcher(hMatcher);
  // N_CHECK would return here without freeing the new matcher, so the result is tested by hand.
  if (NFailed(result)) {
    NObjectFree(hMatcher);
    return result;
  }
  *pHMatcher = hMatcher;
  return N_OK;
}

// Without ppDetails the start call is told to make no details, pDetails stays NULL through the
// next call, and only the score comes back.
NResult NfeSelfIdentify(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                        const void* pGallery, NSizeType gallerySize, NfmMatchDetails** ppDetails,
                        NInt* pScore) {
  NfmMatchDetails* pDetails = nullptr;
  if (ppDetails != nullptr) *ppDetails = nullptr;
  // A failed start returns directly: there is no identification to end.
  N_CHECK(NfmEngineIdentifyStart(hMatcher, pProbe, probeSize,
                                 ppDetails != nullptr ? &pDetails : nullptr));
  const NResult result = NfmEngineIdentifyNext(hMatcher, pGallery, gallerySize, pDetails, pScore);
  // Runs whether or not the comparison succeeded, so that the matcher is not left with an
  // identification open, which would make a later NfeSelfMatch on it fail. Its own result is not
  // looked at.
  NfmEngineIdentifyEnd(hMatcher);
  if (NFailed(result)) {
    NfmEngineMatchDetailsFree(pDetails);
    return result;
  }
  // Handed over only after success; from here on the caller owns the details.
  if (ppDetails != nullptr) *ppDetails = pDetails;
  return N_OK;
}

}  // namespace nfe
