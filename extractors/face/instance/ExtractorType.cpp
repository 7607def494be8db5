// The NLExtractor type: creation with the objects its settings imply,
// disposal, and the parameter operations that must respect a running stream.
#include "nbase/NObjectHelpers.h"
#include "common/AppendedFailure.h"
#include "face/encode/GaborGrid.h"
#include "face/instance/DetectorClassifiers.h"
#include "face/instance/ExtractorParameters.h"
#include "face/instance/NLExtractorObject.h"

namespace {

// The roll refinement scores a strip of candidate faces at one scale of 3
// with the upright cascade.
constexpr NUInt kFrontalStripWidth = 2993;
constexpr NUInt kFrontalStripHeight = 73;
constexpr NUInt kFrontalBorderX = 3;
constexpr NUInt kFrontalBorderY = 4;
constexpr NUInt kFrontalStride = 3000;
constexpr NUInt kFrontalRows = 82;
constexpr float kFrontalScale = 3.0F;

// The coder's frame and filter bank: a 151 x 151 face, 8 scales and 16
// orientations; a coarse grid of 9 x 9 points 15 pixels apart and a fine one
// of 29 x 29 points 5 pixels apart.
constexpr NInt kNormalisedSize = 151;
constexpr NInt kFilterScales = 8;
constexpr NInt kFilterOrientations = 16;
constexpr NInt kCoarseHalfCount = 4;
constexpr NInt kCoarseStep = 15;
constexpr NInt kFineHalfCount = 14;
constexpr NInt kFineStep = 5;

NResult CreateFrontalFaceClassifier(NleEyesParams& eyes) {
  N_CHECK(nle::CreateModelClassifier(kFrontalStripWidth, kFrontalStripHeight, 0,
                                     &eyes.FrontalFaceClassifier));
  return NleCascadeClassifierSetIntegral(eyes.FrontalFaceClassifier, nullptr, kFrontalStride,
                                         kFrontalRows, kFrontalBorderX, kFrontalBorderY,
                                         kFrontalScale, kFrontalScale, kFrontalScale);
}

NResult CreateGrids(NleExtractParams& extract) {
  extract.NormalizedWidth = kNormalisedSize;
  extract.NormalizedHeight = kNormalisedSize;
  extract.FilterScaleCount = kFilterScales;
  extract.FilterOrientationCount = kFilterOrientations;
  extract.CoarseGridPointCount = (2 * kCoarseHalfCount + 1) * (2 * kCoarseHalfCount + 1);
  N_CHECK(NleGaborGridCreate(kCoarseHalfCount, kCoarseStep, kCoarseStep, &extract,
                             &extract.CoarseGrid));
  return NleGaborGridCreate(kFineHalfCount, kFineStep, kFineStep, &extract, &extract.FineGrid);
}

NResult CreateStreamLists(NleStreamParams& stream) {
  N_CHECK(nbase::ListInit(stream.Frames));
  N_CHECK(nbase::ListInit(stream.Details));
  return nbase::ListInit(stream.Templates);
}

// Fills a zero-filled instance; what it made before a failure is left for
// Dispose.
NResult Construct(NLExtractor& extractor) {
  N_CHECK(CreateFrontalFaceClassifier(extractor.Eyes));
  N_CHECK(CreateGrids(extractor.Extract));
  N_CHECK(CreateStreamLists(extractor.Stream));
  return NleSetDefaultParameters(&extractor);
}

// Also frees instances that only NObjectCreate and the reset filled, as the
// parameter functions make to read defaults.
void Dispose(HNObject hObject) {
  NLExtractor& extractor = NleExtractorOf(hObject);
  NleFreeClassifiers(&extractor.Face);
  NleCascadeClassifierFree(extractor.Eyes.FrontalFaceClassifier);
  NleGaborGridFree(extractor.Extract.CoarseGrid);
  NleGaborGridFree(extractor.Extract.FineGrid);
  NleReleaseStreamItems(&extractor.Stream);
  nbase::ListFree(extractor.Stream.Frames);
  nbase::ListFree(extractor.Stream.Details);
  nbase::ListFree(extractor.Stream.Templates);
  NObjectFreeInstance(hObject);
}

NResult Reset(HNObject hObject) {
  if (hObject == nullptr) return N_OK;
  return NleSetDefaultParameters(&NleExtractorOf(hObject));
}

// The settings stay fixed for the whole of a stream.
NResult RefuseWhileStreaming(const NLExtractor& extractor) {
  return extractor.Stream.StreamActive ? nbase::Fail(N_E_INVALID_OPERATION) : N_OK;
}

NResult CanModify(HNObject hObject, NInt, NInt) {
  return RefuseWhileStreaming(NleExtractorOf(hObject));
}

// The core has copied every plain value. The values behind hooks are copied
// here so that what they imply follows: the classifiers are rebuilt once for
// the new roll range, step and IODs, and the translation types come with the
// template size and are then taken over as the source holds them, in case
// they were set one by one.
NResult CopyParameters(HNObject hDestination, HNObject hSource) {
  NLExtractor& destination = NleExtractorOf(hDestination);
  const NLExtractor& source = NleExtractorOf(hSource);
  N_CHECK(RefuseWhileStreaming(destination));
  NleFaceParams& face = destination.Face;
  face.MinIod = source.Face.MinIod;
  face.MaxIod = source.Face.MaxIod;
  face.ConfidenceThreshold = source.Face.ConfidenceThreshold;
  face.MaxRollAngleDeviation = source.Face.MaxRollAngleDeviation;
  face.ImageRatioStep = source.Face.ImageRatioStep;
  N_CHECK(NleRebuildClassifiers(&face));
  NleExtractParams& extract = destination.Extract;
  N_CHECK(NleSetTemplateSize(&extract, source.Extract.TemplateSize));
  extract.CenterTranslType = source.Extract.CenterTranslType;
  extract.CornerTranslType = source.Extract.CornerTranslType;
  extract.SideTranslType = source.Extract.SideTranslType;
  extract.CompressedTemplateSize = source.Extract.CompressedTemplateSize;
  return N_OK;
}

constexpr NParameterSet kParameterSet = {.root = &nle::kExtractorParameterRoot,
                                         .reset = Reset,
                                         .canModify = CanModify,
                                         .copyParameters = CopyParameters};

constexpr NType kType = {.name = u"NLExtractor",
                         .parentTypeOf = NObjectTypeOf,
                         .instanceSize = sizeof(NLExtractor),
                         .dispose = Dispose,
                         .parameters = &kParameterSet};

}  // namespace

HNType NLExtractorTypeOf(void) { return &kType; }

NResult NleCreate(HNLExtractor* phExtractor) {
  NErrorReset();
  if (phExtractor == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"pHExtractor is NULL", u"pHExtractor");
  }
  *phExtractor = nullptr;
  HNObject hObject = nullptr;
  NResult result = NObjectCreate(&kType, &hObject);
  if (NSucceeded(result)) {
    result = Construct(NleExtractorOf(hObject));
    if (NFailed(result)) Dispose(hObject);
  }
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  *phExtractor = hObject;
  return N_OK;
}
