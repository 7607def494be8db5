/*
 * Plays a folder of .wsq fingerprint files as if fingers were being placed on a scanner.
 * NewSimulatedScanner attaches the function table and a stop event, Open picks a listed scanner by
 * id and loads its prints, and PlayOne or StartPlaying starts a thread that decodes them and calls
 * back. The callbacks are guarded by a lock, but the thread reads the delay and the prints without
 * one, so Open belongs before a capture and not during it.
 */
#include "simulateddevices/scanner/SimulatedScanner.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NImage.h"
#include "NPixelFormat.h"
#include "simulateddevices/scanner/ScannerFiles.h"
#include "Wsq.h"
#include "platform/WinError.h"
#include "platform/WinHandle.h"
#include "platform/WinSynch.h"

namespace simdevices {
namespace {

struct SimulatedScanner {
  // Has to stay the first member: Self casts the ScannerImpl pointer straight to SimulatedScanner,
  // which needs both at the same address.
  ScannerImpl base;
  std::wstring id;
  unsigned delayMs = 0;
  std::vector<std::filesystem::path> prints;
  HANDLE stop = nullptr;
  // Stays joinable after a single print has ended by itself, until StopPlaying joins it.
  std::thread capture;
  // Set by SetCallbacks while the capture thread may read them: each call
  // takes a callback and its context together, so that a change between two
  // reads never pairs one with the other's (or with none).
  struct Callbacks {
    void* context = nullptr;
    ScannerImageCallback image = nullptr;
    ScannerNotifyCallback notify = nullptr;
  };
  std::mutex callbacksLock;
  Callbacks callbacks;

  // Returns a copy so that the callback runs with the lock released and may itself set new
  // callbacks without a deadlock.
  Callbacks TakenCallbacks() {
    std::lock_guard lock(callbacksLock);
    return callbacks;
  }
};

SimulatedScanner& Self(ScannerImpl* self) { return *reinterpret_cast<SimulatedScanner*>(self); }

std::vector<std::filesystem::path> PrintsIn(const std::string& folder) {
  std::vector<std::filesystem::path> prints;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".wsq") prints.push_back(entry.path());
  }
  // Directory order is unspecified; sorting by path makes the playing order repeatable.
  std::sort(prints.begin(), prints.end());
  return prints;
}

void Notify(SimulatedScanner& scanner, LONG type) {
  const SimulatedScanner::Callbacks taken = scanner.TakenCallbacks();
  if (taken.notify != nullptr) taken.notify(taken.context, type);
}

// Decodes the print and hands its rows, packed to a stride of the width, to
// the image callback.
void Deliver(SimulatedScanner& scanner, const std::filesystem::path& print) {
  if (scanner.TakenCallbacks().image == nullptr) return;
  const std::u16string name = print.u16string();
  HNImage decoded = nullptr;
  if (NFailed(WsqLoadImageFromFileW(name.c_str(), &decoded))) return;
  NUInt width = 0, height = 0, stride = 0;
  void* pixels = nullptr;
  NPixelFormat format = 0;
  NImageGetPixelFormat(decoded, &format);
  NImageGetWidth(decoded, &width);
  NImageGetHeight(decoded, &height);
  NImageGetStride(decoded, &stride);
  NImageGetPixels(decoded, &pixels);
  // Other pixel formats deliver no image, though the placed and removed notices around it still go
  // out.
  if (format == NPF_GRAY8 && pixels != nullptr) {
    std::vector<BYTE> packed(static_cast<std::size_t>(width) * height);
    for (NUInt row = 0; row < height; ++row) {
      // With a width of 3 and a stride of 4, row 2 is read at offset 8 and written at offset 6.
      const auto* from = static_cast<const BYTE*>(pixels) + static_cast<std::size_t>(row) * stride;
      std::copy_n(from, width, packed.data() + static_cast<std::size_t>(row) * width);
    }
    // Taken again after the decoding, which the callbacks' change may have
    // overtaken.
    const SimulatedScanner::Callbacks taken = scanner.TakenCallbacks();
    if (taken.image != nullptr) {
      taken.image(taken.context, static_cast<LONG>(width), static_cast<LONG>(height),
                  packed.data());
    }
  }
  NObjectFree(decoded);
}

// Plays the prints in turn until stopped; `once` ends after one print.
void Capture(SimulatedScanner& scanner, bool once) {
  for (std::size_t next = 0; !scanner.prints.empty(); next = (next + 1) % scanner.prints.size()) {
    // This wait is both the pause before each print and the check for a stop; a result other than
    // a timeout ends the thread.
    if (WaitForSingleObject(scanner.stop, scanner.delayMs) != WAIT_TIMEOUT) return;
    Notify(scanner, SCANNER_NOTIFY_FINGER_PLACED);
    Deliver(scanner, scanner.prints[next]);
    Notify(scanner, SCANNER_NOTIFY_FINGER_REMOVED);
    if (once) return;
  }
}

HRESULT Begin(SimulatedScanner& scanner, bool once) {
  if (scanner.capture.joinable()) return E_UNEXPECTED;
  // Has to come before the thread starts, which would otherwise see the last stop still signalled
  // and end before its first print.
  ResetEvent(scanner.stop);
  scanner.capture = std::thread(Capture, std::ref(scanner), once);
  return S_OK;
}

// Returns once the thread has ended, so no callback runs afterwards. A callback must not call it,
// as the thread would be joining itself.
HRESULT N_STDCALL StopPlaying(ScannerImpl* self) {
  SimulatedScanner& scanner = Self(self);
  if (!scanner.capture.joinable()) return S_OK;
  SetEvent(scanner.stop);
  scanner.capture.join();
  return S_OK;
}

void N_STDCALL DeleteThis(ScannerImpl* self, LONG flag) {
  // The thread uses the event and the object, so it has to end before either goes.
  StopPlaying(self);
  SimulatedScanner* scanner = &Self(self);
  if (scanner->stop != nullptr) CloseHandle(scanner->stop);
  if (flag & 1) delete scanner;
}

HRESULT N_STDCALL NotImplemented(ScannerImpl*, ScannerValue) { return E_NOTIMPL; }

HRESULT N_STDCALL NoWait(ScannerImpl*, ScannerValue, ScannerValue, ScannerValue,
                               ScannerValue, ScannerValue) {
  return E_NOTIMPL;
}

HRESULT N_STDCALL PlayOne(ScannerImpl* self, ScannerValue) {
  StopPlaying(self);
  return Begin(Self(self), true);
}

// Unlike PlayOne, this does not stop an earlier capture first: it returns E_UNEXPECTED until
// StopPlaying has joined that thread, even one that has finished.
HRESULT N_STDCALL StartPlaying(ScannerImpl* self) { return Begin(Self(self), false); }

HRESULT N_STDCALL DeviceId(ScannerImpl* self, BSTR* pId) {
  if (pId == nullptr) return E_POINTER;
  *pId = SysAllocString(Self(self).id.c_str());
  return *pId != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The first file with the id wins, and an unknown id leaves the earlier state as it was. A folder
// without prints still opens, and a capture then ends at once.
HRESULT N_STDCALL Open(ScannerImpl* self, BSTR id) {
  SimulatedScanner& scanner = Self(self);
  for (const ScannerFile& file : FindScannerFiles()) {
    if (file.id != id) continue;
    scanner.id = file.id;
    scanner.delayMs = file.delayMs;
    scanner.prints = PrintsIn(file.prints);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT N_STDCALL TakeCallbacks(ScannerImpl* self, void* context, ScannerImageCallback image,
                               ScannerNotifyCallback notify, ScannerValueCallback) {
  SimulatedScanner& scanner = Self(self);
  std::lock_guard lock(scanner.callbacksLock);
  scanner.callbacks = {context, image, notify};
  return S_OK;
}

HRESULT N_STDCALL IgnoreDirectFlag(ScannerImpl*, LONG) { return S_OK; }
HRESULT N_STDCALL NoParameter(ScannerImpl*, LONG, VARIANT*) { return E_NOTIMPL; }
HRESULT N_STDCALL NoParameterChange(ScannerImpl*, LONG, VARIANT) { return E_NOTIMPL; }

// Filled by position: StartPlaying and StopPlaying have the same signature, so swapping them would
// still compile.
constexpr ScannerImplTable kTable = {
    DeleteThis,     NoWait,       PlayOne,          StartPlaying, StopPlaying,
    NotImplemented, NotImplemented, NotImplemented, DeviceId,     Open,
    TakeCallbacks,  IgnoreDirectFlag, NoParameter,  NoParameterChange};

}  // namespace

ScannerImpl* NewSimulatedScanner() {
  auto* scanner = new (std::nothrow) SimulatedScanner();
  if (scanner == nullptr) return nullptr;
  scanner->base.table = &kTable;
  scanner->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return &scanner->base;
}

}  // namespace simdevices
