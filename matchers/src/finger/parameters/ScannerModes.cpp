/*
 * Keeps the scanner modes in one table and serves both uses of it: ScannerModeNames lists values
 * and names for the parameter layer, and ScannerModeFactor finds the factor for the derivation of
 * K. A row added to the table is known to both.
 */
#include "finger/parameters/ScannerModes.h"

#include "frame/ValueNames.h"

namespace nmatch::finger {

namespace {

struct ScannerMode {
  NUInt value;
  const NWChar* name;
  // In thousandths: a factor of 250 turns a speed's K of 1000 into 250.
  NInt factor;
};

constexpr ScannerMode kScannerModes[] = {
    {0, u"General", 200},
    {100, u"DigitalPersona U.are.U", 200},
    {200, u"BiometriKa FX2000", 200},
    {201, u"BiometriKa FX3000", 250},
    {300, u"Keytronic SecureDesktop", 175},
    {400, u"Identix TouchView", 200},
    {401, u"Identix DFR2090", 200},
    {500, u"PreciseBiometrics 100CS", 150},
    {600, u"Upek TouchChip", 200},
    {700, u"IdenticatorTechnology DF90", 200},
    {800, u"Authentec AF-S2", 150},
    {810, u"Authentec AES4000", 150},
    {811, u"Authentec AES2501B", 150},
    {900, u"Atmel FingerChip", 200},
    {1000, u"BMF BLP100", 175},
    {1100, u"Secugen Hamster", 200},
    {1200, u"Ethentica", 150},
    {1300, u"CrossMatch Verifier 300", 225},
    {1400, u"Nitgen Fingkey Hamster", 175},
    {1500, u"Testech Bio-i", 175},
    {1600, u"Digent Izzix", 175},
    {1700, u"Startek FM200", 150},
    {1800, u"Fujitsu MBF200", 150},
    {1900, u"Futronic FS80", 225},
    {2000, u"LighTuning LTT-C500", 150},
    {2100, u"Tacoma CMOS", 150},
};

// The parameter layer lets no value outside the table through; General's
// factor keeps K defined all the same.
constexpr NInt kGeneralFactor = 200;

}  // namespace

NResult ScannerModeNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameValue(kScannerModes, index, pValue, nameBuffer);
}

NInt ScannerModeFactor(NUInt mode) {
  // Searches by value because the values have gaps and are no row indexes: mode 201 stands in the
  // fourth row.
  for (const ScannerMode& row : kScannerModes) {
    if (row.value == mode) return row.factor;
  }
  return kGeneralFactor;
}

}  // namespace nmatch::finger
