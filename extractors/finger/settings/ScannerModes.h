// The scanner presets: the 26 scanner modes and the group values each one
// tunes. Setting Mode and every reset run both preset routines, Params
// first.
#pragma once

#include "finger/instance/NFExtractorObject.h"

namespace nfe {

struct ScannerMode {
  NUInt value;
  const NWChar* name;
};

inline constexpr int kScannerModeCount = 26;
extern const ScannerMode kScannerModes[kScannerModeCount];

// Writes CropMaxVariance and every Params value that the presets own with its
// General default, then the changes of the current Mode's row, if it has one.
void NfeApplyModeParams(NFExtractor& extractor);
// The same for LightParams (CropMaxVariance is not touched).
void NfeApplyModeLightParams(NFExtractor& extractor);

// The value-to-name function of Mode: the modes in table order.
NResult NfeModeNames(NInt index, void* pValue, NWChar* nameBuffer);

}  // namespace nfe
