// The two extraction pipelines: the stages from the processing image to
// the record's minutia sets, in their fixed order, with the work images
// each stage reads and writes.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/extract/PipelineArguments.h"
#include "finger/instance/NFExtractorObject.h"
#include "finger/rows/RowImage.h"

namespace nfe {

// The full pipeline at the processing resolution: fills the record's
// SubRecord and the sets its SubRecordMask asks for (bits 0 to 2), the
// singular points (unless updating), Quality and G. image is changed in
// place into the image the caller gets back (binary or skeleton, white
// outside the usable area). Every stage of a FullPipeline, in order.
NResult NfeExtractFeatures(const RowImage& image, NFRecord& record, const NfeParams& params,
                           const PipelineArguments& arguments);

// The light pipeline at half the processing resolution: fills the
// SubRecord and (SubRecordMask bit 0) the InvertedSubRecord of record, a
// temporary record whose singular points end empty.
NResult NfeExtractLightFeatures(const RowImage& image, NFRecord& record, const NfeLightParams& params,
                                const PipelineArguments& arguments);

}  // namespace nfe
