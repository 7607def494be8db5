// Finger records for the extractor's tests, made from the synthetic prints
// of the matcher's tests.
#pragma once

#include <vector>

#include "NFRecord.h"
#include "extractors/finger/FingerTestSupport.h"
#include "records/SyntheticFingers.h"

namespace fingertest {

// A finger record holding the minutiae in its main subrecord.
ObjectPtr RecordOf(const std::vector<synthetic::Minutia>& minutiae, double ridgePeriod);

// The stored form of a record.
synthetic::Bytes Saved(const ObjectPtr& record);

// Gives the record an inverted subrecord: its main minutiae with ending and
// bifurcation exchanged, and their neighbours.
void AddInvertedSubRecord(const ObjectPtr& record);

}  // namespace fingertest
