/*
 * Scans a thinned ridge image for pixels with crossing number 1 or 3 and stores those whose trace
 * yields a direction as endings or bifurcations. The set is emptied first and filled in scan
 * order, row by row. Quality, curvature and G are measured in a second pass over the finished
 * list, each only when its image or window was supplied.
 */
#include "finger/minutiae/Detection.h"

#include "finger/minutiae/MinutiaAttributes.h"
#include "finger/minutiae/MinutiaLists.h"
#include "finger/rows/ImageChecks.h"
#include "finger/skeleton/CrossingRows.h"

namespace nfe {

namespace {

constexpr NInt kEnding = 1;
constexpr NInt kBifurcation = 2;

// Relies on the positions lying inside the images, which holds because detection took them from a
// skeleton of the same size.
void SetAttributes(const RowImage* quality, const RowImage& orientations, const RowImage* g,
                   const DetectionSettings& settings, NFSubRecord& subRecord) {
  for (NInt i = 0; i < subRecord.Minutiae.Count; ++i) {
    NFMinutia& m = subRecord.Minutiae.Items[i];
    if (quality != nullptr) m.Quality = NfeMinutiaQuality(*quality, m.X, m.Y, settings.qualityWindow);
    if (settings.curvatureWindow >= 0)
      m.Curvature = NfeMinutiaCurvature(orientations, m.X, m.Y, settings.curvatureWindow);
    if (g != nullptr) m.G = g->Row(m.Y)[m.X];
  }
}

}  // namespace

NResult NfeDetectMinutiae(const RowImage& skeleton, const RowImage* quality, const RowImage& orientations,
                          const RowImage* g, NFSubRecord* pSubRecord, const DetectionSettings& settings) {
  N_CHECK_NOT_NULL(pSubRecord);
  N_CHECK(CheckSameSize(skeleton, orientations));
  if (quality != nullptr) N_CHECK(CheckSameSize(skeleton, *quality));
  if (g != nullptr) N_CHECK(CheckSameSize(skeleton, *g));
  // Clearing comes before the size limit is tested, so an oversized image fails with an empty set,
  // while mismatched sizes fail with the old minutiae still present.
  ClearMinutiae(*pSubRecord);
  // Positions are stored in 16 bits, and a larger image would make the casts below wrap.
  if (skeleton.width > 65535 || skeleton.height > 65535) return nbase::Fail(N_E_ARGUMENT, kImageTooLarge);
  const TraceSettings ending{settings.lineTraceLength, settings.endMinLength, settings.traceCorrectLength,
                             settings.oldDirCompute};
  const TraceSettings branch{settings.lineTraceLength, settings.branchMinLength, settings.traceCorrectLength,
                             settings.oldDirCompute};
  // One trail buffer is allocated before the scan and lent to each trace, so no allocation happens
  // per pixel.
  PixelTrail trail;
  N_CHECK(trail.Allocate(TrailCapacity(skeleton, 3 * TraceBudget(ending))));
  const NInt width = static_cast<NInt>(skeleton.width);
  const NInt height = static_cast<NInt>(skeleton.height);
  constexpr NUInt endingsAndJunctions = CrossingSet(1) | CrossingSet(3);
  NResult appended = N_OK;
  // Two rows are left out at the top and bottom, as are two columns at each side. An image less
  // than 5 pixels high gives no rows at all.
  for (NInt y = 2; y + 2 < height; ++y) {
    const CrossingRows rows = RowsAround(skeleton, y, orientations.Row(static_cast<NUInt>(y)));
    const bool walked = ForEachCrossingPixel(rows, skeleton.width, 2, width - 2, endingsAndJunctions, [&](NInt x) {
      const NInt crossing = CrossingAt(skeleton, x, y);
      NInt type = 0;
      NInt direction = -1;
      if (crossing == 1) {
        type = kEnding;
        direction = NfeEndingDirection(skeleton, x, y, ending, trail);
      } else if (crossing == 3) {
        type = kBifurcation;
        direction = NfeBifurcationDirection(skeleton, x, y, branch, settings.branchHeuristics, trail);
      }
      // A negative direction means that the trace gave none; the pixel is dropped and the walk
      // goes on.
      if (direction < 0) return true;
      const NFMinutia minutia{static_cast<uint16_t>(x), static_cast<uint16_t>(y), type,
                              static_cast<NByte>(direction), 0, 255, 255};
      appended = AppendMinutia(pSubRecord, minutia);
      return NSucceeded(appended);
    });
    // The callback returns false only after a failed append, so appended holds that failure here.
    if (!walked) return appended;
  }
  SetAttributes(quality, orientations, g, settings, *pSubRecord);
  return N_OK;
}

}  // namespace nfe
