// Eye location: the default eyes, confirmed and refined when both show a
// dark disc in a patch around them and the refined pair keeps the eye line
// close to the default one in direction and position.
#include <cmath>
#include <numbers>

#include "nbase/NCheck.h"
#include "NPixelFormat.h"
#include "common/AppendedFailure.h"
#include "common/ByteRounding.h"
#include "common/GrayRaster.h"
#include "common/ObjectOwner.h"
#include "face/locate/EyeLocation.h"
#include "face/locate/PositionRounding.h"
#include "face/locate/RadialSymmetry.h"
#include "face/locate/RotatedPatch.h"
#include "face/locate/ScaledSource.h"

namespace {

constexpr double kDefaultConfidence = 25.0;
constexpr double kConfirmedConfidence = 50.0;
// The observed rectangle's half sizes as shares of the eye distance.
constexpr double kHalfWidthShare = 0.65 * 3.0 / 8.0;
constexpr double kHalfHeightShare = 0.65 / 4.0;
// The patch's spread after its normalisation, about mid-gray.
constexpr double kPatchDeviation = 64.0;
constexpr double kPatchMean = 128.0;

struct FloatPoint {
  float x;
  float y;
};

// The patch stretched to mean 128 and deviation 64, so that the votes do
// not depend on the lighting; a patch without contrast becomes all 0.
void NormalisePatch(const nfeatures::GrayRaster& patch) {
  double sum = 0.0, squares = 0.0;
  for (NUInt y = 0; y < patch.height; ++y) {
    for (NUInt x = 0; x < patch.width; ++x) {
      const double p = patch.Row(y)[x];
      sum += p;
      squares += p * p;
    }
  }
  const auto count = static_cast<double>(patch.PixelCount());
  const double mean = sum / count;
  const double variance = squares / count - mean * mean;
  const double deviation = variance > 0.0 ? std::sqrt(variance) : 0.0;
  for (NUInt y = 0; y < patch.height; ++y) {
    NByte* row = patch.Row(y);
    for (NUInt x = 0; x < patch.width; ++x) {
      row[x] = deviation == 0.0
                   ? 0
                   : nfeatures::RoundToByte((row[x] - mean) / deviation * kPatchDeviation + kPatchMean);
    }
  }
}

// Where one eye's patch is taken and how its points map back.
struct Observation {
  NInt halfWidth;
  NInt halfHeight;
  float angle;
  double scale;

  // The centre of the patch of the eye at (x, y) of the input image.
  NlePoint CentreOf(const NlePoint& eye) const {
    return {nle::RoundHalfAway(eye.X * scale), nle::RoundHalfAway(eye.Y * scale)};
  }

  // Patch point (px, py) of a patch of w x h pixels centred on centre, in
  // input-image coordinates.
  FloatPoint ToImage(const NlePoint& centre, NInt px, NInt py, NUInt w, NUInt h) const {
    const double t = angle * std::numbers::pi / 180.0;
    const double p = 2.0 * px * halfWidth / w - halfWidth;
    const double q = 2.0 * py * halfHeight / h - halfHeight;
    return {static_cast<float>((centre.X + p * std::cos(t) - q * std::sin(t)) / scale),
            static_cast<float>((centre.Y + p * std::sin(t) + q * std::cos(t)) / scale)};
  }
};

// The strongest disc in the patch around one eye.
struct Finding {
  FloatPoint centre;
  NLong votes;
};

NResult Observe(const nle::MagnifiedRaster& scaled, const Observation& observation,
                const NlePoint& eye, HNImage hPatch, const NleEyesParams& params,
                Finding* finding) {
  nfeatures::GrayRaster patch{};
  nfeatures::GrayRasterOf(hPatch, &patch);
  const NlePoint centre = observation.CentreOf(eye);
  nle::SampleRotatedPatch(scaled, centre.X, centre.Y, observation.angle, observation.halfWidth,
                          observation.halfHeight, patch);
  NormalisePatch(patch);
  NInt px = 0, py = 0;
  N_CHECK(NleRadialSymmetry(hPatch, params.MinRadius, params.MaxRadius, &px, &py, &finding->votes));
  finding->centre = observation.ToImage(centre, px, py, patch.width, patch.height);
  return N_OK;
}

// Whether the refined eyes keep the default eye line: turned by less than
// RsaThreshold and with a midpoint moved sideways by less than RscThreshold
// eye distances. The turn is taken into (-pi, pi], since the two directions
// may lie either side of the jump of atan2 at pi when the face is upside
// down.
bool KeepsEyeLine(const FloatPoint& e1, const FloatPoint& e2, const NlePoint& d1,
                  const NlePoint& d2, double distance, const NleEyesParams& params) {
  constexpr auto pi = std::numbers::pi_v<float>;
  const double defaultAngle =
      std::atan2(static_cast<double>(d2.Y) - d1.Y, static_cast<double>(d2.X) - d1.X);
  auto turn = static_cast<float>(std::atan2(e2.y - e1.y, e2.x - e1.x) - defaultAngle);
  if (turn > pi) turn -= 2 * pi;
  if (turn <= -pi) turn += 2 * pi;
  const double shift =
      std::fabs((e1.x + e2.x) / 2.0 - (static_cast<double>(d1.X) + d2.X) / 2.0) / distance;
  return std::fabs(turn) < params.RsaThreshold && shift < params.RscThreshold;
}

}  // namespace

NResult NleLocateEyes(const NleFace* pFace, HNImage pImage, NShort roll,
                      const NleEyesParams* pEyesParams, NlePoint* pFirst, NlePoint* pSecond,
                      double* pFirstConfidence, double* pSecondConfidence) {
  N_CHECK_NOT_NULL(pFace);
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pEyesParams);
  N_CHECK_NOT_NULL(pFirst);
  N_CHECK_NOT_NULL(pSecond);
  N_CHECK_NOT_NULL(pFirstConfidence);
  N_CHECK_NOT_NULL(pSecondConfidence);
  if (pFace->Width <= 0 || pFace->Height <= 0) {
    return nbase::Fail(N_E_ARGUMENT, u"pFace is invalid", u"pFace");
  }
  const NleEyesParams& params = *pEyesParams;
  NlePoint first{}, second{};
  NleDefaultEyes(pFace, roll, &first, &second);
  *pFirst = first;
  *pSecond = second;
  *pFirstConfidence = kDefaultConfidence;
  *pSecondConfidence = kDefaultConfidence;
  if (!params.UseRadialSymmetry) return N_OK;
  // Without a patch or an eye distance there is nothing to confirm.
  const double distance =
      std::hypot(static_cast<double>(second.X) - first.X, static_cast<double>(second.Y) - first.Y);
  if (params.ObserveX <= 0 || params.ObserveY <= 0 || !(distance > 0.0)) return N_OK;

  // Three eye distances brought near four patch widths: the scaled eye
  // distance near 4/3 of the patch width.
  nle::ScaledSource scaled{};
  NResult result = nle::ScaleForSampling(pImage, 3.0 * distance, 4.0 * params.ObserveX, &scaled);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  const double s = scaled.scale;
  HNImage hPatch = nullptr;
  result = NImageCreate(NPF_GRAY8, static_cast<NUInt>(params.ObserveX),
                        static_cast<NUInt>(params.ObserveY), 0, 0.0f, 0.0f, &hPatch);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  const nfeatures::ObjectOwner patchOwner(hPatch);

  const Observation observation{nle::TruncToInt(kHalfWidthShare * distance * s + 0.5),
                                nle::TruncToInt(kHalfHeightShare * distance * s + 0.5),
                                static_cast<float>(roll), s};
  Finding e1{}, e2{};
  result = Observe(scaled.raster, observation, first, hPatch, params, &e1);
  if (NSucceeded(result)) result = Observe(scaled.raster, observation, second, hPatch, params, &e2);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  if (!(e1.votes > params.RsvThreshold && e2.votes > params.RsvThreshold)) return N_OK;
  if (!KeepsEyeLine(e1.centre, e2.centre, first, second, distance, params)) return N_OK;
  *pFirst = {nle::RoundHalfAway(e1.centre.x), nle::RoundHalfAway(e1.centre.y)};
  *pSecond = {nle::RoundHalfAway(e2.centre.x), nle::RoundHalfAway(e2.centre.y)};
  *pFirstConfidence = kConfirmedConfidence;
  *pSecondConfidence = kConfirmedConfidence;
  return N_OK;
}
