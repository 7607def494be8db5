// The fingerprint extractor's full pipeline run on one gray print through
// its staged entry (finger/extract/FullPipeline.h), the print standing for
// the processing image (uncropped, at its own resolution), up to the
// fields: the normalised image, the pixel orientation and coherence, the
// singular points and the usable-area mask. The tool draws the fields, the
// agreement test and the benchmark compare them with the floating-point
// peer, and the binary and minutiae tools take the same run further.
#pragma once

#include <optional>
#include <vector>

#include "NFRecord.h"
#include "common/ObjectOwner.h"
#include "finger/extract/FullPipeline.h"
#include "finger/rows/RowImageStore.h"

namespace fingerfields {

struct PrintFields {
  NUInt width = 0;
  NUInt height = 0;
  // The normalised image the orientation stages read.
  std::vector<NByte> normalised;
  // Ridge orientation 0 .. 127, bit 7 set outside the usable area.
  std::vector<NByte> orientations;
  std::vector<NByte> coherences;
  std::vector<NFCore> cores;
  std::vector<NFDelta> deltas;
  std::vector<NFDoubleCore> doubleCores;
  // The mean coherence of the usable area.
  NByte quality = 0;
};

// A new finger extractor with its default settings; empty when none can be
// made.
nfeatures::ObjectOwner NewExtractor();

// One run of the pipeline on a copy of a print, into a new record of the
// print's size that keeps its main minutia set only.
class PrintRun {
 public:
  // gray holds width x height pixels, row after row. The extractor's
  // settings are read until the run ends; kernels as the pipeline takes
  // them.
  NResult Start(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                nfe::KernelSetKind kernels = nfe::KernelSetKind::kLong);

  nfe::FullPipeline& Pipeline() { return *pipeline_; }
  const NFRecord& Record() const { return *record_; }

 private:
  nfe::RowImageStore print_;
  nfeatures::ObjectOwner owner_;
  NFRecord* record_ = nullptr;
  std::optional<nfe::FullPipeline> pipeline_;
};

// The pixels of image, row after row.
std::vector<NByte> PixelsOf(const nfe::RowImage& image);

// Runs a started run's stages up to the fields and copies them out.
NResult RunToFields(PrintRun& run, PrintFields* fields);

// gray holds width x height pixels, row after row.
NResult ComputePrintFields(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                           PrintFields* fields);

}  // namespace fingerfields
