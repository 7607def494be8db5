/*
 * Sets an extractor's parameters to suit its scanner mode and lists the modes by name. Each of the
 * two apply routines first writes the General defaults through the shared group table, then looks
 * up the current Mode in its own preset table and overwrites just the cells that differ. The
 * defaults have to come first, because they would otherwise erase the scanner's changes. Both
 * routines read extractor.Mode, so it must hold the new mode before they run.
 */
#include "finger/settings/ScannerModes.h"

#include "finger/settings/GroupParameterTable.h"
#include "finger/settings/ValueNames.h"

namespace nfe {

// A row's position is the index NfeModeNames answers for: index 2 gives value 200. The array bound
// is fixed, so a row too many fails to compile, while a missing one leaves a zero entry with a
// null name.
const ScannerMode kScannerModes[kScannerModeCount] = {
    {0, u"General"},
    {100, u"DigitalPersona U.are.U"},
    {200, u"BiometriKa FX2000"},
    {201, u"BiometriKa FX3000"},
    {300, u"Keytronic SecureDesktop"},
    {400, u"Identix TouchView"},
    {401, u"Identix DFR2090"},
    {500, u"PreciseBiometrics 100CS"},
    {600, u"Upek TouchChip"},
    {700, u"IdenticatorTechnology DF90"},
    {800, u"Authentec AF-S2"},
    {810, u"Authentec AES4000"},
    {811, u"Authentec AES2501B"},
    {900, u"Atmel FingerChip"},
    {1000, u"BMF BLP100"},
    {1100, u"Secugen Hamster"},
    {1200, u"Ethentica"},
    {1300, u"CrossMatch Verifier 300"},
    {1400, u"Nitgen Fingkey Hamster"},
    {1500, u"Testech Bio-i"},
    {1600, u"Digent Izzix"},
    {1700, u"Startek FM200"},
    {1800, u"Fujitsu MBF200"},
    {1900, u"Futronic FS80"},
    {2000, u"LighTuning LTT-C500"},
    {2100, u"Tacoma CMOS"},
};

namespace {

constexpr NInt kCropMaxVariance = 50;
// A preset cell that keeps the General value.
constexpr NInt kKeep = -1;

// The Params values a scanner changes.
struct ParamsPreset {
  NUInt mode;
  NInt uareU4KTweaks;
  NInt orientsMinModule;
  NInt badAreaMinCoherence;
  NInt binarizationThreshold1;
  NInt binarizationThreshold2;
};

// A mode without a row, such as 401, runs on the General values alone. Mode 300 keeps
// UareU4KTweaks and sets the other four values to 50, 80, 102 and 92.
constexpr ParamsPreset kParamsPresets[] = {
    {100, 1, kKeep, kKeep, kKeep, kKeep}, {200, kKeep, 50, 60, kKeep, kKeep},
    {201, kKeep, 70, 70, kKeep, kKeep},   {300, kKeep, 50, 80, 102, 92},
    {400, kKeep, 70, 30, 145, 115},       {500, kKeep, 70, 70, kKeep, kKeep},
    {600, kKeep, 60, 70, kKeep, kKeep},   {700, kKeep, 70, 60, 147, 126},
    {800, kKeep, 40, 40, kKeep, kKeep},   {810, kKeep, 40, 40, kKeep, kKeep},
    {1000, kKeep, 60, 60, kKeep, kKeep},  {1100, kKeep, 40, 50, kKeep, kKeep},
};

// The LightParams values a scanner changes.
struct LightPreset {
  NUInt mode;
  NInt uareU4KTweaks;
  NInt orientsMinModule;
  NInt badAreaMinCoherence;
  NInt orientsWindow;
  NInt orientFilteringWindow;
};

// Looked up separately from the Params table: mode 200 has a row there but none here, so its
// LightParams stay General.
constexpr LightPreset kLightPresets[] = {
    {100, 1, 80, kKeep, 8, 8},           {201, kKeep, 60, 70, kKeep, kKeep},
    {810, kKeep, 40, 40, kKeep, kKeep},  {1000, kKeep, 50, 60, kKeep, kKeep},
    {1100, kKeep, 60, 80, kKeep, kKeep},
};

template <typename Value>
void Apply(Value& field, NInt preset) {
  // Since -1 means keep, a preset cannot set a field to -1.
  if (preset != kKeep) field = static_cast<Value>(preset);
}

template <typename Preset, std::size_t count>
const Preset* FindPreset(const Preset (&presets)[count], NUInt mode) {
  for (const Preset& preset : presets) {
    if (preset.mode == mode) return &preset;
  }
  return nullptr;
}

// block is untyped, so light must match it: true for LightParams, false for Params. The flag picks
// both the place and the default from the row, and a mismatch would write values to the wrong
// places.
void WriteGeneralDefaults(void* block, bool light) {
  for (const GroupRow& row : kGroupRows) {
    const NInt place = light ? row.lightPlace : row.paramsPlace;
    // Rows without a place in this block have nothing to write, and resetOnly rows keep their
    // current value when the mode changes.
    if (place == kAbsent || row.resetOnly) continue;
    WriteGroupValue(block, row, place, light ? row.lightDefault : row.paramsDefault);
  }
}

}  // namespace

void NfeApplyModeParams(NFExtractor& extractor) {
  extractor.CropMaxVariance = kCropMaxVariance;
  NfeParams& params = extractor.Params;
  WriteGeneralDefaults(&params, false);
  const ParamsPreset* preset = FindPreset(kParamsPresets, extractor.Mode);
  // No row is not an error: the General defaults just written are the result.
  if (preset == nullptr) return;
  Apply(params.UareU4KTweaks, preset->uareU4KTweaks);
  Apply(params.OrientsMinModule, preset->orientsMinModule);
  Apply(params.BadAreaMinCoherence, preset->badAreaMinCoherence);
  Apply(params.BinarizationThreshold1, preset->binarizationThreshold1);
  Apply(params.BinarizationThreshold2, preset->binarizationThreshold2);
}

void NfeApplyModeLightParams(NFExtractor& extractor) {
  NfeLightParams& params = extractor.LightParams;
  WriteGeneralDefaults(&params, true);
  const LightPreset* preset = FindPreset(kLightPresets, extractor.Mode);
  if (preset == nullptr) return;
  Apply(params.UareU4KTweaks, preset->uareU4KTweaks);
  Apply(params.OrientsMinModule, preset->orientsMinModule);
  Apply(params.BadAreaMinCoherence, preset->badAreaMinCoherence);
  Apply(params.OrientsWindow, preset->orientsWindow);
  Apply(params.OrientFilteringWindow, preset->orientFilteringWindow);
}

NResult NfeModeNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameAt(kScannerModes, index, pValue, nameBuffer);
}

}  // namespace nfe
