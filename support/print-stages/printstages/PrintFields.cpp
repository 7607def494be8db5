/*
 * Runs the extraction pipeline on one grey print and copies out what its first stages produce.
 * PrintRun::Start must come first: it sets up the image, the record and the pipeline that works on
 * both. RunToFields then drives normalising and orienting, copying each result after its stage.
 * The run stays usable afterwards, so later stages can continue on it.
 */
#include "printstages/PrintFields.h"

#include <algorithm>

#include "biorecords/NFRecordLayout.h"
#include "finger/extract/PipelineArguments.h"
#include "finger/templates/RecordBuilding.h"

namespace printstages {

nfeatures::ObjectOwner NewExtractor() {
  HNFExtractor hExtractor = nullptr;
  // Failure is answered with an empty owner, which the caller has to test for.
  if (NFailed(NfeCreate(&hExtractor))) return {};
  return nfeatures::ObjectOwner(hExtractor);
}

NResult PrintRun::Start(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                        nfe::KernelSetKind kernels) {
  N_CHECK(print_.Allocate(width, height));
  const nfe::RowImage print = print_.Image();
  // The input is packed at width bytes a row, while the destination is addressed through Row(y),
  // so rows are copied singly.
  for (NUInt y = 0; y < height; ++y) std::copy_n(gray + std::size_t{y} * width, width, print.Row(y));
  HNFRecord hRecord = nullptr;
  // Sizes are capped because a plain cast to 16 bits would wrap: 65536 would become 0.
  N_CHECK(NFRecordCreate(static_cast<uint16_t>(std::min<NUInt>(width, 65535)),
                         static_cast<uint16_t>(std::min<NUInt>(height, 65535)), 500, 500, 0, &hRecord));
  // record_ is only a typed view of the handle that owner_ holds, so it is valid no longer than
  // that.
  owner_.reset(hRecord);
  record_ = reinterpret_cast<NFRecord*>(hRecord);
  N_CHECK(nfe::NfeStartNewRecord(extractor, 0, *record_));
  // The last column and row are passed, not the sizes: a width of 300 gives 299.
  const nfe::PipelineArguments arguments = nfe::NfePipelineArgumentsOf(
      extractor, false, static_cast<NInt>(width) - 1, static_cast<NInt>(height) - 1);
  pipeline_.emplace(print, *record_, extractor.Params, arguments, kernels);
  return pipeline_->Allocate();
}

std::vector<NByte> PixelsOf(const nfe::RowImage& image) {
  // Widened before multiplying, so that a large image does not overflow 32 bits. Pixel (x, y)
  // lands at y * width + x.
  std::vector<NByte> pixels(std::size_t{image.width} * image.height);
  for (NUInt y = 0; y < image.height; ++y)
    std::copy_n(image.Row(y), image.width, pixels.data() + std::size_t{y} * image.width);
  return pixels;
}

NResult RunToFields(PrintRun& run, PrintFields* fields) {
  nfe::FullPipeline& pipeline = run.Pipeline();
  N_CHECK(pipeline.Normalise());
  fields->normalised = PixelsOf(pipeline.Normalised());
  N_CHECK(pipeline.Orient());
  fields->orientations = PixelsOf(pipeline.Orientations());
  fields->coherences = PixelsOf(pipeline.Coherences());
  const NFRecord& record = run.Record();
  // Read after Orient and copied into the result's own vectors, which therefore outlive the run.
  fields->cores.assign(record.Cores.Items, record.Cores.Items + record.Cores.Count);
  fields->deltas.assign(record.Deltas.Items, record.Deltas.Items + record.Deltas.Count);
  fields->doubleCores.assign(record.DoubleCores.Items, record.DoubleCores.Items + record.DoubleCores.Count);
  fields->quality = record.Quality;
  fields->width = pipeline.Normalised().width;
  fields->height = pipeline.Normalised().height;
  return N_OK;
}

NResult ComputePrintFields(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                           PrintFields* fields) {
  PrintRun run;
  N_CHECK(run.Start(gray, width, height, extractor));
  return RunToFields(run, fields);
}

}  // namespace printstages
