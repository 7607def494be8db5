// The normalisation stage: the interlace repaired, then the strip sampled
// between whichever boundaries the segmentation stored.
#include "iris/extract/Stages.h"
#include "iris/normalisation/Normalisation.h"

namespace nee {

NResult NeeNormalizeStage(const NEExtractor& extractor, const NeeImage& work,
                          const NeeImage& exclusion, const NERecord& record, NByte* strip,
                          NByte* stripMask) {
  // Changes the pixels behind work, so it has to follow the segmentation stage, whose contour fit
  // reads the same image.
  NeeDeinterlace(work);
  const NInt width = extractor.Extract.Width;
  const NInt height = extractor.Extract.Height;
  // UseSnakes must be as it was during segmentation: only then has the contour fit been run to
  // supply ExtraBlock.
  if (extractor.Segment.UseSnakes) {
    return NeeNormalizeContours(work, &exclusion, record.ExtraBlock, width, height, strip,
                                stripMask);
  }
  // FirstBox holds the inner circle and SecondBox the outer one, so their order in the call
  // matters.
  const auto block = [](const NERecordBox& box) {
    return NeeBlock{box.Left, box.Top, box.Width, box.Height};
  };
  return NeeNormalizeCircles(work, &exclusion, block(record.FirstBox), block(record.SecondBox),
                             width, height, strip, stripMask);
}

}  // namespace nee
