// Merging the face boxes of a detection: boxes near each other are grouped
// and replaced by their weighted mean, and of two merged boxes that overlap
// only the higher-scored one is kept.
#pragma once

#include "nbase/NList.h"
#include "face/detect/cascade/Detection.h"

// Groups the items of pIn by the transitive closure of the nearness test and
// appends one item per group to pOut, in the order of each group's first
// item: the item itself for a group of one, else the group's weighted mean
// box and roll with the highest Score. withRoll selects the nearness test
// that compares rolls, weights by Score, and suppresses overlaps in pOut
// afterwards.
NResult NleMergeDetections(const NList<NleDetection>* pIn, NList<NleDetection>* pOut,
                           NBool withRoll);

// Boxes of comparable widths (neither below 67% of the other) whose corners
// lie within a third of the wider width in both directions. A box without
// width is near no box.
NBool NleDetectionsAreNear(const NleDetection& a, const NleDetection& b);

// NleDetectionsAreNear for boxes whose rolls differ by at most 45 degrees.
NBool NleDetectionsAreNearInRoll(const NleDetection& a, const NleDetection& b);

// The area the two boxes share; 0 when they do not meet.
NLong NleDetectionIntersection(const NleDetection& a, const NleDetection& b);

// Whether the shared area covers at least 45% of either box. A box without
// area covers nothing.
NBool NleDetectionsOverlap(const NleDetection& a, const NleDetection& b);

// Removes the lower-scored box of each overlapping pair, keeping the order of
// the others; boxes of equal Score both stay.
NResult NleSuppressOverlaps(NList<NleDetection>* pMerged);
