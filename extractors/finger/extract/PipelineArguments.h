// What record building hands each pipeline besides the image, the record
// and the parameter group.
#pragma once

#include "NDefs.h"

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

}  // namespace nfe
