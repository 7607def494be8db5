// The scanner objects the modules made for CreateScanner, in creation order,
// and the default scanner that handle 0 stands for.
//
// One object serves every opener of its device, so it is counted per owner:
// each CreateScanner of the application (dropped by its ReleaseHandle), and
// each FPScanner of the manager over it. A release drops its owner's
// reference only; the last one takes the object out of the list, waits for
// the calls still running on it, and stops and deletes it. A lock guards the
// list; member calls run outside it, each holding its object.
#pragma once

#include <cstddef>

#include "ScannerModule.h"

namespace sensorhub {

enum class ScannerOwner { kApplication, kManager };

// One listed object with its owners and calls.
struct OpenedScanner;

// Opens the device (the first known one for a NULL or empty id), or finds
// the listed scanner whose id equals it, letter case ignored, and counts
// one more reference of the owner.
HRESULT OpenScanner(BSTR id, ScannerOwner owner, ScannerImpl** pHandle);

// Drops one reference of the owner: E_HANDLE when the object is not listed
// or the owner holds none. The last reference stops and deletes it:
// E_UNEXPECTED, the reference kept, from within a scanner's callback, where
// that stop could wait for the thread it runs on.
HRESULT ReleaseScanner(ScannerImpl* handle, ScannerOwner owner);

// A listed object held for the length of one member call.
class ScannerCall {
 public:
  // Handle 0: the default scanner, made from the first known device when
  // there is none yet. Check Result() before using Object().
  explicit ScannerCall(ScannerImpl* handle);
  ~ScannerCall();
  ScannerCall(const ScannerCall&) = delete;
  ScannerCall& operator=(const ScannerCall&) = delete;

  // S_OK, or E_HANDLE when the lookup failed.
  HRESULT Result() const { return object_ != nullptr ? S_OK : E_HANDLE; }
  ScannerImpl* Object() const { return object_; }

 private:
  OpenedScanner* opened_ = nullptr;
  ScannerImpl* object_ = nullptr;
};

// Calls member 11 with the flag on every listed scanner, in list order.
void ForEachScannerUseDirectCallbacks(LONG flag);

// With no call running (the manager's last uninitialisation, once its gate
// settled): deletes every listed scanner and forgets the default scanner.
void DeleteAllScanners();
// Forgets every listed scanner and the default scanner without deleting
// them (KeptForever.h); returns how many were kept.
std::size_t KeepAllScanners();

}  // namespace sensorhub
