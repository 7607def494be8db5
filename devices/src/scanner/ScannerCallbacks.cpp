#include "scanner/ScannerCallbacks.h"

#include <mutex>

#include "NImage.h"
#include "NPixelFormat.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerControl.h"
#include "support/CallGate.h"
#include "support/CallbackScope.h"

namespace sensorhub {
namespace {

constexpr float kScannerResolution = 500.0F;

// One of the application's callbacks taken from the record under its lock
// and counted in flight until the end of the scope, so that replacing it
// waits for this call. Empty when the callback is not set, or the scanner
// was removed or kept.
template <typename Callback>
class TakenCallback {
 public:
  TakenCallback(HNObject hScanner, Callback FPScannerRecord::*callback,
                void* FPScannerRecord::*param)
      : control_(*AsFPScanner(hScanner).control) {
    const FPScannerRecord& scanner = AsFPScanner(hScanner);
    std::lock_guard fields(control_.fields);
    if (scanner.removed || control_.kept.load() || scanner.*callback == nullptr) return;
    callback_ = scanner.*callback;
    param_ = scanner.*param;
    phase_ = control_.callbacks.Begin();
  }
  ~TakenCallback() {
    if (callback_ != nullptr) control_.callbacks.End(phase_);
  }
  TakenCallback(const TakenCallback&) = delete;
  TakenCallback& operator=(const TakenCallback&) = delete;

  Callback callback() const { return callback_; }
  void* param() const { return param_; }

 private:
  ScannerControl& control_;
  Callback callback_ = nullptr;
  void* param_ = nullptr;
  int phase_ = 0;
};

}  // namespace

void N_STDCALL ScannerImageScanned(void* context, LONG width, LONG height, const BYTE* pixels) {
  const auto hScanner = static_cast<HNObject>(context);
  const GateEntry entry(ScannerCallGate());
  // A module may call without the context it was given (its callbacks
  // changed under its thread); such a call has no scanner to reach.
  if (!entry || hScanner == nullptr || width <= 0 || height <= 0 || pixels == nullptr) return;
  const CallbackScope scope(CallbackScope::Kind::kScanner);
  const TakenCallback taken(hScanner, &FPScannerRecord::imageScanned,
                            &FPScannerRecord::imageScannedParam);
  if (taken.callback() == nullptr) return;
  HNImage image = nullptr;
  // The module's pixels are only lent: the image wraps them for the call.
  const NResult wrapped = NImageCreateWrapper(
      NPF_GRAY8, static_cast<NUInt>(width), static_cast<NUInt>(height), static_cast<NUInt>(width),
      kScannerResolution, kScannerResolution, const_cast<BYTE*>(pixels), NFalse, &image);
  if (NFailed(wrapped)) return;
  taken.callback()(hScanner, image, taken.param());
  NObjectFree(image);
}

void N_STDCALL ScannerNotified(void* context, LONG type) {
  const auto hScanner = static_cast<HNObject>(context);
  const GateEntry entry(ScannerCallGate());
  if (!entry || hScanner == nullptr) return;
  const CallbackScope scope(CallbackScope::Kind::kScanner);
  if (type == SCANNER_NOTIFY_FINGER_PLACED) {
    const TakenCallback taken(hScanner, &FPScannerRecord::fingerPlaced,
                              &FPScannerRecord::fingerPlacedParam);
    if (taken.callback() != nullptr) taken.callback()(hScanner, taken.param());
  } else if (type == SCANNER_NOTIFY_FINGER_REMOVED) {
    const TakenCallback taken(hScanner, &FPScannerRecord::fingerRemoved,
                              &FPScannerRecord::fingerRemovedParam);
    if (taken.callback() != nullptr) taken.callback()(hScanner, taken.param());
  }
}

void N_STDCALL ScannerValueIgnored(void*, LONG) {}

void CapturingChanged(HNObject hScanner) {
  const TakenCallback taken(hScanner, &FPScannerRecord::capturingChanged,
                            &FPScannerRecord::capturingChangedParam);
  if (taken.callback() != nullptr) taken.callback()(hScanner, taken.param());
}

}  // namespace sensorhub
