#include "face/extract/ExtractInternal.h"

#include <algorithm>
#include <cmath>

#include "nbase/NCheck.h"
#include "NImageOperations.h"
#include "common/AppendedFailure.h"
#include "common/GrayRaster.h"
#include "common/ObjectOwner.h"
#include "common/ScratchBlock.h"
#include "face/encode/GaborGrid.h"
#include "face/encode/SubrecordCoding.h"
#include "face/extract/PoseVariants.h"
#include "face/frame/Interlace.h"
#include "face/locate/EyeLocation.h"
#include "face/locate/PositionRounding.h"
#include "face/normalise/GeometricNormalisation.h"
#include "face/normalise/PhotometricNormalisation.h"
#include "face/quality/FaceQuality.h"
#include "face/templates/FaceProductType.h"

namespace {

// A line difference at least this large is worth the interlace score, and a
// score above the second value is combing.
constexpr NInt kCombingDifference = 10;
constexpr double kCombingScore = 0.5;

double EyeDistance(const NlePoint& first, const NlePoint& second) {
  const double dx = static_cast<double>(second.X) - first.X;
  const double dy = static_cast<double>(second.Y) - first.Y;
  return std::sqrt(dx * dx + dy * dy);
}

// Each eye must lie a quarter eye distance from the sides and top, and five
// times that from the bottom, where the face continues below the eyes.
bool TooCloseToBorder(const NlePoint& first, const NlePoint& second, NUInt width, NUInt height) {
  const auto m = static_cast<NLong>(EyeDistance(first, second) / 4.0 + 0.5);
  for (const NlePoint& eye : {first, second}) {
    if (eye.X < m || eye.X > NLong{width} - m || eye.Y < m || eye.Y > NLong{height} - 5 * m) {
      return true;
    }
  }
  return false;
}

// The status of a face whose quality is below threshold: the first measure
// that falls short.
NInt QualityStatus(const NleFaceQualityDetails& quality, NByte threshold) {
  if (quality.CountQuality < threshold) return nleesCountQualityTooLow;
  if (quality.ConstantsQuality < threshold) return nleesConstantsQualityTooLow;
  return nleesSharpnessQualityTooLow;
}

NResult CreateFaceImage(const NleExtractParams& params, nfeatures::ObjectOwner& image) {
  HNImage hImage = nullptr;
  N_CHECK(NImageCreate(NPF_GRAY8, static_cast<NUInt>(params.NormalizedWidth),
                       static_cast<NUInt>(params.NormalizedHeight),
                       static_cast<NUInt>(params.NormalizedWidth), 0, 0, &hImage));
  image.reset(hImage);
  return N_OK;
}

NResult RequireGrid(const NleGaborGrid* grid, const NWChar* message) {
  return grid != nullptr ? N_OK : nbase::Fail(N_E_ARGUMENT_NULL, message, u"pParams");
}

// The image the face is taken from: the caller's, or a deinterlaced clone
// of it when the face region shows combing.
NResult WorkingImage(const NleExtractParams& params, HNImage hImage, const NleFace& box,
                     nfeatures::ObjectOwner& clone, HNImage* pWorking) {
  *pWorking = hImage;
  nfeatures::GrayRaster raster{};
  N_CHECK(nfeatures::RequireGrayRaster(hImage, u"hImage is invalid", u"hImage", &raster));
  const bool columns = params.DeinterlaceVertically != 0;
  // -1: the box has no line pair inside the image, nothing to judge.
  if (nle::LineDifference(raster, box, columns) < kCombingDifference) return N_OK;
  double score = 0.0;
  N_CHECK(nle::InterlaceScore(raster, box, columns, &score));
  if (score <= kCombingScore) return N_OK;
  HNImage hClone = nullptr;
  N_CHECK(NImageClone(hImage, &hClone));
  clone.reset(hClone);
  N_CHECK(NleDeinterlace(hClone, params.DeinterlaceVertically));
  *pWorking = hClone;
  return N_OK;
}

class VariantCoder {
 public:
  VariantCoder(const NleExtractParams& params, HNImage hWorking, const NlePoint& first,
               const NlePoint& second, HNLRecord hRecord)
      : params_(params), working_(hWorking), first_(first), second_(second), record_(hRecord) {}

  // The images and the jet buffer, sized for the largest grid used.
  NResult Prepare() {
    N_CHECK(CreateFaceImage(params_, geometric_));
    if (params_.UsePhotometricNormalization) N_CHECK(CreateFaceImage(params_, photometric_));
    NULong responses = 0;
    for (const nle::PoseVariant& variant : nle::kPoseVariants) {
      const NInt type = nle::TranslationType(variant, params_);
      if (type == -1) continue;
      const NleGaborGrid* grid = GridOf(type);
      N_CHECK(RequireGrid(
          grid, type == 0 ? u"pParams->CoarseGrid is NULL" : u"pParams->FineGrid is NULL"));
      // The grids are built by the extractor to fixed sizes, so these
      // products stay small.
      const NULong points =
          NULong{static_cast<NUInt>(grid->PointCountX)} * static_cast<NUInt>(grid->PointCountY);
      responses = std::max(responses, points * static_cast<NUInt>(NleGaborJetLength(*grid)));
    }
    if (responses == 0) return N_OK;
    return nfeatures::AllocateScratch(responses, jets_);
  }

  // Warps the face of one variant; for the centre variant also the quality
  // check, whose *pRejection (0 when the face passes) ends the extraction.
  NResult Normalise(const nle::PoseVariant& variant, NInt* pRejection) {
    N_CHECK(NleNormalizeGeometry(&first_, &second_, working_, geometric_.get(),
                                 nle::YawRadians(variant, params_),
                                 nle::PitchRadians(variant, params_)));
    if (variant.kind == nle::PoseKind::Centre) N_CHECK(CheckQuality(pRejection));
    return N_OK;
  }

  NResult Code(NInt type) {
    HNImage face = geometric_.get();
    if (params_.UsePhotometricNormalization) {
      N_CHECK(NleNormalizePhotometric(face, &params_, photometric_.get()));
      face = photometric_.get();
    }
    N_CHECK(NleComputeJets(GridOf(type), face, jets_.get()));
    if (type == 0) return NleEncodeCoarse(&params_, record_, jets_.get());
    return NleEncodeShifted(type, &params_, jets_.get(), record_);
  }

 private:
  const NleGaborGrid* GridOf(NInt type) const {
    return type == 0 ? params_.CoarseGrid : params_.FineGrid;
  }

  NResult CheckQuality(NInt* pRejection) {
    NByte quality = 255;
    if (params_.CheckFaceQuality) {
      NleFaceQualityDetails details{};
      N_CHECK(NleComputeFaceQuality(geometric_.get(), &details));
      quality = details.OverallQuality;
      if (quality < params_.FaceQualityThreshold) {
        *pRejection = QualityStatus(details, params_.FaceQualityThreshold);
        return N_OK;
      }
    }
    return NLRecordSetQuality(record_, quality);
  }

  const NleExtractParams& params_;
  HNImage working_;
  NlePoint first_;
  NlePoint second_;
  HNLRecord record_;
  nfeatures::ObjectOwner geometric_;
  nfeatures::ObjectOwner photometric_;
  nfeatures::Scratch<double> jets_;
};

NResult ExtractInternal(const NleExtractParams& params, HNImage hImage,
                        const NleDetectionDetails& details, NInt* pStatus, HNLRecord hRecord) {
  NlePoint first{details.LeftEyeCenter.X, details.LeftEyeCenter.Y};
  NlePoint second{details.RightEyeCenter.X, details.RightEyeCenter.Y};
  if (!params.UseDetectedEyes && details.FaceAvailable) {
    NleDefaultEyes(&details.Face, details.Face.Roll, &first, &second);
  }
  if (params.CheckTooCloseToImageBorder) {
    NUInt width = 0;
    NUInt height = 0;
    N_CHECK(NImageGetWidth(hImage, &width));
    N_CHECK(NImageGetHeight(hImage, &height));
    if (TooCloseToBorder(first, second, width, height)) {
      *pStatus = nleesEyeTooCloseToBorder;
      return N_OK;
    }
  }
  const NleFace box = details.FaceAvailable ? details.Face : NleFaceFromEyes(first, second);
  nfeatures::ObjectOwner clone;
  HNImage hWorking = nullptr;
  N_CHECK(WorkingImage(params, hImage, box, clone, &hWorking));

  VariantCoder coder(params, hWorking, first, second, hRecord);
  N_CHECK(coder.Prepare());
  for (const nle::PoseVariant& variant : nle::kPoseVariants) {
    const NInt type = nle::TranslationType(variant, params);
    if (type == -1) continue;
    NInt rejection = nleesNone;
    N_CHECK(coder.Normalise(variant, &rejection));
    if (rejection != nleesNone) {
      *pStatus = rejection;
      return N_OK;
    }
    N_CHECK(coder.Code(type));
  }
  N_CHECK(NLRecordSetCbeffProductType(hRecord, nle::kFaceProductType));
  *pStatus = nleesTemplateCreated;
  return N_OK;
}

}  // namespace

NleFace NleFaceFromEyes(const NlePoint& first, const NlePoint& second) {
  const double d = EyeDistance(first, second);
  const NlePoint& leftmost = first.X < second.X ? first : second;
  // Eyes given by a caller may lie anywhere: a box beyond the int32 range is
  // cut to it rather than converted out of range.
  NleFace face{};
  face.X = nle::TruncToInt(leftmost.X - d / 2);
  face.Y = nle::TruncToInt(leftmost.Y - d / 2);
  face.Width = face.Height = nle::TruncToInt(2 * d);
  face.Confidence = 60.0;
  return face;
}

NResult NleExtractInternal(const NleExtractParams* pParams, HNImage hImage,
                           const NleDetectionDetails* pDetails, NInt* pStatus, HNLRecord hRecord) {
  const NResult result = ExtractInternal(*pParams, hImage, *pDetails, pStatus, hRecord);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : result;
}
