// The extractor's parameter tree and the operations its parameter set gives
// the core: reset and copy.
#pragma once

#include "finger/instance/NFExtractorObject.h"

namespace nfe {

// The nameless root: 32 top-level values and the groups Params and
// LightParams.
extern const NParameterDescriptor kExtractorParameterRoot;

// Every default, by the extractor's kind, with Mode 0 and the General
// presets. With no instance it does nothing.
NResult NfeSetDefaultParams(NFExtractor* pExtractor);

// Copies the values behind setters (Mode and the ranged and blocked
// counts) after the core copied the plain ones; -10 between a finger and a
// palm extractor.
NResult NfeCopyParams(HNObject hDestination, HNObject hSource);

}  // namespace nfe
