/*
 * Matches one probe iris record against gallery records, one at a time. Start loads the probe,
 * checks the shapes of its two codes and makes its rotated copies; Next loads a gallery record,
 * lays its codes out by columns and compares them with those copies, then applies the threshold.
 * Start must therefore succeed before Next. The parameter table feeds the fields that both read,
 * and the speed and rotation setters also derive the preset and the rotation half range that the
 * comparison works with.
 */
#include "iris/IrisMatcher.h"

#include <algorithm>
#include <cstddef>

#include "NERecord.h"
#include "NMemory.h"
#include "NRecordFlags.h"
#include "biorecords/NRecordLayouts.h"
#include "frame/MatcherFrame.h"
#include "frame/MatcherType.h"
#include "frame/ScoreThreshold.h"
#include "frame/ValueNames.h"

namespace nmatch {

namespace {

constexpr NUInt kProbeRecordFlags = N_FLAG_RELOADABLE;
// The gallery record refers to the caller's buffer instead of copying it, which suffices because
// it is used only within one Next. The probe goes without this flag, since Next still reads its
// product type long after Start has returned.
constexpr NUInt kGalleryRecordFlags = N_FLAG_RELOADABLE | N_FLAG_REFERENCE_BUFFER;

// Low speed alone turns on the path mode and has the lowest bar for refining the fine result.
constexpr IrisSpeedPreset kLowSpeed = {NTrue, 1024, 65536};
constexpr IrisSpeedPreset kMediumSpeed = {NFalse, 1024, 131072};
// The coarse bar is higher, so fewer comparisons reach the fine stage, and the refine bar is the
// int32 maximum, which no smaller fine result can reach.
constexpr IrisSpeedPreset kHighSpeed = {NFalse, 1536, 2147483647};

IrisMatcher& AsIrisMatcher(void* matcher) { return *static_cast<IrisMatcher*>(matcher); }

// Other speeds keep the preset in force.
void ApplySpeed(IrisMatcher& matcher, NInt speed) {
  matcher.matchingSpeed = speed;
  if (speed == N_MATCHING_SPEED_LOW) matcher.preset = kLowSpeed;
  if (speed == N_MATCHING_SPEED_MEDIUM) matcher.preset = kMediumSpeed;
  if (speed == N_MATCHING_SPEED_HIGH) matcher.preset = kHighSpeed;
}

NResult SetMatchingSpeed(void* matcher, const void* pValue) {
  ApplySpeed(AsIrisMatcher(matcher), *static_cast<const NInt*>(pValue));
  return N_OK;
}

// The rotation is compared in steps of two; values below 2 become 2 and
// 128 becomes 127 before halving. The descriptor refuses values above 128.
void ApplyMaximalRotation(IrisMatcher& matcher, NByte rotation) {
  // The result lies between 1 and 63: 10 gives 5, 11 also gives 5, 0 is raised to 2 and gives 1,
  // and 128 is lowered to 127 and gives 63.
  matcher.rotationHalfRange = static_cast<NByte>(std::clamp<NByte>(rotation, 2, 127) / 2);
}

NResult SetMaximalRotation(void* matcher, const void* pValue) {
  ApplyMaximalRotation(AsIrisMatcher(matcher), *static_cast<const NByte*>(pValue));
  return N_OK;
}

// Rebuilds the rotation from its half, so a value may read back changed: 11 comes back as 10, 0 as
// 2 and 128 as 126.
NResult GetMaximalRotation(void* matcher, void* pValue) {
  *static_cast<NByte*>(pValue) = static_cast<NByte>(2 * AsIrisMatcher(matcher).rotationHalfRange);
  return N_OK;
}

constexpr NInt kIrisMatcherMinThreshold = 0;
// Limits are passed to the descriptors by address, so each is declared with the type its parameter
// names, here a byte and above an int32.
constexpr NByte kMaxRotation = 128;

// The offset of Use is counted from IrisNormalisation; the parent entry in the next table gives
// the place of that struct in the matcher.
constexpr NParameterDescriptor kNormalisation[] = {
    {.id = NEM_PARAMETER_NORMALIZATION_USE,
     .valueType = N_VALUE_TYPE_BOOL,
     .name = u"Use",
     .place = offsetof(IrisNormalisation, use)},
};
// MatchingSpeed has a place to be read from but a setter for writing, because the preset must
// follow it. MaximalRotation has no place at all, since the matcher holds only its half.
constexpr NParameterDescriptor kIrisMatcherParameters[] = {
    {.id = NEM_PARAMETER_NORMALIZATION,
     .name = u"Normalization",
     .place = offsetof(IrisMatcher, normalisation),
     .childCount = std::size(kNormalisation),
     .children = kNormalisation},
    {.id = NEM_PARAMETER_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingThreshold",
     .place = offsetof(IrisMatcher, matchingThreshold),
     .minValue = &kIrisMatcherMinThreshold},
    {.id = NEM_PARAMETER_MATCH_WITH_IRIVO20_RECORDS,
     .valueType = N_VALUE_TYPE_BOOL,
     .name = u"MatchWithIrivo20Records",
     .place = offsetof(IrisMatcher, matchWithIrivo20Records)},
    {.id = NEM_PARAMETER_MATCHING_SPEED,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingSpeed",
     .place = offsetof(IrisMatcher, matchingSpeed),
     .setter = SetMatchingSpeed,
     .enumerateValues = MatchingSpeedNames},
    {.id = NEM_PARAMETER_MAXIMAL_ROTATION,
     .valueType = N_VALUE_TYPE_BYTE,
     .name = u"MaximalRotation",
     .maxValue = &kMaxRotation,
     .getter = GetMaximalRotation,
     .setter = SetMaximalRotation},
};
constexpr NParameterDescriptor kIrisMatcherRoot = {.childCount = std::size(kIrisMatcherParameters),
                                                   .children = kIrisMatcherParameters};

NResult ResetIrisMatcher(HNObject hMatcher) {
  IrisMatcher& matcher = FieldsOf<IrisRecordKind>(hMatcher);
  // A running identification is ended before any value changes, as its probe copies belong to the
  // old half range.
  EndIfBusy<IrisRecordKind>(matcher);
  matcher.normalisation.use = NTrue;
  matcher.matchingThreshold = 48;
  // Speed and rotation go through the same helpers as the setters, so the derived fields follow:
  // the low preset, and a half range of 5.
  ApplySpeed(matcher, N_MATCHING_SPEED_LOW);
  ApplyMaximalRotation(matcher, 10);
  return N_OK;
}

// The parameter layer has copied the plain values; the values behind the
// setters are taken over as they are, with what they derived.
NResult CopyIrisMatcherParameters(HNObject hDestination, HNObject hSource) {
  // Checked before the first write, so a refused destination keeps its values.
  N_CHECK(CheckCopyTarget<IrisRecordKind>(hDestination));
  IrisMatcher& destination = FieldsOf<IrisRecordKind>(hDestination);
  const IrisMatcher& source = FieldsOf<IrisRecordKind>(hSource);
  destination.matchingSpeed = source.matchingSpeed;
  destination.preset = source.preset;
  // Only the half range is taken over, not the source's rotated copies; the destination makes its
  // own at its next Start.
  destination.rotationHalfRange = source.rotationHalfRange;
  return N_OK;
}

// The block and the gallery record are released while the matcher's fields can still be read;
// DisposeRecordMatcher takes the handle itself and so comes last.
void DisposeIrisMatcher(HNObject hMatcher) {
  IrisMatcher& matcher = FieldsOf<IrisRecordKind>(hMatcher);
  NFree(matcher.rotatedCopies);
  NObjectFree(matcher.galleryRecord);
  DisposeRecordMatcher<IrisRecordKind>(hMatcher);
}

constexpr NParameterSet kIrisMatcherParameterSet = RecordParameterSet<IrisRecordKind>(
    &kIrisMatcherRoot, ResetIrisMatcher, CopyIrisMatcherParameters);
constexpr NType kIrisMatcherType =
    MatcherType(u"NEMatcher", sizeof(IrisMatcher), DisposeIrisMatcher, &kIrisMatcherParameterSet);

// The cast is unchecked, so the handle must be that of an NERecord, as the two made in Construct
// are.
const NERecord& RecordOf(HNObject hRecord) { return *reinterpret_cast<const NERecord*>(hRecord); }

bool HasShape(const NEFeature& feature, const IrisCodeShape& shape) {
  return feature.SizeA == shape.rowBytes && feature.SizeB == shape.rows;
}

// The comparison is built for exactly these codes, and the matcher's code
// buffers hold no others.
NResult CheckCodeShapes(const NERecord& record) {
  const NList<NEFeature>& features = record.Features;
  // The count is tested first, so the items are not read when there are fewer than two. The order
  // is fixed, full code before small code, and further features are ignored.
  if (features.Count < 2 || !HasShape(features.Items[0], kFullCode) ||
      !HasShape(features.Items[1], kSmallCode)) {
    return nbase::Fail(N_E_FORMAT, texts::kIrisCodeShape);
  }
  return N_OK;
}

// Records of the Irivo 2.0 encoder carry 0 in the high byte of their
// product type; they are compared with those of the current encoder only
// when MatchWithIrivo20Records allows it.
bool OneFromIrivo20(const NERecord& probe, const NERecord& gallery) {
  const NInt probeEncoder = probe.CbeffProductType >> 8;
  const NInt galleryEncoder = gallery.CbeffProductType >> 8;
  // High bytes 0 and 1 give true; 0 and 0 give false, and so do 1 and 2, as neither of those is 0.
  return probeEncoder != galleryEncoder && (probeEncoder == 0 || galleryEncoder == 0);
}

NResult PrepareProbeCopies(IrisMatcher& matcher, const NERecord& probe) {
  const std::size_t size = RotatedCopiesSize(matcher.rotationHalfRange);
  if (size > matcher.rotatedCopiesCapacity) {
    void* block = nullptr;
    // The new block is obtained before the old one is freed, so a failed allocation leaves the old
    // block and its capacity as they were.
    N_CHECK(NAlloc(static_cast<NSizeType>(size), &block));
    NFree(matcher.rotatedCopies);
    matcher.rotatedCopies = static_cast<NByte*>(block);
    matcher.rotatedCopiesCapacity = static_cast<NSizeType>(size);
  }
  // Made anew at each Start, even when the block is kept, since both the probe and the half range
  // may have changed.
  matcher.probeCopies =
      MakeRotatedCopies(probe.Features.Items[0].Data, probe.Features.Items[1].Data,
                        matcher.rotationHalfRange, matcher.rotatedCopies);
  return N_OK;
}

}  // namespace

// The two records are created once and reloaded for each probe or gallery, so a comparison creates
// no record object.
NResult IrisRecordKind::Construct(IrisMatcher& matcher) {
  N_CHECK(NERecordCreate(1, 1, kProbeRecordFlags, &matcher.probeRecord));
  N_CHECK(NERecordCreate(1, 1, kGalleryRecordFlags, &matcher.galleryRecord));
  return N_OK;
}

NResult IrisRecordKind::Start(IrisMatcher& matcher, const void* pProbe, NSizeType probeSize,
                              NemMatchDetails** ppDetails) {
  N_CHECK(NERecordLoadFromMemory(matcher.probeRecord, pProbe, probeSize, 0, nullptr));
  const NERecord& probe = RecordOf(matcher.probeRecord);
  N_CHECK(CheckCodeShapes(probe));
  N_CHECK(PrepareProbeCopies(matcher, probe));
  // The details come last, so a probe that is refused leaves nothing for the caller to free.
  if (ppDetails != nullptr) N_CHECK(NewNemMatchDetails(ppDetails));
  return N_OK;
}

NResult IrisRecordKind::Next(IrisMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                             NemMatchDetails* pDetails, NInt* pScore) {
  N_CHECK(NERecordLoadFromMemory(matcher.galleryRecord, pGallery, gallerySize, 0, nullptr));
  const NERecord& gallery = RecordOf(matcher.galleryRecord);
  N_CHECK(CheckCodeShapes(gallery));
  // This needs both records, so it can't be settled in Start. It fails the call before a score is
  // written.
  if (!matcher.matchWithIrivo20Records && OneFromIrivo20(RecordOf(matcher.probeRecord), gallery)) {
    return nbase::Fail(N_E_FAILED, texts::kIrivo20Record);
  }
  // One unrotated copy of each code is enough here, because the rotations are on the probe's side.
  StoreByColumns(gallery.Features.Items[0].Data, kFullCode, 0, matcher.galleryFullCode);
  StoreByColumns(gallery.Features.Items[1].Data, kSmallCode, 0, matcher.gallerySmallCode);
  // The half range must still be the one the probe's copies were made for in Start.
  const NInt score =
      Thresholded(CompareIrisCodes(matcher.probeCopies, matcher.rotationHalfRange,
                                   {matcher.galleryFullCode, matcher.gallerySmallCode},
                                   matcher.preset, matcher.normalisation.use != 0),
                  matcher.matchingThreshold);
  if (pDetails != nullptr) {
    // Clears what an earlier gallery record left, as the same details can serve many calls.
    ResetDetails(*pDetails);
    pDetails->Score = score;
  }
  *pScore = score;
  return N_OK;
}

}  // namespace nmatch

HNType NEMatcherTypeOf(void) { return &nmatch::kIrisMatcherType; }
