// Feature coordinates between the record's 500 pixels per inch and the
// pixels of the processing images: the full-pipeline lists (the four full
// sub-records, cores, deltas, double cores) and the two light sub-records
// have scales and offsets of their own.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/framing/FrameBox.h"

namespace nfe {

// How one set of lists maps: x_pixels = x_500 * horizontal / 500 - x
// offset, likewise y.
struct ListScale {
  NInt horizontal;
  NInt vertical;
  NInt xOffset;
  NInt yOffset;
};

// Grows *pBox so that every feature of the record, taken to image pixels
// with the image resolutions, lies inside it (floor at the low side, ceiling
// at the high side).
void NfeExtendBoxToFeatures(const NFRecord& record, NInt horzResolution, NInt vertResolution,
                            FrameBox* pBox);

// 500 pixels per inch to processing pixels, rounded: (scale * v + 250) / 500
// minus the offset. Coordinates that would leave 0 .. 65535 are clamped.
void NfeScaleToProcessing(NFRecord& record, ListScale full, ListScale light);

// Processing pixels at the scales' resolutions back to 500 pixels per inch,
// rounded: 500 * (v + offset) / resolution. Resolutions must be above 0.
void NfeScaleToRecord(NFRecord& record, ListScale full, ListScale light);

}  // namespace nfe
