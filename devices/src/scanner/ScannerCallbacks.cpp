#include "scanner/ScannerCallbacks.h"

#include <vector>

#include "NImage.h"
#include "NPixelFormat.h"
#include "scanner/FPScannerType.h"
#include "support/CallGate.h"
#include "support/CallbackScope.h"
#include "support/KeptForever.h"

namespace sensorhub {
namespace {

constexpr float kScannerResolution = 500.0F;

// Whether a module callback that went through the gate may reach its
// scanner: never once the scanner was kept.
bool Admitted(const GateEntry& entry, HNObject scanner) {
  return entry && !KeptForever<HNObject>::Holds(scanner);
}

}  // namespace

void N_STDCALL ScannerImageScanned(void* context, LONG width, LONG height, const BYTE* pixels) {
  const auto hScanner = static_cast<HNObject>(context);
  const GateEntry entry(ScannerCallGate());
  if (!Admitted(entry, hScanner)) return;
  const FPScannerRecord& scanner = AsFPScanner(hScanner);
  const CallbackScope scope(scanner.scanner);
  const FPScannerImageScannedCallback callback = scanner.imageScanned;
  if (callback == nullptr || width <= 0 || height <= 0 || pixels == nullptr) return;
  HNImage image = nullptr;
  // The module's pixels are only lent: the image wraps them for the call.
  const NResult wrapped = NImageCreateWrapper(
      NPF_GRAY8, static_cast<NUInt>(width), static_cast<NUInt>(height), static_cast<NUInt>(width),
      kScannerResolution, kScannerResolution, const_cast<BYTE*>(pixels), NFalse, &image);
  if (NFailed(wrapped)) return;
  callback(hScanner, image, scanner.imageScannedParam);
  NObjectFree(image);
}

void N_STDCALL ScannerNotified(void* context, LONG type) {
  const auto hScanner = static_cast<HNObject>(context);
  const GateEntry entry(ScannerCallGate());
  if (!Admitted(entry, hScanner)) return;
  const FPScannerRecord& scanner = AsFPScanner(hScanner);
  const CallbackScope scope(scanner.scanner);
  if (type == SCANNER_NOTIFY_FINGER_PLACED && scanner.fingerPlaced != nullptr) {
    scanner.fingerPlaced(hScanner, scanner.fingerPlacedParam);
  } else if (type == SCANNER_NOTIFY_FINGER_REMOVED && scanner.fingerRemoved != nullptr) {
    scanner.fingerRemoved(hScanner, scanner.fingerRemovedParam);
  }
}

void N_STDCALL ScannerValueIgnored(void*, LONG) {}

void KeepScanners(const NList<HNObject>& scanners) {
  KeptForever<HNObject>::Keep(std::vector<HNObject>(scanners.Items, scanners.Items + scanners.Count));
}

}  // namespace sensorhub
