#include "scanner/ScannerHandles.h"

#include <mutex>
#include <memory>
#include <new>
#include <unordered_set>

#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "info/Texts.h"
#include "modules/DeviceKind.h"
#include "platform/WinHandle.h"
#include "platform/WinThreads.h"

namespace sensorhub {
namespace {

struct Handles {
  std::mutex lock;
  // The current round's.
  std::unordered_set<HNObject> round;
  // Those kept by the tear-downs of earlier rounds, never freed.
  std::unordered_set<HNObject> kept;
};

// Never destroyed: a call given up on may let go after the process's
// statics are gone.
Handles& AllHandles() {
  static Handles* const handles = new Handles;
  return *handles;
}

// A thread that stops the kept scanners in turn: each stop joins a capture
// thread, which returns once the callback given up on did.
DWORD StopKeptScanners(LPVOID parameter) {
  const std::unique_ptr<std::vector<HNObject>> scanners(static_cast<std::vector<HNObject>*>(parameter));
  for (const HNObject hScanner : *scanners) {
    FPScannerRecord& scanner = AsFPScanner(hScanner);
    std::lock_guard operation(scanner.control->operation);
    if (scanner.scanner != nullptr) scanner.scanner->table->StopCapturing(scanner.scanner);
    std::lock_guard fields(scanner.control->fields);
    scanner.capturing = NFalse;
  }
  return 0;
}

}  // namespace

ScannerHold::~ScannerHold() {
  if (scanner_ != nullptr) LetGo(scanner_);
}

NResult ScannerHold::Take(HFPScanner hScanner) {
  if (hScanner == nullptr) {
    return nbase::Fail(N_E_ARGUMENT_NULL, u"hScanner is NULL", u"hScanner");
  }
  {
    Handles& handles = AllHandles();
    std::lock_guard lock(handles.lock);
    if (handles.round.count(hScanner) != 0 || handles.kept.count(hScanner) != 0) {
      ++AsFPScanner(hScanner).control->references;
      scanner_ = hScanner;
      return N_OK;
    }
  }
  // Some other object, or a scanner of an earlier round.
  N_CHECK_HANDLE(hScanner, FPScannerTypeOf());
  return nbase::Fail(N_E_INVALID_OPERATION, text::kScannerOfEarlierRound);
}

NResult AddToRound(HNObject scanner) {
  Handles& handles = AllHandles();
  std::lock_guard lock(handles.lock);
  try {
    handles.round.insert(scanner);
  } catch (const std::bad_alloc&) {
    return nbase::Fail(N_E_OUT_OF_MEMORY);
  }
  ++AsFPScanner(scanner).control->references;
  return N_OK;
}

std::vector<HNObject> EndRound() {
  Handles& handles = AllHandles();
  std::lock_guard lock(handles.lock);
  std::vector<HNObject> scanners(handles.round.begin(), handles.round.end());
  handles.round.clear();
  return scanners;
}

void KeepScanners(const std::vector<HNObject>& scanners) {
  for (const HNObject hScanner : scanners) {
    ScannerControl& control = *AsFPScanner(hScanner).control;
    control.kept = true;
    std::lock_guard fields(control.fields);
    AsFPScanner(hScanner).removed = NTrue;
  }
  {
    Handles& handles = AllHandles();
    std::lock_guard lock(handles.lock);
    try {
      handles.kept.insert(scanners.begin(), scanners.end());
    } catch (const std::bad_alloc&) {
      // Still never freed: their handles answer as an earlier round's.
    }
  }
  // The capture goes on until stopped, and the stop waits for the callback
  // given up on: a thread of its own waits for it. Without one the kept
  // scanners capture on, their images dropped.
  std::unique_ptr<std::vector<HNObject>> stopping;
  try {
    stopping = std::make_unique<std::vector<HNObject>>(scanners);
  } catch (const std::bad_alloc&) {
    return;
  }
  const HANDLE thread = CreateThread(nullptr, 0, StopKeptScanners, stopping.get(), 0, nullptr);
  if (thread == nullptr) return;
  stopping.release();
  CloseHandle(thread);
}

void LetGo(HNObject scanner) {
  Handles& handles = AllHandles();
  {
    std::lock_guard lock(handles.lock);
    if (--AsFPScanner(scanner).control->references > 0) return;
  }
  FreeDevice(scanner);
}

}  // namespace sensorhub
