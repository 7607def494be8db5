// The contour fit's working state and its steps: the edge-strength map, the
// Otsu split it is normalised by, and the energy of a model with its
// gradient and the ascent of one level. Maps are width x height, row-major.
#pragma once

#include "iris/contours/ContourModel.h"
#include "iris/edges/NeeImage.h"

struct NERecord;

namespace nee {

// S smoothed image; Gx, Gy unit gradient; E edge strength; D smoothed E;
// M unusable pixels (non-zero).
struct NeeContourMaps {
  NInt width;
  NInt height;
  float* smoothed;
  float* gx;
  float* gy;
  float* edges;
  float* strength;
  const NByte* mask;
};

// One level of the fit: samples within margin of the border are unusable;
// harmonics above the count stay as they are.
struct NeeContourLevel {
  NInt margin;
  NInt harmonics;
  NInt exponent;
  float stretchPenalty;
};

// Per boundary and table angle: 1 once the sample became unusable (outside
// the margin, on a masked pixel or in an eyelid sector); it stays 1 for the
// rest of the fit.
struct NeeContourFlags {
  NInt inner[kNeeContourAngles];
  NInt outer[kNeeContourAngles];
};

// Flags with the eyelid sectors set: 45 to 135 degrees for both contours,
// 225 to 315 for the outer one.
NeeContourFlags NeeInitialContourFlags();

struct NeeContourScore {
  NInt innerCount;
  NInt outerCount;
  double energy;
};

// The map's value at (x, y) from its four neighbours, the coordinates
// truncated; the caller keeps (x + 1, y + 1) inside the map.
float NeeSampleBilinear(const float* map, NInt width, float x, float y);

// The Otsu split (exponents 1 and 3) of the map's values at least
// margin + 1 from every border: threshold and class separation. -1 when no
// split exists.
NResult NeeOtsuThreshold(const float* map, NInt width, NInt height, NInt margin, float* threshold,
                         float* separation);

// E from S (and Gx, Gy with directions), then squashed by a logistic of
// slope beta around the Otsu threshold so that 0 stays 0.
NResult NeeEdgeStrength(const NeeContourMaps& maps, float beta, NInt margin, bool directions);

// The score of a model: alignment of the contours with the edges, less the
// smoothness and stretch penalties. Marks newly unusable samples in flags.
NeeContourScore NeeContourEnergy(const float* model, const NeeContourMaps& maps,
                                 const NeeContourLevel& level, NeeContourFlags& flags);

// The energy's gradient at model, one component per model entry (centre,
// base radii, harmonics 1..n of both contours, stretch direction and
// amount); the flags are read, not changed. counts from the energy.
void NeeContourGradient(const float* model, const NeeContourMaps& maps,
                        const NeeContourLevel& level, const NeeContourFlags& flags,
                        const NeeContourScore& counts, double* gradient);

// Gradient ascent of one level from model, at most 256 steps.
void NeeContourAscend(float* model, const NeeContourMaps& maps, const NeeContourLevel& level,
                      NeeContourFlags& flags);

// The two contours fitted to the image from the record's circles, stored in
// the record's contour block in input pixels. Images under 32 x 32: -1.
NResult NeeFitContours(const NeeImage& image, NERecord* record);

}  // namespace nee
