/*
 * Converts feature coordinates between the record's scale and pixels. One walk over the record
 * hands out references to each coordinate pair, and the public functions supply what happens
 * there: one widens a box and leaves the record as it is, the other two overwrite the coordinates
 * in place.
 */
#include "finger/framing/FeatureScaling.h"

#include <algorithm>
#include <cstdint>

#include "biorecords/NFRecordLayout.h"

namespace nfe {
namespace {

// Calls visit(x, y) with references to the coordinates of every feature
// that scales with the full pipeline, then lightVisit for the two light
// sub-records.
template <typename Record, typename Full, typename Light>
void ForEachPosition(Record& record, Full&& visit, Light&& lightVisit) {
  for (auto* set :
       {&record.SubRecord, &record.InvertedSubRecord, &record.AuxSubRecord, &record.AuxInvertedSubRecord}) {
    for (NInt i = 0; i < set->Minutiae.Count; ++i) visit(set->Minutiae.Items[i].X, set->Minutiae.Items[i].Y);
  }
  for (NInt i = 0; i < record.Cores.Count; ++i) visit(record.Cores.Items[i].X, record.Cores.Items[i].Y);
  for (NInt i = 0; i < record.Deltas.Count; ++i) visit(record.Deltas.Items[i].X, record.Deltas.Items[i].Y);
  for (NInt i = 0; i < record.DoubleCores.Count; ++i)
    visit(record.DoubleCores.Items[i].X, record.DoubleCores.Items[i].Y);
  for (auto* set : {&record.LightSubRecord, &record.LightInvertedSubRecord}) {
    for (NInt i = 0; i < set->Minutiae.Count; ++i)
      lightVisit(set->Minutiae.Items[i].X, set->Minutiae.Items[i].Y);
  }
}

// Taking off an offset can make a coordinate negative, which would wrap to a large 16-bit value
// without the clamp.
uint16_t Clamped(NLong value) { return static_cast<uint16_t>(std::clamp<NLong>(value, 0, 65535)); }

// The offset comes off after rounding: v = 101 at scale 250 with offset 10 gives (25250 + 250) /
// 500 = 51, then 41.
uint16_t ToProcessing(uint16_t v, NInt scale, NInt offset) {
  return Clamped((static_cast<NLong>(scale) * v + 250) / 500 - offset);
}

// Numerator and denominator are doubled so that adding resolution rounds by half a unit. With v =
// 41, offset 10 and resolution 250 this is (51000 + 250) / 500 = 102, so a coordinate that began
// as 101 does not return exactly.
uint16_t ToRecord(uint16_t v, NInt resolution, NInt offset) {
  return Clamped(((static_cast<NLong>(v) + offset) * 1000 + resolution) / (2 * static_cast<NLong>(resolution)));
}

}  // namespace

void NfeExtendBoxToFeatures(const NFRecord& record, NInt horzResolution, NInt vertResolution,
                            FrameBox* pBox) {
  NLong x0 = pBox->x, y0 = pBox->y;
  // x1 and y1 are the last pixels inside the box, so an empty box starts with x1 = x0 - 1.
  NLong x1 = x0 + pBox->width - 1, y1 = y0 + pBox->height - 1;
  const auto extend = [&](uint16_t x, uint16_t y) {
    const NLong sx = static_cast<NLong>(horzResolution) * x, sy = static_cast<NLong>(vertResolution) * y;
    // At resolution 250, x = 101 lies at 50.5 pixels: the low side takes 50 and the high side 51,
    // so both neighbours are inside.
    x0 = std::min(x0, sx / 500);
    x1 = std::max(x1, (sx + 499) / 500);
    y0 = std::min(y0, sy / 500);
    y1 = std::max(y1, (sy + 499) / 500);
  };
  ForEachPosition(record, extend, extend);
  *pBox = {static_cast<NInt>(x0), static_cast<NInt>(y0), static_cast<NInt>(x1 - x0 + 1),
           static_cast<NInt>(y1 - y0 + 1)};
}

void NfeScaleToProcessing(NFRecord& record, ListScale full, ListScale light) {
  const auto by = [](ListScale scale) {
    return [scale](uint16_t& x, uint16_t& y) {
      x = ToProcessing(x, scale.horizontal, scale.xOffset);
      y = ToProcessing(y, scale.vertical, scale.yOffset);
    };
  };
  ForEachPosition(record, by(full), by(light));
}

void NfeScaleToRecord(NFRecord& record, ListScale full, ListScale light) {
  const auto by = [](ListScale scale) {
    return [scale](uint16_t& x, uint16_t& y) {
      x = ToRecord(x, scale.horizontal, scale.xOffset);
      y = ToRecord(y, scale.vertical, scale.yOffset);
    };
  };
  ForEachPosition(record, by(full), by(light));
}

}  // namespace nfe
