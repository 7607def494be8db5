// The face extractor's parameter tree: five groups, one per block of the
// instance, with the hooks of the settings that imply more than a stored
// value.
#pragma once

#include "NObject.h"

namespace nle {

// The nameless root group whose children are Face, Eyes, Extract, Stream and
// Generalization.
extern const NParameterDescriptor kExtractorParameterRoot;

}  // namespace nle
