// The segmentation driver: the edge map, the pupil found coarsely and then
// precisely, re-measured along rays, and the iris searched twice around it on
// an edge map pruned to the edges an iris boundary can have made.
#include <algorithm>
#include <cstring>

#include "common/ScratchBlock.h"
#include "iris/circles/CircleSearch.h"
#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

constexpr NInt kRadialTolerance = 30;
constexpr NInt kPupilAngles = 180;
constexpr NInt kIrisAngles = 360;

NInt RoundedScale(double factor, NInt value) { return static_cast<NInt>(factor * value + 0.5); }

// A copy of an edge map that a step may prune without touching the original.
struct EdgeCopy {
  nfeatures::Scratch<NByte> pixels;
  NeeImage image{};

  NResult CopyFrom(const NeeImage& source) {
    if (!pixels) N_CHECK(nfeatures::AllocateScratch(source.PixelCount(), pixels));
    std::memcpy(pixels.get(), source.pixels, source.PixelCount());
    image = {source.width, source.height, pixels.get()};
    return N_OK;
  }
};

// Radii and hint in the working image's pixels.
struct SearchSettings {
  NInt innerFrom;
  NInt innerTo;
  NInt outerFrom;
  NInt outerTo;
  NInt hintX;
  NInt hintY;
  NInt tolerance;
  bool precisePupil;
  float leavePercent;

  SearchSettings(const NeeSegmentParams& p, bool halved)
      : innerFrom(halved ? p.InnerBoundaryFrom / 2 : p.InnerBoundaryFrom),
        innerTo(halved ? p.InnerBoundaryTo / 2 : p.InnerBoundaryTo),
        outerFrom(halved ? p.OuterBoundaryFrom / 2 : p.OuterBoundaryFrom),
        outerTo(halved ? p.OuterBoundaryTo / 2 : p.OuterBoundaryTo),
        hintX(HalvedHint(p.Circle2, halved)),
        hintY(HalvedHint(p.Circle1, halved)),
        tolerance(HalvedHint(p.Circle0, halved)),
        precisePupil(p.PreciseInnerBoundary != NFalse),
        leavePercent(p.PibLeavePercent) {}

  static NInt HalvedHint(NInt value, bool halved) {
    return halved && value >= 1 ? value / 2 : value;
  }
};

// Re-measures a circle from the edges met along `angles` rays over the radii
// first..last around its centre; false when no ray gives a usable point.
NResult RefineAlongRays(const NeeImage& edges, const NeeCircle& around, NInt angles, NInt first,
                        NInt last, const NeeImage* drawTo, NeeCircle* refined, bool* found) {
  const NInt radii = last - first + 1;
  nfeatures::Scratch<NByte> polar;
  nfeatures::Scratch<double> pointX;
  nfeatures::Scratch<double> pointY;
  nfeatures::Scratch<NInt> valid;
  N_CHECK(nfeatures::AllocateScratch(NULong{static_cast<NUInt>(angles)} * static_cast<NUInt>(radii),
                               polar));
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(angles), pointX));
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(angles), pointY));
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(angles), valid));
  N_CHECK(NeePolarSample(first, edges, polar.get(), angles, radii, around.x, around.y, last));
  NeeBoundaryRadii(polar.get(), angles, radii, pointX.get(), pointY.get(), valid.get(), first);
  *found = NeeRefineCircle(around, pointX.get(), pointY.get(), valid.get(), angles, drawTo,
                           refined);
  return N_OK;
}

struct EdgeMapView {
  const NeeImage& gray;
  const float* direction;
  const float* orientation;
};

NResult FindPupil(const EdgeMapView& view, const NeeImage& edges, const SearchSettings& settings,
                  NeeCircle* pupil) {
  N_CHECK(NeeHoughCircle(settings.innerTo, pupil, view.gray, edges, view.direction,
                         view.orientation, settings.innerFrom, false, settings.hintX,
                         settings.hintY, settings.tolerance, false));
  if (!pupil->Found() || !settings.precisePupil) return N_OK;
  // Again on the edges that lie around the first circle, across its rays.
  const NeeCircle first = *pupil;
  const NInt lo = static_cast<NInt>(first.r * (1 - settings.leavePercent) + 0.5);
  const NInt hi = static_cast<NInt>(first.r * (1 + settings.leavePercent) + 0.5);
  NeeKeepAnnulus(edges, first.x, first.y, lo, hi);
  NeeKeepRadialEdges(edges, view.orientation, first.x, first.y, kRadialTolerance);
  return NeeHoughCircle(hi, pupil, view.gray, edges, view.direction, view.orientation, lo, true,
                        first.x, first.y, first.r / 2, true);
}

NResult FindIris(const EdgeMapView& view, const NeeImage& irisEdges, const NeeCircle& pupil,
                 const SearchSettings& settings, NeeCircle* iris) {
  const auto pupilHalf = static_cast<NInt>(static_cast<NUInt>(pupil.r) >> 1);
  const auto pupilQuarter = static_cast<NInt>(static_cast<NUInt>(pupil.r) >> 2);
  EdgeCopy search;
  N_CHECK(search.CopyFrom(irisEdges));
  N_CHECK(NeeHoughCircle(settings.outerTo, iris, view.gray, search.image, view.direction,
                         view.orientation,
                         std::max(settings.outerFrom, RoundedScale(1.5, pupil.r)), true, pupil.x,
                         pupil.y, pupilHalf, true));
  if (!iris->Found()) return N_OK;
  // Again within a quarter of the first radius, the centre held closer to
  // the pupil's.
  const NeeCircle first = *iris;
  const NInt lo = RoundedScale(0.75, first.r);
  const NInt hi = RoundedScale(1.25, first.r);
  N_CHECK(search.CopyFrom(irisEdges));
  NeeKeepAnnulus(search.image, first.x, first.y, lo, hi);
  N_CHECK(NeeHoughCircle(hi, iris, view.gray, search.image, view.direction, view.orientation, lo,
                         true, pupil.x, pupil.y, pupilQuarter, true));
  if (!iris->Found()) return N_OK;
  const NInt band = iris->r / 2;
  bool found = false;
  N_CHECK(RefineAlongRays(search.image, *iris, kIrisAngles, iris->r - band, iris->r + band,
                          nullptr, iris, &found));
  if (!found) *iris = NeeCircle{};
  return N_OK;
}

NeeCircle Doubled(const NeeCircle& circle) {
  return circle.Found() ? NeeCircle{2 * circle.r, 2 * circle.y, 2 * circle.x} : circle;
}

}  // namespace

NResult NeeFindEyeCircles(const nfeatures::GrayRaster& image, const NeeSegmentParams& parameters,
                          NeeEyeCircles* circles) {
  *circles = {};
  const bool halved = parameters.Deinterlace != NFalse;
  NeeEdgeMap map;
  N_CHECK(NeeBuildEdgeMap(image, halved, &map));
  const SearchSettings settings(parameters, halved);
  const EdgeMapView view{map.gray, map.direction.get(), map.orientation.get()};
  // E2: the edge map as built, kept for the iris while the pupil search
  // prunes E.
  EdgeCopy irisEdges;
  N_CHECK(irisEdges.CopyFrom(map.edges));

  NeeCircle pupil;
  N_CHECK(FindPupil(view, map.edges, settings, &pupil));
  if (!pupil.Found()) return N_OK;
  bool found = false;
  N_CHECK(RefineAlongRays(map.edges, pupil, kPupilAngles, 0, 2 * pupil.r, &irisEdges.image,
                          &pupil, &found));
  if (!found) return N_OK;
  circles->pupil = halved ? Doubled(pupil) : pupil;
  // Found on the halved image, the pupil is measured again on the input; it
  // stays on the halved image's grid only when the input shows no rim.
  if (halved) NeeMeasurePupilOnInput(image, circles->pupil, &circles->pupil);

  NeeKeepAnnulus(irisEdges.image, pupil.x, pupil.y, RoundedScale(1.2, pupil.r),
                 RoundedScale(1.1, settings.outerTo));
  NeeKeepRadialEdges(irisEdges.image, map.orientation.get(), pupil.x, pupil.y,
                     kRadialTolerance);
  NeeKeepPolarity(irisEdges.image, map.gx.get(), pupil.x);
  NeeCircle iris;
  N_CHECK(FindIris(view, irisEdges.image, pupil, settings, &iris));
  circles->iris = halved ? Doubled(iris) : iris;
  return N_OK;
}

NResult NeeSegment(const nfeatures::GrayRaster& image, NERecord* record,
                   const NeeSegmentParams& parameters) {
  record->FirstBoxPresent = NFalse;
  record->SecondBoxPresent = NFalse;
  NeeEyeCircles circles;
  N_CHECK(NeeFindEyeCircles(image, parameters, &circles));
  const auto store = [](const NeeCircle& circle, NBool* present, NERecordBox* box) {
    if (!circle.Found()) return;
    *box = {circle.x - circle.r, circle.y - circle.r, 2 * circle.r, 2 * circle.r};
    *present = NTrue;
  };
  store(circles.pupil, &record->FirstBoxPresent, &record->FirstBox);
  store(circles.iris, &record->SecondBoxPresent, &record->SecondBox);
  return N_OK;
}

}  // namespace nee
