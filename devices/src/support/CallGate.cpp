#include "support/CallGate.h"

#include "platform/WinHandle.h"
#include "platform/WinSynch.h"

namespace sensorhub {

CallGate::CallGate() : idle_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

CallGate::~CallGate() {
  if (idle_ != nullptr) CloseHandle(idle_);
}

bool CallGate::Enter() {
  std::lock_guard guard(lock_);
  if (closed_) return false;
  if (inFlight_++ == 0) ResetEvent(idle_);
  return true;
}

void CallGate::Leave() {
  std::lock_guard guard(lock_);
  if (--inFlight_ == 0) SetEvent(idle_);
}

bool CallGate::Close(DWORD milliseconds) {
  {
    std::lock_guard guard(lock_);
    closed_ = true;
  }
  return WaitForSingleObject(idle_, milliseconds) == WAIT_OBJECT_0;
}

void CallGate::Open() {
  std::lock_guard guard(lock_);
  closed_ = false;
}

CallGate& ScannerCallGate() {
  static CallGate gate;
  return gate;
}

}  // namespace sensorhub
