// The pupil and iris circle search: the voting search over a half-resolution
// accumulator, the filters that prune the edge map between searches, and the
// refinement that re-measures a circle along rays. Radii and coordinates are
// pixels of the working image.
#pragma once

#include "biorecords/NRecordLayouts.h"
#include "common/GrayRaster.h"
#include "iris/edges/NeeImage.h"
#include "iris/instance/NEExtractorObject.h"

namespace nee {

struct NeeCircle {
  NInt r = -1;
  NInt y = -1;
  NInt x = -1;

  bool Found() const { return r >= 0; }
  bool operator==(const NeeCircle&) const = default;
};

// Votes for circles of radius minR..maxR whose interior is darker than their
// rim, each edge pixel voting along 11 angles around its gradient on every
// second radius, centres binned by 2 x 2. With a hint (hintX, hintY,
// tolerance; -1 none) only edges near it vote and cells farther than the
// tolerance from it are ineligible. smooth: the votes are summed over
// neighbouring cells and radii first. precise: edges whose orientation rounds
// to 61..119 degrees are cleared from the edge map and do not vote; otherwise
// one-sided cells are dropped and a clearly darker rival may replace the
// winner. No circle: (-1, -1, -1).
NResult NeeHoughCircle(NInt maxR, NeeCircle* circle, const NeeImage& gray, const NeeImage& edges,
                       const float* direction, const float* orientation, NInt minR, bool smooth,
                       NInt hintX, NInt hintY, NInt tolerance, bool precise);

// Three [1 1 1] running sums (first and last elements kept) over the first
// slices of an accumulator of slices x rows x columns cells: along rows and
// along columns inside the window of half size around (centreX, centreY)
// (the whole plane when a coordinate or the half size is -1), then across
// the slices for every cell when there are more than two.
void NeeSmoothAccumulator(NInt* accumulator, NInt slices, NInt rows, NInt columns, NInt centreX,
                          NInt centreY, NInt half);

// Clears edge pixels closer to (x, y) than inner or farther than outer.
void NeeKeepAnnulus(const NeeImage& edges, NInt x, NInt y, NInt inner, NInt outer);

// Clears edge pixels whose orientation differs by more than tolerance
// degrees from the direction of the ray from (x, y) to them.
void NeeKeepRadialEdges(const NeeImage& edges, const float* orientation, NInt x, NInt y,
                        NInt tolerance);

// Keeps the edges whose brighter side faces away from column x: left of it
// gx must not be positive, at or right of it not negative.
void NeeKeepPolarity(const NeeImage& edges, const float* gx, NInt x);

// Marks 255 in the polar map (row per radius startRadius..endRadius, column
// per angle) where the ray from (x, y) meets an edge pixel; -10 without an
// error record when the radii do not span endRadius - startRadius + 1.
NResult NeePolarSample(NInt startRadius, const NeeImage& edges, NByte* polarMap, NInt angles,
                       NInt radii, NInt x, NInt y, NInt endRadius);

// Whether a ray at this angle (degrees, 90 at the top) crosses the sectors
// of 60 to 120 and 240 to 300 degrees, where eyelids cover the boundary.
bool NeeInEyelidSector(double degrees);

// Per angle of the polar map, the boundary point nearest the middle radius
// (offsets from the centre) and whether it lies outside the sectors of 60 to
// 120 and 240 to 300 degrees that eyelids cover.
void NeeBoundaryRadii(const NByte* polarMap, NInt angles, NInt radii, double* pointX,
                      double* pointY, NInt* valid, NInt startRadius);

// The circle through the mean of the valid points, re-measured from `around`;
// false when no point is valid. Valid points inside drawTo are drawn there
// with 128 when drawTo is given.
bool NeeRefineCircle(const NeeCircle& around, const double* pointX, const double* pointY,
                     const NInt* valid, NInt count, const NeeImage* drawTo, NeeCircle* refined);

// A pupil found on the halved image and doubled, re-measured on the input's
// even rows: the circle fitted to where the brightness rises most steeply
// along rays near it, outside the eyelid sectors. False, with pupil
// untouched, when the rays give no circle near the doubled one.
bool NeeMeasurePupilOnInput(const nfeatures::GrayRaster& image, const NeeCircle& doubled,
                            NeeCircle* pupil);

// Both circles of one eye, in the input's pixels; either may be missing.
struct NeeEyeCircles {
  NeeCircle pupil;
  NeeCircle iris;
};

// The segmentation of one 8-bit eye image with the Segment parameters.
NResult NeeFindEyeCircles(const nfeatures::GrayRaster& image, const NeeSegmentParams& parameters,
                          NeeEyeCircles* circles);

// NeeFindEyeCircles with the circles stored in the record's inner and outer
// blocks (bounding squares), each marked found only when its circle is.
NResult NeeSegment(const nfeatures::GrayRaster& image, NERecord* record,
                   const NeeSegmentParams& parameters);

}  // namespace nee
