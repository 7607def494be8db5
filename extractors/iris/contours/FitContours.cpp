// The contour fit: the record's circles refined into two Fourier contours in
// three levels, from a blurred image with few harmonics to a sharp one with
// all sixteen, on a copy of the image reduced below 480 x 360.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "biorecords/NRecordLayouts.h"
#include "common/ScratchBlock.h"
#include "iris/contours/ContourFit.h"
#include "iris/edges/EdgeMap.h"
#include "iris/normalisation/Normalisation.h"

namespace nee {

namespace {

// Fits the contours on a private, reduced copy of the image and writes the model back to the
// record in input pixels. The copy is deinterlaced and halved, its reflections are masked and
// painted over, and the record's boxes give two starting circles scaled to match. Three levels
// then refine the same model in turn, each rebuilding the edge strength before climbing it. The
// levels share the maps, the mask and the sample flags, so their order matters.
constexpr NInt kSmallestImage = 32;
constexpr NInt kReducedWidth = 480;
constexpr NInt kReducedHeight = 360;
// Reflections of the illuminators: masked, and painted over where short.
constexpr NByte kReflectionLevel = 221;
constexpr NInt kLongestPaintedRun = 15;
// The second growth adds to the first, so a lone bright pixel ends up masking a 7 x 7 square.
constexpr NInt kFirstMaskGrowth = 1;
constexpr NInt kSecondMaskGrowth = 2;

// The margin also limits the image size: the Otsu split starts at pixel 18 from each border, so
// this level fails on a reduced copy under 37 pixels in either direction.
constexpr NeeContourLevel kCoarse{17, 4, 2, 0.8F};
constexpr NeeContourLevel kMiddle{11, 8, 4, 1.6F};
constexpr NeeContourLevel kFine{8, 16, 8, 0.8F};

// exp(-i^2) for i = -3..3, normalised.
struct SharpKernel {
  float taps[7];
};

SharpKernel MakeSharpKernel() {
  SharpKernel kernel{};
  double sum = 0;
  for (NInt i = -3; i <= 3; ++i) sum += std::exp(-static_cast<double>(i) * i);
  for (NInt i = -3; i <= 3; ++i) {
    // Dividing by the sum makes the taps add up to 1, with about 0.564 in the middle and 0.208
    // beside it.
    kernel.taps[i + 3] = static_cast<float>(std::exp(-static_cast<double>(i) * i) / sum);
  }
  return kernel;
}

// The centre, radii, coefficients and the working height follow the image's
// scale; the stretch does not.
void ScaleModel(float* model, float factor) {
  // Entries 0 to 67 are the centre and both contours' 33 coefficients each; the stretch direction
  // and amount at 68 and 69 are skipped.
  for (NInt i = 0; i < kNeeStretchDirection; ++i) model[i] *= factor;
  model[70] *= factor;
  model[kNeeWorkingHeight] *= factor;
}

// Starts from two circles: the centre is the mean of the two box centres, and each radius is a
// quarter of width plus height, so an 80 x 84 box gives 41. Harmonics and stretch start at 0.
void InitialModel(const NERecord& record, float* model) {
  std::fill(model, model + kNeeContourModelSize, 0.0F);
  const NERecordBox& inner = record.FirstBox;
  const NERecordBox& outer = record.SecondBox;
  model[kNeeCentreX] = static_cast<float>(((outer.Left + outer.Width * 0.5) +
                                           (inner.Left + inner.Width * 0.5)) * 0.5);
  model[kNeeCentreY] = static_cast<float>(((outer.Top + outer.Height * 0.5) +
                                           (inner.Top + inner.Height * 0.5)) * 0.5);
  model[kNeeInnerContour] = static_cast<float>((inner.Width + inner.Height) * 0.25);
  model[kNeeOuterContour] = static_cast<float>((outer.Width + outer.Height) * 0.25);
}

// Works in place: a result is never written beyond the block it was read from, so unread pixels
// stay intact. An odd last row or column is dropped.
void HalveImage(NeeImage& image) {
  const NInt width = image.width / 2;
  const NInt height = image.height / 2;
  for (NInt y = 0; y < height; ++y) {
    for (NInt x = 0; x < width; ++x) {
      const NInt sum = image.At(2 * x, 2 * y) + image.At(2 * x + 1, 2 * y) +
                       image.At(2 * x, 2 * y + 1) + image.At(2 * x + 1, 2 * y + 1);
      // Adding 2 rounds to the nearest value: a sum of 42 gives 11.
      image.pixels[static_cast<std::size_t>(y) * width + x] = static_cast<NByte>((sum + 2) / 4);
    }
  }
  // The size changes after the loop because the reads above still need the old row length.
  image.width = width;
  image.height = height;
}

// Fills the mask and also repaints the image's rows in place. Painting comes between the two
// growths, so that run lengths are judged before the second one widens them.
NResult MaskReflections(const NeeImage& image, NByte* mask) {
  const std::size_t count = image.PixelCount();
  for (std::size_t i = 0; i < count; ++i) mask[i] = image.pixels[i] >= kReflectionLevel ? 255 : 0;
  N_CHECK(NeeDilateMask(image.width, image.height, mask, kFirstMaskGrowth));
  for (NInt y = 0; y < image.height; ++y) {
    NByte* row = &image.At(0, y);
    NeePaintMaskedRuns(row, mask + static_cast<std::size_t>(y) * image.width, row, image.width,
                       kLongestPaintedRun);
  }
  return NeeDilateMask(image.width, image.height, mask, kSecondMaskGrowth);
}

// Repeated box means approach a Gaussian blur; four passes of radius 2 reach 8 pixels. The null
// destination makes each pass replace the map itself.
NResult BoxPasses(float* map, NInt width, NInt height, NInt radius, NInt passes) {
  for (NInt pass = 0; pass < passes; ++pass) {
    N_CHECK(NeeBoxMean(radius, width, height, map, nullptr));
  }
  return N_OK;
}

// One separable pass of the 7-tap kernel over a float map, the taps outside
// the map left out and the rest renormalised, as for the image.
void SmoothFloatMap(float* map, float* scratch, NInt width, NInt height,
                    const SharpKernel& kernel) {
  // Steps along a line by step and between lines by stride, so one body serves rows and columns.
  // Source and target must differ, since later positions still read the unsmoothed values.
  const auto pass = [&](const float* source, float* target, NInt step, NInt across, NInt along,
                        NInt stride) {
    for (NInt line = 0; line < across; ++line) {
      for (NInt i = 0; i < along; ++i) {
        double sum = 0;
        double weight = 0;
        for (NInt k = -3; k <= 3; ++k) {
          if (i + k < 0 || i + k >= along) continue;
          sum += kernel.taps[k + 3] * source[line * stride + (i + k) * step];
          weight += kernel.taps[k + 3];
        }
        target[line * stride + i * step] = static_cast<float>(sum / weight);
      }
    }
  };
  pass(map, scratch, 1, height, width, width);
  // The second pass runs down the columns and brings the result back into map.
  pass(scratch, map, width, width, height, 1);
}

struct FitBuffers {
  nfeatures::Scratch<NByte> work;
  nfeatures::Scratch<NByte> mask;
  nfeatures::Scratch<float> maps;
};

NResult RunLevels(const NeeImage& work, const NeeContourMaps& maps, float* scratch,
                  float* model) {
  const std::size_t count = work.PixelCount();
  const SharpKernel sharp = MakeSharpKernel();
  // Shared by the three levels: a sample lost in one stays unused in the next.
  NeeContourFlags flags = NeeInitialContourFlags();

  for (std::size_t i = 0; i < count; ++i) maps.smoothed[i] = work.pixels[i];
  N_CHECK(BoxPasses(maps.smoothed, work.width, work.height, 2, 4));
  // Here alone the gradient directions are computed; the later levels refresh the edge strength
  // but keep the directions of this blurred image.
  N_CHECK(NeeEdgeStrength(maps, 4, kCoarse.margin, true));
  std::memcpy(maps.strength, maps.edges, count * sizeof(float));
  N_CHECK(BoxPasses(maps.strength, work.width, work.height, 2, 4));
  NeeContourAscend(model, maps, kCoarse, flags);

  N_CHECK(NeeGaussianSmooth(work, maps.smoothed, sharp.taps, 7));
  N_CHECK(NeeEdgeStrength(maps, 2, kMiddle.margin, false));
  std::memcpy(maps.strength, maps.edges, count * sizeof(float));
  N_CHECK(BoxPasses(maps.strength, work.width, work.height, 1, 2));
  NeeContourAscend(model, maps, kMiddle, flags);

  // Reuses the smoothed image of the middle level; edges is computed anew from it with a gentler
  // slope.
  N_CHECK(NeeEdgeStrength(maps, 1, kFine.margin, false));
  std::memcpy(maps.strength, maps.edges, count * sizeof(float));
  SmoothFloatMap(maps.strength, scratch, work.width, work.height, sharp);
  NeeContourAscend(model, maps, kFine, flags);
  return N_OK;
}

}  // namespace

NResult NeeFitContours(const NeeImage& image, NERecord* record) {
  if (image.width < kSmallestImage || image.height < kSmallestImage) {
    return nbase::Fail(N_E_FAILED);
  }
  const NULong count = image.PixelCount();
  FitBuffers buffers;
  N_CHECK(nfeatures::AllocateScratch(count, buffers.work));
  std::memcpy(buffers.work.get(), image.pixels, count);
  NeeImage work{image.width, image.height, buffers.work.get()};
  float model[kNeeContourModelSize];
  InitialModel(*record, model);
  // Done before any halving, which would average neighbouring lines together.
  NeeDeinterlace(work);
  float factor = 1;
  // Halves until both sides are below the limits: 1280 x 960 goes through 640 x 480 to 320 x 240,
  // with factor 4.
  while (work.width >= kReducedWidth || work.height >= kReducedHeight) {
    HalveImage(work);
    factor *= 2;
  }
  ScaleModel(model, 1 / factor);
  model[70] = 0;
  model[71] = 0;
  // Set after the scaling above because it is already in reduced pixels; the final scaling turns
  // it into input pixels.
  model[kNeeWorkingHeight] = static_cast<float>(work.height);
  model[73] = 0;

  const NULong reduced = work.PixelCount();
  N_CHECK(nfeatures::AllocateScratch(reduced, buffers.mask));
  // Five maps and one scratch map share this block. It is requested zeroed because NeeEdgeStrength
  // leaves the border pixels unwritten, while the smoothing reads them.
  N_CHECK(nfeatures::AllocateScratch(6 * reduced, buffers.maps, true));
  N_CHECK(MaskReflections(work, buffers.mask.get()));
  float* maps = buffers.maps.get();
  const NeeContourMaps contourMaps{work.width,          work.height,        maps,
                                   maps + reduced,      maps + 2 * reduced, maps + 3 * reduced,
                                   maps + 4 * reduced,  buffers.mask.get()};
  // The result is kept rather than returned at once, so a failed level still leaves its last model
  // in the record, marked as not present.
  const NResult fitted = RunLevels(work, contourMaps, maps + 5 * reduced, model);
  // The block is in input pixels whatever ended the fit.
  ScaleModel(model, factor);
  std::memcpy(record->ExtraBlock, model, sizeof(model));
  record->ExtraBlockPresent = NFailed(fitted) ? NFalse : NTrue;
  return fitted;
}

}  // namespace nee
