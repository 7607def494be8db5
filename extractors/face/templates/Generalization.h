// Generalisation: the records of several face templates of one person merged
// into one template of at most a given number of records.
#pragma once

#include "NDefs.h"
#include "NLTemplate.h"
#include "biorecords/NRecordLayouts.h"

namespace nle {

// The Hamming distances in bits of every pair of records, in row-major order
// of the upper triangle. The records share their subrecord count and size.
void RecordDistances(const NLRecord* const* ppRecords, NInt recordCount, float* pDistances);

// Adds to hResult at most maxRecordsPerTemplate records made from the given
// ones: copies when they all fit, else one majority vote per group of
// records that Ward clustering finds alike.
NResult NleGeneralizeRecords(NInt maxRecordsPerTemplate, NInt recordCount,
                             const NLRecord* const* ppRecords, HNLTemplate hResult);

// Collects the records of the templates, checks that they come from one
// product and generalises them into a new template for the caller.
NResult GeneralizeTemplates(NInt maxRecordsPerTemplate, NInt templateCount,
                            const HNLTemplate* arHTemplates, HNLTemplate* pHTemplate);

}  // namespace nle
