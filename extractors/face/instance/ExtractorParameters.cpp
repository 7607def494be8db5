// The descriptors of the extractor's parameters: their ids, types, places,
// bounds and names, and the hooks of the values that imply more than
// themselves (the IOD pair, the stored confidence, the classifier set, the
// translation types of a template size).
#include "face/instance/ExtractorParameters.h"

#include <cfloat>
#include <cmath>
#include <iterator>

#include "nbase/NCheck.h"
#include "common/ParameterDescriptors.h"
#include "face/instance/NLExtractorObject.h"
#include "face/instance/TemplateSizes.h"

namespace nle {

namespace {

using nfeatures::Group;
using nfeatures::Value;

// T must be the C++ type of the descriptor's valueType (NShort for INT16, float for FLOAT),
// because pValue carries no type and a wrong T would read the wrong bytes.
template <typename T>
T ValueAt(const void* pValue) {
  return *static_cast<const T*>(pValue);
}

// A hook gets the start of its group's block, not the extractor, so a face hook can reach the Face
// settings and classifiers but none of the other groups.
NleFaceParams& FaceOf(void* group) { return *static_cast<NleFaceParams*>(group); }

// The IOD hooks keep MinIod <= MaxIod by moving the other bound along, and
// rescan only when the bound they set really changed.
NResult SetMinIod(void* group, const void* pValue) {
  // The hook does no range check of its own; the bounds 10..16384 stand in the kFace entry.
  NleFaceParams& face = FaceOf(group);
  const NInt value = ValueAt<NInt>(pValue);
  const NInt old = face.MinIod;
  face.MinIod = value;
  // With the defaults 40 and 4000, a MinIod of 5000 also lifts MaxIod to 5000. This has to come
  // before NleApplyScaleRange, which derives the smallest and largest scale from both fields.
  if (face.MaxIod < value) face.MaxIod = value;
  // An equal value cannot have moved MaxIod either, as the pair was already in order, so the scale
  // ranges still hold. When the rescan fails, its error is returned and the new IODs stay stored.
  return value != old ? NleApplyScaleRange(&face) : N_OK;
}

NResult SetMaxIod(void* group, const void* pValue) {
  NleFaceParams& face = FaceOf(group);
  const NInt value = ValueAt<NInt>(pValue);
  const NInt old = face.MaxIod;
  face.MaxIod = value;
  // The mirror case: with MinIod at 40, a MaxIod of 30 pulls MinIod down to 30, leaving a range of
  // one distance.
  if (value < face.MinIod) face.MinIod = value;
  return value != old ? NleApplyScaleRange(&face) : N_OK;
}

// The public 0..100 is held as 25 + v / 2, the scale of the detector's window
// scores; 0 stays 0 so that it lets every face through.
NResult GetConfidenceThreshold(void* group, void* pValue) {
  NErrorReset();
  // Undoes the mapping of SetConfidenceThreshold: a stored 62.5 reads back as (62.5 - 25) * 2 =
  // 75. A stored 0 needs its own case, since the formula would turn it into -50.
  const double stored = FaceOf(group).ConfidenceThreshold;
  *static_cast<double*>(pValue) = stored < DBL_EPSILON ? 0.0 : (stored - 25) * 2;
  return N_OK;
}

// NaN is refused with the values outside 0..100: stored, it would make every
// comparison of the detector false.
NResult SetConfidenceThreshold(void* group, const void* pValue) {
  NErrorReset();
  const double value = ValueAt<double>(pValue);
  // The test is written as a negated "inside the range" because comparisons with NaN are false;
  // "value < 0 || value > 100" would let NaN through.
  if (!(value >= 0 && value <= 100)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"pValue is out of range", u"pValue");
  }
  // 75 is stored as 62.5 and 100 as 75. Stored values are therefore either 0 or from 25 to 75, and
  // the getter relies on that gap to recognise 0. Code that writes the field directly, as the
  // defaults do, must use this stored form.
  FaceOf(group).ConfidenceThreshold = value < DBL_EPSILON ? 0.0 : 25 + value / 2;
  return N_OK;
}

// The classifier set follows the roll range and the scale step; both hooks
// keep the value even when the rebuild fails, which leaves no classifiers.
NResult SetMaxRollAngleDeviation(void* group, const void* pValue) {
  NleFaceParams& face = FaceOf(group);
  const NShort value = ValueAt<NShort>(pValue);
  const NShort old = face.MaxRollAngleDeviation;
  // Stored before the rebuild because BuildClassifiers reads the field to choose the number of
  // cascades: 15 gives one, 16 to 45 three and 46 five, as far as the model table reaches.
  face.MaxRollAngleDeviation = value;
  // The test is on the angle, not on the resulting count, so going from 20 to 40 rebuilds although
  // both need three cascades. The rebuild also applies the scale range, so no separate call is
  // needed.
  return value != old ? NleRebuildClassifiers(&face) : N_OK;
}

NResult SetImageRatioStep(void* group, const void* pValue) {
  NleFaceParams& face = FaceOf(group);
  const float value = ValueAt<float>(pValue);
  const float old = face.ImageRatioStep;
  face.ImageRatioStep = value;
  // Floats are compared with a tolerance, so a step that differs by rounding alone is stored
  // without the cost of a rebuild. A larger change alters the powers of the step that
  // NleApplyScaleRange uses as scale limits.
  return std::fabs(value - old) > FLT_EPSILON ? NleRebuildClassifiers(&face) : N_OK;
}

// Setting the size also overwrites the three translation types. A caller that wants its own types
// must set them after the size, the order that CopyParameters follows too.
NResult SetTemplateSize(void* group, const void* pValue) {
  return NleSetTemplateSize(static_cast<NleExtractParams*>(group), ValueAt<NInt>(pValue));
}

// Compression keeps 1, 5 or 9 subrecords; VeryLarge is no destination.
NResult SetCompressedTemplateSize(void* group, const void* pValue) {
  const NInt value = ValueAt<NInt>(pValue);
  // The kExtract entry has no minValue or maxValue, so this test is what limits the value. It also
  // has to precede the cast to NleTemplateSize below.
  if (value != nletsSmall && value != nletsMedium && value != nletsLarge) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"pValue is out of range", u"pValue");
  }
  static_cast<NleExtractParams*>(group)->CompressedTemplateSize =
      static_cast<NleTemplateSize>(value);
  return N_OK;
}


// Shorthand for a switch without bounds or hooks. It is constexpr so that the tables below stay
// compile-time constants.
constexpr NParameterDescriptor Bool(NInt id, const NWChar* name, NUInt place) {
  return Value(id, N_VALUE_TYPE_BOOL, name, place);
}


// Descriptors point to their bounds instead of holding them, so each bound is a named constant
// with static storage. Its type has to match the valueType of the entries that use it: NShort for
// the roll, float for the ratio step, double for the angles.
constexpr NInt kZeroInt = 0;
constexpr NInt kMinIodBound = 10;
constexpr NInt kMaxIodBound = 16384;
constexpr NShort kMinRoll = 0;
constexpr NShort kMaxRoll = 180;
// The floats next above 1 and next below 2: both ends are refused.
constexpr float kMinRatioStep = 1.0F + FLT_EPSILON;
// A step of exactly 1 must stay out because StepsTo divides by log(step), which would be 0.
constexpr float kMaxRatioStep = 2.0F - FLT_EPSILON;
constexpr double kZeroDouble = 0.0;
constexpr double kRightAngle = 90.0;
constexpr double kFullTurn = 360.0;
constexpr double kMaxRadiusCoef = 10.0;
constexpr double kMaxPercent = 100.0;
// -1 has to be allowed, being one of the types that the Large template size sets (2, -1, 0).
constexpr NInt kMinTranslType = -1;
constexpr NInt kMaxTranslType = 3;
constexpr NInt kMinPhnRadius = 2;
constexpr NInt kMaxPhnRadius = 128;
constexpr NInt kOne = 1;
constexpr NInt kMaxBestRecords = 16;
constexpr NInt kMaxRecordsPerTemplate = 255;

// Places of the leaves inside their group's block.
#define NLE_FACE(field) offsetof(NleFaceParams, field)
// These offsets count from the start of the group's own block; the block's offset inside
// NLExtractor is given separately in kGroups.
#define NLE_EYES(field) offsetof(NleEyesParams, field)
#define NLE_EXTRACT(field) offsetof(NleExtractParams, field)
#define NLE_STREAM(field) offsetof(NleStreamParams, field)

// Settings that other state depends on carry a setter; the plain switches have none.
// ConfidenceThreshold is the one entry with a getter, because its stored form differs from its
// public one. It has no bounds here, since its setter checks 0..100 on the public scale.
constexpr NParameterDescriptor kFace[] = {
    {.id = NLE_PARAMETER_MIN_IOD,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MinIod",
     .place = NLE_FACE(MinIod),
     .minValue = &kMinIodBound,
     .maxValue = &kMaxIodBound,
     .setter = SetMinIod},
    {.id = NLE_PARAMETER_MAX_IOD,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MaxIod",
     .place = NLE_FACE(MaxIod),
     .minValue = &kMinIodBound,
     .maxValue = &kMaxIodBound,
     .setter = SetMaxIod},
    {.id = NLE_PARAMETER_CONFIDENCE_THRESHOLD,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"ConfidenceThreshold",
     .place = NLE_FACE(ConfidenceThreshold),
     .getter = GetConfidenceThreshold,
     .setter = SetConfidenceThreshold},
    Bool(NLE_PARAMETER_FAVOR_LARGEST_FACE, u"FavorLargestFace", NLE_FACE(FavorLargestFace)),
    {.id = NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION,
     .valueType = N_VALUE_TYPE_INT16,
     .name = u"MaxRollAngleDeviation",
     .place = NLE_FACE(MaxRollAngleDeviation),
     .minValue = &kMinRoll,
     .maxValue = &kMaxRoll,
     .setter = SetMaxRollAngleDeviation},
    Bool(NLE_PARAMETER_DEINTERLACE, u"Deinterlace", NLE_FACE(Deinterlace)),
    Bool(NLE_PARAMETER_STRETCH_CONTRAST, u"StretchContrast", NLE_FACE(StretchContrast)),
    {.id = NLE_PARAMETER_IMAGE_RATIO_STEP,
     .valueType = N_VALUE_TYPE_FLOAT,
     .name = u"ImageRatioStep",
     .place = NLE_FACE(ImageRatioStep),
     .minValue = &kMinRatioStep,
     .maxValue = &kMaxRatioStep,
     .setter = SetImageRatioStep},
};

// A single pointer after the place is the lower bound, so the integers here must be at least 0 and
// have no upper bound.
constexpr NParameterDescriptor kEyes[] = {
    Bool(NLE_PARAMETER_USE_RADIAL_SYMMETRY, u"UseRadialSymmetry", NLE_EYES(UseRadialSymmetry)),
    Value(NLE_PARAMETER_OBSERVE_X, N_VALUE_TYPE_INT32, u"ObserveX", NLE_EYES(ObserveX), &kZeroInt),
    Value(NLE_PARAMETER_OBSERVE_Y, N_VALUE_TYPE_INT32, u"ObserveY", NLE_EYES(ObserveY), &kZeroInt),
    Value(NLE_PARAMETER_MIN_RADIUS, N_VALUE_TYPE_INT32, u"MinRadius", NLE_EYES(MinRadius),
          &kZeroInt),
    Value(NLE_PARAMETER_MAX_RADIUS, N_VALUE_TYPE_INT32, u"MaxRadius", NLE_EYES(MaxRadius),
          &kZeroInt),
    Value(NLE_PARAMETER_RSV_THRESHOLD, N_VALUE_TYPE_INT32, u"RsvThreshold", NLE_EYES(RsvThreshold),
          &kZeroInt),
    Value(NLE_PARAMETER_RSA_THRESHOLD, N_VALUE_TYPE_FLOAT, u"RsaThreshold", NLE_EYES(RsaThreshold)),
    Value(NLE_PARAMETER_RSC_THRESHOLD, N_VALUE_TYPE_FLOAT, u"RscThreshold", NLE_EYES(RscThreshold)),
    Bool(NLE_PARAMETER_USE_FRONTAL_FACE_CLASSIFIER, u"UseFrontalFaceClassifier",
         NLE_EYES(UseFrontalFaceClassifier)),
};

// The two template sizes carry enumerateValues in place of bounds and share TemplateSizeNames;
// which sizes are accepted is left to their setters. The grids, filter counts and normalised size
// in the same block are not parameters and so have no entry.
constexpr NParameterDescriptor kExtract[] = {
    Bool(NLE_PARAMETER_USE_DETECTED_EYES, u"UseDetectedEyes", NLE_EXTRACT(UseDetectedEyes)),
    {.id = NLE_PARAMETER_TEMPLATE_SIZE,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"TemplateSize",
     .place = NLE_EXTRACT(TemplateSize),
     .setter = SetTemplateSize,
     .enumerateValues = TemplateSizeNames},
    Bool(NLE_PARAMETER_CHECK_TOO_CLOSE_TO_IMAGE_BORDER, u"CheckTooCloseToImageBorder",
         NLE_EXTRACT(CheckTooCloseToImageBorder)),
    Value(NLE_PARAMETER_YAW_ANGLE, N_VALUE_TYPE_DOUBLE, u"YawAngle", NLE_EXTRACT(YawAngle),
          &kZeroDouble, &kRightAngle),
    Value(NLE_PARAMETER_PITCH_ANGLE, N_VALUE_TYPE_DOUBLE, u"PitchAngle", NLE_EXTRACT(PitchAngle),
          &kZeroDouble, &kRightAngle),
    Value(NLE_PARAMETER_ROLL_ANGLE, N_VALUE_TYPE_DOUBLE, u"RollAngle", NLE_EXTRACT(RollAngle),
          &kZeroDouble, &kFullTurn),
    Value(NLE_PARAMETER_RADIUS_COEF, N_VALUE_TYPE_DOUBLE, u"RadiusCoef", NLE_EXTRACT(RadiusCoef),
          &kZeroDouble, &kMaxRadiusCoef),
    Value(NLE_PARAMETER_CENTER_TRANSL_TYPE, N_VALUE_TYPE_INT32, u"CenterTranslType",
          NLE_EXTRACT(CenterTranslType), &kMinTranslType, &kMaxTranslType),
    Value(NLE_PARAMETER_CORNER_TRANSL_TYPE, N_VALUE_TYPE_INT32, u"CornerTranslType",
          NLE_EXTRACT(CornerTranslType), &kMinTranslType, &kMaxTranslType),
    Value(NLE_PARAMETER_SIDE_TRANSL_TYPE, N_VALUE_TYPE_INT32, u"SideTranslType",
          NLE_EXTRACT(SideTranslType), &kMinTranslType, &kMaxTranslType),
    Bool(NLE_PARAMETER_USE_GEOMETRIC_NORMALIZATION, u"UseGeometricNormalization",
         NLE_EXTRACT(UseGeometricNormalization)),
    Value(NLE_PARAMETER_CORRECTION_ANGLE, N_VALUE_TYPE_INT32, u"CorrectionAngle",
          NLE_EXTRACT(CorrectionAngle)),
    Value(NLE_PARAMETER_NUMERATOR, N_VALUE_TYPE_INT32, u"Numerator", NLE_EXTRACT(Numerator)),
    Value(NLE_PARAMETER_DENOMINATOR, N_VALUE_TYPE_INT32, u"Denominator", NLE_EXTRACT(Denominator)),
    Value(NLE_PARAMETER_UP_DENOMINATOR, N_VALUE_TYPE_INT32, u"UpDenominator",
          NLE_EXTRACT(UpDenominator)),
    Bool(NLE_PARAMETER_CHECK_FACE_QUALITY, u"CheckFaceQuality", NLE_EXTRACT(CheckFaceQuality)),
    Value(NLE_PARAMETER_FACE_QUALITY_THRESHOLD, N_VALUE_TYPE_BYTE, u"FaceQualityThreshold",
          NLE_EXTRACT(FaceQualityThreshold)),
    Bool(NLE_PARAMETER_USE_PHOTOMETRIC_NORMALIZATION, u"UsePhotometricNormalization",
         NLE_EXTRACT(UsePhotometricNormalization)),
    Bool(NLE_PARAMETER_USE_PHN_SQI_WITH_GLOBAL_HIST_EQ, u"UsePhnSqiWithGlobalHistEq",
         NLE_EXTRACT(UsePhnSqiWithGlobalHistEq)),
    Bool(NLE_PARAMETER_USE_PHN_DOG, u"UsePhnDog", NLE_EXTRACT(UsePhnDog)),
    Bool(NLE_PARAMETER_USE_PHN_LOCAL_HIST_EQ, u"UsePhnLocalHistEq", NLE_EXTRACT(UsePhnLocalHistEq)),
    Bool(NLE_PARAMETER_USE_PHN_LOCAL_NORMALIZATION, u"UsePhnLocalNormalization",
         NLE_EXTRACT(UsePhnLocalNormalization)),
    Bool(NLE_PARAMETER_USE_PHN_SUM_OF_LHE_AND_LN, u"UsePhnSumOfLheAndLN",
         NLE_EXTRACT(UsePhnSumOfLheAndLN)),
    Bool(NLE_PARAMETER_SUM_PHOTOMETRIC_NORMALIZATIONS, u"SumPhotometricNormalizations",
         NLE_EXTRACT(SumPhotometricNormalizations)),
    Value(NLE_PARAMETER_PHN_SQI_BLUR_RADIUS, N_VALUE_TYPE_INT32, u"PhnSqiBlurRadius",
          NLE_EXTRACT(PhnSqiBlurRadius), &kMinPhnRadius, &kMaxPhnRadius),
    Value(NLE_PARAMETER_PHN_LOCAL_NORMALIZATION_RADIUS, N_VALUE_TYPE_INT32,
          u"PhnLocalNormalizationRadius", NLE_EXTRACT(PhnLocalNormalizationRadius), &kMinPhnRadius,
          &kMaxPhnRadius),
    Value(NLE_PARAMETER_PHN_LOCAL_HIST_EQ_RADIUS, N_VALUE_TYPE_INT32, u"PhnLocalHistEqRadius",
          NLE_EXTRACT(PhnLocalHistEqRadius), &kMinPhnRadius, &kMaxPhnRadius),
    Bool(NLE_PARAMETER_USE_CLUSTER_NORMALIZATION, u"UseClusterNormalization",
         NLE_EXTRACT(UseClusterNormalization)),
    Bool(NLE_PARAMETER_COMPRESS, u"Compress", NLE_EXTRACT(Compress)),
    {.id = NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"CompressedTemplateSize",
     .place = NLE_EXTRACT(CompressedTemplateSize),
     .setter = SetCompressedTemplateSize,
     .enumerateValues = TemplateSizeNames},
    Bool(NLE_PARAMETER_DEINTERLACE_VERTICALLY, u"DeinterlaceVertically",
         NLE_EXTRACT(DeinterlaceVertically)),
};

// StreamActive and DurationInFrames are left out because they are not settings a caller may change
// through the tree. The defaults 5 and 4 lie inside the bounds 1..16 and 1..255.
constexpr NParameterDescriptor kStream[] = {
    Value(NLE_PARAMETER_BEST_RECORD_COUNT, N_VALUE_TYPE_INT32, u"BestRecordCount",
          NLE_STREAM(BestRecordCount), &kOne, &kMaxBestRecords),
    Bool(NLE_PARAMETER_USE_LIVENESS_CHECK, u"UseLivenessCheck", NLE_STREAM(UseLivenessCheck)),
    Value(NLE_PARAMETER_LIVENESS_THRESHOLD, N_VALUE_TYPE_DOUBLE, u"LivenessThreshold",
          NLE_STREAM(LivenessThreshold), &kZeroDouble, &kMaxPercent),
    Value(NLE_PARAMETER_MAX_RECORDS_PER_TEMPLATE, N_VALUE_TYPE_INT32, u"MaxRecordsPerTemplate",
          NLE_STREAM(MaxRecordsPerTemplate), &kOne, &kMaxRecordsPerTemplate),
};

// The place is spelled out with offsetof because this block has no macro of its own.
// NleSetDefaultParameters does not write this group.
constexpr NParameterDescriptor kGeneralization[] = {
    Value(NLE_PARAMETER_GENERALIZATION_UNUSED, N_VALUE_TYPE_INT32, u"Unused",
          offsetof(NleGeneralizationParams, Unused)),
};

#undef NLE_FACE
#undef NLE_EYES
#undef NLE_EXTRACT
#undef NLE_STREAM

// A leaf's address is the instance plus the group's offset here plus the leaf's own place. The
// offset and the child table of a group must therefore name the same block: pairing Eyes with
// kFace would make the face hooks cast the wrong memory.
constexpr NParameterDescriptor kGroups[] = {
    Group(NLE_PARAMETER_FACE, u"Face", offsetof(NLExtractor, Face), kFace),
    Group(NLE_PARAMETER_EYES, u"Eyes", offsetof(NLExtractor, Eyes), kEyes),
    Group(NLE_PARAMETER_EXTRACT, u"Extract", offsetof(NLExtractor, Extract), kExtract),
    Group(NLE_PARAMETER_STREAM, u"Stream", offsetof(NLExtractor, Stream), kStream),
    Group(NLE_PARAMETER_GENERALIZATION, u"Generalization", offsetof(NLExtractor, Generalization),
          kGeneralization),
};

}  // namespace

// Stands outside the unnamed namespace because ExtractorType.cpp refers to it. A constexpr object
// would be local to this source, but the extern declaration in the included header gives it
// external linkage. The count follows kGroups, so a new group needs no change here.
constexpr NParameterDescriptor kExtractorParameterRoot = {.childCount = std::size(kGroups),
                                                          .children = kGroups};

}  // namespace nle
