// The descriptors of the extractor's parameters, with the setters of the
// values that depend on the extractor's kind and of Mode.
#include <array>
#include <iterator>

#include "nbase/NCheck.h"
#include "common/ParameterDescriptors.h"
#include "finger/settings/ExtractorParameters.h"
#include "finger/settings/GroupParameterTable.h"
#include "finger/settings/ScannerModes.h"
#include "finger/settings/ValueNames.h"

namespace nfe {

namespace {

using nfeatures::Value;

// These limits depend on the extractor's kind, so SetRanged checks them and the descriptors do not
// carry them. The reset uses the same numbers as its default maxima.
constexpr NInt kFingerMinutiaLimit = 255;
constexpr NInt kPalmMinutiaLimit = 65535;
constexpr NInt kFingerPointLimit = 15;
constexpr NInt kPalmPointLimit = 255;
// An NByte, to match the BYTE parameter whose descriptor points to it.
constexpr NByte kMaxGeneralizationRotation = 128;

// Top-level setters receive the instance itself as their group block.
NFExtractor& ExtractorOf(void* group) { return *static_cast<NFExtractor*>(group); }

// Serves INT32 and BOOL parameters alike, as NBool is the same type as NInt; UseQuality could not
// bind to an NInt member pointer otherwise.
NInt NewValue(const void* pValue) { return *static_cast<const NInt*>(pValue); }

// A count limited by the extractor's kind.
template <NInt NFExtractor::*field, NInt fingerLimit, NInt palmLimit>
NResult SetRanged(void* group, const void* pValue) {
  NFExtractor& extractor = ExtractorOf(group);
  const NInt value = NewValue(pValue);
  const NInt limit = extractor.IsPalm ? palmLimit : fingerLimit;
  // Both ends are allowed. For a finger extractor 255 minutiae pass and 256 fail, while a palm
  // extractor takes 256. On failure the field keeps its old value.
  if (value < 0 || value > limit) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"Value pValue points to is out of range");
  }
  extractor.*field = value;
  return N_OK;
}

// Palm extraction supports neither subrecords beyond the main one nor the
// self-match quality unless the caller unblocks them.
template <NInt NFExtractor::*field>
NResult SetBlockedForPalm(void* group, const void* pValue) {
  NFExtractor& extractor = ExtractorOf(group);
  // The switch is looked at only when a value is set. Unblocking later does not bring back a value
  // that was dropped; the caller has to set it again.
  const bool blocked = extractor.IsPalm && !extractor.EnableBlockedParams;
  // A blocked value is replaced by 0 and the call still succeeds: TemplateSize 256 on a palm
  // extractor with EnableBlockedParams off is stored as 0.
  extractor.*field = blocked ? 0 : NewValue(pValue);
  return N_OK;
}

// Setting Mode rewrites group settings as a side effect, so a caller who wants a preset with
// changes sets Mode first and the single values after it. The resetOnly rows keep their values.
NResult SetMode(void* group, const void* pValue) {
  NFExtractor& extractor = ExtractorOf(group);
  // Read as NUInt to match the UINT32 descriptor, and stored before the presets run, since they
  // take the mode from the extractor.
  extractor.Mode = *static_cast<const NUInt*>(pValue);
  NfeApplyModeParams(extractor);
  NfeApplyModeLightParams(extractor);
  return N_OK;
}


// Describes a value that is stored through a function. No limits are filled in, so a range check
// is up to the setter; names stays null for a value without a list of names.
constexpr NParameterDescriptor Hooked(NInt id, NUInt valueType, const NWChar* name, size_t place,
                                      NParameterSetProc setter,
                                      NParameterEnumerateProc names = nullptr) {
  return {.id = id,
          .valueType = valueType,
          .name = name,
          .place = static_cast<NUInt>(place),
          .setter = setter,
          .enumerateValues = names};
}

constexpr NParameterDescriptor Named(NInt id, const NWChar* name, size_t place,
                                     NParameterEnumerateProc names) {
  // Neither a setter nor limits are given, so both stay null in the descriptor.
  return {.id = id,
          .valueType = N_VALUE_TYPE_INT32,
          .name = name,
          .place = static_cast<NUInt>(place),
          .enumerateValues = names};
}

constexpr std::size_t CountRows(bool light) {
  std::size_t n = 0;
  // The comparison adds 1 for a row with a place in the group and 0 for an absent one.
  for (const GroupRow& row : kGroupRows) n += (light ? row.lightPlace : row.paramsPlace) != kAbsent;
  return n;
}

// GroupChildren relies on these counts. One too small would index past its array, and one too
// large would leave an empty descriptor at the end of the group.
static_assert(CountRows(false) == kParamsCount && CountRows(true) == kLightParamsCount);

// Builds a group's descriptors from the table at compile time. The count and the flag have to
// belong together: kParamsCount with false, kLightParamsCount with true.
template <std::size_t count>
constexpr std::array<NParameterDescriptor, count> GroupChildren(bool light) {
  std::array<NParameterDescriptor, count> children{};
  std::size_t n = 0;
  for (const GroupRow& row : kGroupRows) {
    const NInt place = light ? row.lightPlace : row.paramsPlace;
    // Skipping before n advances keeps the array dense, so n ends equal to count.
    if (place == kAbsent) continue;
    // The place is relative to the group's block; the block's own offset within NFExtractor is in
    // the Params or LightParams entry of kTopLevel. Limits are passed on as pointers, null
    // included.
    children[n++] = Value(light ? row.id + kLightIdOffset : row.id, row.valueType, row.name,
                          static_cast<size_t>(place), row.minimum, row.maximum);
  }
  return children;
}

// The group entries of kTopLevel keep raw pointers into these two arrays, so the arrays need
// static lifetime and must be defined before it.
constexpr auto kParams = GroupChildren<kParamsCount>(false);
constexpr auto kLightParams = GroupChildren<kLightParamsCount>(true);

// Places are counted from the start of NFExtractor, in keeping with ExtractorOf, which casts the
// group pointer of a top-level setter straight to the instance.
#define NFE_TOP(field) offsetof(NFExtractor, field)

// Plain values use Value, with limits where the range is fixed; those whose range or effect
// depends on the extractor use Hooked; INT32 values with just a list of names use Named. The last
// two entries are the groups, which have children in place of a value type.
constexpr NParameterDescriptor kTopLevel[] = {
    Value(NFE_PARAMETER_ENABLE_BLOCKED_PARAMS, N_VALUE_TYPE_BOOL, u"EnableBlockedParams",
          NFE_TOP(EnableBlockedParams)),
    Value(NFE_PARAMETER_CROP, N_VALUE_TYPE_BOOL, u"Crop", NFE_TOP(Crop)),
    Value(NFE_PARAMETER_CROP_MAX_VARIANCE, N_VALUE_TYPE_BYTE, u"CropMaxVariance",
          NFE_TOP(CropMaxVariance)),
    Value(NFE_PARAMETER_MAX_CROPPED_WIDTH, N_VALUE_TYPE_INT32, u"MaxCroppedWidth",
          NFE_TOP(MaxCroppedWidth), &kZero),
    Value(NFE_PARAMETER_MAX_CROPPED_HEIGHT, N_VALUE_TYPE_INT32, u"MaxCroppedHeight",
          NFE_TOP(MaxCroppedHeight), &kZero),
    Value(NFE_PARAMETER_PROC_HORZ_RESOLUTION, N_VALUE_TYPE_INT32, u"ProcHorzResolution",
          NFE_TOP(ProcHorzResolution), &kZero),
    Value(NFE_PARAMETER_PROC_VERT_RESOLUTION, N_VALUE_TYPE_INT32, u"ProcVertResolution",
          NFE_TOP(ProcVertResolution), &kZero),
    Value(NFE_PARAMETER_HELP_STRETCH, N_VALUE_TYPE_BOOL, u"HelpStretch", NFE_TOP(HelpStretch)),
    Hooked(NFE_PARAMETER_MODE, N_VALUE_TYPE_UINT32, u"Mode", NFE_TOP(Mode), SetMode, NfeModeNames),
    Value(NFE_PARAMETER_EXTRACT_SINGULAR_POINTS, N_VALUE_TYPE_BOOL, u"ExtractSingularPoints",
          NFE_TOP(ExtractSingularPoints)),
    Value(NFE_PARAMETER_EXTRACT_QUALITIES, N_VALUE_TYPE_BOOL, u"ExtractQualities",
          NFE_TOP(ExtractQualities)),
    Value(NFE_PARAMETER_EXTRACT_CURVATURES, N_VALUE_TYPE_BOOL, u"ExtractCurvatures",
          NFE_TOP(ExtractCurvatures)),
    Value(NFE_PARAMETER_EXTRACT_GS, N_VALUE_TYPE_BOOL, u"ExtractGs", NFE_TOP(ExtractGs)),
    Named(NFE_PARAMETER_EXTRACTED_RIDGE_COUNTS, u"ExtractedRidgeCounts",
          NFE_TOP(ExtractedRidgeCounts), NfeExtractedRidgeCountsNames),
    Hooked(NFE_PARAMETER_MIN_MINUTIA_COUNT, N_VALUE_TYPE_INT32, u"MinMinutiaCount",
           NFE_TOP(MinMinutiaCount),
           SetRanged<&NFExtractor::MinMinutiaCount, kFingerMinutiaLimit, kPalmMinutiaLimit>),
    Hooked(NFE_PARAMETER_MAX_MINUTIA_COUNT, N_VALUE_TYPE_INT32, u"MaxMinutiaCount",
           NFE_TOP(MaxMinutiaCount),
           SetRanged<&NFExtractor::MaxMinutiaCount, kFingerMinutiaLimit, kPalmMinutiaLimit>),
    Hooked(NFE_PARAMETER_MAX_CORE_COUNT, N_VALUE_TYPE_INT32, u"MaxCoreCount", NFE_TOP(MaxCoreCount),
           SetRanged<&NFExtractor::MaxCoreCount, kFingerPointLimit, kPalmPointLimit>),
    Hooked(NFE_PARAMETER_MAX_DELTA_COUNT, N_VALUE_TYPE_INT32, u"MaxDeltaCount",
           NFE_TOP(MaxDeltaCount),
           SetRanged<&NFExtractor::MaxDeltaCount, kFingerPointLimit, kPalmPointLimit>),
    Hooked(NFE_PARAMETER_MAX_DOUBLE_CORE_COUNT, N_VALUE_TYPE_INT32, u"MaxDoubleCoreCount",
           NFE_TOP(MaxDoubleCoreCount),
           SetRanged<&NFExtractor::MaxDoubleCoreCount, kFingerPointLimit, kPalmPointLimit>),
    Hooked(NFE_PARAMETER_TEMPLATE_SIZE, N_VALUE_TYPE_INT32, u"TemplateSize", NFE_TOP(TemplateSize),
           SetBlockedForPalm<&NFExtractor::TemplateSize>, NfeTemplateSizeNames),
    Named(NFE_PARAMETER_EXTRACT_MINUTIA_TYPE, u"ExtractMinutiaType", NFE_TOP(ExtractMinutiaType),
          NfeExtractMinutiaTypeNames),
    Hooked(NFE_PARAMETER_USE_QUALITY, N_VALUE_TYPE_BOOL, u"UseQuality", NFE_TOP(UseQuality),
           SetBlockedForPalm<&NFExtractor::UseQuality>),
    Value(NFE_PARAMETER_USE_SUB_RECORD_QUALITIES, N_VALUE_TYPE_BOOL, u"UseSubRecordQualities",
          NFE_TOP(UseSubRecordQualities)),
    Value(NFE_PARAMETER_SELF_MATCH_MAXIMAL_ROTATION, N_VALUE_TYPE_BYTE, u"SelfMatchMaximalRotation",
          NFE_TOP(SelfMatchMaximalRotation)),
    Value(NFE_PARAMETER_QUALITY_THRESHOLD, N_VALUE_TYPE_BYTE, u"QualityThreshold",
          NFE_TOP(QualityThreshold)),
    Value(NFE_PARAMETER_SELF_MATCH_NFM_USE_NEIGHBOR_RIDGE_COUNTS, N_VALUE_TYPE_BOOL,
          u"SelfMatchNfmUseNeighborRidgeCounts", NFE_TOP(SelfMatchNfmUseNeighborRidgeCounts)),
    Value(NFE_PARAMETER_SELF_MATCH_NFM_USE_CURVATURES, N_VALUE_TYPE_BOOL,
          u"SelfMatchNfmUseCurvatures", NFE_TOP(SelfMatchNfmUseCurvatures)),
    Value(NFE_PARAMETER_SELF_MATCH_NFM_USE_GS, N_VALUE_TYPE_BOOL, u"SelfMatchNfmUseGs",
          NFE_TOP(SelfMatchNfmUseGs)),
    Named(NFE_PARAMETER_RETURNED_IMAGE, u"ReturnedImage", NFE_TOP(ReturnedImage),
          NfeReturnedImageNames),
    Value(NFE_PARAMETER_GENERALIZATION_THRESHOLD, N_VALUE_TYPE_INT32, u"GeneralizationThreshold",
          NFE_TOP(GeneralizationThreshold), &kZero),
    Value(NFE_PARAMETER_GENERALIZATION_MAXIMAL_ROTATION, N_VALUE_TYPE_BYTE,
          u"GeneralizationMaximalRotation", NFE_TOP(GeneralizationMaximalRotation), nullptr,
          &kMaxGeneralizationRotation),
    Hooked(NFE_PARAMETER_GENERALIZATION_MIN_MINUTIA_COUNT, N_VALUE_TYPE_INT32,
           u"GeneralizationMinMinutiaCount", NFE_TOP(GeneralizationMinMinutiaCount),
           SetRanged<&NFExtractor::GeneralizationMinMinutiaCount, kFingerMinutiaLimit,
                     kPalmMinutiaLimit>),
    {.id = NFE_PARAMETER_PARAMS,
     .name = u"Params",
     .place = NFE_TOP(Params),
     .childCount = static_cast<NInt>(kParams.size()),
     .children = kParams.data()},
    {.id = NFE_PARAMETER_LIGHT_PARAMS,
     .name = u"LightParams",
     .place = NFE_TOP(LightParams),
     .childCount = static_cast<NInt>(kLightParams.size()),
     .children = kLightParams.data()},
};

#undef NFE_TOP

// Counts the 32 values and the two groups, so an entry added or dropped has to be matched here.
static_assert(std::size(kTopLevel) == 34);

}  // namespace

// The extern declaration in ExtractorParameters.h gives this constant external linkage; without
// that include a constexpr variable would be local to this file. Its id and name are left zero and
// null.
constexpr NParameterDescriptor kExtractorParameterRoot = {.childCount = std::size(kTopLevel),
                                                          .children = kTopLevel};

}  // namespace nfe
