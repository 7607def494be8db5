// The minutiae of a subrecord spread over overlapping round parts, so that
// pairing can also be done region by region. The parts are the points of a
// grid of spacing R over the minutiae's bounding box, each taking the
// minutiae within R of it.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "nbase/NList.h"

namespace nmatch::finger {

struct MinutiaePart {
  // Ascending.
  NList<NInt> MinutiaIndexes;
};

struct MinutiaeParts {
  NInt partsHorz;
  NInt partsVert;
  // The grid's parts row by row. The lists of parts once used are kept, so
  // that the next subrecord reuses their room: Count says how many exist,
  // gridSize how many the current grid has.
  NList<MinutiaePart> parts;
  NInt gridSize;
  // The indexes of the parts that hold at least two minutiae, in grid order.
  NBuffer<NInt> occupied;
  NInt occupiedCount;
};

// An empty set that grows on first use; a grid of more parts than a
// subrecord can plausibly need is refused (-12).
void InitMinutiaeParts(MinutiaeParts& parts);
void FreeMinutiaeParts(MinutiaeParts& parts);

// Spreads the minutiae of a subrecord over the parts of radius R (at least
// 1).
NResult BuildMinutiaeParts(const NFSubRecord& subRecord, NInt radius, MinutiaeParts& parts);

}  // namespace nmatch::finger
