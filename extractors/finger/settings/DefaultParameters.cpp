// The reset and copy operations of the extractor's parameter set.
#include "nbase/NCheck.h"
#include "finger/settings/ExtractorParameters.h"
#include "finger/settings/GroupParameterTable.h"
#include "finger/settings/ScannerModes.h"

namespace nfe {

namespace {

// Values whose default depends on the extractor's kind.
struct KindDefaults {
  // The two constants below fill this struct by position, so a field added or moved here must be
  // added or moved in both of them.
  NBool extractSingularPoints;
  NInt minMinutiaCount;
  NInt maxMinutiaCount;
  NInt maxPointCount;
  NInt templateSize;
  NBool useQuality;
  NBool useSubRecordQualities;
  NByte qualityThreshold;
};

constexpr KindDefaults kFingerDefaults = {NTrue, 10, 255, 15, 256, NTrue, NTrue, 100};
// TemplateSize 0 and UseQuality off are also what the palm setters store while EnableBlockedParams
// is off, so a reset palm extractor agrees with them.
constexpr KindDefaults kPalmDefaults = {NFalse, 100, 65535, 255, 0, NFalse, NFalse, 0};

constexpr NInt kUnlimitedCrop = 2147483647;
constexpr NInt kProcessingResolution = 500;
constexpr NInt kEightNeighborsWithIndexes = 6;
constexpr NInt kBinarizedImage = 1;
constexpr NByte kSelfMatchMaximalRotation = 11;
constexpr NInt kGeneralizationThreshold = 60;
constexpr NByte kGeneralizationMaximalRotation = 128;

void SetTopLevelDefaults(NFExtractor& e) {
  // IsPalm must be settled before the reset, since it picks the counts. The fields are written
  // directly, past the setters' range checks, so both constants must stay within the limits in
  // ParameterTree.cpp, such as 255 minutiae and 15 cores for a finger.
  const KindDefaults& kind = e.IsPalm ? kPalmDefaults : kFingerDefaults;
  e.EnableBlockedParams = NFalse;
  e.Crop = NTrue;
  e.MaxCroppedWidth = kUnlimitedCrop;
  e.MaxCroppedHeight = kUnlimitedCrop;
  e.ProcHorzResolution = kProcessingResolution;
  e.ProcVertResolution = kProcessingResolution;
  e.HelpStretch = NTrue;
  e.ExtractSingularPoints = kind.extractSingularPoints;
  e.ExtractQualities = NFalse;
  e.ExtractCurvatures = NTrue;
  e.ExtractGs = NTrue;
  e.ExtractedRidgeCounts = kEightNeighborsWithIndexes;
  e.ReturnedImage = kBinarizedImage;
  e.MinMinutiaCount = kind.minMinutiaCount;
  e.MaxMinutiaCount = kind.maxMinutiaCount;
  e.MaxCoreCount = kind.maxPointCount;
  e.MaxDeltaCount = kind.maxPointCount;
  e.MaxDoubleCoreCount = kind.maxPointCount;
  e.TemplateSize = kind.templateSize;
  e.ExtractMinutiaType = 0;
  e.UseQuality = kind.useQuality;
  e.UseSubRecordQualities = kind.useSubRecordQualities;
  e.SelfMatchMaximalRotation = kSelfMatchMaximalRotation;
  e.QualityThreshold = kind.qualityThreshold;
  e.SelfMatchNfmUseNeighborRidgeCounts = NTrue;
  e.SelfMatchNfmUseCurvatures = NTrue;
  e.SelfMatchNfmUseGs = NTrue;
  e.GeneralizationThreshold = kGeneralizationThreshold;
  e.GeneralizationMaximalRotation = kGeneralizationMaximalRotation;
  e.GeneralizationMinMinutiaCount = kind.minMinutiaCount;
}

// The six group values the presets leave alone, in both groups.
void SetResetOnlyDefaults(NFExtractor& e) {
  for (const GroupRow& row : kGroupRows) {
    if (!row.resetOnly) continue;
    // Neither place is tested against kAbsent, so a resetOnly row must exist in both blocks; with
    // -1 the write would land one byte before the block.
    WriteGroupValue(&e.Params, row, row.paramsPlace, row.paramsDefault);
    WriteGroupValue(&e.LightParams, row, row.lightPlace, row.lightDefault);
  }
}

}  // namespace

NResult NfeSetDefaultParams(NFExtractor* pExtractor) {
  NErrorReset();
  // The error state is cleared even for a null instance, which counts as success.
  if (pExtractor == nullptr) return N_OK;
  NFExtractor& extractor = *pExtractor;
  SetTopLevelDefaults(extractor);
  SetResetOnlyDefaults(extractor);
  // Mode has to be 0 before the two presets run, because they get only the extractor and take the
  // mode from it.
  extractor.Mode = 0;
  NfeApplyModeParams(extractor);
  NfeApplyModeLightParams(extractor);
  return N_OK;
}

NResult NfeCopyParams(HNObject hDestination, HNObject hSource) {
  NFExtractor& destination = NfeExtractorOf(hDestination);
  const NFExtractor& source = NfeExtractorOf(hSource);
  // Comparing with 0 first makes two different nonzero flags count as the same kind. The test
  // precedes the writes, so a refusal changes no field here.
  if ((destination.IsPalm != 0) != (source.IsPalm != 0)) {
    return nbase::Fail(
        N_E_ARGUMENT,
        u"Both hDstExtractor and hSrcExtractor are either not both palm nor both non-palm");
  }
  // Mode is assigned without SetMode, which would run the presets over the group values already
  // copied. Range checks are not repeated, as both extractors are of one kind and share the same
  // limits.
  destination.Mode = source.Mode;
  destination.MinMinutiaCount = source.MinMinutiaCount;
  destination.MaxMinutiaCount = source.MaxMinutiaCount;
  destination.MaxCoreCount = source.MaxCoreCount;
  destination.MaxDeltaCount = source.MaxDeltaCount;
  destination.MaxDoubleCoreCount = source.MaxDoubleCoreCount;
  destination.TemplateSize = source.TemplateSize;
  destination.UseQuality = source.UseQuality;
  return N_OK;
}

}  // namespace nfe
