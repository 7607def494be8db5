// The iris extractor's parameter tree (the Segment group with the search
// settings and the two Extract groups), and the operations its parameter
// set gives the core: defaults, reset and copy.
#pragma once

#include "NObject.h"
#include "iris/instance/NEExtractorObject.h"

namespace nee {

// The nameless root group (id 0) whose children are Segment, Extract and
// the second Extract.
extern const NParameterDescriptor kExtractorParameterRoot;

// Resets the thread's error record and writes every default; returns 0.
NResult NeeSetDefaultParams(NEExtractor* pExtractor);

// The type's reset: defaults again; nothing for a null object.
NResult NEExtractorReset(HNObject hExtractor);

// The type's copy, after the core has copied the plain values: the four
// radii, stored directly so that a pair of ranges that do not overlap comes
// over whole, whatever order the setters would have needed.
NResult NEExtractorCopy(HNObject hDestination, HNObject hSource);

}  // namespace nee
