// Record building: from the caller's grey image to the features of an
// NFRecord at 500 pixels per inch, through the crop box, the processing
// images of both pipelines and the returned image.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/instance/NFExtractorObject.h"

namespace nfe {

// The caller's image as the extraction core read it: 16-bit sizes,
// resolutions rounded to integers (50 to 5000), pixels changed in place
// when a returned image is asked for.
struct BuildImage {
  NInt width;
  NInt height;
  NSizeType stride;
  NInt horzResolution;
  NInt vertResolution;
  NByte* pixels;
};

// The sub-records a template size keeps: none for 0 (Small), the inverted
// one for 64, the inverted and both unfiltered ones for 128, and with the
// light ones all five for any other size (256, Large).
NInt NfeSubRecordMaskOf(NInt templateSize);

// A new record made ready for the pipelines: the full extractor's product
// type, the sub-record mask of templateSize and the minutia format and
// ridge-count type the extractor asks for.
NResult NfeStartNewRecord(const NFExtractor& extractor, NInt templateSize, NFRecord& record);

// templateSize is 0, 64, 128 or 256 (0 in update mode), as the core chose
// it. In update mode the record must come from the full extractor (-10).
// A print under 32 processing pixels a side gives a new record Quality 0
// and no features; one that resampling would make larger than a finger
// (palm) print covers at the processing resolution is refused with -12.
NResult NfeBuildRecord(const NFExtractor& extractor, const BuildImage& image, NInt templateSize, bool update,
                       NFRecord& record);

}  // namespace nfe
