// What record building hands each pipeline besides the image, the record
// and the parameter group.
#pragma once

#include "NDefs.h"
#include "finger/instance/NFExtractorObject.h"

namespace nfe {

struct PipelineArguments {
  // An existing record is updated: its minutiae and singular points stay,
  // only what depends on the image (ridge counts, G, the image) is redone.
  bool update;
  // ReturnedImage 2: the caller gets the skeleton instead of the binary
  // image (full pipeline only).
  bool returnSkeleton;
  bool extractSingularPoints;
  NInt maxMinutiae;
  NInt maxCores;
  NInt maxDeltas;
  NInt maxDoubleCores;
  // The largest coordinates a feature may take in processing pixels, so
  // that it stays storable once the crop offset is added back.
  NInt maxX;
  NInt maxY;
  // 0: no pairing with the inverted sets; 1 or 2: the type each set keeps.
  NInt extractMinutiaType;
};

// The arguments of a run with the extractor's settings; maxX and maxY as
// above.
inline PipelineArguments NfePipelineArgumentsOf(const NFExtractor& extractor, bool update, NInt maxX, NInt maxY) {
  return {update,
          extractor.ReturnedImage == 2,
          extractor.ExtractSingularPoints != 0,
          extractor.MaxMinutiaCount,
          extractor.MaxCoreCount,
          extractor.MaxDeltaCount,
          extractor.MaxDoubleCoreCount,
          maxX,
          maxY,
          extractor.ExtractMinutiaType};
}

}  // namespace nfe
