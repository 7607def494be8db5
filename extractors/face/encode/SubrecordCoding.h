// The jets of one pose variant coded into subrecords appended to the face
// record: the coarse grid as one subrecord, or sub-grids of the fine grid
// as one subrecord each. Both set the record's Tag to 1 and its
// SubrecordSize to the size of the code. A failure to append leaves the
// subrecords appended before in the record.
#pragma once

#include "NDefs.h"
#include "NLRecord.h"
#include "face/settings/NleExtractParams.h"

// Codes the CoarseGridPointCount jets of the coarse grid, always divided by
// the cluster centres whatever UseClusterNormalization says (the jets are
// changed in place).
NResult NleEncodeCoarse(const NleExtractParams* pParams, HNLRecord hRecord, double* pJets);

// Codes the sub-grids of the fine grid's jets that translationType selects
// (SubgridStarts), divided by the cluster centres when UseClusterNormalization
// is set. The fine grid must have 29 x 29 points and CoarseGridPointCount be
// 81, else -10. An unknown type appends nothing.
NResult NleEncodeShifted(NInt translationType, const NleExtractParams* pParams, const double* pJets,
                         HNLRecord hRecord);
