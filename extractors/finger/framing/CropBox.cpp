/*
 * Narrows the image to the box to process, in stages that each start from the box before: margins,
 * window, growth to a record's features, alignment. Alignment comes last because the earlier
 * stages can leave lengths of any remainder. The result is always in coordinates of the whole
 * image.
 */
#include "finger/framing/CropBox.h"

#include <algorithm>

#include "finger/framing/FeatureScaling.h"
#include "finger/framing/MarginCrop.h"
#include "finger/framing/WindowChoice.h"

namespace nfe {
namespace {

// Aligns one side of the box so that 2:1 and 1:1 resampling get whole
// blocks: a multiple of 4 at twice the processing resolution, an even
// length at the same resolution.
void Align(NInt resolution, NInt processing, NInt imageSize, NInt& start, NInt& length) {
  if (resolution == 2 * processing && length % 4 != 0) {
    start = 4 * (start / 4);
    length = 4 * ((length + 3) / 4);
    // A length rounded up past the image's edge gives back one block: in an image 10 wide, start 0
    // and length 10 become 12, then 8.
    if (start + length > imageSize) length -= 4;
  } else if (resolution == processing && length % 2 != 0) {
    start = 2 * (start / 2);
    length = 2 * ((length + 1) / 2);
    if (start + length > imageSize) length -= 2;
  }
}

}  // namespace

NResult NfeCropBox(const NFExtractor& extractor, const BuildImage& image, const NFRecord* pUpdatedRecord,
                   FrameBox* pBox) {
  *pBox = {0, 0, image.width, image.height};
  // This return also skips the alignment, whatever HelpStretch says.
  if (extractor.Crop == 0) return N_OK;
  const SourcePixels source{image.pixels, image.stride};
  const FrameBox margins = NfeCropMargins(image.width, image.height, source, extractor.CropMaxVariance);
  *pBox = margins;
  // An empty margin box skips the window search but can still grow to a record's features below.
  if (margins.width > 0 && margins.height > 0) {
    // The window search sees the margin box as an image of its own, so its result is shifted back
    // by margins.x and margins.y.
    const SourcePixels region{source.Row(margins.y) + margins.x, image.stride};
    FrameBox window{};
    N_CHECK(NfeChooseWindow(margins.width, margins.height, region, extractor.MaxCroppedWidth,
                            extractor.MaxCroppedHeight, &window));
    *pBox = {margins.x + window.x, margins.y + window.y, window.width, window.height};
  }
  if (pUpdatedRecord != nullptr) {
    NfeExtendBoxToFeatures(*pUpdatedRecord, image.horzResolution, image.vertResolution,
                           pBox);
    // Features of an untrusted record may lie outside this image.
    const NInt right = std::min(pBox->x + pBox->width, image.width);
    const NInt bottom = std::min(pBox->y + pBox->height, image.height);
    // The far edges are fixed before x and y are clamped, and the size is rebuilt from them: x 250
    // and width 100 in an image 300 wide give right 300 and width 50.
    pBox->x = std::clamp(pBox->x, 0, image.width);
    pBox->y = std::clamp(pBox->y, 0, image.height);
    pBox->width = std::max(0, right - pBox->x);
    pBox->height = std::max(0, bottom - pBox->y);
  }
  if (extractor.HelpStretch != 0) {
    Align(image.horzResolution, extractor.ProcHorzResolution, image.width, pBox->x, pBox->width);
    Align(image.vertResolution, extractor.ProcVertResolution, image.height, pBox->y, pBox->height);
  }
  return N_OK;
}

}  // namespace nfe
