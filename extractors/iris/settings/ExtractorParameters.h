// The iris extractor's parameter tree: the Segment group with the search
// settings and the two Extract groups.
#pragma once

#include "NObject.h"

namespace nee {

// The nameless root group (id 0) whose children are Segment, Extract and
// the second Extract.
extern const NParameterDescriptor kExtractorParameterRoot;

}  // namespace nee
